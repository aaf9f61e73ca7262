/*
 * Opens one SDL playback device and feeds it by queueing samples rather than through a callback.
 * Creation tries the configured device, then the system default, then SDL's dummy driver, and
 * yields null when none opens. Submitted frames are scaled into a copy and handed to SDL's queue,
 * whose size tells callers how much is still unplayed.
 */
#include "rex/audio/sdl_audio_system.h"

#include <SDL.h>

#include <algorithm>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/log.h"

namespace rex::audio {
namespace {

// Starts SDL's audio; falls back to the dummy driver when no real one starts.
bool StartAudio() {
  if (SDL_WasInit(SDL_INIT_AUDIO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
  log::Core().warn("No sound device ({}); audio goes to the dummy output", SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 && SDL_AudioInit("dummy") != 0) {
    log::Core().error("Audio unavailable: {}", SDL_GetError());
    return false;
  }
  return true;
}

// Returns 0 on failure; a null name means the system default. With no callback set, SDL takes
// samples through SDL_QueueAudio, and because no format changes are allowed, it converts to the
// hardware's format itself. The 1024-frame buffer lasts about 21 ms at 48000 Hz.
SDL_AudioDeviceID OpenDevice(const char* name) {
  SDL_AudioSpec wanted{};
  wanted.freq = AudioSystem::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = AudioSystem::kChannels;
  wanted.samples = 1024;
  return SDL_OpenAudioDevice(name, 0, &wanted, nullptr, 0);
}

// Opens on the dummy driver when the real driver has no device to offer.
SDL_AudioDeviceID OpenDummyDevice() {
  // SDL runs one audio driver at a time, so the current one must go first; this also closes any
  // device still open.
  SDL_AudioQuit();
  if (SDL_AudioInit("dummy") != 0) return 0;
  return OpenDevice(nullptr);
}

}  // namespace

std::vector<std::string> EnumerateOutputDevices() {
  std::vector<std::string> names;
  if (!StartAudio()) return names;
  int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    if (const char* name = SDL_GetAudioDeviceName(i, 0)) names.emplace_back(name);
  }
  return names;
}

namespace sdl {

std::unique_ptr<AudioSystem> SDLAudioSystem::Create(FunctionTable* /*dispatcher*/) {
  if (!StartAudio()) return nullptr;
  std::string wanted = FLAGS_audio_output_device_storage_();
  SDL_AudioDeviceID device = 0;
  std::string opened_name;
  if (!wanted.empty()) {
    device = OpenDevice(wanted.c_str());
    if (device) {
      opened_name = wanted;
    } else {
      log::Core().warn("Audio device '{}' unavailable ({}); using the default device", wanted, SDL_GetError());
    }
  }
  if (!device) device = OpenDevice(nullptr);
  if (!device) {
    log::Core().warn("No audio device could be opened ({}); using the dummy output", SDL_GetError());
    device = OpenDummyDevice();
  }
  if (!device) {
    log::Core().error("Audio output unavailable: {}", SDL_GetError());
    return nullptr;
  }
  // SDL opens devices paused, so without this the queue would never drain.
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<AudioSystem>(new SDLAudioSystem(device, std::move(opened_name)));
}

SDLAudioSystem::SDLAudioSystem(SDL_AudioDeviceID device, std::string device_name)
    : device_(device), device_name_(std::move(device_name)) {}

SDLAudioSystem::~SDLAudioSystem() { SDL_CloseAudioDevice(device_); }

bool SDLAudioSystem::SubmitFrames(std::span<const float> interleaved_stereo) {
  // Read on each call, so a volume change reaches the next frames but not those already queued.
  float volume = static_cast<float>(std::clamp(FLAGS_master_volume_storage_(), 0.0, 1.0));
  std::vector<float> scaled(interleaved_stereo.begin(), interleaved_stereo.end());
  for (float& sample : scaled) sample = std::clamp(sample * volume, -1.0f, 1.0f);
  if (SDL_QueueAudio(device_, scaled.data(), static_cast<Uint32>(scaled.size() * sizeof(float))) != 0) {
    log::Core().error("Audio frames dropped: {}", SDL_GetError());
    return false;
  }
  return true;
}

// SDL counts bytes: 8192 queued bytes at 8 per stereo frame give 1024.
uint32_t SDLAudioSystem::QueuedFrames() const { return SDL_GetQueuedAudioSize(device_) / (sizeof(float) * kChannels); }

std::string SDLAudioSystem::driver_name() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver ? driver : "";
}

}  // namespace sdl
}  // namespace rex::audio
