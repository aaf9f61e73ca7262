// The records of the 3D positioning: the shared state with its 32 distance
// curves, the listener, the emitter and the result a calculation writes. The
// state is reached through gSoundLib3DState, which the library itself never
// sets: it stays 0 (no 3D positioning) until a caller sets a state up.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kSound3DCurves = 32;
inline constexpr int32_t kSound3DCurvePoints = 10;
// The segment of a distance at or beyond the last point.
inline constexpr int32_t kSound3DBeyondLastPoint = 10;

struct SoundLib3DVector {
  rex::be<float> x, y, z;
};
REX_CHECK_SIZE(SoundLib3DVector, 12);

struct SoundLib3DCurvePoint {
  rex::be<float> distance;  // curve distance units
  rex::be<float> volume;    // amplitude factor
  rex::be<float> curve_a;
  rex::be<float> lfe;  // low-frequency send, an amplitude factor
  rex::be<float> curve_b;
  rex::be<float> curve_c;
  rex::be<float> curve_d;
};
REX_CHECK_SIZE(SoundLib3DCurvePoint, 28);

struct SoundLib3DCurve {
  SoundLib3DCurvePoint points[kSound3DCurvePoints];  // ascending distance
  rex::be<float> spread_distance;
  rex::be<float> cone_inner;        // degrees off axis without attenuation
  rex::be<float> cone_outer;        // degrees off axis from which cone_outer_level applies
  rex::be<float> cone_outer_level;  // dB
  rex::be<float> cone_offset;       // degrees added (as a magnitude) to the emitter's cone angle
  rex::be<float> level_knee;        // dB above which the state's level slope applies
};
REX_CHECK_OFFSET(SoundLib3DCurve, spread_distance, 280);
REX_CHECK_OFFSET(SoundLib3DCurve, level_knee, 300);
REX_CHECK_SIZE(SoundLib3DCurve, 304);

struct SoundLib3DState {
  rex::be<float> doppler_scale;
  rex::be<float> doppler_limit;  // the factor stays within [1 / limit, limit]
  rex::be<float> sound_speed;
  rex::be<float> distance_scale;  // world units per curve distance unit
  rex::be<float> level_slope;
  rex::be<float> elapsed_time;  // ms of the last library update
  SoundLib3DCurve curves[kSound3DCurves];
};
REX_CHECK_OFFSET(SoundLib3DState, elapsed_time, 20);
REX_CHECK_OFFSET(SoundLib3DState, curves, 24);
REX_CHECK_SIZE(SoundLib3DState, 9752);

struct SoundLib3DListener {
  SoundLib3DVector position, velocity, front, top;  // front and top need not be unit vectors
};
REX_CHECK_SIZE(SoundLib3DListener, 48);

// The 28 bytes of an emitter the calculation reads; the caller's record may be longer.
struct SoundLib3DEmitter {
  SoundLib3DVector position, velocity;
  rex::be<float> cone_angle;  // degrees
};
REX_CHECK_OFFSET(SoundLib3DEmitter, cone_angle, 24);
REX_CHECK_SIZE(SoundLib3DEmitter, 28);

struct SoundLib3DResult {
  rex::be<float> matrix[36];  // row = source channel, column = speaker FL FR C LFE SL SR
  rex::be<float> curve_a, curve_b, curve_c, curve_d;
  rex::be<float> doppler;  // frequency factor
  rex::be<float> gain;     // linear, from distance and cone
  rex::be<float> level;    // dB
  rex::be<float> azimuth;  // degrees, 0 ahead, positive to the right
};
REX_CHECK_OFFSET(SoundLib3DResult, curve_a, 144);
REX_CHECK_OFFSET(SoundLib3DResult, doppler, 160);
REX_CHECK_OFFSET(SoundLib3DResult, azimuth, 172);
REX_CHECK_SIZE(SoundLib3DResult, 176);

REX_DECLARE_GLOBAL(rex::gptr<SoundLib3DState>, gSoundLib3DState);
