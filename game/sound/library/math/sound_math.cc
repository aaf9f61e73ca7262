/*
 * Converts angles, levels, amplitudes and pitch units, mostly through the logarithm and
 * exponential wrappers near its end, which compute in double and round the result once to single.
 * The level functions share the floor from SoundLibGetLevelFloor: a level at or below it counts as
 * silence, and silence converts back to the floor.
 */
#include "game/sound/library/math/sound_math.h"

#include <bit>
#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace gf = qvr1::gf;

namespace {

constexpr int32_t kCurvePoints = 7;

}  // namespace

// 725 holds two whole turns and leaves 5. For -30 the whole part is 0, and the negative rest gains
// a full circle to become 330.
float SoundLibWrapDegrees(float angle) {
  const int32_t turns = gf::ToInt32Saturating(angle);
  const int32_t whole = (turns / 360) * 360;
  float rest = angle - static_cast<float>(whole);
  if (rest < 0.0f) rest = rest + kSoundFullCircle;
  return rest;
}

float SoundLibWrapDegreesSigned(float angle) {
  float wrapped = SoundLibWrapDegrees(angle);
  if (wrapped > kSoundHalfCircle) wrapped = wrapped - kSoundFullCircle;
  return wrapped;
}

float SoundLibAmplitudeToLevel(float amplitude) {
  // Zero, negative and NaN amplitudes fail this test, so the logarithm is not taken of them.
  if (amplitude > 0.0f) return kSoundAmplitudeDbFactor * SoundLibLog10(amplitude);
  return SoundLibGetLevelFloor();
}

float SoundLibLevelToAmplitude(float level) {
  if (SoundLibGetLevelFloor() < level) return SoundLibExp(level * kSoundDbToLogFactor);
  return 0.0f;
}

float SoundLibLevelSum(float a, float b) {
  const float floor = SoundLibGetLevelFloor();
  // A silent side returns the other level untouched, without a trip through power that would add
  // rounding. The negated comparison makes a NaN count as silent.
  if (!(a > floor)) return b;
  if (!(b > floor)) return a;
  const float power_a = a > SoundLibGetLevelFloor() ? SoundLibExp(a * kSoundPowerLogFactor) : 0.0f;
  const float power_b = b > SoundLibGetLevelFloor() ? SoundLibExp(b * kSoundPowerLogFactor) : 0.0f;
  // Two levels of 0 dB give powers 1 and 1, a sum of 2, and so about 3 dB.
  const float sum = power_b + power_a;
  // Very low levels can underflow to a power of 0, whose logarithm would be minus infinity.
  if (sum <= 0.0f) return SoundLibGetLevelFloor();
  return kSoundPowerDbFactor * SoundLibLog10(sum);
}

float SoundLibRatioToPitch(float ratio) {
  const float octaves = SoundLibLog(ratio) * kSoundLog2E;
  return octaves * kSoundPitchUnitsPerOctave;
}

float SoundLibPitchToRatio(float pitch) { return SoundLibExp(pitch * kSoundPitchLogFactor); }

uint32_t SoundLibAngleCurveValue(uint32_t /*ignored*/, float angle, uint32_t curve, float offset, uint32_t out) {
  // Only the size of the wrapped angle counts, so the curve is the same to the left and right: 315
  // wraps to -45 and is looked up as 45.
  const float a = SoundLibAbs(SoundLibWrapDegreesSigned(angle));
  if (curve == 0 || out == 0) return kSoundLibFailed;
  const int32_t i = gf::ToInt32Saturating(a * kSoundOneThirtieth);
  if (i < 0 || i >= kCurvePoints) return kSoundLibFailed;
  const auto value = [curve](int32_t point) { return rex::Load<float>(curve + 4u * static_cast<uint32_t>(point)); };
  float v;
  // 180 degrees lands on the last point, which has no next point to interpolate towards.
  if (i == kCurvePoints - 1) {
    v = value(i);
  } else {
    const float x0 = static_cast<float>(kSoundCurveStep * i);
    const float x1 = static_cast<float>(kSoundCurveStep * i + kSoundCurveStep);
    // At 45 degrees i is 1 and the segment runs from 30 to 60, so the value lies halfway between
    // points 1 and 2.
    const float along = a - x0;
    const float rise = value(i + 1) - value(i);
    const float product = along * rise;
    const float quotient = product / (x1 - x0);
    v = value(i) + quotient;
  }
  rex::Store<float>(out, v + offset);
  return kSoundLibOk;
}

// Clearing the sign bit also turns -0 into 0.
float SoundLibAbs(float x) { return std::bit_cast<float>(std::bit_cast<uint32_t>(x) & 0x7FFFFFFFu); }

float SoundLibLog10(float x) { return gf::Single(std::log10(static_cast<double>(x))); }

float SoundLibLog(float x) { return gf::Single(std::log(static_cast<double>(x))); }

float SoundLibExp(float x) { return gf::Single(std::exp(static_cast<double>(x))); }

float SoundLibSin(float radians) { return SoundLibSinImpl(radians); }

// Reduces the angle to [-pi, pi) and takes the single-precision sine there.
float SoundLibSinImpl(float radians) {
  const float shifted = radians + kSoundPi;
  float t = SoundLibAbs(shifted);
  const float turns = static_cast<float>(gf::ToInt32Saturating(t * kSoundInverseTwoPi));
  // The fused step takes the whole turns off with a single rounding. For 3pi/2 the shifted angle
  // is 5pi/2, one turn leaves pi/2, and taking pi off gives -pi/2, whose sine is -1.
  t = -gf::Fma(turns, kSoundTwoPi, -t);
  t = t - kSoundPi;
  // The folding worked on the magnitude, so a negative shifted angle gets its sign back here.
  if (shifted < 0.0f) t = -t;
  return gf::Single(std::sin(static_cast<double>(t)));
}

float SoundLibSqrt(float x) { return gf::Sqrt(x); }

REX_FUNC(SoundLibWrapDegrees);
REX_FUNC(SoundLibWrapDegreesSigned);
REX_FUNC(SoundLibAmplitudeToLevel);
REX_FUNC(SoundLibLevelToAmplitude);
REX_FUNC(SoundLibLevelSum);
REX_FUNC(SoundLibRatioToPitch);
REX_FUNC(SoundLibPitchToRatio);
REX_FUNC(SoundLibAngleCurveValue);
REX_FUNC(SoundLibAbs);
REX_FUNC(SoundLibLog10);
REX_FUNC(SoundLibLog);
REX_FUNC(SoundLibExp);
REX_FUNC(SoundLibSin);
REX_FUNC(SoundLibSinImpl);
REX_FUNC(SoundLibSqrt);
