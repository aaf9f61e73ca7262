// The audio device of a run whose frames are held (the pictures' FrameHold):
// it plays the game's time, not the wall clock's. The engine's mix comes to
// it through the output seam (sdk/test_seams.h), and it asks for 800 samples
// (a sixtieth of 48,000) as each frame is presented, and for none between
// frames. A frame goes on once the engine has mixed them with every stream
// voice fed for the mix, and once each stream whose last sample that mix
// played is seen over by its player. So the frame a stream ends on, and every
// frame count after it and the random numbers that step every frame, come out
// the same in every run however loaded the machine.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "rex/audio/audio_system.h"

namespace qvr1::testing {

class GameTimeAudio final : public rex::audio::AudioSystem {
 public:
  // The samples the device asks for as a frame is presented.
  static constexpr uint32_t kFrameSamples = kSampleRate / 60;

  // Becomes the engine's output.
  GameTimeAudio();
  ~GameTimeAudio() override;
  GameTimeAudio(const GameTimeAudio&) = delete;
  GameTimeAudio& operator=(const GameTimeAudio&) = delete;

  bool SubmitFrames(std::span<const float> interleaved_stereo) override;
  // Below the engine's queue target (and so mixed into) only while the
  // samples the frames presented asked for are not all mixed.
  uint32_t QueuedFrames() const override;
  const std::string& device_name() const override;

  // On the game's thread, as a frame reaches the presenter: waits until every
  // stream voice that plays holds what the frame's mix takes from it, asks
  // for the frame's samples, waits until the engine has mixed them and then
  // until the players of the streams that mix ended see them over. Returns
  // what still ran when `limit` passed, or an empty string.
  std::string PlayFrame(std::chrono::milliseconds limit);
  // Gives the engine's mix back to the runtime's output for the rest of the
  // run; PlayFrame then waits for nothing.
  void Release();

 private:
  mutable std::mutex mutex_;
  std::condition_variable mixed_more_;
  uint64_t asked_ = 0;  // the samples the frames presented asked for
  uint64_t mixed_ = 0;  // the samples the engine mixed
  bool released_ = false;
};

}  // namespace qvr1::testing
