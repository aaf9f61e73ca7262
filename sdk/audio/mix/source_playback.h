// The playing side of a source voice: its buffer queue, start and stop (with
// or without tails), the frequency ratio within the voice's limits, and the
// conversion of its frames to the output rate by linear interpolation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sdk/audio/mix/channel_fold.h"
#include "sdk/audio/mix/source_queue.h"

namespace sdk::audio::mix {

class SourcePlayback {
 public:
  SourcePlayback(const SourceFormat& format, float max_ratio)
      : format_(format),
        queue_(format.kind, format.channels),
        channels_(format.channels),
        rate_(format.rate),
        max_ratio_(max_ratio) {}

  const SourceFormat& format() const { return format_; }
  SourceQueue& queue() { return queue_; }
  const SourceQueue& queue() const { return queue_; }
  uint32_t rate() const { return rate_; }
  float max_ratio() const { return max_ratio_; }
  float ratio() const { return ratio_; }
  // Sets the ratio, kept between kMinFrequencyRatio and the voice's maximum.
  void SetRatio(float ratio);

  bool started() const { return started_; }
  bool tails() const { return tails_; }
  void Start() { started_ = true, tails_ = false; }
  // Stops taking frames; with tails the voice's effects still play out.
  void Stop(bool tails) { started_ = false, tails_ = tails; }
  void TailsEnded() { tails_ = false; }

  // Fills one block (kBlockFrames frames at `output_rate`) with the queue's
  // frames at the voice's rate times its ratio; the block is silence past the
  // end of the queue.
  void Render(std::span<float> block, uint32_t output_rate);

 private:
  SourceFormat format_;
  SourceQueue queue_;
  uint32_t channels_;
  uint32_t rate_;
  float max_ratio_;
  float ratio_ = 1.0f;
  bool started_ = false;
  bool tails_ = false;
  bool primed_ = false;
  uint32_t fraction_ = 0;                   // position between the base frame and the next, of 2^32
  std::array<float, kMaxChannels> base_{};  // the frame at position 0
  // The frame after the base when a block read it from the queue but ended
  // before it: the next block starts from it, not from the queue.
  std::array<float, kMaxChannels> next_{};
  bool has_next_ = false;
  std::vector<float> frames_;  // the base frame and the frames read for a block
};

}  // namespace sdk::audio::mix
