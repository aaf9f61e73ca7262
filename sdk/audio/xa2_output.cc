#include "sdk/audio/xa2_output.h"

#include <atomic>

#include "rex/runtime/runtime.h"

namespace sdk::audio {
namespace {
std::atomic<rex::audio::AudioSystem*> g_override{nullptr};
}  // namespace

rex::audio::AudioSystem* Xa2CurrentOutput() {
  if (rex::audio::AudioSystem* output = g_override.load()) return output;
  const rex::Runtime* runtime = rex::Runtime::instance();
  return runtime != nullptr ? runtime->audio_system() : nullptr;
}

void SetAudioOutputOverride(rex::audio::AudioSystem* output) { g_override.store(output); }

}  // namespace sdk::audio
