// An audio output that is always full, so the audio engine's own mixing
// thread stays idle while a benchmark runs the engine (or the library over
// it) by itself.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "rex/audio/audio_system.h"

class IdleOutput : public rex::audio::AudioSystem {
 public:
  bool SubmitFrames(std::span<const float>) override { return true; }
  uint32_t QueuedFrames() const override { return std::numeric_limits<uint32_t>::max(); }
  const std::string& device_name() const override { return name_; }

 private:
  std::string name_;
};
