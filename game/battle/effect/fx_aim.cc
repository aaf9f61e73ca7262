/*
 * Turns fighter state into the points and directions that effects start from. Points are read or
 * blended from a fighter's reference points; directions come from rotating +z, or a given vector,
 * by angles in radians. An aim takes its yaw from the fighter's own facing and only its pitch from
 * the opponent, and is then kept in the player's record while aim_valid is set. Calls that log an
 * error return without writing the output.
 */
#include "game/battle/effect/fx_aim.h"

#include <cmath>

#include "game/battle/battle_log.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/runtime.h"

namespace {

using qvr1::fx::FxImageFloat;

struct AimBlend {
  int32_t id;
  int32_t from;
  int32_t to;
};
constexpr AimBlend kAimBlends[] = {{20, 15, 14}, {21, 9, 8}, {22, 13, 12}};

// One tilt angle: the sign may flip on an odd draw, then (draw mod n) x sign x the unit.
float AimTiltAngle(float& sign, int32_t n) {
  // The flip stays in the caller's sign, so a second odd draw turns it back for a later angle.
  // From sign 1 and n = 5, an odd draw followed by a 7 gives -2 units. n must not be 0.
  if ((sdk::crt::rand() & 1) != 0) sign = sign * FxImageFloat(qvr1::fx::kTiltSignFlip);
  const float turns = static_cast<float>(sdk::crt::rand() % n) * sign;
  return turns * FxImageFloat(qvr1::fx::kTiltSpreadToRadians);
}

}  // namespace

void FighterGetRefPoint(uint32_t out, uint32_t fighter, int32_t id) {
  const FighterWork& f = FxFighterAt(fighter);
  // The blended ids are matched first, because the range check below covers only the stored
  // points.
  for (const AimBlend& blend : kAimBlends) {
    if (blend.id != id) continue;
    VecLerp(out, rex::GuestAddressOf(&f.ref_points[blend.from]), rex::GuestAddressOf(&f.ref_points[blend.to]),
            FxImageFloat(qvr1::fx::kRefPointBlend));
    return;
  }
  if (id < 0 || id >= kFighterRefPointCount) {
    BattleLog().error("effects: reference point {} does not exist; the point is left as it was", id);
    return;
  }
  *rex::GuestPtr<Vec4>(out) = f.ref_points[id];
}

void FxGetPlayerAnchor(uint32_t out, uint32_t origin, uint32_t fighter, float limit) {
  const int32_t player = FxFighterAt(fighter).player_index;
  if (player < 0 || player >= kBattlePlayers) {
    BattleLog().error("effects: player {} has no aim", player);
    return;
  }
  FxPlayerRecord& r = FxPlayerRecordOf(player);
  // Later calls ignore origin and limit while the flag is set, so the first caller's values decide
  // the aim.
  if (r.aim_valid == 0) {
    FxComputeAimDirection(rex::GuestAddressOf(&r.aim), origin, fighter, limit);
    r.aim_valid = 1;
  }
  *rex::GuestPtr<Vec4>(out) = r.aim;
}

void FxComputeAimDirection(uint32_t out, uint32_t origin, uint32_t fighter, float limit) {
  const FighterWork& f = FxFighterAt(fighter);
  rex::GuestLocal<Vec4> d;
  VecSubTo(d.address(), rex::GuestAddressOf(&FxFighterAt(f.opponent).ref_points[1]), origin);
  const float rise = d->y;
  // Clearing y after saving it makes h the horizontal distance alone.
  d->y = 0.0f;
  const float h = VecLength(d.address());
  // An opponent point 3 above the origin and 4 away gives -atan2(3, 4), about -0.64; upward aims
  // are negative. A zero h is still defined for atan2.
  float pitch = -qvr1::gf::Single(std::atan2(static_cast<double>(rise), static_cast<double>(h)));
  const float yaw = FxFacingYaw(fighter);
  if (std::fabs(pitch * FxImageFloat(qvr1::fx::kAimRadiansToLimit)) > limit) {
    // The limit itself carries no sign, so the factor chosen here has to restore the pitch's.
    pitch = limit * FxImageFloat(pitch >= 0.0f ? qvr1::fx::kAimLimitUp : qvr1::fx::kAimLimitDown);
  }
  rex::GuestLocal<Vec4> q;
  QuatFromEuler(q.address(), pitch, yaw, 0.0f);
  *rex::GuestPtr<Vec4>(out) = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  // The save and the restore must stay paired around the rotation, which borrows the shared
  // current matrix.
  MatrixSaveCurrent(gMatrixIdentity.address());
  MatrixRotateQuat(q.address(), 0);
  MatrixTransformVector(out, out);
  MatrixRestoreSaved();
}

float FxFacingYaw(uint32_t fighter) {
  // Only the low 16 bits count, read as signed: 0xC000 becomes -16384 units.
  return static_cast<float>(static_cast<int16_t>(static_cast<uint32_t>(FxFighterAt(fighter).facing) & 0xFFFF)) *
         FxImageFloat(qvr1::fx::kAimAngleToRadians);
}

void FxFacingDirection(uint32_t out, uint32_t fighter) {
  const float yaw = FxFacingYaw(fighter);
  rex::GuestLocal<Vec4> forward;
  *forward = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  rex::GuestLocal<Vec4> q;
  QuatFromEuler(q.address(), 0.0f, yaw, 0.0f);
  QuatRotateVec(out, forward.address(), q.address(), 0);
}

void FxRandomTilt(uint32_t out, uint32_t direction, float spread) {
  rex::GuestLocal<Vec4> v;
  *v = direction != 0u ? *rex::GuestPtr<Vec4>(direction) : Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  // A spread below 1 has no whole unit to draw from: no tilt, and no draws.
  if (const int32_t n = qvr1::gf::ToInt32Saturating(spread); n != 0) {
    // One sign runs through all three angles, with two draws for each. A spread of 1 still uses
    // six draws, though every remainder is 0.
    float sign = 1.0f;
    a = AimTiltAngle(sign, n);
    b = AimTiltAngle(sign, n);
    c = AimTiltAngle(sign, n);
  }
  rex::GuestLocal<Vec4> q;
  QuatFromEuler(q.address(), a, b, c);
  QuatRotateVec(out, v.address(), q.address(), 0);
}

REX_FUNC(FighterGetRefPoint);
REX_FUNC(FxGetPlayerAnchor);
REX_FUNC(FxComputeAimDirection);
REX_FUNC(FxFacingDirection);
REX_FUNC(FxRandomTilt);
