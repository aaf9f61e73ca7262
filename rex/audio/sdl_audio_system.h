// Audio output through SDL2 on the device that `audio_output_device` names
// (the default device when empty or when the named one cannot be opened).
// Where no sound device exists at all, SDL's dummy driver takes the output so
// that the runtime works the same without sound.
#pragma once

#include <SDL_audio.h>

#include <memory>

#include "rex/audio/audio_system.h"
#include "rex/cpu/function_table.h"

namespace rex::audio {

// The names of the playback devices, in the order SDL reports them.
std::vector<std::string> EnumerateOutputDevices();

namespace sdl {

class SDLAudioSystem : public AudioSystem {
 public:
  // Null (and logged) when no audio output can be opened, not even the dummy one.
  static std::unique_ptr<AudioSystem> Create(FunctionTable* dispatcher);
  ~SDLAudioSystem() override;

  bool SubmitFrames(std::span<const float> interleaved_stereo) override;
  uint32_t QueuedFrames() const override;
  const std::string& device_name() const override { return device_name_; }
  // The SDL audio driver in use ("dummy" where there is no sound device).
  std::string driver_name() const;

 private:
  SDLAudioSystem(SDL_AudioDeviceID device, std::string device_name);

  SDL_AudioDeviceID device_;
  std::string device_name_;
};

}  // namespace sdl
}  // namespace rex::audio
