// The audio engine that the loader starts: one engine with its mastering
// voice, through which the media library's sound output plays, and the mono
// effect that the options switch on that voice.
#pragma once

#include <cstdint>

// Creates the engine and its mastering voice (the output's channels and rate),
// leaves the mono effect absent and hands both to the media library's sound output.
void AudioEngineStart();
// Removes the mono effect, takes the voice from the media library, destroys the
// voice and releases the engine; every audio word of the loader is 0 afterwards.
void AudioEngineStop();

// On: installs the mono effect on first use and enables it. Off: disables it
// when it exists; otherwise nothing.
void SoundMasterEffectEnable(uint8_t on);
