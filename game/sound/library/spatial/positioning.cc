/*
 * Turns listener, emitter and distance curve into a complete 3D result: gain, level, speaker
 * matrix, azimuth, four curve values and a frequency factor. SoundLib3DCalculate takes the shared
 * state from gSoundLib3DState and picks a variant by channel count, and all variants end in
 * SoundLib3DCalculateCore. The core checks its inputs, moves the emitter into the listener's view,
 * gets the level and segment from the distance code, then pans and reads the curve at that same
 * segment. The elapsed time stored through the setters feeds the frequency factor of later
 * calculations.
 */
#include "game/sound/library/spatial/positioning.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "game/sound/library/spatial/distance_level.h"
#include "game/sound/library/spatial/panning.h"
#include "game/sound/library/spatial/positioning_records.h"
#include "game/sound/library/spatial/vector3d.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// Holds the guest address of the state. Zero means that 3D is not set up, and the entry points
// that read it test for that before using it.
REX_GLOBAL(rex::gptr<SoundLib3DState>, gSoundLib3DState);

namespace {

constexpr float kRadiansToDegrees = static_cast<float>(180.0 / 3.14159265358979323846);
constexpr float kQuarterTurn = static_cast<float>(3.14159265358979323846 / 2.0);
// Converts the elapsed time's unit (ms) into the sound speed's (per second).
constexpr float kDopplerTimeUnit = 0.001f;

// The locals of one calculation, in guest memory for the vector operations.
struct PositionScratch {
  std::array<rex::be<float>, 16> view;
  std::array<rex::be<float>, 4> point;
  SoundLib3DVector target, relative_velocity, relative_position, velocity_direction, position_direction;
  rex::be<float> distance;
  rex::be<int32_t> segment;
  std::array<rex::be<float>, 6> row;
};

bool Zero(const SoundLib3DVector& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

bool Equal(const SoundLib3DVector& a, const SoundLib3DVector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

uint32_t Address(const void* record) { return rex::GuestAddressOf(record); }

// atan2(x, -z) in degrees: 0 ahead, +90 to the right, -180 behind.
float Azimuth(float x, float z) {
  float a;
  // The view looks along -z, so a positive z is behind. There the arctangent alone covers only
  // half the circle and is moved by half a turn: x = 1, z = 1 gives 180 - 45 = 135, and x = -1, z
  // = 1 gives -135.
  if (z > 0.0f) {
    const float t = SoundLib3DAtan(x / z);
    a = x > 0.0f ? kSoundPi - t : -t - kSoundPi;
  } else if (z < 0.0f) {
    a = x != 0.0f ? -SoundLib3DAtan(x / z) : 0.0f;
  } else {
    // With z at zero the division is avoided. An emitter at the listener's own place counts as
    // straight ahead.
    a = x > 0.0f ? kQuarterTurn : (x == 0.0f ? 0.0f : -kQuarterTurn);
  }
  return a * kRadiansToDegrees;
}

float SpreadFactor(const SoundLib3DCurve& curve, float distance, float spread) {
  const float reach = curve.spread_distance;
  float s;
  // To the panning, 1.0 is a point source and 0.0 sounds from all around. A positive reach of 20
  // gives 0.25 at distance 5 and a point from 20 on, so a near sound surrounds the listener. A
  // negative reach works the other way: -20 gives 0.75 at distance 5 and 0.0 from 20 on. The
  // caller's spread counts only when the reach is zero.
  if (reach > 0.0f) {
    s = distance / reach;
  } else if (reach < 0.0f) {
    s = -reach > distance ? 1.0f - distance / -reach : 0.0f;
  } else {
    s = spread;
  }
  // The negated test also turns a NaN into 1.0, a plain point source.
  if (!(s < 1.0f)) s = 1.0f;
  if (!(s > -1.0f)) s = -1.0f;
  return s;
}

// A value of the curve's points at the distance (point 0 below the curve,
// point 9 beyond it).
float Interpolate(const SoundLib3DCurve& curve, int32_t segment, float distance,
                  rex::be<float> SoundLib3DCurvePoint::*field) {
  // The member pointer lets one routine serve the LFE gain and the four curve values. Values 0.2
  // at 10 and 0.6 at 30 give 0.3 at distance 15. The result is not limited, so negative values
  // pass through.
  if (segment <= 0) return curve.points[0].*field;
  if (segment >= kSound3DBeyondLastPoint) return curve.points[kSound3DCurvePoints - 1].*field;
  const SoundLib3DCurvePoint &a = curve.points[segment - 1], &b = curve.points[segment];
  const float ya = a.*field, yb = b.*field;
  return ya + ((yb - ya) * (distance - a.distance)) / (b.distance - a.distance);
}

// The frequency factor of the emitter's motion relative to the listener,
// limited to [1 / limit, limit]; 1.0 when it cannot be formed.
float Doppler(const SoundLib3DState& state, const SoundLib3DListener& listener, const SoundLib3DEmitter& emitter,
              PositionScratch& s) {
  // Both differences are emitter minus listener, so a positive dot product means that the two move
  // apart.
  SoundLib3DVecSub(Address(&s.relative_velocity), Address(&emitter.velocity), Address(&listener.velocity));
  SoundLib3DVecSub(Address(&s.relative_position), Address(&emitter.position), Address(&listener.position));
  const float speed = SoundLib3DVecLength(Address(&s.relative_velocity));
  const float distance = SoundLib3DVecLength(Address(&s.relative_position));
  float factor = 1.0f;
  // Without motion or separation there is no direction to normalise, and the factor stays 1.0.
  if (speed > 0.0f && distance > 0.0f) {
    SoundLib3DVecNormalize(Address(&s.velocity_direction), Address(&s.relative_velocity));
    SoundLib3DVecNormalize(Address(&s.position_direction), Address(&s.relative_position));
    float c = SoundLib3DVecDot(Address(&s.velocity_direction), Address(&s.position_direction));
    // Rounding can carry the dot product of two unit vectors slightly past 1.
    if (-1.0f > c) c = -1.0f;
    if (c > 1.0f) c = 1.0f;
    const float approach = (speed * c) * state.doppler_scale;
    // The path of sound in the elapsed time, to which the relative movement is compared. With 20
    // ms, distance scale 1 and sound speed 340 it is 6.8; an emitter moving away by 0.68 at a
    // doppler scale of 1 gives 1 - 0.1 = 0.9, a lower pitch.
    const float scale = ((state.elapsed_time * state.distance_scale) * state.sound_speed) * kDopplerTimeUnit;
    factor = scale != 0.0f ? 1.0f - approach / scale : 1.0f;
  }
  // Has to come before the limits, since comparisons with a NaN are false and would let it
  // through. A limit of 2 then keeps the factor within 0.5 and 2.
  if (std::isnan(factor)) factor = 1.0f;
  if (factor > state.doppler_limit) factor = state.doppler_limit;
  if (1.0f / state.doppler_limit > factor) factor = 1.0f / state.doppler_limit;
  return std::isnan(factor) ? 1.0f : factor;
}

// Fills the fields the core would otherwise compute. Gain and level are not touched, as
// SoundLib3DEvaluateLevel has already written them.
void Silence(SoundLib3DResult& result) {
  for (auto& gain : result.matrix) gain = 0.0f;
  result.curve_a = kSoundLibMinLevel;
  result.curve_b = 0.0f;
  result.curve_c = 0.0f;
  result.curve_d = 0.0f;
  result.azimuth = 0.0f;
  result.doppler = 1.0f;
}

void Pan(int32_t layout, float azimuth, float stereo_angle, float spread, float center_weight, SoundLib3DResult& result,
         PositionScratch& s) {
  const uint32_t matrix = Address(&result.matrix);
  if (layout == 1) {
    // The mono pan writes a single row, so it goes to the scratch record and is copied to all six
    // rows. The other two pans fill the matrix themselves.
    SoundLibPanMono(azimuth, spread, center_weight, Address(&s.row));
    for (int32_t row = 0; row < 6; ++row) {
      for (int32_t column = 0; column < 6; ++column) result.matrix[row * 6 + column] = s.row[column];
    }
  } else if (layout == 2) {
    SoundLibPanStereo(azimuth, stereo_angle, spread, center_weight, matrix);
  } else {
    SoundLibPanMultichannel(azimuth, spread, center_weight, matrix);
  }
}

uint32_t CheckInputs(const SoundLib3DListener& listener, const SoundLib3DEmitter& emitter) {
  // The front has a code of its own and is tested first, so a zero front gives that code even if
  // the top is zero too.
  if (Zero(listener.front)) return kSoundLib3DNoFront;
  // The view needs two different directions; a top equal to the front leaves its roll undefined.
  if (Zero(listener.top) || Equal(listener.front, listener.top)) return kSoundLibFailed;
  // A NaN compares unequal to everything and so passes the tests above, which is why it is looked
  // for separately.
  for (const SoundLib3DVector* v :
       {&listener.position, &listener.velocity, &listener.front, &listener.top, &emitter.position, &emitter.velocity}) {
    if (SoundLib3DVec3HasNan(Address(v)) != 0) return kSoundLibFailed;
  }
  return kSoundLibOk;
}

}  // namespace

uint32_t SoundLib3DCalculateCore(uint32_t state_address, uint32_t listener_address, uint32_t emitter_address,
                                 int32_t curve_index, float stereo_angle, float spread, float center_weight,
                                 int32_t layout, uint32_t result_address) {
  const auto& listener = *rex::GuestPtr<SoundLib3DListener>(listener_address);
  const auto& emitter = *rex::GuestPtr<SoundLib3DEmitter>(emitter_address);
  auto& result = *rex::GuestPtr<SoundLib3DResult>(result_address);
  const auto& state = *rex::GuestPtr<SoundLib3DState>(state_address);
  // Failures down to the NaN test of the transformed point leave the result record as it was.
  if (const uint32_t code = CheckInputs(listener, emitter); code != kSoundLibOk) return code;
  if (curve_index < 0 || curve_index >= kSound3DCurves) return kSoundLib3DBadCurve;
  const SoundLib3DCurve& curve = state.curves[curve_index];

  rex::GuestLocal<PositionScratch> scratch;
  PositionScratch& s = *scratch;
  // The view is built from two points, so the front vector becomes a point ahead of the listener:
  // position (10, 0, 0) and front (0, 0, -1) give (10, 0, -1).
  s.target = {listener.position.x + listener.front.x, listener.position.y + listener.front.y,
              listener.position.z + listener.front.z};
  SoundLib3DBuildViewMatrix(Address(&s.view), Address(&listener.position), Address(&s.target), Address(&listener.top));
  SoundLib3DTransformPoint(Address(&s.point), Address(&emitter.position), Address(&s.view));
  if (SoundLib3DVec4HasNan(Address(&s.point)) != 0) return kSoundLibFailed;

  // Its return code can be ignored, because a bad curve index is its only failure and was refused
  // above. Gain and level go straight to the result; distance and segment are kept for the steps
  // below.
  SoundLib3DEvaluateLevel(state_address, listener_address, emitter_address, curve_index, Address(&result.gain),
                          Address(&result.level), Address(&s.distance), Address(&s.segment));
  // A silent sound skips panning, curves and doppler, and still counts as a success.
  if (!(result.gain > 0.0f)) {
    Silence(result);
    return kSoundLibOk;
  }
  // Only x and z enter the azimuth; height affects the sound through the distance alone.
  const float azimuth = Azimuth(s.point[0], s.point[2]);
  if (std::isnan(azimuth)) return kSoundLibFailed;
  const float distance = s.distance;
  Pan(layout, azimuth, stereo_angle, SpreadFactor(curve, distance, spread), center_weight, result, s);
  result.azimuth = azimuth;

  const int32_t segment = s.segment;
  const float lfe = Interpolate(curve, segment, distance, &SoundLib3DCurvePoint::lfe);
  // Column 3 is the LFE gain. The panning has just set it to 0.0, so this has to come after Pan.
  for (int32_t row = 0; row < 6; ++row) result.matrix[row * 6 + 3] = lfe;
  result.curve_a = Interpolate(curve, segment, distance, &SoundLib3DCurvePoint::curve_a);
  result.curve_b = Interpolate(curve, segment, distance, &SoundLib3DCurvePoint::curve_b);
  result.curve_c = Interpolate(curve, segment, distance, &SoundLib3DCurvePoint::curve_c);
  result.curve_d = Interpolate(curve, segment, distance, &SoundLib3DCurvePoint::curve_d);
  result.doppler = Doppler(state, listener, emitter, s);
  return kSoundLibOk;
}

uint32_t SoundLib3DCalculateMono(uint32_t state, uint32_t listener, uint32_t emitter, int32_t curve, float spread,
                                 float center_weight, uint32_t result) {
  return SoundLib3DCalculateCore(state, listener, emitter, curve, 0.0f, spread, center_weight, 1, result);
}

uint32_t SoundLib3DCalculateStereo(uint32_t state, uint32_t listener, uint32_t emitter, int32_t curve,
                                   float stereo_angle, float spread, float center_weight, uint32_t result) {
  return SoundLib3DCalculateCore(state, listener, emitter, curve, stereo_angle, spread, center_weight, 2, result);
}

uint32_t SoundLib3DCalculateMulti(uint32_t state, uint32_t listener, uint32_t emitter, int32_t curve, float spread,
                                  float center_weight, uint32_t result) {
  return SoundLib3DCalculateCore(state, listener, emitter, curve, 0.0f, spread, center_weight, 6, result);
}

uint32_t SoundLib3DCalculate(int32_t channels, uint32_t listener, uint32_t emitter, int32_t curve, float stereo_angle,
                             float spread, float center_weight, uint32_t result) {
  const uint32_t state = *gSoundLib3DState;
  if (state == 0) return kSoundLib3DNotSetUp;
  switch (channels) {
    case 1:
      return SoundLib3DCalculateMono(state, listener, emitter, curve, spread, center_weight, result);
    case 2:
      return SoundLib3DCalculateStereo(state, listener, emitter, curve, stereo_angle, spread, center_weight, result);
    // Sources of 4 and 8 channels share the six-row matrix of a 6-channel one. Other counts, such
    // as 3, are refused with the result untouched.
    case 4:
    case 6:
    case 8:
      return SoundLib3DCalculateMulti(state, listener, emitter, curve, spread, center_weight, result);
    default:
      return kSoundLibBadChannels;
  }
}

uint32_t SoundLib3DStoreElapsedTime(uint32_t state, float time) {
  // Written this way round, the test refuses a NaN as well as zero and negative times. The
  // previous time then stays in force.
  if (!(0.0f < time)) return kSoundLibFailed;
  rex::GuestPtr<SoundLib3DState>(state)->elapsed_time = time;
  return kSoundLibOk;
}

uint32_t SoundLib3DSetElapsedTime(float time) {
  const uint32_t state = *gSoundLib3DState;
  if (state == 0) return kSoundLib3DNotSetUp;
  return SoundLib3DStoreElapsedTime(state, time);
}

REX_FUNC(SoundLib3DCalculate);
REX_FUNC(SoundLib3DCalculateMono);
REX_FUNC(SoundLib3DCalculateStereo);
REX_FUNC(SoundLib3DCalculateMulti);
REX_FUNC(SoundLib3DCalculateCore);
REX_FUNC(SoundLib3DSetElapsedTime);
REX_FUNC(SoundLib3DStoreElapsedTime);
