/*
 * Finds the output under one mutex shared by lookup and replacement, with a replacement taking
 * precedence over the runtime's.
 */
#include "sdk/audio/xa2_output.h"

#include "rex/runtime/runtime.h"
#include "sdk/test_seams.h"

namespace sdk::audio {
namespace {
std::mutex g_output_use;
rex::audio::AudioSystem* g_override = nullptr;  // guarded by g_output_use

rex::audio::AudioSystem* CurrentOutput() {
  if (g_override != nullptr) return g_override;
  const rex::Runtime* runtime = rex::Runtime::instance();
  return runtime != nullptr ? runtime->audio_system() : nullptr;
}
}  // namespace

// lock_ is declared first in the class, so the mutex is held before CurrentOutput reads
// g_override.
Xa2OutputUse::Xa2OutputUse() : lock_(g_output_use), output_(CurrentOutput()) {}

void SetAudioOutputOverride(rex::audio::AudioSystem* output) {
  std::lock_guard lock(g_output_use);
  g_override = output;
}

}  // namespace sdk::audio
