// Where the audio engine's mixed frames go: the runtime's audio output, or a
// replacement that a test sets. Null when there is neither (no runtime, or a
// runtime without sound output); the engine then paces itself by the clock.
#pragma once

#include "rex/audio/audio_system.h"

namespace sdk::audio {

rex::audio::AudioSystem* Xa2CurrentOutput();
// Replaces the runtime's output (null restores it).
void SetAudioOutputOverride(rex::audio::AudioSystem* output);

}  // namespace sdk::audio
