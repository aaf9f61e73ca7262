/*
 * Puts a fighter into a new state: an entry writes the state numbers, selects and plays the
 * action, then sets the blend, restarts the state time and writes the collision and marker flags.
 * Plain entries describe these values in one EntryShape and pass it to EntryEnter, while the
 * others run the same steps themselves so that they can work between them. Callers choose variants
 * through fighter fields set beforehand, chiefly state_action_played, the react values, the launch
 * vectors and the airborne mark in glow_points[0]. The movement entries also prepare the velocity,
 * duration and start point that the per-frame steps consume.
 */
#include "game/battle/fighter/states/state_entries.h"

#include <cstring>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/command/command_state.h"
#include "game/battle/fighter/forms/fighter_forms.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/hits/fighter_score.h"
#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/motion/fighter_action_services.h"
#include "game/battle/fighter/states/state_constants.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// The score log's labels of the entries that score.
struct StateScoreLabels {
  char repeat[16];
  char action_a[16];
  char action_b[16];
  char reaction[16];
};
// The labels live in guest memory and are passed by guest address, so the block has a fixed layout
// of four 16-byte slots.
REX_CHECK_SIZE(StateScoreLabels, 64);
REX_GLOBAL(StateScoreLabels, gStateScoreLabels);

namespace {

namespace st = qvr1::states;
// A label has room for 15 characters and its closing zero; the longest here uses 14.
constexpr char kEntryLabelRepeat[16] = "REPEAT";
constexpr char kEntryLabelActionA[16] = "ACTION BONUS";
constexpr char kEntryLabelActionB[16] = "ACTION BONUS 2";
constexpr char kEntryLabelReaction[16] = "REACTION";

// Added to an action number to reach its airborne version: action 2 becomes 258.
constexpr uint32_t kEntryAirborne = 256;
constexpr int8_t kEntryKeep = -1;
constexpr int32_t kEntryNoContext = -1;
// The blend a member leaves alone.
constexpr float kEntryNoBlend = -1.0f;

// The values of one member: its context, ground motion, blend and flags
// (+42556, +42566, +42572; kEntryKeep leaves one unchanged).
struct EntryShape {
  int32_t state;
  // kEntryNoContext leaves action_state_b as the previous state set it.
  int32_t context;
  uint32_t motion;
  bool air;  // the airborne version (+256) in the air
  // With kEntryNoBlend here, both the weight and the rate stay untouched, and the rate given next
  // to it is ignored.
  float weight;
  float rate;
  // In this order: stage_collide, kind1_marked, action_state_c.
  int8_t flags[3];
  // False leaves a height override from an earlier state in force; it does not switch one on.
  bool clears_take_off;  // +36692 = 0
};

FighterWork& EntryFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
// Despite its name, glow_points[0] is the airborne mark here. An entry that changes it has to mind
// whether its action word is built before or after the change.
bool EntryAirborne(const FighterWork& f) { return f.glow_points[0] != 0; }
uint32_t EntryCommand(uint32_t fighter) { return rex::GuestAddressOf(&EntryFighter(fighter).command); }

// The label of an entry that scores, written into its guest block at first use.
uint32_t EntryLabel(const char (StateScoreLabels::*label)[16]) {
  StateScoreLabels& labels = *gStateScoreLabels;
  // All four labels are written together, so the first byte of one of them tells whether the block
  // is filled. That label must therefore not be empty.
  if (labels.repeat[0] == 0) {
    std::memcpy(labels.repeat, kEntryLabelRepeat, sizeof(kEntryLabelRepeat));
    std::memcpy(labels.action_a, kEntryLabelActionA, sizeof(kEntryLabelActionA));
    std::memcpy(labels.action_b, kEntryLabelActionB, sizeof(kEntryLabelActionB));
    std::memcpy(labels.reaction, kEntryLabelReaction, sizeof(kEntryLabelReaction));
  }
  return rex::GuestAddressOf(&(labels.*label));
}

// Steps 1 and 2: the state, the context and the action word.
void EntryStore(uint32_t fighter, const EntryShape& s) {
  FighterWork& f = EntryFighter(fighter);
  f.action_state = static_cast<uint8_t>(s.state);
  if (s.context != kEntryNoContext) f.action_state_b = static_cast<uint8_t>(s.context);
  // Has to be in place before EntryPlay, which receives nothing but the fighter.
  f.action_word = s.motion + (s.air && EntryAirborne(f) ? kEntryAirborne : 0u);
}

void EntryPlay(uint32_t fighter) { FighterPlayActionMotion(fighter); }

// Step 4: the blend, the state time and the flags.
void EntrySettle(uint32_t fighter, const EntryShape& s) {
  FighterWork& f = EntryFighter(fighter);
  // An exact comparison is enough, since the marker is a constant that is passed along without
  // arithmetic.
  if (s.weight != kEntryNoBlend) {
    f.pose_blend = s.weight;
    f.pose_blend_rate = s.rate;
  }
  f.state_time = 0.0f;
  if (s.flags[0] != kEntryKeep) f.stage_collide = static_cast<uint8_t>(s.flags[0]);
  if (s.flags[1] != kEntryKeep) f.kind1_marked = s.flags[1];
  if (s.flags[2] != kEntryKeep) f.action_state_c = static_cast<uint8_t>(s.flags[2]);
  if (s.clears_take_off) f.height_override_on = 0;
}

// The template: store, play, settle.
void EntryEnter(uint32_t fighter, const EntryShape& s) {
  EntryStore(fighter, s);
  EntryPlay(fighter);
  // Settling comes last, so its blend, state time and flags are the values that stand when the
  // entry returns.
  EntrySettle(fighter, s);
}

void EntryScore(uint32_t fighter, int32_t points, const char (StateScoreLabels::*label)[16]) {
  FighterAddScore(fighter, points, EntryLabel(label));
}

// States 7 and 8: the entry option tells whether the stick lies inside the sidestep window.
void EntrySidestep(uint32_t fighter, const EntryShape& s) {
  EntryEnter(fighter, s);
  FighterWork& f = EntryFighter(fighter);
  // Overwrites the option after the action has started, so it informs later code and has no part
  // in choosing the action.
  f.state_action_played = ValueWithinWindow(uint32_t{f.facing_delta}, st::kSidestepWindow) != 0 ? 1 : 0;
}

// States 18 and 19: root motion 3 applied, then the dash from the body position.
void EntryDashStart(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  // The root motion is brought into the skeleton before the callers measure distance or height
  // from reference point 0.
  f.root_motion_flags = kRootMotionMoveXZ | kRootMotionMoveY;
  FighterUpdateSkeleton(fighter);
}
void EntryDashEnd(uint32_t fighter, const EntryShape& s) {
  FighterWork& f = EntryFighter(fighter);
  // Records the start of the movement from point 0, so EntryDashStart must have run first.
  f.move_from = f.ref_points[0];
  EntrySettle(fighter, s);
  f.hide_byte = 0;
}

}  // namespace

// With the option set, the blend restarts from weight 0 at rate 0.2; without it, the blend in
// progress carries on.
void FighterStateEnter00(uint32_t fighter) {
  const bool option = EntryFighter(fighter).state_action_played != 0;
  EntryEnter(fighter,
             {0, 0, 0, true, option ? st::kNeutralBlendWeight : kEntryNoBlend, st::kNeutralBlendRate, {1, 0, 0}, true});
}

void FighterStateEnter01(uint32_t fighter) {
  const EntryShape s{1, kEntryNoContext, 1, true, st::kTurnRate, st::kTurnRate, {1, 1, 0}, true};
  // The command state is reset between storing and playing, which is why this entry does not go
  // through EntryEnter.
  EntryStore(fighter, s);
  CommandStateReset(EntryCommand(fighter));
  EntryPlay(fighter);
  FighterClearFlagPair(fighter);
  EntrySettle(fighter, s);
}

void FighterStateEnter02(uint32_t fighter) {
  EntryEnter(fighter, {2, 0, 2, true, st::kRateStd, st::kRateStd, {1, 1, 0}, true});
}

void FighterStateEnter03(uint32_t fighter) {
  EntryEnter(fighter, {3, 0, 3, true, st::kRateStd, st::kRateStd, {1, 1, 0}, true});
}

void FighterStateEnter04(uint32_t fighter) {
  const EntryShape s{4, 4, 11, true, 1.0f, 0.0f, {1, 1, 0}, true};
  EntryStore(fighter, s);
  // Cleared before the action plays, so an option left by the previous state does not reach it.
  EntryFighter(fighter).state_action_played = 0;
  EntryPlay(fighter);
  EntrySettle(fighter, s);
  FighterStartActionSoundTask(fighter);
}

void FighterStateEnter05(uint32_t fighter) {
  EntryEnter(fighter, {5, 9, 6, true, st::kRateStd, st::kRateStd, {1, 1, 0}, true});
  // Restarts the count behind state 6's repeat penalty; the entries of states 9 and 13 do the
  // same.
  EntryFighter(fighter).state6_repeats = 0;
}

void FighterStateEnter06(uint32_t fighter) {
  EntryEnter(fighter, {6, 6, 7, true, st::kRateStd, st::kRateStd, {1, 1, 1}, true});
  FighterWork& f = EntryFighter(fighter);
  f.state6_repeats = static_cast<uint8_t>(f.state6_repeats + 1);
  const int32_t repeats = static_cast<int8_t>(f.state6_repeats);
  // The first entry costs nothing, the second scores 300 - 600 = -300 and the third -600. The
  // count is read as a signed byte, so values from 128 up are negative and score nothing.
  if (repeats >= 2) EntryScore(fighter, 300 - 300 * repeats, &StateScoreLabels::repeat);
}

void FighterStateEnter07(uint32_t fighter) {
  EntrySidestep(fighter, {7, 25, 4, true, st::kRateStd, st::kRateStd, {1, 1, 1}, true});
}

void FighterStateEnter08(uint32_t fighter) {
  EntrySidestep(fighter, {8, 25, 5, true, st::kRateStd, st::kRateStd, {1, 1, 1}, true});
}

void FighterStateEnter09(uint32_t fighter) {
  const EntryShape s{9, 9, 8, true, st::kDashBlendWeight, st::kRateAlt, {1, 1, 0}, true};
  EntryStore(fighter, s);
  EntryFighter(fighter).state_action_played = 0;
  EntryPlay(fighter);
  EntrySettle(fighter, s);
  EntryFighter(fighter).state6_repeats = 0;
}

void FighterStateEnter10(uint32_t fighter) {
  EntryEnter(fighter, {10, 9, 10, true, 1.0f, st::kRateAlt, {1, 1, 0}, false});
}

void FighterStateEnter12(uint32_t fighter) {
  EntryEnter(fighter, {12, 12, 13, true, kEntryNoBlend, 0.0f, {1, 0, 1}, false});
}

// Starts either the queued action or, with state_action_played set, the action already in
// action_word. The second way drops the queued action, clears the used skill to -1 and sets the
// context to 13, while the first leaves the context alone. Both ways then check that the action
// exists before playing it.
void FighterStateEnter13(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  const bool air = EntryAirborne(f);
  f.action_state = 13;
  if (f.state_action_played == 0) {
    const uint32_t move = f.queued_action;
    // The queued record holds the ground action at +24, the airborne one at +26 and the skill
    // number at +16. A null record counts as action 0 for both and leaves used_skill unchanged.
    const int16_t ground = move == 0u ? int16_t{0} : rex::Load<int16_t>(move + 24);
    const int16_t airborne = move == 0u ? int16_t{0} : rex::Load<int16_t>(move + 26);
    if (move != 0u) f.used_skill = rex::Load<int16_t>(move + 16);
    // Without an airborne action of its own, the move uses the airborne version of the ground one:
    // ground 70 with airborne 0 gives 326 in the air. With airborne 90 it gives 90 in the air and
    // 70 on the ground, and no 256 is added.
    if (airborne <= 0) {
      f.action_word = static_cast<uint32_t>(int32_t{ground}) + (air ? kEntryAirborne : 0u);
    } else {
      f.action_word = static_cast<uint32_t>(int32_t{air ? airborne : ground});
    }
  } else {
    f.action_state_b = 13;
    f.queued_action = 0u;
    f.used_skill = -1;
  }
  const uint32_t word = f.action_word;
  // Words from kOpponentActionBase up name an action in the opponent's motion table, so the base
  // is taken off before the lookup there.
  const bool own = word < kOpponentActionBase;
  const uint32_t table = own ? uint32_t{f.motion_table} : uint32_t{EntryFighter(f.opponent).motion_table};
  if (ActionEntryChecked(table, own ? word : word - kOpponentActionBase, "state 13's entry") == 0u) {
    // An action missing from its table is replaced by the fighter's own action 0, in its airborne
    // version when in the air.
    f.action_word = air ? kEntryAirborne : 0u;
  }
  EntryPlay(fighter);
  if (f.action_state == 9) f.command.frame_counter_a = 0;
  f.state_time = 0.0f;
  f.stage_collide = 1;
  const uint32_t entry = f.action_data;
  // Bit 0x10 of the action data's word at +16 decides the mark, where the template would use a
  // fixed value; without action data it is 0. It is read after EntryPlay, once the action has been
  // started.
  f.kind1_marked = entry == 0u ? int8_t{0} : static_cast<int8_t>((rex::Load<uint32_t>(entry + 16) & 0x10u) != 0);
  f.action_state_c = 0;
  f.height_override_on = 0;
  f.state6_repeats = 0;
  f.queued_action_paid = 0;
}

void FighterStateEnter15(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  // The fighter counts as grounded from here on. The shape has its air field off, so the action is
  // 137 or 129 without the airborne offset either way.
  f.glow_points[0] = 0;
  EntryEnter(fighter, {15, 15, f.state_action_played == 0 ? 137u : 129u, false, 1.0f, 0.0f, {1, 0, 0}, true});
  // Removes the vertical speed and keeps the horizontal part of the flight.
  f.launch_velocity.y = 0.0f;
  f.glow_points[1] = 1;
  BattleFxStart(1, 0, 0, 0);
}

// The airborne mark is read once at the start and steers everything that follows. On the ground a
// form change starts before the action and the pose takes full weight at once; in the air there is
// no form change, the pose blends in from 0 and the velocity is halved. With the option clear the
// action is 40, or 296 in the air; with it set the number is 4 lower.
void FighterStateEnter16(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  const bool air = EntryAirborne(f);
  const EntryShape s{16,
                     16,
                     f.state_action_played == 0 ? 40u : 36u,
                     true,
                     air ? st::kAirFormBlendWeight : 1.0f,
                     air ? st::kAirFormBlendRate : 0.0f,
                     {1, 0, 0},
                     true};
  EntryStore(fighter, s);
  if (!air) FighterStartFormChange(fighter);
  EntryPlay(fighter);
  EntrySettle(fighter, s);
  if (air) {
    const uint32_t velocity = rex::GuestAddressOf(&f.launch_velocity);
    // Scales the velocity in place: (4, 2, 0) becomes (2, 1, 0).
    VecScaleTo(velocity, velocity, st::kAirFormDamping);
    f.glow_points[1] = 1;
  } else {
    f.glow_points[1] = 0;
  }
  f.mash_recovery_timer = st::kStickWindow;
}

void FighterStateEnter17(uint32_t fighter) {
  EntryEnter(fighter,
             {17, 17, EntryFighter(fighter).state_action_played == 0 ? 41u : 37u, true, 1.0f, 0.0f, {1, 0, 1}, false});
  CommandStateReset(EntryCommand(fighter));
  // The hit count is settled once the action is under way, and after_timer then restarts from 0;
  // state_action_played has already chosen between actions 41 and 37.
  FighterSettleHitCount(fighter);
  EntryFighter(fighter).after_timer = 0.0f;
}

void FighterStateEnter18(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  // react_e is an offset into a run of actions starting at 152, so a value of 3 plays 155.
  const EntryShape s{18, 18, 152u + f.react_e, false, 1.0f, 0.0f, {1, 0, 0}, true};
  EntryStore(fighter, s);
  EntryPlay(fighter);
  const float vy = f.launch_velocity.y;
  // Picks the jump mode from the vertical launch speed: above 0.5 the height limit is off, below
  // 0.5 the drift slowing is off, and exactly 0.5 keeps both.
  f.jump_mode = vy > st::kRetreatHeightWeight ? 1 : vy < st::kRetreatHeightWeight ? 2 : 0;
  EntryDashStart(fighter);
  // react_d sets the duration at 0.05 per unit, so 400 gives 20. A value of 0 gives no duration,
  // which FighterStepJump treats as a jump that has arrived.
  f.move_duration = float{f.react_d} * st::kDashTimeScale;
  f.move_elapsed = 0.0f;
  // Measured after the root motion was applied. Height and current lift start equal, which matches
  // the curve in FighterStepJump at elapsed time 0.
  const float lift = float{f.ref_points[0].y} - float{f.floor_height};
  f.jump_height = lift;
  f.jump_lift = lift;
  EntryDashEnd(fighter, s);
  CommandStateReset(EntryCommand(fighter));
}

void FighterStateEnter19(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  // The first flag turns stage_collide off for this flight, unlike the jump in state 18.
  const EntryShape s{19, 19, 152u + f.state_action_played, false, 1.0f, 0.0f, {0, 0, 1}, true};
  EntryStore(fighter, s);
  EntryPlay(fighter);
  EntryDashStart(fighter);
  const float distance =
      VecDistance(rex::GuestAddressOf(&f.ref_points[0]), rex::GuestAddressOf(&f.launch_contact_point));
  // At 0.05 per unit plus 1, a contact 200 units away takes 11 and one at distance 0 still takes
  // 1. FighterStepLaunchContact compares this with state_time, which EntryDashEnd sets back to 0.
  f.move_duration = distance * st::kDashTimeScale + 1.0f;
  EntryDashEnd(fighter, s);
  CommandStateReset(EntryCommand(fighter));
}

void FighterStateEnter20(uint32_t fighter) {
  EntryEnter(fighter, {20, 20, 168u + EntryFighter(fighter).react_e, false, 1.0f, 0.0f, {1, 0, 0}, false});
  // Marks the fighter as grounded; the action, 168 plus react_e, does not depend on the mark.
  EntryFighter(fighter).glow_points[0] = 0;
}

void FighterStateEnter21(uint32_t fighter) {
  EntryEnter(fighter, {21, 21, 176u + EntryFighter(fighter).react_e, false, 1.0f, 0.0f, {1, 0, 0}, false});
}

// Writes the state fields by hand because no action is chosen or played here: action_word stays as
// it was, and the motion is started directly with its time set to 0.
void FighterStateEnter24(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  f.state_time = 0.0f;
  f.kind1_marked = 0;
  f.action_state = 24;
  f.action_state_b = 24;
  f.stage_collide = 1;
  f.action_state_c = 0;
  f.height_override_on = 0;
  f.contact_solve_off = 1;
  f.state_action_played = 0;
  CommandStateReset(EntryCommand(fighter));
  MotionStart(rex::GuestAddressOf(&f.motion));
  f.motion.time = st::kClashMotionParam;
  FighterCameraCheck(fighter);
  // Clears the clash's counters, so nothing from an earlier clash carries into this one.
  for (rex::be<int16_t>* field :
       {&f.clash_alternate, &f.press_deficit, &f.clash_exchanges, &f.press_count, &f.press_bias, &f.camera_value}) {
    *field = 0;
  }
  f.clash_outcome = -1;
  f.goal_count_b = f.goal_count_b + 1;
  BattleWork* work = BattleWorkGet();
  if (work != nullptr && work->params.battle_kind == 7 && f.player_index == 0) {
    // For player index 0 in battle kind 7, shows how many of five entries into this state remain:
    // the second one leaves 3.
    work->goal_shown_b = static_cast<int16_t>(5 - int32_t{f.goal_count_b});
  }
}

void FighterStateEnter26(uint32_t fighter) {
  // The blend in progress is kept, so the 0 rate has no effect; state 27 does the same with the
  // next action and twice the score.
  EntryEnter(fighter, {26, 26, 14, true, kEntryNoBlend, 0.0f, {1, 1, 1}, false});
  EntryScore(fighter, 150, &StateScoreLabels::action_a);
}

void FighterStateEnter27(uint32_t fighter) {
  EntryEnter(fighter, {27, 27, 15, true, kEntryNoBlend, 0.0f, {1, 1, 1}, false});
  EntryScore(fighter, 300, &StateScoreLabels::action_b);
}

void FighterStateEnter29(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  const bool air = EntryAirborne(f);
  const EntryShape s{29,
                     29,
                     f.state_action_played == 0 ? 43u : 39u,
                     true,
                     air ? 1.0f : st::kRateAlt,
                     air ? 0.0f : st::kLandBlendRate,
                     {1, 0, 0},
                     false};
  EntryStore(fighter, s);
  EntryPlay(fighter);
  // On the ground, the height root motion is applied after the action starts and before the blend
  // is settled. In the air this step is left out and the pose takes full weight at once.
  if (!air) {
    f.root_motion_flags = kRootMotionHeight;
    FighterUpdateSkeleton(fighter);
  }
  EntrySettle(fighter, s);
}

void FighterStateEnter30(uint32_t fighter) {
  EntryEnter(fighter,
             {30, 30, EntryFighter(fighter).state_action_played == 0 ? 42u : 38u, true, 1.0f, 0.0f, {1, 0, 1}, false});
  // The hit count is settled before the reaction's 100 points are added.
  FighterSettleHitCount(fighter);
  EntryScore(fighter, 100, &StateScoreLabels::reaction);
}

void FighterStateEnter31(uint32_t fighter) {
  EntryEnter(fighter, {31, 31, 160u + EntryFighter(fighter).react_e, false, 1.0f, 0.0f, {1, 0, 1}, true});
  FighterSettleHitCount(fighter);
}

void FighterStateEnter32(uint32_t fighter) {
  // Names 256 outright with the air field off, so action 0's airborne version plays whether or not
  // the fighter is marked airborne.
  EntryEnter(fighter, {32, 32, 256, false, st::kTurnRampB, st::kNeutralBlendWeight, {1, 1, 1}, false});
  // Sets the lowest flag bit and leaves the others as they are.
  gEffectWork->flags = gEffectWork->flags | 1u;
  if (BattleWork* work = BattleWorkGet(); work != nullptr) work->flash_decay = st::kTurnRampA;
  BattleFxStart(0, ByValueHalves(0, 0, 2, 2), ByValueHalves(0, 0, 0, 0), 0);
}

namespace {

using qvr1::fighter::ImageFloat;

constexpr uint32_t kKnockFlightAction = 0x88;
constexpr uint32_t kKnockFlightActionAlt = 0x80;
constexpr uint32_t kPushbackActionBase = 0x40;
constexpr uint32_t kPushbackBActionBase = 0x60;
constexpr uint32_t kWallHitAction = 0x8C;
constexpr uint32_t kWallHitActionAlt = 0x84;
// Half of the 65536 units in a full turn.
constexpr uint32_t kWallHitHalfTurn = 0x8000;

// (0, 0, forward, 1) turned by the angle word `facing` into the fighter's launch velocity.
void EntryVelocityAlong(FighterWork& f, float forward, uint32_t facing) {
  // Replaces the whole velocity, including any vertical speed from before; the turn is then done
  // in place.
  f.launch_velocity = Vec4{0.0f, 0.0f, forward, 1.0f};
  const uint32_t velocity = rex::GuestAddressOf(&f.launch_velocity);
  FighterTurnByAngle(velocity, velocity, facing);
}

// States 22 and 23: the old motion's horizontal root motion first, then the
// action from reactParam and the push along the opponent's facing.
void EntryPushback(uint32_t fighter, const EntryShape& s) {
  FighterWork& f = EntryFighter(fighter);
  EntryStore(fighter, s);
  f.root_motion_flags = kRootMotionMoveXZ;
  FighterUpdateSkeleton(fighter);
  // Replaces the word from EntryStore, which lacks react_param. With base 0x40 and a react_param
  // of 3 the action is 67, or 323 in the air.
  f.action_word = static_cast<uint32_t>(int32_t{f.react_param}) + s.motion + (EntryAirborne(f) ? kEntryAirborne : 0u);
  EntryPlay(fighter);
  EntrySettle(fighter, s);
  f.hide_byte = 0;
  // The push direction comes from the opponent's facing and its strength from react_scale, so the
  // fighter's own facing plays no part.
  EntryVelocityAlong(f, f.react_scale, EntryFighter(f.opponent).facing);
}

void EntryClearCounters(FighterWork& f) {
  f.command.frame_counter_a = 0;
  f.command.frame_counter_b = 0;
}

}  // namespace

void FighterEnterState11(uint32_t fighter) {
  // A facing delta of -32768 or less would start 0x16; it lies in 0..65535, so 0x15 always starts.
  EntryEnter(fighter, {11,
                       0,
                       0x15,
                       true,
                       ImageFloat(qvr1::fighter::kState11BlendWeight),
                       ImageFloat(qvr1::fighter::kState11BlendRate),
                       {1, 1, 0},
                       true});
}

// Launches the fighter away from the opponent, or along its own facing when state_action_played is
// set, as FlightBounce does. react_b gives the horizontal speed, react_a the vertical speed and
// react_c the choice of action, so the caller must set all three first.
void FighterEnterKnockFlight(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  const EntryShape s{14,        14,   f.react_c == 0 ? kKnockFlightAction : kKnockFlightActionAlt, false, 1.0f, 0.0f,
                     {1, 0, 1}, false};
  EntryStore(fighter, s);
  EntryPlay(fighter);
  const uint32_t velocity = rex::GuestAddressOf(&f.launch_velocity);
  if (f.state_action_played == 0) {
    VecSubTo(velocity, rex::GuestAddressOf(&f.ref_points[0]),
             rex::GuestAddressOf(&EntryFighter(f.opponent).ref_points[0]));
  } else {
    EntryVelocityAlong(f, ImageFloat(qvr1::fighter::kKnockFlightForward), f.facing);
  }
  // The height is removed before the length is set, so react_b measures horizontal speed alone,
  // and react_a is put in afterwards. A difference of (3, 7, 4) with react_b 10 and react_a 5
  // gives (6, 5, 8).
  f.launch_velocity.y = 0.0f;
  VecSetLengthTo(velocity, velocity, f.react_b);
  f.launch_velocity.y = f.react_a;
  f.root_motion_flags = kRootMotionMoveXZ | kRootMotionMoveY;
  FighterUpdateSkeleton(fighter);
  // An override already in force is kept, so a second knock flight that follows directly still
  // refers to the height saved by the first. The shape leaves clears_take_off false so that
  // EntrySettle does not undo this.
  if (f.height_override_on == 0) {
    f.height_override_on = 1;
    f.height_override = f.position.y;
  }
  EntrySettle(fighter, s);
  f.hide_byte = 0;
  CommandStateReset(EntryCommand(fighter));
}

void FighterEnterPushback(uint32_t fighter) {
  EntryPushback(fighter, {22, 22, kPushbackActionBase, true, 1.0f, 0.0f, {1, 0, 1}, true});
  FighterCameraCheck(fighter);
  CommandStateReset(EntryCommand(fighter));
  // Both command frame counters are zeroed after the reset, so they start this state at 0 whatever
  // the reset does with them.
  EntryClearCounters(EntryFighter(fighter));
}

void FighterEnterPushbackB(uint32_t fighter) {
  // Unlike state 22, this one keeps the blend in progress, takes its actions from base 0x60 and
  // starts after_timer.
  EntryPushback(fighter, {23, 23, kPushbackBActionBase, true, kEntryNoBlend, 0.0f, {1, 0, 1}, true});
  CommandStateReset(EntryCommand(fighter));
  FighterWork& f = EntryFighter(fighter);
  EntryClearCounters(f);
  f.after_timer = ImageFloat(qvr1::fighter::kPushbackAfterTimer);
}

// Places the fighter on the contact and turns it by the contact's normal, then starts the action
// and stops the flight. Both launch_contact_point and launch_contact_normal must still describe
// the contact when this runs.
void FighterEnterWallHit(uint32_t fighter) {
  FighterWork& f = EntryFighter(fighter);
  const bool turned = f.state_action_played != 0;
  const EntryShape s{28, 28, turned ? kWallHitActionAlt : kWallHitAction, false, 1.0f, 0.0f, {0, 0, 0}, false};
  f.action_state = 28;
  f.action_state_b = 28;
  const int16_t along = FighterAngleOf(f.launch_contact_normal.x, f.launch_contact_normal.z);
  // With the option set the fighter faces the opposite way, half a turn further: an angle of -4096
  // becomes 28672.
  f.facing =
      turned ? (static_cast<uint32_t>(along) + kWallHitHalfTurn) & 0xFFFFu : static_cast<uint32_t>(int32_t{along});
  const uint32_t position = rex::GuestAddressOf(&f.position);
  // Moves the body by the contact point minus point 0, which puts point 0 on the contact; the
  // refresh below brings the reference points along.
  VecAdd(position, rex::GuestAddressOf(&f.launch_contact_point));
  VecSub(position, rex::GuestAddressOf(&f.ref_points[0]));
  FighterUpdateRefPoints(fighter, kEveryRefPoint);
  // From here the field holds the fighter's shifted position and no longer the contact, so this
  // has to follow the move that used it.
  f.launch_contact_point = f.position;
  EntryStore(fighter, s);
  EntryPlay(fighter);
  EntrySettle(fighter, s);
  f.stage_collide_flag = 1;
  // Ends the flight: without this, the launch velocity that carried the fighter to the contact
  // would remain stored.
  f.launch_velocity = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  BattleFxStart(1, 0, 0, 0);
}

REX_FUNC(FighterStateEnter00);
REX_FUNC(FighterStateEnter01);
REX_FUNC(FighterStateEnter02);
REX_FUNC(FighterStateEnter03);
REX_FUNC(FighterStateEnter04);
REX_FUNC(FighterStateEnter05);
REX_FUNC(FighterStateEnter06);
REX_FUNC(FighterStateEnter07);
REX_FUNC(FighterStateEnter08);
REX_FUNC(FighterStateEnter09);
REX_FUNC(FighterStateEnter10);
REX_FUNC(FighterStateEnter12);
REX_FUNC(FighterStateEnter13);
REX_FUNC(FighterStateEnter15);
REX_FUNC(FighterStateEnter16);
REX_FUNC(FighterStateEnter17);
REX_FUNC(FighterStateEnter18);
REX_FUNC(FighterStateEnter19);
REX_FUNC(FighterStateEnter20);
REX_FUNC(FighterStateEnter21);
REX_FUNC(FighterStateEnter24);
REX_FUNC(FighterStateEnter26);
REX_FUNC(FighterStateEnter27);
REX_FUNC(FighterStateEnter29);
REX_FUNC(FighterStateEnter30);
REX_FUNC(FighterStateEnter31);
REX_FUNC(FighterStateEnter32);
REX_FUNC_AT(FighterEnterState11, 0x820E5838);
REX_FUNC_AT(FighterEnterKnockFlight, 0x820E5928);
REX_FUNC_AT(FighterEnterPushback, 0x820E6380);
REX_FUNC_AT(FighterEnterPushbackB, 0x820E6518);
REX_FUNC_AT(FighterEnterWallHit, 0x820E66A8);
