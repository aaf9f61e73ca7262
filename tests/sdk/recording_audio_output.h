// An audio output for tests: it keeps every submitted block until the test
// takes it, and counts the blocks not yet taken as queued, so the engine
// produces only as fast as the test reads.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "rex/audio/audio_system.h"
#include "sdk/test_seams.h"

namespace qvr1::testing {

class RecordingAudioOutput : public rex::audio::AudioSystem {
 public:
  RecordingAudioOutput() { sdk::audio::SetAudioOutputOverride(this); }
  ~RecordingAudioOutput() override { sdk::audio::SetAudioOutputOverride(nullptr); }

  bool SubmitFrames(std::span<const float> interleaved_stereo) override {
    {
      std::lock_guard lock(mutex_);
      blocks_.emplace_back(interleaved_stereo.begin(), interleaved_stereo.end());
    }
    submitted_.notify_all();
    return true;
  }
  uint32_t QueuedFrames() const override {
    std::lock_guard lock(mutex_);
    uint32_t frames = 0;
    for (const auto& block : blocks_) frames += static_cast<uint32_t>(block.size() / kChannels);
    return frames;
  }
  const std::string& device_name() const override { return name_; }

  // Takes blocks until one satisfies `wanted`; false when none came within 20 s.
  bool TakeUntil(const std::function<bool(const std::vector<float>&)>& wanted) {
    std::vector<float> block;
    while (Take(block)) {
      if (wanted(block)) return true;
    }
    return false;
  }

  // Takes the next block; false when none came within 20 s.
  bool Take(std::vector<float>& block) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::unique_lock lock(mutex_);
    if (!submitted_.wait_until(lock, deadline, [&] { return !blocks_.empty(); })) return false;
    block = std::move(blocks_.front());
    blocks_.pop_front();
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable submitted_;
  std::deque<std::vector<float>> blocks_;
  std::string name_;
};

}  // namespace qvr1::testing
