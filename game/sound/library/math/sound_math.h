// The sound library's numeric routines: degrees wrapped, amplitudes and
// levels in dB, the energy sum of two levels, frequency ratios and pitch
// units, the seven-point angle curve, and single-precision forms of abs,
// log10, log, exp, sin and sqrt. Every step is rounded to single precision
// in the order written; a fused step is named gf::Fma.
#pragma once

#include <cstdint>

// An angle in degrees wrapped into [0, 360) (a negative angle within half a
// unit in the last place of a multiple of 360 gives 360 itself).
float SoundLibWrapDegrees(float angle);
// An angle in degrees wrapped into (-180, 180].
float SoundLibWrapDegreesSigned(float angle);
// [SoundLinearToDb] 20 log10(a), or the level floor for a not above 0.
float SoundLibAmplitudeToLevel(float amplitude);
// [SoundDbToLinear] 10^(L/20) above the level floor, else 0.
float SoundLibLevelToAmplitude(float level);
// [SoundDbPowerSum] The level of the power sum of two levels.
float SoundLibLevelSum(float a, float b);
// [SoundRatioToPitch] N log2(ratio), N pitch units per octave.
float SoundLibRatioToPitch(float ratio);
// 2^(p / N).
float SoundLibPitchToRatio(float pitch);
// The angle curve's value at |angle| (wrapped to [0, 180]) plus offset,
// written to `out` (an f32); 0, or kSoundLibFailed for a null curve or out,
// or a NaN angle (nothing written). The first word is not read.
uint32_t SoundLibAngleCurveValue(uint32_t ignored, float angle, uint32_t curve, float offset, uint32_t out);
float SoundLibAbs(float x);
float SoundLibLog10(float x);
float SoundLibLog(float x);
float SoundLibExp(float x);
float SoundLibSin(float radians);
float SoundLibSinImpl(float radians);
float SoundLibSqrt(float x);
