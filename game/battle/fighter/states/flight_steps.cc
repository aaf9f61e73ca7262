/*
 * Moves a fighter through the air and along the floor, one frame per call, and hands it to another
 * state when the movement is over. The steps scale launch_velocity by the frame's time and add it
 * to the position, and they time themselves with move_duration against move_elapsed or state_time.
 * State entries must have filled those fields before the first step runs. A step that finishes
 * calls the next state's entry straight away, so whatever that entry reads has to be written
 * before the call. The pose routine moves nothing and picks the animation frame from the vertical
 * speed.
 */
#include "game/battle/fighter/states/flight_steps.h"

#include <algorithm>

#include "game/battle/fighter/hits/fighter_hit.h"
#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/scripts/fighter_scripts.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fc = qvr1::fighter;
using fc::ImageFloat;

constexpr int32_t kStateKnockFlight = 14;
constexpr int32_t kStateLateLanding = 15;
constexpr int32_t kStateAirByComputer = 16;
constexpr int32_t kStateEarlyLanding = 20;
constexpr int32_t kStateSlideEnd = 21;
constexpr int32_t kStateWallHit = 28;
constexpr int32_t kStateAirByPlayer = 31;
// Values of jump_mode, which FighterStateEnter18 picks from the vertical launch speed; with 0,
// both the height limit and the drift slowing apply.
constexpr uint8_t kJumpNoHeightLimit = 1;
constexpr uint8_t kJumpNoDriftSlowing = 2;
// launch_contact_part at 0 or above still has a script to try, -1 goes on to the bounce or wall
// hit, and -2 makes FighterStepLaunchContact return before either.
constexpr int16_t kContactNoScript = -1;
constexpr int16_t kContactScriptStarted = -2;
// Angle words count 65536 to a full turn, so this is 10922 units, just under 60 degrees.
constexpr uint32_t kBounceTurn = 0x2AAA;
constexpr int32_t kImpactAmount = 100;
constexpr int32_t kImpactFlags = 0x20;

FighterWork& FlightFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

// The fighter's time this frame.
float FlightStep(const FighterWork& f) {
  // Without a battle work block the step is 0, so the fighter stays in place. Otherwise a time
  // step of 1 at motion speed 0.5 gives 0.5.
  const BattleWork* work = BattleWorkGet();
  return work == nullptr ? 0.0f : float{work->time_step} * float{f.motion_speed};
}

// position += velocity x k.
void FlightMove(FighterWork& f, float k) {
  const Vec4& v = f.launch_velocity;
  f.position.x = float{f.position.x} + float{v.x} * k;
  f.position.y = float{f.position.y} + float{v.y} * k;
  f.position.z = float{f.position.z} + float{v.z} * k;
}

float HeightAboveFloor(const FighterWork& f) { return float{f.position.y} - float{f.floor_height}; }

// Reference point 0 moved onto the launch's contact point.
void FlightOntoContact(uint32_t fighter) {
  FighterWork& f = FlightFighter(fighter);
  const uint32_t position = rex::GuestAddressOf(&f.position);
  // Shifts the whole body by contact minus point 0: with position y 10, point 0 at y 14 and the
  // contact at y 20, the position becomes 16. The reference points still describe the old position
  // until they are refreshed below.
  VecAdd(position, rex::GuestAddressOf(&f.launch_contact_point));
  VecSub(position, rex::GuestAddressOf(&f.ref_points[0]));
  FighterUpdateRefPoints(fighter, kEveryRefPoint);
}

// The contact's script: started when no fighter script runs and the rule is 2
// or 3; true while the contact waits for it or it was started.
bool FlightContactScript(uint32_t fighter) {
  FighterWork& f = FlightFighter(fighter);
  BattleWork* work = BattleWorkGet();
  const auto rule = static_cast<int8_t>(work->round_phase);
  // Returning true without touching launch_contact_part makes the caller ask again next frame.
  if (work->script_active != 0 || (rule != 2 && rule != 3)) return true;
  if (FighterStartScriptOf(f.opponent, fighter, f.launch_contact_data, f.launch_contact_part)) {
    f.launch_contact_part = kContactScriptStarted;
    return true;
  }
  // Marks the script as refused, so the caller goes on to the bounce or wall hit in the same
  // frame.
  f.launch_contact_part = kContactNoScript;
  return false;
}

// The bounce off the contact: turned by a sixth of a turn toward the side the
// flight came from, point 0 on the contact, then the knock-back flight.
void FlightBounce(uint32_t fighter, uint32_t a, uint32_t b) {
  FighterWork& f = FlightFighter(fighter);
  const float speed = ImageFloat(fc::kBounceSpeed);
  f.stage_collide = 1;
  f.react_a = speed;
  // Keeps the old state_action_played, which is overwritten with 1 below; FighterEnterKnockFlight
  // picks its action from react_c.
  f.react_c = static_cast<int16_t>(static_cast<int8_t>(f.state_action_played));
  f.react_b = f.state_action_played != 0 ? -speed : speed;
  rex::GuestLocal<Vec4> c;
  VecCross(c.address(), a, b);
  // The sign of the cross product's y tells the side; a y of exactly 0 takes the subtraction. The
  // mask wraps the angle: 0x1000 - 0x2AAA becomes 0xE556.
  f.facing = (c->y > 0.0f ? f.facing + kBounceTurn : f.facing - kBounceTurn) & 0xFFFFu;
  const float root_height = rex::Load<float>(f.character_row + kCharParamsRootHeight);
  const float above = (root_height + float{f.position.y}) - float{f.floor_height};
  // Sets the mark that the state entries read as airborne, using the height before the body is
  // shifted onto the contact.
  f.glow_points[0] = above > ImageFloat(fc::kBounceAirHeight) ? 1 : 0;
  FlightOntoContact(fighter);
  // Makes the knock flight's entry take its direction from the facing just set instead of from the
  // opponent's position.
  f.state_action_played = 1;
  FighterStateEntryCall(fighter, kStateKnockFlight);
}

}  // namespace

void FighterPoseFlight(uint32_t fighter) {
  FighterWork& f = FlightFighter(fighter);
  const auto frames = static_cast<float>(FighterActionClipFrames(fighter));
  const float scale = ImageFloat(fc::kFlightFrameScale);
  const float r = qvr1::gf::Fms(ImageFloat(fc::kFlightFrameOffset) - float{f.launch_velocity.y}, scale, scale);
  const float value = frames * r;
  // Holds the frame inside the clip: with 20 frames, a value of 25 becomes 19 and a value of -3
  // becomes 0.
  float frame = value > frames ? frames - 1.0f : value;
  if (frame < 0.0f) frame = 0.0f;
  f.action_time = frame;
  f.facing_rate = 0.0f;
  if (f.state_action_played == 0 && !(float{f.state_time} > ImageFloat(fc::kLandingMargin))) {
    const bool within = ValueWithinWindow(uint32_t{f.facing_delta}, ImageFloat(fc::kFlightFacingWindow)) == 1;
    f.facing_rate = ImageFloat(within ? fc::kFlightTurnInWindow : fc::kFlightTurnOutside);
  }
}

void FighterStepJump(uint32_t fighter) {
  FighterWork& f = FlightFighter(fighter);
  const float step = FlightStep(f);
  const float duration = f.move_duration;
  // A jump without duration has arrived.
  const float t = duration > 0.0f ? float{f.move_elapsed} / duration : 1.0f;
  const float remaining = duration - float{f.move_elapsed};
  FighterUpdateMotion(fighter, 0);
  const float t2 = t * t;
  // The lift falls as a parabola from jump_height to 0: for a height of 40 it is 30 halfway
  // through and 0 at the end.
  f.jump_lift = (1.0f - t2) * float{f.jump_height};
  const float high = ImageFloat(fc::kHighAboveFloor);
  float factor = 1.0f;
  if (f.jump_mode != kJumpNoDriftSlowing && HeightAboveFloor(f) > high) {
    // Drift fades with the fourth power of the time share, so it is still 0.9375 at half time. The
    // lower bound keeps the factor from reaching zero or turning negative once t passes 1.
    factor = std::max(1.0f - t2 * t2, ImageFloat(fc::kSmallestDrift));
  }
  FlightMove(f, factor * step);
  FighterUpdateRefPoints(fighter, kEveryRefPoint);
  FighterQueryStage(fighter);
  if (f.jump_mode != kJumpNoHeightLimit && !(HeightAboveFloor(f) > high)) {
    // Near the floor the lift curve is a ceiling for the body, which brings the fighter down even
    // if its velocity does not.
    f.position.y = std::min(float{f.position.y}, float{f.floor_height} + float{f.jump_lift});
  }
  const float landing = float{f.floor_height} + ImageFloat(fc::kLandingMargin);
  // Either the body position or reference point 2 coming within the margin counts as a landing.
  if (!(float{f.position.y} > landing) || !(float{f.ref_points[2].y} > landing)) {
    f.position.y = f.floor_height;
    if (t >= ImageFloat(fc::kLateLanding)) {
      const float slow = ImageFloat(fc::kLandingSlowDown);
      const uint32_t velocity = rex::GuestAddressOf(&f.launch_velocity);
      // The velocity is slowed before the entry runs, because state 15 carries on with its
      // horizontal part.
      VecScaleTo(velocity, velocity, slow);
      FighterStateEntryCall(fighter, kStateLateLanding);
    } else {
      FighterStateEntryCall(fighter, kStateEarlyLanding);
    }
  }
  if (remaining < ImageFloat(fc::kJumpAirTimeLeft) && HeightAboveFloor(f) > high) {
    // Must be set before the entry call: state 16's entry reads it to choose the airborne action,
    // blend and damping.
    f.glow_points[0] = 1;
    FighterStateEntryCall(fighter, static_cast<int8_t>(f.round_state) >= 0 ? kStateAirByPlayer : kStateAirByComputer);
  }
  // Advanced last, so this frame's t and remaining time both come from the time before the step.
  f.move_elapsed = float{f.move_elapsed} + step;
}

void FighterStepLaunchContact(uint32_t fighter) {
  FighterWork& f = FlightFighter(fighter);
  const float step = FlightStep(f);
  FighterUpdateMotion(fighter, 0);
  // EntrySettle zeroes state_time, so a flight still at 0 stays where it started.
  if (float{f.state_time} > 0.0f) {
    FlightMove(f, step);
    FighterUpdateRefPoints(fighter, kEveryRefPoint);
  }
  FighterQueryStage(fighter);
  if (!(float{f.state_time} > float{f.move_duration})) return;
  if (f.launch_contact_part >= 0 && FlightContactScript(fighter)) return;
  if (f.launch_contact_part != kContactNoScript) return;
  f.root_motion_flags = kRootMotionMoveXZ;
  FighterUpdateSkeleton(fighter);
  rex::GuestLocal<Vec4> a;
  // Copies are normalized, so the fighter's own velocity and normal keep their lengths.
  rex::GuestLocal<Vec4> b;
  *a = f.launch_velocity;
  *b = f.launch_contact_normal;
  VecNormalize(a.address());
  VecNormalize(b.address());
  // Both vectors have length 1, so the dot product is the cosine of the angle between them.
  if (VecDot(a.address(), b.address()) > ImageFloat(fc::kBounceThreshold)) {
    FlightBounce(fighter, a.address(), b.address());
  } else {
    FighterStateEntryCall(fighter, kStateWallHit);
  }
  // Effect and damage follow both outcomes, after the state entry, so the contact point is read as
  // that entry left it.
  CallSceneModule<kModuleEffectSpawnTwoPartB>(rex::GuestAddressOf(&f.launch_contact_point),
                                              rex::GuestAddressOf(&f.launch_contact_normal));
  FighterApplyHit(fighter, kImpactAmount, kImpactFlags);
}

void FighterStepSlide(uint32_t fighter) {
  FighterWork& f = FlightFighter(fighter);
  const float step = FlightStep(f);
  FighterUpdateMotion(fighter, 0);
  const auto frames = static_cast<float>(FighterActionFrames(fighter));
  // Ends early enough for the action to fit: with 20 time units left, an action of 24 frames ends
  // the slide and one of 20 does not.
  if (f.motion_ended != 0 && float{f.move_duration} - float{f.move_elapsed} < frames) {
    FighterStateEntryCall(fighter, kStateSlideEnd);
    return;
  }
  FlightMove(f, step);
  FighterQueryStage(fighter);
  f.move_elapsed = float{f.move_elapsed} + step;
  // Written after the move, so a vertical part of the launch velocity cannot lift the fighter off
  // the floor.
  f.position.y = f.floor_height;
}

REX_FUNC_AT(FighterPoseFlight, 0x820E5B20);
REX_FUNC_AT(FighterStepJump, 0x820E5C58);
REX_FUNC_AT(FighterStepLaunchContact, 0x820E5E98);
REX_FUNC_AT(FighterStepSlide, 0x820E6220);
