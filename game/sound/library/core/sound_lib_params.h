// The library's level settings as its parts read them (the master volume and
// the output mode are set through sound_lib_master.h).
#pragma once

#include <cstdint>

// [SoundLibGetMinLevel] The manager's level floor (dB), or kSoundLibMinLevel
// while there is no manager.
float SoundLibGetLevelFloor();
// [SoundLibGetFoldLevel] The manager's level offset (dB), or
// kSoundLibDefaultFoldLevel while there is no manager.
float SoundLibGetLevelOffset();
// [SoundLibWorkGet] The manager block, 0 before SoundLibInit.
uint32_t SoundLibGetManager();
// The submix voice of effect bus 0..3 of the state at `state`, else 0.
uint32_t SoundLibBusVoice(uint32_t state, int32_t bus);
// The volume-to-level curve: the floor F for 0 and below, F + v (L - F) / K up
// to the knee volume K, (v - 1) L / (K - 1) above it (L the knee level).
float SoundVolumeToLevel(float volume);
// [SoundLevelToVolume] The inverse curve: 0.0 up to F, (x - F) K / (L - F)
// up to L, 1 + x (K - 1) / L above it.
float SoundLevelToVolume(float level);
