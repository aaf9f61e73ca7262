// The pose preparation of both fighters: the order of its steps for the first
// and second fighter, the pause, the per-state routines read just before each
// call, the pending action's start, and the meter and energy as the players'
// records show them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/fighter/fighter_pose.h"
#include "game/battle/fighter/fighter_states.h"
#include "game/battle/fighter_core/constants.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/step_recorder.h"

// The per-state routines of the pose test, by the table and state they stand
// in, and the fighter each ran for; the update routine of state 5 puts both
// fighters into state 6.
std::vector<std::string> gPoseRoutinesRan;

// Appends one entry such as "update 5:0", built from the routine's label and the fighter's index,
// so a test can compare the whole log with a literal list. The log is global and is not emptied
// here; a test clears it before each run.
void PoseRoutineRan(const char* which, uint32_t fighter) {
  gPoseRoutinesRan.push_back(std::string(which) + ":" +
                             std::to_string(qvr1::testing::FighterCoreTest::FighterIndexOf(fighter)));
}
// Writes the state of both records in the middle of the frame. The fighter that updates second is
// therefore no longer in state 5 when its turn comes, which makes the moment at which its slot is
// read visible in the log.
void PoseTestUpdateFive(uint32_t fighter) {
  PoseRoutineRan("update 5", fighter);
  auto& f = *rex::GuestPtr<FighterWork>(fighter);
  f.action_state = 6;
  rex::GuestPtr<FighterWork>(f.opponent)->action_state = 6;
}
void PoseTestUpdateSix(uint32_t fighter) { PoseRoutineRan("update 6", fighter); }
void PoseTestMoveFive(uint32_t fighter) { PoseRoutineRan("move 5", fighter); }
void PoseTestMoveSix(uint32_t fighter) { PoseRoutineRan("move 6", fighter); }
// Every state's routines in the pose tests: each notes its call among the
// steps the watcher hears, by the table it stands in and the fighter.
void PoseRoutineNoted(std::string_view table, uint32_t fighter) {
  // The fighter goes in as a uint32_t, the type PoseStepLabel takes out of the first argument. The
  // table name has to match the spelling in PoseFrame, since the two are compared as text.
  const std::array<StepValue, 1> arguments{fighter};
  step_watch::Hear(table, arguments);
}
void PoseTestUpdateNoted(uint32_t fighter) { PoseRoutineNoted("FighterStateUpdate", fighter); }
void PoseTestMoveNoted(uint32_t fighter) { PoseRoutineNoted("FighterStateMove", fighter); }
// These six routines are the ones whose addresses the tests put into the state tables. The two
// helpers above are called directly and are not listed. A further routine meant for a slot belongs
// here as well.
REX_FUNC(PoseTestUpdateNoted);
REX_FUNC(PoseTestMoveNoted);
REX_FUNC(PoseTestUpdateFive);
REX_FUNC(PoseTestUpdateSix);
REX_FUNC(PoseTestMoveFive);
REX_FUNC(PoseTestMoveSix);

namespace {

using Order = std::vector<std::string>;
using qvr1::testing::FighterCoreTest;

// Positive, so it counts as pending, and different from 0, so the tests can tell a started action
// (cleared to 0) from one that still waits.
constexpr int16_t kPendingAction = 12;

// Gives "FighterLookAt:1" for a step whose first argument is fighter 1, and the bare name when
// there are no arguments or the first one is not a fighter. A step with some other type than
// uint32_t in first place would make std::get throw.
std::string PoseStepLabel(const qvr1::testing::HeardStep& step) {
  if (step.arguments.empty()) return step.name;
  const int32_t p = FighterCoreTest::FighterIndexOf(std::get<uint32_t>(step.arguments[0]));
  return p < 0 ? step.name : step.name + ":" + std::to_string(p);
}

// The frame of the pose preparation with `first` first, both fighters with a
// pending action; a running fighter script leaves out the pending actions and
// the body collision, and the fighter `solve_off` (if any) its ground contact.
Order PoseFrame(int32_t first, bool script = false, int32_t solve_off = -1) {
  Order order;
  // Adds one step for both fighters, the first one leading: with `first` 1, "FighterLookAt:1" and
  // then "FighterLookAt:0". The default of -1 matches neither index, so nobody is skipped.
  auto pair = [&](const char* name, int32_t skipped = -1) {
    for (const int32_t p : {first, 1 - first}) {
      if (p != skipped) order.push_back(std::string(name) + ":" + std::to_string(p));
    }
  };
  // Each fighter's pending action starts (outside a script) with its skeleton and state entry.
  if (!script) {
    // The nesting differs from `pair`: one fighter takes both steps before the other takes its
    // first one.
    for (const int32_t p : {first, 1 - first}) {
      for (const char* name : {"FighterUpdateSkeleton", "FighterEnterState"}) {
        order.push_back(std::string(name) + ":" + std::to_string(p));
      }
    }
  }
  // From here on a step is finished for both fighters before the next step begins, so the second
  // fighter's update comes before the first fighter's move.
  for (const char* name : {"FighterStateUpdate", "FighterStateMove", "FighterMotionStep"}) pair(name);
  // Expected once a frame and without an index, unlike the paired steps around it.
  order.push_back("FighterLimitDistance");
  pair("FighterUpdateHeight");
  if (!script) pair("FighterResolveBodyCollision");
  for (const char* name :
       {"FighterResolveStageCollision", "FighterUpdateFacing", "FighterLookAt", "ModelComputeWorld", "ModelSavePose"}) {
    pair(name);
  }
  // Leaving out one fighter's contacts does not leave out its reference points: the refresh that
  // follows is still expected for both.
  pair("FighterSolveContacts", solve_off);
  pair("FighterUpdateRefPoints");
  return order;
}

// Fixture that runs the pose task with noted routines in each state slot, so the heard steps form
// one list that can be compared with PoseFrame. Tests that need other routines overwrite single
// slots after SetUp.
class FighterPoseTest : public FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    // With a maximum of 1000 and this scale of 100, the displayed meter is a percentage: health
    // 500 shows as 50.
    rex::Store<float>(qvr1::fighter::kMeterDisplayScale, 100.0f);
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).model_instance = 0x100u + static_cast<uint32_t>(p);  // never read: the model steps are stood in
      Fighter(p).max_health = 1000.0f;
    }
    // The tables are filled before they are saved, so TearDown puts back the filled tables and not
    // whatever stood there earlier. Overwriting the slots has to come after both.
    FighterStateTablesFill();
    saved_[0] = *gStateUpdateTable;
    saved_[1] = *gStateMoveTable;
    for (int32_t state = 0; state < kFighterStates; ++state) {
      gStateUpdateTable->slots[state] = rex::GuestAddressOfFunction<&PoseTestUpdateNoted>();
      gStateMoveTable->slots[state] = rex::GuestAddressOfFunction<&PoseTestMoveNoted>();
    }
  }
  // The tables are reached through global pointers, so the noted routines and those written by a
  // single test must not stay in them after the test.
  void TearDown() override {
    *gStateUpdateTable = saved_[0];
    *gStateMoveTable = saved_[1];
    FighterCoreTest::TearDown();
  }

  // Index 0 holds the update table and index 1 the move table.
  FighterStateTable saved_[2];
  qvr1::testing::StepRecorder recorder_;
  // Declared after the recorder it refers to. Members are destroyed in reverse order, so the watch
  // ends while the recorder still exists.
  StepWatchScope watch_{recorder_};
};

// Runs whole frames and compares the heard steps with PoseFrame. The order byte is not simply
// flipped by a bit: 7 puts fighter 1 first and becomes 0, the value after which fighter 0 leads.
// Any non-zero pause owner, 1 or -1 here, leaves the byte as it was.
TEST_F(FighterPoseTest, StepsAlternateTheFirstFighterAndStopWhilePaused) {
  const struct {
    const char* what;
    int32_t pause;
    uint8_t order_byte;
    int32_t first;  // -1: nothing runs
    uint8_t order_after;
    bool script = false;
    int32_t solve_off = -1;
  } cases[] = {
      {"fighter 0 first", 0, 0, 0, 1},
      {"fighter 1 first", 0, 1, 1, 0},
      {"any non-zero order byte puts fighter 1 first", 0, 7, 1, 0},
      {"paused: the order byte and the displays stay", 1, 0, -1, 0},
      {"paused by another owner", -1, 1, -1, 1},
      {"a running fighter script skips the body collision", 0, 0, 0, 1, true},
      {"a fighter with its ground contact off skips only that", 0, 1, 1, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Work().pause_owner = c.pause;
    Work().script_active = c.script ? 1 : 0;
    Work().order_swap = c.order_byte;
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).contact_solve_off = p == c.solve_off ? 1 : 0;
      Fighter(p).action_state = kFighterStateNeutral;
      Fighter(p).pending_action = kPendingAction;
      // The rates differ, 0.25 for fighter 0 and 0.5 for fighter 1, so the check on
      // FighterUpdateFacing below would notice a rate taken from the wrong record.
      Fighter(p).facing_rate = 0.25f * static_cast<float>(p + 1);
      Fighter(p).health = 500.0f;
      Fighter(p).energy = 42.5f;
      // A mark that these inputs cannot produce; the frame would show 50 and 42. Finding -7 again
      // after a paused frame proves that the displays were not written.
      Work().player_records[p].health_shown = -7;
      Work().player_records[p].energy_shown = -7;
    }
    recorder_.heard.clear();
    recorder_.otherwise = qvr1::testing::kSkip;
    FighterPoseTask(0);

    Order heard;
    for (const auto& step : recorder_.heard) heard.push_back(PoseStepLabel(step));
    EXPECT_EQ(heard, c.first < 0 ? Order{} : PoseFrame(c.first, c.script, c.solve_off));
    EXPECT_EQ(Work().order_swap, c.order_after);
    for (int32_t p = 0; p < 2; ++p) {
      // A started action is cleared to 0. In a paused frame, or while a script runs, the number
      // stays at 12 and keeps waiting.
      EXPECT_EQ(Fighter(p).pending_action, c.first < 0 || c.script ? kPendingAction : 0) << "fighter " << p;
    }
    for (const auto& step : recorder_.heard) {
      if (step.name == "FighterUpdateFacing") {
        const int32_t p = FighterIndexOf(std::get<uint32_t>(step.arguments[0]));
        EXPECT_EQ(std::get<float>(step.arguments[1]), 0.25f * static_cast<float>(p + 1));
      }
      if (step.name == "FighterUpdateRefPoints") {
        EXPECT_EQ(std::get<int32_t>(step.arguments[1]), -1);
      }
    }
    for (int32_t p = 0; p < 2; ++p) {
      // 500 of 1000 at a scale of 100 gives 50, and the energy 42.5 loses its fraction.
      EXPECT_EQ(Work().player_records[p].health_shown, c.first < 0 ? -7 : 50) << p;
      EXPECT_EQ(Work().player_records[p].energy_shown, c.first < 0 ? -7 : 42) << p;
    }
  }
}

// If both slots were looked up before the first call, the log would hold "update 5" for both
// fighters. Instead the first routine moves both to state 6, so the second fighter's update and
// both moves come from slot 6, and neither "move 5" entry appears.
TEST_F(FighterPoseTest, EachStateRoutineIsReadJustBeforeItsCall) {
  using rex::Operation;
  // Only slots 5 and 6 are replaced; the others keep the noted routines from SetUp.
  rex::WriteOperationSlots(gStateUpdateTable->slots,
                           {Operation<&PoseTestUpdateFive>(5), Operation<&PoseTestUpdateSix>(6)});
  rex::WriteOperationSlots(gStateMoveTable->slots, {Operation<&PoseTestMoveFive>(5), Operation<&PoseTestMoveSix>(6)});
  recorder_.otherwise = qvr1::testing::kSkip;
  const struct {
    const char* what;
    uint8_t order_byte;
    Order ran;
  } cases[] = {
      {"fighter 0 first: fighter 1 is already in state 6 for its update",
       0,
       {"update 5:0", "update 6:1", "move 6:0", "move 6:1"}},
      {"fighter 1 first", 1, {"update 5:1", "update 6:0", "move 6:1", "move 6:0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left both fighters in state 6, so the start state is set again for each
    // case.
    for (int32_t p = 0; p < 2; ++p) Fighter(p).action_state = 5;
    Work().order_swap = c.order_byte;
    gPoseRoutinesRan.clear();
    FighterPoseTask(0);
    EXPECT_EQ(gPoseRoutinesRan, c.ran);
  }
}

// An action starts when its number is positive, the state byte is 0 or 1 and no script runs. The
// case with 0xFF keeps that byte from being taken for a low state.
TEST_F(FighterPoseTest, APendingActionStartsOnlyFromAFreeStateOutsideAScript) {
  const struct {
    const char* what;
    int16_t pending;
    uint8_t state;
    int16_t script;
    uint8_t airborne;
    bool starts;
    uint32_t action;
  } cases[] = {
      {"standing, state 0", 12, 0, 0, 0, true, 12},
      {"state 1", 300, 1, 0, 0, true, 300},
      {"airborne: the airborne variant", 12, 1, 0, 1, true, 12 + 0x100},
      {"none pending", 0, 0, 0, 0, false, 0x55},
      {"a negative number is none", -4, 0, 0, 0, false, 0x55},
      {"another control state waits", 12, 2, 0, 0, false, 0x55},
      {"a negative state byte waits", 12, 0xFF, 0, 0, false, 0x55},
      {"a running script waits", 12, 0, 1, 0, false, 0x55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Work().script_active = c.script;
    FighterWork& f = Fighter(0);
    f.pending_action = c.pending;
    f.action_state = c.state;
    // This slot carries the airborne mark. When it is set, 0x100 is added to the action, so 12
    // ends as 0x10C.
    f.glow_points[0] = c.airborne;
    f.action_word = 0x55u;
    f.state_action_played = 0;
    f.motion_hold_mode = 0;
    f.root_motion_flags = 0u;
    recorder_.heard.clear();
    recorder_.otherwise = qvr1::testing::kSkip;
    uint32_t action_at_skeleton = 0;
    // Records the action word at the moment the skeleton is updated. The final word alone could
    // not show that the airborne offset is added after that step.
    recorder_.stand_ins["FighterUpdateSkeleton"] = [&](qvr1::testing::StepArguments) {
      action_at_skeleton = Fighter(0).action_word;
      return std::optional<StepValue>(std::monostate{});
    };
    FighterStartPendingAction(FighterAt(0));

    EXPECT_EQ(f.action_word, c.action);
    EXPECT_EQ(f.pending_action, c.starts ? 0 : c.pending);
    EXPECT_EQ(f.state_action_played, c.starts ? 1 : 0);
    EXPECT_EQ(f.motion_hold_mode, c.starts ? 2 : 0);
    EXPECT_EQ(f.root_motion_flags, c.starts ? 1u : 0u);
    if (c.starts) {
      EXPECT_EQ(recorder_.Names(), (Order{"FighterUpdateSkeleton", "FighterEnterState"}));
      EXPECT_EQ(action_at_skeleton, static_cast<uint32_t>(c.pending)) << "the skeleton sees the plain action";
      // The state entered is 13 whatever the action number; the action itself travels in the
      // action word.
      EXPECT_EQ(std::get<int32_t>(recorder_.ArgumentsOf("FighterEnterState")[1]), 13);
    } else {
      EXPECT_TRUE(recorder_.heard.empty());
    }
  }
}

// Both values are cut toward zero. A positive meter never shows 0, so 0.001 gives 1, and nothing
// caps it at 100. Energy beyond the 32-bit range is held at the range's end and then cut to 16
// bits: 3e9 becomes 0x7FFFFFFF and shows -1, -3e9 becomes 0x80000000 and shows 0, and 65537 shows
// 1. A value that is not a number shows 0.
TEST_F(FighterPoseTest, TheDisplaysTruncateTheMeterShareAndTheEnergy) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float meter;
    float energy;
    int16_t meter_shown;
    int16_t energy_shown;
  } cases[] = {
      {0.0f, 12.9f, 0, 12}, {-5.0f, -3.7f, 0, -3},         {0.001f, 0.0f, 1, 0},     {10.0f, 0.5f, 1, 0},
      {19.9f, 1.0f, 1, 1},  {505.0f, 299.99f, 50, 299},    {1000.0f, 3e9f, 100, -1}, {2000.0f, -3e9f, 200, 0},
      {nan, nan, 0, 0},     {70000.0f, 65537.0f, 7000, 1},
  };
  recorder_.otherwise = qvr1::testing::kSkip;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "meter " << c.meter << " energy " << c.energy);
    // Fighter 1 and its record are used throughout. The order byte alternates from case to case,
    // which does not matter because a frame writes both fighters' displays.
    Fighter(1).health = c.meter;
    Fighter(1).energy = c.energy;
    FighterPoseTask(0);
    EXPECT_EQ(Work().player_records[1].health_shown, c.meter_shown);
    EXPECT_EQ(Work().player_records[1].energy_shown, c.energy_shown);
  }
}

}  // namespace
