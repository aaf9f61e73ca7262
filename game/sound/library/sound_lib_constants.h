// Constants of the sound library. The game image would hold them; nothing
// fixes their values, so they are chosen here once (docs/decisions.md says
// how), one value per role.
#pragma once

#include <cstdint>
#include <numbers>

// The level of silence in dB: the level floor before the settings give one,
// the level of every category at start and the end of a fade-out.
inline constexpr float kSoundLibMinLevel = -100.0f;
// The other level settings before the settings data gives them (dB, or a
// volume for the knee volume).
inline constexpr float kSoundLibDefaultHeadroom = 0.0f;
inline constexpr float kSoundLibDefaultFoldLevel = -3.0f;
inline constexpr float kSoundLibDefaultKneeLevel = -20.0f;
inline constexpr float kSoundLibDefaultKneeVolume = 0.1f;

// Ducking rules give their attack and release times in seconds; updates
// count milliseconds.
inline constexpr float kSoundDuckTimeScale = 1000.0f;

// The effect buses (reverb submixes) the engine set-up makes; at most 4.
inline constexpr uint32_t kSoundEffectBusLimit = 4;
inline constexpr uint32_t kSoundEffectBusDefault = 4;

// The sign constant S: a random magnitude takes the sign of a negative range
// by it, and it is the lower end of pan parameter C.
inline constexpr float kSoundLibSign = -1.0f;

// Pitch units per octave (must match the pitch values of the banks and of the
// driver's pitch offsets): cents.
inline constexpr float kSoundPitchUnitsPerOctave = 1200.0f;

// Frequency ratios of the voices: the maximum a voice is created with, and
// the least a pitch may ask for.
inline constexpr float kSoundLibDefaultMaxFrequencyRatio = 4.0f;
inline constexpr float kSoundLibMinFrequencyRatio = 1.0f / 1024.0f;

// The level conversions: dB = 20 log10(amplitude), power sums in tenths.
inline constexpr float kSoundAmplitudeDbFactor = 20.0f;
inline constexpr float kSoundPowerDbFactor = 10.0f;
inline constexpr float kSoundDbToLogFactor = static_cast<float>(std::numbers::ln10 / 20.0);
inline constexpr float kSoundPowerLogFactor = static_cast<float>(std::numbers::ln10 / 10.0);
// Pitch: ratio = exp(p ln2 / N); p = ln(ratio) k1 k2 with k1 = 1 / ln 2, k2 = N.
inline constexpr float kSoundPitchLogFactor = static_cast<float>(std::numbers::ln2 / kSoundPitchUnitsPerOctave);
inline constexpr float kSoundLog2E = static_cast<float>(std::numbers::log2e);

// Angles.
inline constexpr float kSoundFullCircle = 360.0f;
inline constexpr float kSoundHalfCircle = 180.0f;
inline constexpr int32_t kSoundCurveStep = 30;  // degrees between the values of an angle curve
inline constexpr float kSoundOneThirtieth = 1.0f / 30.0f;
inline constexpr float kSoundPi = std::numbers::pi_v<float>;
inline constexpr float kSoundTwoPi = static_cast<float>(2.0 * std::numbers::pi);
inline constexpr float kSoundInverseTwoPi = static_cast<float>(1.0 / (2.0 * std::numbers::pi));
