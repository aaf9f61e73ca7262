// The 30 reverb presets of the effect buses and their application.
#pragma once

#include <cstdint>

inline constexpr int32_t kSoundReverbPresetCount = 30;

// Applies preset p (a negative p counts as 0) to the reverb of effect bus
// `bus`; -1, changing nothing, for a bus outside 0..3 or p above 29.
int32_t SoundLibApplyReverbPreset(int32_t bus, int32_t preset);
// Applies the preset bus `bus` names in the settings, or preset 0 (-1) when
// the bus is not active.
int32_t SoundLibApplyBusPreset(int32_t bus);
