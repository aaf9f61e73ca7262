/*
 * Sets how fast a fighter turns each frame and, in the walking and flying states, where its root
 * moves. The turning routines pick a rate, often from the state time, and hand it to MoveTurn,
 * which refreshes the stage height and puts a grounded fighter on it. The walks share MoveWalk;
 * the ballistic routine integrates launch_velocity and leaves through MoveLeaveFlight. Wherever
 * position.y is set from floor_height, the stage is queried first.
 */
#include "game/battle/fighter/states/state_moves.h"

#include <algorithm>

#include "game/battle/command/command_state.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/states/state_constants.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace st = qvr1::states;

constexpr int32_t kMoveLandState = 15;
constexpr int32_t kMoveFallState = 16;
// The action_state_b value at which FighterMoveSettle resets the command state.
constexpr uint8_t kMoveSettledContext = 1;

FighterWork& MoveFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
bool MoveAirborne(const FighterWork& f) { return f.glow_points[0] != 0; }
// Without a battle work the step is 0, so walks and flights stand still instead of reading through
// null.
float MoveTimeStep() {
  const BattleWork* work = BattleWorkGet();
  return work == nullptr ? 0.0f : float{work->time_step};
}
// The frame step: the fighter's time scale times the battle's.
float MoveFrameStep(const FighterWork& f) { return float{f.motion_speed} * MoveTimeStep(); }

// On the ground the root stands at the stage height.
void MoveGroundFollow(FighterWork& f) {
  if (!MoveAirborne(f)) f.position.y = float{f.floor_height};
}
// The common shape: the stage height refreshed, the ground followed, the turn rate stored.
void MoveTurn(uint32_t fighter, float rate, bool follow = true) {
  FighterQueryStage(fighter);
  FighterWork& f = MoveFighter(fighter);
  if (follow) MoveGroundFollow(f);
  f.facing_rate = rate;
}
float MoveStateTime(uint32_t fighter) { return MoveFighter(fighter).state_time; }

// Walks along the direction to the opponent by `factor`, toward it (`approach`) or away from it.
void MoveWalk(uint32_t fighter, float factor, bool approach) {
  FighterWork& f = MoveFighter(fighter);
  const FighterWork& o = MoveFighter(f.opponent);
  const float speed = MoveFrameStep(f);
  rex::GuestLocal<Vec4> direction;
  const uint32_t d = direction.address();
  VecSubTo(d, rex::GuestAddressOf(&o.ref_points[0]), rex::GuestAddressOf(&f.ref_points[0]));
  if (approach) {
    // The difference in y is the opponent's height minus the fighter's, so this swaps the
    // opponent's current height for its override: with heights 5 and 1 and an override of 2, 4 -
    // (5 - 2) gives 1, which is 2 - 1.
    if (o.height_override_on != 0)
      direction->y = float{direction->y} - (float{o.ref_points[0].y} - float{o.height_override});
    // Weighting x and z before the normalization tilts the path between level and vertical but
    // leaves the length of the step alone.
    direction->x = float{direction->x} * st::kApproachFactor;
    direction->z = float{direction->z} * st::kApproachFactor;
  } else {
    direction->y = float{direction->y} * st::kRetreatHeightWeight;
  }
  VecNormalize(d);
  VecScaleTo(d, d, speed * factor);
  const uint32_t root = rex::GuestAddressOf(&f.position);
  if (approach) {
    VecAdd(root, d);
  } else {
    VecSub(root, d);
  }
  // The root has moved, so the reference points and the stage height are renewed before the ground
  // is followed; a grounded fighter then loses the vertical part of the step.
  FighterUpdateRefPoints(fighter, int32_t{-1});
  FighterQueryStage(fighter);
  MoveGroundFollow(f);
  f.facing_rate = st::kRateStd;
}

// Enters `state` as the fallen or landed flight asks, with the entry option from +36694.
void MoveLeaveFlight(uint32_t fighter, int32_t state) {
  FighterWork& f = MoveFighter(fighter);
  // The opponent's MoveWalk aims at the take-off height while this flag is on, so it is dropped
  // when the flight ends.
  f.height_override_on = 0;
  // Stored before the entry call so that the option is in place when the new state starts; only
  // the low byte of react_c is kept, so 0x0102 becomes 2.
  f.state_action_played = static_cast<uint8_t>(int16_t{f.react_c} & 0xFF);
  FighterStateEntryCall(fighter, state);
}

}  // namespace

void FighterMoveFreeze(uint32_t fighter) { MoveFighter(fighter).facing_rate = 0.0f; }

void FighterMoveSnapToStage(uint32_t fighter) {
  FighterWork& f = MoveFighter(fighter);
  f.facing_rate = 0.0f;
  FighterQueryStage(fighter);
  f.position.y = float{f.floor_height};
}

void FighterMoveGroundStill(uint32_t fighter) { MoveTurn(fighter, 0.0f); }
void FighterMoveGroundStillAlt(uint32_t fighter) { MoveTurn(fighter, 0.0f); }
void FighterMoveGroundTurn(uint32_t fighter) { MoveTurn(fighter, st::kTurnRate); }
void FighterMoveGroundTurnAlt(uint32_t fighter) { MoveTurn(fighter, st::kAirTurnRate); }
// Passing false leaves the height alone even when the airborne flag is off; floor_height is still
// refreshed.
void FighterMoveAirTurn(uint32_t fighter) { MoveTurn(fighter, st::kAirTurnRate, false); }
void FighterMoveAirTurnAlt(uint32_t fighter) { MoveTurn(fighter, st::kApproachFactor, false); }

void FighterMoveTurnUntilSettled(uint32_t fighter) {
  MoveTurn(fighter, MoveStateTime(fighter) < st::kSettleTime ? st::kTurnRate : 0.0f);
}

// The rate grows from 0 with the state time up to 1; while the entry option is set it stays 0.
void FighterMoveTurnRamp(uint32_t fighter) {
  const FighterWork& f = MoveFighter(fighter);
  MoveTurn(fighter, f.state_action_played != 0 ? 0.0f : std::min(st::kRateStd * float{f.state_time}, 1.0f));
}

void FighterMoveTurnRampCappedA(uint32_t fighter) {
  MoveTurn(fighter, std::min(MoveStateTime(fighter) * st::kTurnRampA, st::kTurnRate));
}

void FighterMoveTurnRampCappedB(uint32_t fighter) {
  MoveTurn(fighter, std::min(MoveStateTime(fighter) * st::kTurnRampB, st::kTurnRate));
}

void FighterMoveTurnBrief(uint32_t fighter) {
  MoveTurn(fighter, MoveStateTime(fighter) < st::kBriefTime ? st::kApproachFactor : 0.0f);
}

void FighterMoveTurnBriefOption(uint32_t fighter) {
  const FighterWork& f = MoveFighter(fighter);
  float rate = 0.0f;
  if (float{f.state_time} < st::kBriefTime) {
    rate = f.state_action_played != 0 ? st::kBriefTurnRateOption : st::kApproachFactor;
  }
  MoveTurn(fighter, rate);
}

void FighterMoveTurnByStick(uint32_t fighter) {
  FighterWork& f = MoveFighter(fighter);
  // At exactly kStickTurnTime the fighter still turns; later the rate is 0 and the window is no
  // longer tested.
  if (float{f.state_time} > st::kStickTurnTime) {
    f.facing_rate = 0.0f;
    return;
  }
  const bool inside = ValueWithinWindow(uint32_t{f.facing_delta}, st::kStickWindow) != 0;
  f.facing_rate = inside ? st::kStickTurnRate : st::kRateAlt;
}

void FighterMoveReleaseContext(uint32_t fighter) {
  FighterWork& f = MoveFighter(fighter);
  f.facing_rate = st::kRateStd;
  FighterQueryStage(fighter);
  if (float{f.state_time} >= st::kSettleTime) f.action_state_b = 0;
  MoveGroundFollow(f);
}

void FighterMoveSettle(uint32_t fighter) {
  FighterWork& f = MoveFighter(fighter);
  if (float{f.state_time} >= st::kSettleTime) {
    f.action_state_b = kMoveSettledContext;
    f.action_state_c = 1;
  }
  MoveTurn(fighter, st::kRateAlt);
  // Tests the context and not the time, so a state that already has context 1 resets its commands
  // before kSettleTime too.
  if (f.action_state_b == kMoveSettledContext) CommandStateReset(rex::GuestAddressOf(&f.command));
}

void FighterMoveApproach(uint32_t fighter) { MoveWalk(fighter, st::kApproachFactor, true); }
void FighterMoveApproachAlt(uint32_t fighter) { MoveWalk(fighter, st::kApproachFactorAlt, true); }
void FighterMoveRetreat(uint32_t fighter) { MoveWalk(fighter, st::kRateStd, false); }

void FighterMoveBallistic(uint32_t fighter) {
  FighterWork& f = MoveFighter(fighter);
  const float dt = MoveFrameStep(f);
  // The speed changes first, so the step below already uses the new value. The limit is a lower
  // bound, which caps the fall and not the climb.
  f.launch_velocity.y = std::max(qvr1::gf::Fma(-dt, st::kGravity, f.launch_velocity.y), st::kFallSpeedLimit);
  rex::GuestLocal<Vec4> step;
  VecScaleTo(step.address(), rex::GuestAddressOf(&f.launch_velocity), dt);
  VecAdd(rex::GuestAddressOf(&f.position), step.address());
  FighterQueryStage(fighter);
  const float floor = f.floor_height;
  const float y = f.position.y;
  // The direction of flight is not tested, so a flight that starts at floor height must rise past
  // this margin in its first step or it lands at once.
  if (y <= floor + st::kStickTurnTime) {
    f.position.y = floor;
    MoveLeaveFlight(fighter, kMoveLandState);
    return;
  }
  // State 16 needs an airborne, falling fighter between kFallCheckHeight above the floor and its
  // take-off height. The landing test comes first, so it wins when both hold.
  if (MoveAirborne(f) && y >= floor + st::kFallCheckHeight && y <= float{f.height_override} &&
      float{f.launch_velocity.y} < 0.0f) {
    MoveLeaveFlight(fighter, kMoveFallState);
  }
}

REX_FUNC(FighterMoveFreeze);
REX_FUNC(FighterMoveSnapToStage);
REX_FUNC(FighterMoveGroundStill);
REX_FUNC(FighterMoveGroundStillAlt);
REX_FUNC(FighterMoveGroundTurn);
REX_FUNC(FighterMoveGroundTurnAlt);
REX_FUNC(FighterMoveAirTurn);
REX_FUNC(FighterMoveAirTurnAlt);
REX_FUNC(FighterMoveTurnUntilSettled);
REX_FUNC(FighterMoveTurnRamp);
REX_FUNC(FighterMoveTurnRampCappedA);
REX_FUNC(FighterMoveTurnRampCappedB);
REX_FUNC(FighterMoveTurnBrief);
REX_FUNC(FighterMoveTurnBriefOption);
REX_FUNC(FighterMoveTurnByStick);
REX_FUNC(FighterMoveReleaseContext);
REX_FUNC(FighterMoveSettle);
REX_FUNC(FighterMoveApproach);
REX_FUNC(FighterMoveApproachAlt);
REX_FUNC(FighterMoveRetreat);
REX_FUNC(FighterMoveBallistic);
