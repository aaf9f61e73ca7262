// The fighter state routines: the pose task's dispatch through the update and
// movement tables, the entry routines in their slots (motion, airborne
// version, context, blend, flags and extras), and the movement routines'
// turn rates, walks and flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/pose/fighter_pose.h"
#include "game/battle/fighter/reactions/fighter_control_step.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/states/state_constants.h"
#include "game/battle/fighter/states/state_moves.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_entry_effects.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/sparse_motion_table.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

// Probe routines log their name, fighter and state byte into one global list, which lets the
// dispatch test compare the order in which the table slots were called. The fixture fills the
// three state tables, copies them and puts the copies back after each test, so a test may
// overwrite slots. Most tests walk a list of cases over the same fighter: each pass writes the
// inputs it depends on, runs an entry, update or movement routine, and compares the fields left
// behind. Steps taken inside a routine are heard by the fixture's recorder or by noting objects
// local to the test.
struct StateRoutineHeard {
  std::string what;
  uint32_t fighter;
  int32_t state;
};
// Global because the probes are free functions with no fixture to write to. SetUp clears it, and
// the dispatch test clears it again before each case, so no case sees the calls of the one before.
std::vector<StateRoutineHeard> gStateRoutinesHeard;

namespace {
// Reads the byte at the moment of the call, so a log entry keeps the state the fighter had then,
// even when the state changes later in the same frame.
uint8_t StateByteOf(uint32_t fighter) { return rex::GuestPtr<FighterWork>(fighter)->action_state; }
}  // namespace

// An update routine that enters state 30 through the entry table.
void StateRoutinesUpdateEnters(uint32_t fighter) {
  // Logged before the entry call, so the entry reads 3 and not the 30 that the next line brings
  // about.
  gStateRoutinesHeard.push_back({"update", fighter, StateByteOf(fighter)});
  FighterStateEntryCall(fighter, 30);
}
// Leaves the state alone, unlike the probe above, so the fighter using it shows the same state in
// its update and its move.
void StateRoutinesUpdate(uint32_t fighter) { gStateRoutinesHeard.push_back({"update", fighter, StateByteOf(fighter)}); }
void StateRoutinesMove(uint32_t fighter) { gStateRoutinesHeard.push_back({"move", fighter, StateByteOf(fighter)}); }
// The dispatch test writes the guest addresses of these three functions into table slots.
REX_FUNC(StateRoutinesUpdateEnters);
REX_FUNC(StateRoutinesUpdate);
REX_FUNC(StateRoutinesMove);

namespace {

namespace st = qvr1::states;
using qvr1::testing::Gives;

class StateRoutinesTest : public qvr1::testing::FighterCoreTest {
 protected:
  // The tables are filled before they are copied, so TearDown puts back filled tables. The
  // recorder's default is set to skipping last; LoadBoth lifts it for the time of a load.
  void SetUp() override {
    FighterCoreTest::SetUp();
    FighterStateTablesFill();
    saved_[0] = *gStateEntryTable;
    saved_[1] = *gStateUpdateTable;
    saved_[2] = *gStateMoveTable;
    gStateRoutinesHeard.clear();
    recorder_.otherwise = qvr1::testing::kSkip;
  }
  void TearDown() override {
    // Only a test that called LoadBoth has fighters to end. This runs before file_ is released, so
    // a motion table that a test hung on a fighter still exists here.
    if (loaded_) FighterTerm();
    *gStateEntryTable = saved_[0];
    *gStateUpdateTable = saved_[1];
    *gStateMoveTable = saved_[2];
    file_.reset();
    FighterCoreTest::TearDown();
  }
  // Loads both synthetic fighters, their load's steps let run.
  void LoadBoth() {
    recorder_.otherwise = nullptr;
    // A failed load returns from this helper at once, with loaded_ still false, so TearDown then
    // leaves FighterTerm out.
    ASSERT_TRUE(LoadFighters(recorder_));
    recorder_.otherwise = qvr1::testing::kSkip;
    loaded_ = true;
  }
  // The steps heard, with "input reset" where fighter 0's input was reset.
  std::vector<std::string> Heard() {
    recorder_.Settle();
    return recorder_.Names();
  }

  // Whole tables copied by value: index 0 is the entry table, 1 the update table, 2 the movement
  // table.
  FighterStateTable saved_[3];
  bool loaded_ = false;
  // Owns the guest memory behind motion tables and action nodes. Fighters hold addresses into it,
  // so it has to outlive the calls that use them.
  std::unique_ptr<qvr1::testing::GuestFile> file_;
  // Declared before watch_ and sound_calls_, which both hold on to it: members are built in this
  // order and destroyed in reverse, so the recorder outlasts them.
  qvr1::testing::InputResetRecorder recorder_{0};
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

TEST_F(StateRoutinesTest, ThePoseTaskReadsTheStateBeforeEachCall) {
  // Fighter 0 starts in state 3 and fighter 1 in state 4, so these two slots give each fighter its
  // own update, and only fighter 0 changes state.
  gStateUpdateTable->slots[3] = rex::GuestAddressOfFunction<&StateRoutinesUpdateEnters>();
  gStateUpdateTable->slots[4] = rex::GuestAddressOfFunction<&StateRoutinesUpdate>();
  // The plain entry takes the place of state 30's own routine, because this test loads no fighters
  // and needs just the state change.
  gStateEntryTable->slots[30] = rex::GuestAddressOfFunction<&FighterStateEnterPlain>();
  // Slot 3 gets the probe too: if the movement were chosen from the state before the update, the
  // list would show "move 3" instead of "move 30".
  for (const int32_t s : {3, 4, 30}) gStateMoveTable->slots[s] = rex::GuestAddressOfFunction<&StateRoutinesMove>();
  struct DispatchCase {
    const char* what;
    int32_t pause;
    std::vector<std::string> heard;  // what and state, fighter 0 then 1
  };
  // The first list also fixes the order across fighters: both updates come before either movement.
  // Fighter 0 goes from 3 to 30 in its update and so moves as 30, while fighter 1 stays in 4
  // throughout.
  const DispatchCase cases[] = {
      {"the new state's movement runs in the same frame", 0, {"update 3", "update 4", "move 30", "move 4"}},
      {"paused: no routine runs", 1, {}},
  };
  for (const DispatchCase& dc : cases) {
    SCOPED_TRACE(dc.what);
    // Set again for each case, since the unpaused one leaves fighter 0 in state 30.
    Fighter(0).action_state = 3;
    Fighter(1).action_state = 4;
    Work().order_swap = 0;
    Work().pause_owner = dc.pause;
    gStateRoutinesHeard.clear();
    FighterPoseTask(0);
    std::vector<std::string> heard;
    for (const StateRoutineHeard& h : gStateRoutinesHeard) heard.push_back(h.what + " " + std::to_string(h.state));
    EXPECT_EQ(heard, dc.heard);
    EXPECT_EQ(Fighter(0).action_state, dc.pause == 0 ? 30 : 3);
  }
}

// Calls the update routine in slot 3 directly and counts the entries it asks for. Direction -1
// must give none and direction 1 exactly one, for state 2.
TEST_F(StateRoutinesTest, TheSameStateIsNotEnteredAgain) {
  // The player's stick: back decides 3, the state the fighter is in; forward decides 2.
  qvr1::testing::FighterCallsNoted calls(false);
  FighterWork& f = Fighter(0);
  f.command.pad_slot = 0;
  f.round_state = 1;
  // Index 0 makes entry 0 the newest of the history, which is the entry the loop writes.
  f.command.forward_history_index = 0;
  for (const int16_t direction : {int16_t{-1}, int16_t{1}}) {
    SCOPED_TRACE(direction);
    f.action_state = 3;
    f.command.forward_history[0].direction = direction;
    rex::GuestCall<void>(gStateUpdateTable->slots[3], FighterAt(0));
    const std::vector<qvr1::testing::NotedEntry> entered = calls.Take();
    EXPECT_EQ(entered.size(), direction < 0 ? 0u : 1u);
    if (!entered.empty()) {
      EXPECT_EQ(entered[0].state, 2);
    }
  }
}

TEST_F(StateRoutinesTest, EntriesStartTheirMotionAndPrepareTheState) {
  // The flags stand for stage_collide, kind1_marked and action_state_c, in that order; clears
  // tells whether height_override_on is put to 0. The steps must match in full and in order.
  struct EntryCase {
    const char* what;
    int32_t state;
    bool airborne;
    uint8_t option;
    uint32_t word;
    uint8_t context;     // 99: unchanged
    float weight, rate;  // -1: unchanged
    int8_t flags[3];
    bool clears;
    std::vector<std::string> steps;
  };
  // Works as "unchanged" because the loop stores the same -1 in both blend fields before the
  // entry. It must therefore stay a value that no entry writes itself.
  constexpr float kKeep = -1.0f;
  // State 0 shows the usual pair of action words, 0 on the ground and 256 in the air. States 15
  // and 20 run airborne yet expect 129 and 171, with no 256 added, and state 32 expects 256
  // although it is on the ground.
  const EntryCase cases[] = {
      {"neutral without option keeps the blend",
       0,
       false,
       0,
       0,
       0,
       kKeep,
       kKeep,
       {1, 0, 0},
       true,
       {"FighterPlayActionMotion"}},
      {"neutral with option blends",
       0,
       true,
       1,
       256,
       0,
       st::kNeutralBlendWeight,
       st::kNeutralBlendRate,
       {1, 0, 0},
       true,
       {"FighterPlayActionMotion"}},
      {"state 1 resets the commands and forgets the reactions",
       1,
       true,
       0,
       257,
       99,
       st::kTurnRate,
       st::kTurnRate,
       {1, 1, 0},
       true,
       {"input reset", "FighterPlayActionMotion"}},
      {"state 4 in the air",
       4,
       true,
       1,
       267,
       4,
       1.0f,
       0.0f,
       {1, 1, 0},
       true,
       {"FighterPlayActionMotion", "FighterStartActionSoundTask"}},
      {"state 10 keeps the take-off flag",
       10,
       false,
       0,
       10,
       9,
       1.0f,
       st::kRateAlt,
       {1, 1, 0},
       false,
       {"FighterPlayActionMotion"}},
      {"state 15 is never airborne", 15, true, 1, 129, 15, 1.0f, 0.0f, {1, 0, 0}, true, {"FighterPlayActionMotion"}},
      {"state 17",
       17,
       false,
       0,
       41,
       17,
       1.0f,
       0.0f,
       {1, 0, 1},
       false,
       {"FighterPlayActionMotion", "input reset", "FighterSettleHitCount"}},
      {"state 20 adds its direction and never 256",
       20,
       true,
       0,
       171,
       20,
       1.0f,
       0.0f,
       {1, 0, 0},
       false,
       {"FighterPlayActionMotion"}},
      {"state 29 on the ground lands its root first",
       29,
       false,
       1,
       39,
       29,
       st::kRateAlt,
       st::kLandBlendRate,
       {1, 0, 0},
       false,
       {"FighterPlayActionMotion", "FighterUpdateSkeleton"}},
      {"state 30 scores",
       30,
       true,
       0,
       298,
       30,
       1.0f,
       0.0f,
       {1, 0, 1},
       false,
       {"FighterPlayActionMotion", "FighterSettleHitCount"}},
      {"state 32 plays 256 on the ground",
       32,
       false,
       0,
       256,
       32,
       st::kTurnRampB,
       st::kNeutralBlendWeight,
       {1, 1, 1},
       false,
       {"FighterPlayActionMotion"}},
  };
  LoadBoth();
  FighterWork& f = Fighter(0);
  // Replaces the loaded table with one that has just the action words the cases expect, so a case
  // with a new word has to extend this list. It comes after LoadBoth, which would otherwise set
  // the table.
  f.motion_table = qvr1::testing::MotionTableWith(file_, {0, 256, 257, 267, 10, 129, 41, 171, 39, 298});
  qvr1::testing::FighterCallsNoted calls;
  qvr1::testing::FighterEntryEffects effects(calls, 0);
  Work().round_phase = kRoundFight;
  for (const EntryCase& ec : cases) {
    SCOPED_TRACE(ec.what);
    // In these tests glow_points[0] is what puts the fighter in the air: 1 is airborne, 0 is on
    // the ground.
    f.glow_points[0] = ec.airborne ? 1 : 0;
    f.state_action_played = ec.option;
    f.react_e = 3;
    // From here on the fields get values that differ from what the entries should store, so a
    // write that did not happen shows up. The ring indexes 3 and 5 describe a ring with content,
    // and only a forgotten one reads 0 and 0.
    f.action_state_b = 99;
    f.pose_blend = kKeep;
    f.pose_blend_rate = kKeep;
    f.state_time = 7.0f;
    f.stage_collide = 5;
    f.kind1_marked = 5;
    f.action_state_c = 5;
    f.height_override_on = 1;
    f.reaction_ring_read = 3;
    f.reaction_ring_write = 5;
    f.score = 1000;
    // Marked after the fields are set and right before the entry, so the steps compared below
    // belong to this entry alone.
    effects.Mark();
    FighterStateEntryCall(FighterAt(0), ec.state);
    EXPECT_EQ(f.action_state, ec.state);
    EXPECT_EQ(f.action_word, ec.word);
    EXPECT_EQ(f.action_state_b, ec.context);
    EXPECT_EQ(float{f.pose_blend}, ec.weight);
    EXPECT_EQ(float{f.pose_blend_rate}, ec.rate);
    EXPECT_EQ(float{f.state_time}, 0.0f);
    EXPECT_EQ(f.stage_collide, ec.flags[0]);
    EXPECT_EQ(f.kind1_marked, ec.flags[1]);
    EXPECT_EQ(f.action_state_c, ec.flags[2]);
    EXPECT_EQ(f.height_override_on, ec.clears ? 0 : 1);
    EXPECT_EQ(effects.Seen(), ec.steps);
    // State 1 forgets the reactions, and so does the settling of the hits for a fighter facing away.
    const bool settles = std::find(ec.steps.begin(), ec.steps.end(), "FighterSettleHitCount") != ec.steps.end();
    EXPECT_EQ(f.reaction_ring_read == 0 && f.reaction_ring_write == 0, ec.state == 1 || settles)
        << "the reactions forgotten";
    // State 17 settles its hits as well but must leave the score at 1000, so settling alone does
    // not account for the change.
    EXPECT_EQ(f.score != 1000, ec.state == 30) << "the score";
  }
  // Both checks read shared work after the last case, state 32. A case added behind it must not
  // write these fields.
  EXPECT_EQ(gEffectWork->flags & 1u, 1u) << "state 32 marks the effect work";
  EXPECT_EQ(float{Work().flash_decay}, st::kTurnRampA);
}

TEST_F(StateRoutinesTest, TheRepeatedBackStepCostsScore) {
  FighterWork& f = Fighter(0);
  Work().round_phase = kRoundFight;
  f.score = 10000;
  std::vector<int32_t> scores;  // each change of the score
  // The first 6 costs nothing, the second 300 and the third 600. The 5 breaks the run, so the next
  // 6 is free again and the one after it costs 300. The 9 breaks it once more, which leaves the
  // last 6 free.
  for (const int32_t state : {6, 6, 6, 5, 6, 6, 9, 6}) {
    const int32_t before = f.score;
    FighterStateEntryCall(FighterAt(0), state);
    if (f.score != before) scores.push_back(f.score - before);
  }
  EXPECT_EQ(scores, (std::vector<int32_t>{-300, -600, -300}));
}

TEST_F(StateRoutinesTest, TheMoveEntryPlaysTheMatchedMove) {
  FighterWork& f = Fighter(0);
  // Holds 20, 30 and 276, which is 20 + 256. The grounds 21 and 22 used below are left out on
  // purpose, to reach the fallbacks.
  f.motion_table = qvr1::testing::MotionTableWith(file_, {20, 30, 276});
  const uint32_t move = file_->Take(64);  // the move's node
  struct MoveCase {
    const char* what;
    uint8_t option;
    bool airborne;
    int16_t ground, air;
    uint32_t preset;  // the action word the caller set
    uint32_t word;
  };
  // An airborne motion of 0 or -1 counts as none. With ground 22 and air -1 the entry would want
  // 22 + 256 = 278, which the table lacks, so it ends at 256. With the option set the caller's 30
  // is kept and the node is not consulted.
  const MoveCase cases[] = {
      {"the ground motion on the ground", 0, false, 20, 30, 0, 20},
      {"the airborne motion in the air", 0, true, 20, 30, 0, 30},
      {"no airborne motion: the ground one + 256", 0, true, 20, 0, 0, 276},
      {"an empty table entry falls back to 0", 0, false, 21, 0, 0, 0},
      {"... or 256 in the air", 0, true, 22, -1, 0, 256},
      {"with the option the caller's action stays", 1, false, 20, 30, 30, 30},
  };
  for (const MoveCase& mc : cases) {
    SCOPED_TRACE(mc.what);
    rex::Store<int16_t>(move + 16, 77);
    rex::Store<int16_t>(move + 24, mc.ground);
    rex::Store<int16_t>(move + 26, mc.air);
    f.queued_action = move;
    f.state_action_played = mc.option;
    f.glow_points[0] = mc.airborne ? 1 : 0;
    f.action_word = mc.preset;
    // A context of 4 tells the two paths apart: without the option it stays 4 and the node stays
    // queued, with it the entry stores 13, clears the queued node and puts used_skill to -1.
    f.action_state_b = 4;
    FighterStateEntryCall(FighterAt(0), 13);
    EXPECT_EQ(f.action_word, mc.word);
    EXPECT_EQ(f.action_state_b, mc.option == 0 ? 4 : 13);
    EXPECT_EQ(f.used_skill, mc.option == 0 ? 77 : -1);
    EXPECT_EQ(f.queued_action, mc.option == 0 ? move : 0u);
  }
}

TEST_F(StateRoutinesTest, TheClashEntryRestartsTheMotion) {
  FighterWork& f = Fighter(0);
  Work().params.battle_kind = 7;
  f.goal_count_b = 1;
  f.press_count = 9;
  f.clash_outcome = 4;
  f.motion.rate = 3.0f;
  f.motion.attach_count = 2;
  qvr1::testing::FighterCallsNoted calls;  // the hit camera's check asks the camera's mode 13
  float rate_at_camera = 0.0f;
  bool reset_at_camera = false;
  // Takes its samples while the entry is still running. After the entry returns, the fields would
  // look the same whether the camera was asked before or after the restart.
  calls.on_camera_mode = [&](const qvr1::testing::NotedCameraMode&) {
    rate_at_camera = f.motion.rate;
    reset_at_camera = qvr1::testing::FighterInputReset(f);
  };
  // Sets the mark against which the input reset is told, so it has to come before the entry.
  recorder_.MarkInput();
  FighterStateEntryCall(FighterAt(0), 24);
  EXPECT_EQ(calls.CameraModesAsked(), std::vector<int32_t>{13});
  EXPECT_TRUE(reset_at_camera) << "the input is reset before the camera check";
  EXPECT_EQ(float{f.motion.rate}, 1.0f);
  EXPECT_EQ(rate_at_camera, 1.0f) << "the motion restarts before the camera check";
  EXPECT_EQ(f.motion.attach_count, 0);
  EXPECT_EQ(f.action_state, 24);
  EXPECT_EQ(f.action_state_b, 24);
  EXPECT_EQ(f.contact_solve_off, 1);
  EXPECT_EQ(f.press_count, 0);
  EXPECT_EQ(f.clash_outcome, -1);
  EXPECT_EQ(f.goal_count_b, 2);
  EXPECT_EQ(Work().goal_shown_b, 3) << "battle kind 7 counts down for player 0";
}

TEST_F(StateRoutinesTest, MovementTurnRatesAndStageFollowing) {
  // The stage answers a floor at 5 under the fighter.
  const qvr1::testing::ModuleCallsNoted modules;
  recorder_.stand_ins["EffectStageFighterUpdate"] = Gives(5.0f);
  struct TurnCase {
    const char* what;
    void (*routine)(uint32_t);
    bool airborne;
    float state_time;
    uint8_t option;
    float rate;
    float y;  // the root height afterwards (from 50.0)
  };
  // The root starts at 50 and the stage answers 5, so the final height shows whether the routine
  // followed the stage. For the capped ramp, a time of 1 / kRateStd + 5 gives 1 + 5 * kRateStd,
  // which is cut to 1. The brief and settle times are exclusive: at exactly that time the rate is
  // already 0.
  const TurnCase cases[] = {
      {"still on the ground follows the stage", FighterMoveGroundStill, false, 0.0f, 0, 0.0f, 5.0f},
      {"still in the air keeps its height", FighterMoveGroundStill, true, 0.0f, 0, 0.0f, 50.0f},
      {"snapping puts it on the stage even in the air", FighterMoveSnapToStage, true, 0.0f, 0, 0.0f, 5.0f},
      {"the air turn never follows", FighterMoveAirTurn, false, 0.0f, 0, st::kAirTurnRate, 50.0f},
      {"the ramp grows with the state time", FighterMoveTurnRamp, false, 4.0f, 0, st::kRateStd * 4.0f, 5.0f},
      {"and stops at 1.0", FighterMoveTurnRamp, false, 1.0f / st::kRateStd + 5.0f, 0, 1.0f, 5.0f},
      {"no ramp with the option", FighterMoveTurnRamp, false, 4.0f, 1, 0.0f, 5.0f},
      {"a capped ramp", FighterMoveTurnRampCappedA, false, 1000.0f, 0, st::kTurnRate, 5.0f},
      {"a brief turn", FighterMoveTurnBrief, false, 1.0f, 0, st::kApproachFactor, 5.0f},
      {"after it", FighterMoveTurnBrief, false, st::kBriefTime, 0, 0.0f, 5.0f},
      {"the brief turn's option", FighterMoveTurnBriefOption, false, 1.0f, 1, st::kBriefTurnRateOption, 5.0f},
      {"until settled", FighterMoveTurnUntilSettled, false, st::kSettleTime, 0, 0.0f, 5.0f},
  };
  FighterWork& f = Fighter(0);
  for (const TurnCase& tc : cases) {
    SCOPED_TRACE(tc.what);
    f.position.y = 50.0f;
    f.glow_points[0] = tc.airborne ? 1 : 0;
    f.state_time = tc.state_time;
    f.state_action_played = tc.option;
    tc.routine(FighterAt(0));
    EXPECT_FLOAT_EQ(float{f.facing_rate}, tc.rate);
    EXPECT_EQ(float{f.position.y}, tc.y);
  }

  // Settling locks the commands and resets them every frame from the settle time on.
  f.state_time = st::kSettleTime;
  f.action_state_b = 13;
  // Drops what the cases above left in the recorder, so the last step heard can come only from the
  // settling.
  recorder_.heard.clear();
  recorder_.MarkInput();
  FighterMoveSettle(FighterAt(0));
  EXPECT_EQ(f.action_state_b, 1);
  EXPECT_EQ(f.action_state_c, 1);
  EXPECT_EQ(Heard().back(), "input reset");
  f.action_state_b = 13;
  f.state_time = 0.0f;
  FighterMoveReleaseContext(FighterAt(0));
  EXPECT_EQ(f.action_state_b, 13) << "released only from the settle time";
}

TEST_F(StateRoutinesTest, TheSidestepAndTheStickTurnAskWhetherTheStickLiesInTheirWindow) {
  // A unit angle scale about a centre of 0: a delta of 0 lies inside every window, a turned-away one outside.
  rex::Store<float>(kWindowAngleScaleAddress, 1.0f);
  rex::Store<float>(kWindowWidthScaleAddress, 1.0f);
  rex::Store<float>(kWindowCentreAddress, 0.0f);
  FighterWork& f = Fighter(0);
  for (const uint32_t delta : {0u, 0x8000u}) {
    SCOPED_TRACE(delta);
    const bool inside = delta == 0u;
    f.facing_delta = delta;
    for (const int32_t state : {7, 8}) {
      // Starts from the opposite of the expected answer, so an entry that stored nothing would
      // fail in both directions.
      f.state_action_played = inside ? 0 : 1;
      FighterStateEntryCall(FighterAt(0), state);
      EXPECT_EQ(f.state_action_played, inside ? 1 : 0) << "state " << state;
    }
    f.state_time = 0.0f;
    FighterMoveTurnByStick(FighterAt(0));
    EXPECT_EQ(float{f.facing_rate}, inside ? st::kStickTurnRate : st::kRateAlt);
  }
}

TEST_F(StateRoutinesTest, WalksFollowTheOpponent) {
  FighterWork& f = Fighter(0);
  FighterWork& o = Fighter(1);
  struct WalkCase {
    const char* what;
    void (*routine)(uint32_t);
    Vec4 opponent;
    int16_t take_off;
    float x, y;  // the root afterwards, from (0, 0, 0)
  };
  // The step is time_step * motion_speed = 2 * 0.5 = 1, so x ends at the bare factor. In the last
  // case, aiming at the opponent's body at (10, 100) would give mostly y; with the height taken as
  // 0 the direction is purely x. Equal positions have no direction and must give no movement.
  const WalkCase cases[] = {
      {"approach", FighterMoveApproach, {100.0f, 0.0f, 0.0f, 1.0f}, 0, st::kApproachFactor, 0.0f},
      {"retreat", FighterMoveRetreat, {100.0f, 0.0f, 0.0f, 1.0f}, 0, -st::kRateStd, 0.0f},
      {"the same place: no move", FighterMoveApproach, {0.0f, 0.0f, 0.0f, 1.0f}, 0, 0.0f, 0.0f},
      // Aiming at the take-off height 0 instead of the body's 100 above: straight along x.
      {"toward the take-off height",
       FighterMoveApproachAlt,
       {10.0f, 100.0f, 0.0f, 1.0f},
       1,
       st::kApproachFactorAlt,
       0.0f},
  };
  Work().time_step = 2.0f;
  f.motion_speed = 0.5f;
  f.glow_points[0] = 1;  // in the air: no stage following
  for (const WalkCase& wc : cases) {
    SCOPED_TRACE(wc.what);
    f.position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    // The walk is aimed between the two fighters' reference points, so the fighter's own has to be
    // put back together with its position.
    f.ref_points[0] = f.position;
    o.ref_points[0] = wc.opponent;
    o.height_override_on = wc.take_off;
    o.height_override = 0.0f;
    wc.routine(FighterAt(0));
    EXPECT_FLOAT_EQ(float{f.position.x}, wc.x);
    EXPECT_FLOAT_EQ(float{f.position.y}, wc.y);
    EXPECT_EQ(float{f.facing_rate}, st::kRateStd);
  }
}

TEST_F(StateRoutinesTest, FlightLandsOrFalls) {
  // States 15 and 16 get the plain entry, because only the choice of state matters here and no
  // fighters are loaded for their own entries.
  for (const int32_t s : {15, 16}) gStateEntryTable->slots[s] = rex::GuestAddressOfFunction<&FighterStateEnterPlain>();
  struct FlightCase {
    const char* what;
    float y, vy, take_off;
    int32_t state;  // entered, or 22 (stays)
    float y_after;
  };
  // Gravity is taken off the speed before the fighter moves: 10 becomes 9.5, and 100 becomes
  // 109.5. The landing case cancels gravity in its start speed, falls by 0.5 and stops exactly at
  // the tolerance, which still counts as landing. From 150 the fall reaches 144.5, under the
  // take-off height of 200, and enters 16; 244.5 does not. The last case is under 200 as well but
  // also under the fall check, so it stays in 22.
  const FlightCase cases[] = {
      {"rising", 100.0f, 10.0f, 200.0f, 22, 100.0f + 9.5f},
      {"landing exactly at the tolerance", st::kStickTurnTime + 0.5f, -0.5f + st::kGravity, 200.0f, 15, 0.0f},
      {"falling past the take-off height", 150.0f, -5.0f, 200.0f, 16, 150.0f - 5.5f},
      {"falling, still above the take-off height", 250.0f, -5.0f, 200.0f, 22, 250.0f - 5.5f},
      {"falling below the fall check", st::kFallCheckHeight - 1.0f, -0.0f, 200.0f, 22, st::kFallCheckHeight - 1.5f},
  };
  FighterWork& f = Fighter(0);
  for (const FlightCase& fc : cases) {
    SCOPED_TRACE(fc.what);
    f.action_state = 22;
    f.glow_points[0] = 1;
    f.position = Vec4{0.0f, fc.y, 0.0f, 1.0f};
    f.launch_velocity = Vec4{0.0f, fc.vy, 0.0f, 0.0f};
    f.floor_height = 0.0f;
    f.height_override = fc.take_off;
    f.height_override_on = 1;
    // The high byte is set too, so the expected option of 3 proves that only the low byte is
    // taken; the whole value would be 259.
    f.react_c = 0x0103;
    f.state_action_played = 0;
    FighterMoveBallistic(FighterAt(0));
    EXPECT_EQ(f.action_state, fc.state);
    EXPECT_FLOAT_EQ(float{f.position.y}, fc.y_after);
    if (fc.state != 22) {
      EXPECT_EQ(f.height_override_on, 0);
      EXPECT_EQ(f.state_action_played, 3) << "the low byte of +36694";
    }
  }
}

TEST_F(StateRoutinesTest, TheCommandRingStartsItsNextActionInItsWindow) {
  file_ = std::make_unique<qvr1::testing::GuestFile>(0x100);
  const uint32_t action = file_->Take(16);  // frames 10 to 12, state byte 7
  rex::Store<int16_t>(action + 4, 10);
  rex::Store<int16_t>(action + 6, 12);
  rex::Store<uint8_t>(action + 13, 7);
  rex::Store<float>(qvr1::fighter::kQueueBlendRate, 0.25f);
  rex::Store<float>(qvr1::fighter::kQueueBlend, 0.5f);
  struct RingCase {
    const char* what;
    int32_t read, write;
    uint32_t flags;  // of the entry after the read index (or at it for a restart)
    bool restart;
    float frame;
    uint8_t state_byte, hold;
    bool starts;
    int32_t read_after;
  };
  // The window is open at its start and closed at its end: frame 10 is too early, 12 still starts
  // the action. The ring is empty when the entry after the read index is the write index, so read
  // 3 with write 4 has nothing, and read 31 wraps to 0. Flag 2 compares the state byte with the
  // action's 7 in place of the frame. Flag 1 restarts the entry at the read index, which then does
  // not advance.
  const RingCase cases[] = {
      {"inside the window", 3, 5, 0, false, 11.0f, 0, 0, true, 4},
      {"at its first frame: not yet", 3, 5, 0, false, 10.0f, 0, 0, false, 3},
      {"at its last frame", 3, 5, 0, false, 12.0f, 0, 0, true, 4},
      {"past it: blocked", 3, 5, 0, false, 12.5f, 0, 0, false, 3},
      {"an empty ring", 3, 4, 0, false, 11.0f, 0, 0, false, 3},
      {"31 with write 0 is empty", 31, 0, 0, false, 11.0f, 0, 0, false, 31},
      {"31 with write 1 has entry 0", 31, 1, 0, false, 11.0f, 0, 0, true, 0},
      {"by the state byte", 3, 5, 2, false, 0.0f, 7, 0, true, 4},
      {"by a state byte that differs", 3, 5, 2, false, 11.0f, 6, 0, false, 3},
      {"a restart needs no window", 3, 5, 1, true, 0.0f, 0, 0, true, 3},
      {"a restart by a differing state byte", 3, 5, 3, true, 0.0f, 6, 0, false, 3},
      {"held", 3, 5, 1, true, 0.0f, 0, 1, false, 3},
  };
  FighterWork& f = Fighter(0);
  for (const RingCase& rc : cases) {
    SCOPED_TRACE(rc.what);
    CommandState& c = f.command;
    // Empties the whole ring, so the entry filled below is the only one with a node and nothing
    // from an earlier case can start.
    for (CommandQueueEntry& e : c.queue) e = CommandQueueEntry{};
    const int32_t at = rc.restart ? rc.read : (rc.read + 1) % kCommandQueueEntries;
    c.queue[at].node = action;
    c.queue[at].flags = rc.flags;
    c.queue_read = rc.read;
    c.queue_write = rc.write;
    f.action_time = rc.frame;
    f.action_state_b = rc.state_byte;
    f.action_state_c = rc.hold;
    // Cleared so that an action started by an earlier case cannot pass for one started by this
    // case.
    f.queued_action = 0u;
    f.pose_blend = 0.0f;
    f.action_state = 0;
    FighterRunComQueue(FighterAt(0));
    EXPECT_EQ(f.action_state, rc.starts ? 13 : 0) << "the queued action's state is entered";
    EXPECT_EQ(f.queued_action, rc.starts ? action : 0u);
    EXPECT_EQ(float{f.pose_blend}, rc.starts ? 0.5f : 0.0f);
    EXPECT_EQ(int32_t{c.queue_read}, rc.read_after);
    // The flag is used up even when the restart is refused for a differing state byte. A held
    // fighter is left out of this check.
    if (rc.restart && rc.hold == 0) {
      EXPECT_EQ(c.queue[at].flags & 1u, 0u) << "the restart flag is used up";
    }
  }
}

}  // namespace
