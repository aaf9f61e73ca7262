// The driver's volume curve: a volume factor (0 to 1) becomes a level in dB,
// and the level a library volume that rises linearly in dB from 0 at -104 dB
// to the knee (0.0625 at -40 dB) and more steeply to 1.0 at 0 dB. The pan of
// the driver (-1 left to 1 right) becomes the library's azimuth in degrees.
#pragma once

inline constexpr float kDriverPanScale = 90.0f;

// 20 log10 of the factor (at most 1.0), at most 0 dB.
float SoundVolumeToLogLevel(float volume);
// The library volume of a level; never negative.
float SoundLogLevelToLibVolume(float level);
// Both steps; 0.0 for a factor of 0 or less (or NaN).
float SoundDriverLibVolume(float volume);
