/*
 * Works out how loud an emitter is at the listener. SoundLib3DEvaluateLevel finds the cone
 * attenuation first, then the curve segment from the squared distance, then the volume in that
 * segment, and adds the two in dB before the knee bends the sum. Each stage can end the work
 * early, with the outputs left at the values written so far.
 */
#include "game/sound/library/spatial/distance_level.h"

#include "game/core/math/guest_float.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/spatial/positioning_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace gf = qvr1::gf;

namespace {

// Curve() indexes the array without a check, so this test has to come before it.
bool ValidCurve(int32_t curve) { return curve >= 0 && curve < kSound3DCurves; }

const SoundLib3DCurve& Curve(uint32_t state, int32_t curve) {
  return rex::GuestPtr<SoundLib3DState>(state)->curves[curve];
}

// The first point whose scaled distance squared passes q, or 10.
int32_t FindSegment(const SoundLib3DCurve& curve, float scale, float q) {
  // Comparing squares puts off the root until it is known to be needed. The points must stand in
  // rising distance. With points at 1 and 5, scale 1 and a distance of 3, q is 9: 1 fails, 25
  // passes, so the segment is 1. A distance exactly on a point belongs to the segment after it.
  for (int32_t i = 0; i < kSound3DCurvePoints; ++i) {
    const float e = curve.points[i].distance * scale;
    if (e * e > q) return i;
  }
  return kSound3DBeyondLastPoint;
}

// The volumes at the ends of the segment (0.0 past the curve's ends).
void SegmentVolumes(const SoundLib3DCurve& curve, int32_t segment, float& a, float& b) {
  // Past either end a single point decides, so b is 0.0 and cannot make a silent end look audible.
  if (segment <= 0) {
    a = curve.points[0].volume;
    b = 0.0f;
  } else if (segment >= kSound3DBeyondLastPoint) {
    a = curve.points[kSound3DCurvePoints - 1].volume;
    b = 0.0f;
  } else {
    a = curve.points[segment - 1].volume;
    b = curve.points[segment].volume;
  }
}

}  // namespace

uint32_t SoundLib3DConeLevel(uint32_t state, int32_t curve_index, float angle, uint32_t out) {
  if (!ValidCurve(curve_index)) return kSoundLib3DBadCurve;
  const SoundLib3DCurve& curve = Curve(state, curve_index);
  const float a = SoundLibAbs(SoundLibWrapDegreesSigned(angle));
  const float b = SoundLibAbs(SoundLibWrapDegreesSigned(curve.cone_offset));
  const float t = b + a;
  float level;
  // With inner 40, outer 100 and an outer level of -12 dB, t = 70 gives -12 * 30 / 60 = -6 dB. The
  // last branch is reached only with t between the two limits, so its divisor is above zero.
  if (!(t > curve.cone_inner)) {
    level = 0.0f;
  } else if (!(t < curve.cone_outer)) {
    level = curve.cone_outer_level;
  } else {
    level = (curve.cone_outer_level * (t - curve.cone_inner)) / (curve.cone_outer - curve.cone_inner);
  }
  rex::Store<float>(out, level);
  return kSoundLibOk;
}

uint32_t SoundLib3DCurveVolumeAt(uint32_t state, int32_t curve_index, float distance, int32_t segment, uint32_t out) {
  rex::Store<float>(out, 0.0f);
  if (!ValidCurve(curve_index)) return kSoundLib3DBadCurve;
  if (segment < 0) return kSoundLibFailed;
  const SoundLib3DCurve& curve = Curve(state, curve_index);
  float y;
  if (segment == 0) {
    y = curve.points[0].volume;
  } else if (segment >= kSound3DBeyondLastPoint) {
    y = curve.points[kSound3DCurvePoints - 1].volume;
  } else {
    const SoundLib3DCurvePoint &a = curve.points[segment - 1], &b = curve.points[segment];
    // Volumes 1.0 at 10 and 0.5 at 20 give 0.8 at 14. The segment is taken on trust: one that does
    // not hold the distance extrapolates.
    y = a.volume + ((b.volume - a.volume) * (distance - a.distance)) / (b.distance - a.distance);
  }
  if (0.0f > y) y = 0.0f;
  rex::Store<float>(out, y);
  return kSoundLibOk;
}

uint32_t SoundLib3DEvaluateLevel(uint32_t state_address, uint32_t listener, uint32_t emitter, int32_t curve_index,
                                 uint32_t gain_out, uint32_t level_out, uint32_t distance_out, uint32_t segment_out) {
  // Written before any check, so every early return leaves a silent result.
  rex::Store<float>(gain_out, 0.0f);
  rex::Store<float>(level_out, SoundLibGetLevelFloor());
  rex::Store<float>(distance_out, 0.0f);
  rex::Store<int32_t>(segment_out, kSound3DBeyondLastPoint);
  if (!ValidCurve(curve_index)) return kSoundLib3DBadCurve;
  const SoundLib3DState& state = *rex::GuestPtr<SoundLib3DState>(state_address);
  const SoundLib3DCurve& curve = state.curves[curve_index];
  const auto& from = rex::GuestPtr<SoundLib3DListener>(listener)->position;
  const auto& e = *rex::GuestPtr<SoundLib3DEmitter>(emitter);

  rex::GuestLocal<rex::be<float>> cone, volume;
  SoundLib3DConeLevel(state_address, curve_index, e.cone_angle, cone.address());
  // A cone at or below the floor silences the sound whatever its distance, so the segment stays 10
  // and the distance 0.0.
  if (!(*cone > SoundLibGetLevelFloor())) return kSoundLibOk;

  const float dx = e.position.x - from.x, dy = e.position.y - from.y, dz = e.position.z - from.z;
  const float q = gf::Fma(dx, dx, gf::Fma(dz, dz, dy * dy));
  const int32_t segment = FindSegment(curve, state.distance_scale, q);
  rex::Store<int32_t>(segment_out, segment);
  float volume_a, volume_b;
  SegmentVolumes(curve, segment, volume_a, volume_b);
  // Between two silent ends the volume is silent too. The segment is already stored here, but the
  // distance stays 0.0.
  if (!(volume_a > 0.0f) && !(volume_b > 0.0f)) return kSoundLibOk;

  // Back to the units of the curve's points: with a scale of 2, a world distance of 8 is 4 on the
  // curve.
  const float distance = SoundLibSqrt(q) / state.distance_scale;
  rex::Store<float>(distance_out, distance);
  SoundLib3DCurveVolumeAt(state_address, curve_index, distance, segment, volume.address());
  float level = SoundLibAmplitudeToLevel(*volume) + *cone;
  rex::Store<float>(level_out, level);
  if (level > curve.level_knee) {
    // Above the knee the excess is multiplied by the slope: knee -10, slope 0.5 and level -4 give
    // -10 + 6 * 0.5 = -7 dB.
    level = gf::Fma(level - curve.level_knee, state.level_slope, curve.level_knee);
    rex::Store<float>(level_out, level);
  }
  float gain = SoundLibLevelToAmplitude(level);
  if (0.0f > gain) gain = 0.0f;
  rex::Store<float>(gain_out, gain);
  // Only the reported level is raised to the floor; the gain was formed from the level before
  // that.
  if (rex::Load<float>(level_out) < SoundLibGetLevelFloor()) rex::Store<float>(level_out, SoundLibGetLevelFloor());
  return kSoundLibOk;
}

REX_FUNC(SoundLib3DConeLevel);
REX_FUNC(SoundLib3DCurveVolumeAt);
REX_FUNC(SoundLib3DEvaluateLevel);
