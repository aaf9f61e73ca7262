// The master volume and the output mode, which the game sets on the library.
#pragma once

#include <cstdint>

// The master volume (0 to 1) as the level of category 0; kSoundLibNegativeMasterVolume.
uint32_t SoundLibSetFloatParam(float volume);
// Selects output mode m (a speaker layout of the settings); kSoundLibBadOutputMode
// unless 0 <= m < the settings' output-mode count.
uint32_t SoundLibSetIndexParam(int32_t mode);
