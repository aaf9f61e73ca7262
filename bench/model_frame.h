// One frame of the model code over a set of model instances, as the model
// benchmark measures it: each instance's first motion player advances a frame
// through its clip (wrapping at the clip's end) and the instance is posed;
// then each instance is drawn with HierDrawC into the recording renderer of the
// model drawing tests (tests/game/model/draw/draw_fixture.h) and the part queue is
// flushed. The benchmarks that set up the recording renderer hold one, and
// print a benchmark's time as its share of a 60 Hz frame.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/times_reporter.h"
#include "game/model/draw/part_queue.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/pose_blend.h"
#include "game/render/state/draw_setup.h"

namespace qvr1::bench {

class ModelFrame {
 public:
  ModelFrame(std::vector<uint32_t> instances, int32_t clip_frames)
      : instances_(std::move(instances)), clip_frames_(static_cast<float>(clip_frames)) {}

  // Advances every clip by a frame and poses every instance.
  void Pose() {
    time_ = time_ + 1.0f >= clip_frames_ ? 0.0f : time_ + 1.0f;
    for (uint32_t instance : instances_) {
      InstanceAt(instance).players[kPlayerA].time = time_;
      MotionUpdateAndPose(instance, 0.0f, 1.0f);
    }
  }
  // Draws every instance and flushes the part queue.
  void Draw() {
    DrawFrameReset();
    for (uint32_t instance : instances_) HierDrawC(instance);
    ModelQueueFlush();
  }

 private:
  std::vector<uint32_t> instances_;
  float clip_frames_;
  float time_ = 0.0f;
};

inline constexpr double kFrameNanoseconds = 1e9 / 60.0;

// The time of benchmark `name` (its median when it was repeated, in
// microseconds) as a share of a 60 Hz frame; negative when it did not run.
inline double FrameShare(const TimesReporter& reporter, const std::string& name) {
  if (reporter.Has(name + "_median")) return reporter.Time(name + "_median") * 1e3 / kFrameNanoseconds;
  return reporter.Has(name) ? reporter.Time(name) * 1e3 / kFrameNanoseconds : -1.0;
}

}  // namespace qvr1::bench
