/*
 * Turns a request that names a player and reference points into a request of another mode that
 * takes a position and a direction. Both entries share one helper, which checks the indices, picks
 * or blends the position, works out the direction and sets the new mode. The two vectors are guest
 * locals, so the addresses passed on hold only while the entry runs.
 */
#include "game/battle/camera/camera_fighter_point.h"

#include "game/battle/battle_log.h"
#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_switch.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(CameraLastFocus, gCameraLastFocus);

namespace {

constexpr int32_t kCameraNoOpponentPoint = -1;

bool CameraPointIndexValid(int32_t index) { return index >= 0 && index < kFighterRefPointCount; }

// The cast comes before the shift, so the high word isn't lost: 1 and 2 give 0x0000000100000002.
uint64_t CameraWordPair(uint32_t high, uint32_t low) { return static_cast<uint64_t>(high) << 32 | low; }

// Requests `mode` at the fighter point of `params`, blended toward the
// opponent's point from the named point (`own_point`) or from point 0; false
// (logged) for a player or point outside the fighters'.
bool CameraAtFighterPoint(uint32_t params, bool own_point, float blend, int32_t mode, uint32_t position) {
  const CameraFighterPointParams& p = *rex::GuestPtr<CameraFighterPointParams>(params);
  const int32_t player = p.player;
  const int32_t point = p.point;
  const int32_t other = p.opponent_point;
  BattleWork* work = BattleWorkGet();
  // These checks must precede the array reads below; -1 is accepted for the opponent's point
  // alone.
  if (work == nullptr || player < 0 || player > 1 || !CameraPointIndexValid(point) ||
      (other != kCameraNoOpponentPoint && !CameraPointIndexValid(other))) {
    BattleLog().error("camera: a fighter-point request names player {}, points {} and {}; it is refused", player, point,
                      other);
    return false;
  }
  const FighterWork& f = work->fighters[player];
  const FighterWork& o = *rex::GuestPtr<FighterWork>(f.opponent);
  // With no opponent's point the named point is taken as it is, so `own_point` and `blend` have no
  // effect.
  if (other == kCameraNoOpponentPoint) {
    *rex::GuestPtr<Vec4>(position) = f.ref_points_prev[point];
  } else {
    // Blended, the point-3 request starts from the fighter's position instead of the named point.
    const Vec4& own = f.ref_points_prev[own_point ? point : 0];
    VecLerp(position, rex::GuestAddressOf(&own), rex::GuestAddressOf(&o.ref_points_prev[other]), blend);
    // w is not blended: it is set to the starting point's own w after the lerp.
    rex::GuestPtr<Vec4>(position)->w = own.w;
  }
  rex::GuestLocal<Vec4> direction;
  // The direction runs between the two fighters' points 0, whichever points the request names.
  VecSubTo(direction.address(), rex::GuestAddressOf(&o.ref_points_prev[0]), rex::GuestAddressOf(&f.ref_points_prev[0]));
  VecNormalize(direction.address());
  CameraSetMode(mode, CameraWordPair(position, direction.address()), 0);
  return true;
}

}  // namespace

void CameraModeFighterPoint0(uint32_t params) {
  rex::GuestLocal<Vec4> position;
  // A refused request returns here, so the last focus still describes the last accepted one.
  if (!CameraAtFighterPoint(params, true, kCameraPoint0Blend, kCameraModeAtPoint0, position.address())) return;
  const CameraFighterPointParams& p = *rex::GuestPtr<CameraFighterPointParams>(params);
  *gCameraLastFocus = CameraLastFocus{p.player, p.point, *position};
}

void CameraModeFighterPoint3(uint32_t params) {
  rex::GuestLocal<Vec4> position;
  CameraAtFighterPoint(params, false, kCameraPoint3Blend, kCameraModeAtPoint3, position.address());
}

REX_FUNC(CameraModeFighterPoint0);
REX_FUNC(CameraModeFighterPoint3);
