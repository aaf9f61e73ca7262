/*
 * Converts a linear volume to the sound library's volume through a log level capped at 0 and a
 * curve of two straight pieces.
 */
#include "game/sound/driver/volume_curve.h"

#include <algorithm>
#include <cmath>

#include "game/core/math/guest_float.h"

namespace {

constexpr float kVolumeCeiling = 1.0f;
constexpr float kLogLevelScale = 20.0f;
constexpr float kLogLevelCeiling = 0.0f;
constexpr float kCurveKnee = -40.0f;
constexpr float kCurveLowOffset = 104.0f;
constexpr float kCurveHighOffset = 40.0f;
constexpr float kCurveScale = 0.015625f;
constexpr float kCurveHighSlope = 1.5f;
constexpr float kCurveBase = 0.0625f;

}  // namespace

float SoundVolumeToLogLevel(float volume) {
  const float level = kLogLevelScale * std::log10(std::min(volume, kVolumeCeiling));
  return std::min(level, kLogLevelCeiling);
}

float SoundLogLevelToLibVolume(float level) {
  // The pieces meet at level -40, where both give 0.0625; the lower reaches 0 at -104, the upper
  // 1.0 at 0.
  if (level < kCurveKnee) return std::max(0.0f, kCurveBase * ((level + kCurveLowOffset) * kCurveScale));
  return qvr1::gf::Fma((level + kCurveHighOffset) * kCurveScale, kCurveHighSlope, kCurveBase);
}

float SoundDriverLibVolume(float volume) {
  // The negated test also catches NaN and keeps zero out of the logarithm.
  if (!(volume > 0.0f)) return 0.0f;
  return SoundLogLevelToLibVolume(SoundVolumeToLogLevel(volume));
}
