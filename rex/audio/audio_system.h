// The runtime's audio output: the guest's mixed frames go to one output device.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rex::audio {

class AudioSystem {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  virtual ~AudioSystem() = default;
  // Queues interleaved stereo samples (-1 to 1) for output at the master volume.
  virtual bool SubmitFrames(std::span<const float> interleaved_stereo) = 0;
  // Samples per channel queued and not yet played.
  virtual uint32_t QueuedFrames() const = 0;
  // The name of the device in use ("" for the system default).
  virtual const std::string& device_name() const = 0;
};

}  // namespace rex::audio
