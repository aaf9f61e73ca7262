// The control state handlers: when each one asks for a decision and enters
// which state, the landing test and the follow jump, the energy charge, the
// hold and its release, the cancels, and the drift. The motion update, the
// skeleton, the decisions and the state entries are stood in for: a frame's
// outcome is read from the steps it takes and the fighter record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/battle/command/command_nodes.h"
#include "game/battle/fighter/action_log.h"
#include "game/battle/fighter/fighter_state_handlers.h"
#include "game/battle/fighter/fighter_states.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

using Handler = void (*)(uint32_t);
using qvr1::testing::Gives;
using qvr1::testing::kSkip;
namespace fc = qvr1::fighter;

constexpr float kRootHeight = 40.0f;
// The four landing and take-off rates differ from one another and from kNoRateMark, so the value
// found in pose_blend_rate tells which constant the handler read, or that it wrote none.
constexpr float kFreeLandRate = 0.5f;
constexpr float kLandRate = 0.25f;
constexpr float kChargeLandRate = 0.0625f;
constexpr float kTakeOffRate = 0.125f;
// More than 20 frames left counts as early: 21 drops the input, while 20 already belongs to the
// late part.
constexpr float kEarlyFrames = 20.0f;
// The window includes its limit: 6 frames left is inside and 7 is outside.
constexpr float kWindowFrames = 6.0f;
constexpr float kDriftCancel = 4.0f;
constexpr float kDecay = 0.25f;
constexpr float kAfterStart = 30.0f;
constexpr float kIdleTime = 120.0f;
// Stands in action_word before a run. None of the expected actions has this number, so finding it
// again means that the handler started nothing.
constexpr uint32_t kNoActionMark = 0x777;
constexpr float kNoRateMark = 9.0f;
// Used both as a decision that asks for nothing and, in the expectations, as "no state entered".
constexpr int32_t kNone = -1;
// The follow jump's facing window (centre and half width alike), on a unit angle
// scale: a facing delta of 100 lies inside, a turned-away one outside.
constexpr float kFollowWindow = 100.0f;
constexpr uint16_t kInsideWindow = 100;
constexpr uint16_t kOutsideWindow = 0x8000;

// Fixture that runs one handler for one frame on fighter 0. Fresh sets a neutral record, Decide
// fixes the decision, Run calls the handler, and Entered, Heard and the record itself give the
// outcome. State entries are stood in for, so the entered state is read from the step's arguments
// and not from action_state.
class FighterStateHandlersTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    const struct {
      uint32_t address;
      float value;
    } constants[] = {{fc::kFollowHeightSq, 100.0f},
                     {fc::kFollowSlopeHold, 10.0f},
                     {fc::kFollowSlopeFree, 4.0f},
                     {fc::kLandBlendRate, kLandRate},
                     {fc::kTakeOffBlendRate, kTakeOffRate},
                     {fc::kFreeLandBlendRate, kFreeLandRate},
                     {fc::kChargeLandBlendRate, kChargeLandRate},
                     {fc::kEarlyInputFrames, kEarlyFrames},
                     {fc::kCancelWindowFrames, kWindowFrames},
                     {fc::kDriftCancelFrames, kDriftCancel},
                     {fc::kDriftDecay, kDecay},
                     {fc::kAfterTimerStart, kAfterStart},
                     {fc::kNeutralIdleTime, kIdleTime},
                     {kWindowAngleScaleAddress, 1.0f},
                     {kWindowWidthScaleAddress, 1.0f},
                     {fc::kFollowFacingWindow, kFollowWindow}};
    // The tuning values are written into guest memory where the handlers read them, which ties the
    // expected numbers to the constants above and not to the game's own data.
    for (const auto& c : constants) rex::Store<float>(c.address, c.value);
    // With the motion update skipped, motion_ended, motion_frames_left and state_time keep what a
    // test wrote, so a case can choose the point of the motion that its handler sees.
    for (const char* name :
         {"FighterUpdateMotion", "FighterPlayActionMotion", "FighterUpdateSkeleton", "FighterSettleHitCount"}) {
      recorder_.stand_ins[name] = kSkip;
    }
    // Notes whether the input had already been reset at the moment of the entry. Without this the
    // order of entry and reset could not be told from the state after the frame.
    recorder_.stand_ins["FighterStateEntryCall"] = [this](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      reset_before_entry_ = InputReset(0);
      return std::monostate{};
    };
    Fresh();
  }
  // The fighter on the floor, nothing played, decisions of 0, no window.
  void Fresh() {
    Decide(0);
    FighterWork& f = Me();
    // Faces outside the follow window by default, so a test of the jump only has to choose the
    // opponent's height and distance.
    f.facing_delta = kOutsideWindow;
    // The floor is where position.y equals this root height, not where y is 0. A fighter that
    // stands has y = 40.
    rex::Store<float>(f.character_row + kCharParamsRootHeight, kRootHeight);
    f.position = Vec4{0.0f, kRootHeight, 0.0f, 1.0f};
    f.glow_points[0] = 0;
    Fighter(1).glow_points[0] = 0;
    f.action_word = kNoActionMark;
    // A restarted blend is 0, so starting at 1 makes the restart visible.
    f.pose_blend = 1.0f;
    f.pose_blend_rate = kNoRateMark;
    f.root_motion_flags = 0;
    f.motion_frames_left = 10.0f;
    f.react_duration = 100.0f;
    f.command.pad_slot = 0;
  }
  // The entry exists only if the test called EntryFlags; 0 means that there is nothing to free.
  void TearDown() override {
    if (entry_ != 0u) sdk::crt::free(entry_);
    FighterCoreTest::TearDown();
  }

  static FighterWork& Me() { return Fighter(0); }
  // Both decision sources answer `state`.
  void Decide(int32_t state) {
    recorder_.stand_ins["FighterInputThink"] = Gives(state);
    recorder_.stand_ins["ComAiThink"] = Gives(state);
  }
  // Prepares what the checks afterwards rely on: no heard steps, a reaction ring with unlike ends
  // (3 and 5) that is recognised as emptied at 0 and 0, and marked input. Everything else in the
  // record is carried over from the previous run, so a loop has to set the fields it depends on.
  void Run(Handler handler) {
    recorder_.heard.clear();
    Me().reaction_ring_read = 3;
    Me().reaction_ring_write = 5;
    MarkInput(0);
    reset_before_entry_ = false;
    handler(FighterAt(0));
  }
  // The frame reset the input after it entered a state, not before.
  bool InputResetAfterEntry() const { return InputReset(0) && !reset_before_entry_; }
  // The frame emptied the fighter's reaction ring.
  static bool ReactionsForgotten() { return Me().reaction_ring_read == 0 && Me().reaction_ring_write == 0; }
  // The states the frame entered, in order.
  std::vector<int32_t> Entered() const {
    std::vector<int32_t> states;
    for (const auto& step : recorder_.heard) {
      if (step.name == "FighterStateEntryCall") states.push_back(std::get<int32_t>(step.arguments[1]));
    }
    return states;
  }
  bool Heard(const std::string& name) const {
    for (const auto& step : recorder_.heard) {
      if (step.name == name) return true;
    }
    return false;
  }
  // Puts the fighter in the air, `height` above the floor.
  static void Airborne(float height) {
    // The airborne mark and the height are separate: Airborne(0) gives a fighter that is marked as
    // in the air but already at floor height, which is the state that the landing test resolves.
    Me().glow_points[0] = 1;
    Me().position.y = kRootHeight + height;
  }
  void EntryFlags(uint32_t flags) {
    // One entry is allocated on first use and reused afterwards. Only its flags are written; the
    // other fields hold whatever malloc returned, so a test that depends on another field has to
    // set it.
    if (entry_ == 0u) entry_ = sdk::crt::malloc(sizeof(ActionEntry));
    rex::GuestPtr<ActionEntry>(entry_)->flags = flags;
    Me().action_data = entry_;
  }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  uint32_t entry_ = 0;
  bool reset_before_entry_ = false;  // the input was reset when the frame entered a state
};

// Turns a single expected state into the list that Entered returns, with kNone as the empty list.
std::vector<int32_t> Just(int32_t state) {
  return state == kNone ? std::vector<int32_t>{} : std::vector<int32_t>{state};
}

// The fighter is in state 3, so deciding 3 again changes nothing, nor does a decision of none,
// while 0 is a real state and is entered. Entering clears state_action_played, except in the
// handler that keeps its phase.
TEST_F(FighterStateHandlersTest, FreeHandlersEnterOnlyAnotherDecidedState) {
  struct FreeHandler {
    const char* name;
    Handler handler;
    bool keeps_phase;
  };
  const FreeHandler handlers[] = {{"neutral", &FighterStepNeutral, false},
                                  {"keep phase", &FighterStepFreeKeepPhase, true},
                                  {"follow", &FighterStepFreeFollow, false},
                                  {"free", &FighterStepFree, false}};
  struct Decision {
    int32_t decided;
    int32_t entered;
  };
  const Decision decisions[] = {{3, kNone}, {kNone, kNone}, {5, 5}, {0, 0}};
  for (const FreeHandler& h : handlers) {
    for (const Decision& d : decisions) {
      SCOPED_TRACE(std::string(h.name) + " deciding " + std::to_string(d.decided));
      Me().action_state = 3;
      Me().state_action_played = 1;
      Decide(d.decided);
      Run(h.handler);
      EXPECT_EQ(Entered(), Just(d.entered));
      EXPECT_EQ(Me().state_action_played, d.entered == kNone || h.keeps_phase ? 1 : 0);
    }
  }
  // The pad's source still answers 0 from the last decision, so entering 7 shows that a negative
  // pad slot makes the handler ask the other source.
  Me().command.pad_slot = -1;
  recorder_.stand_ins["ComAiThink"] = Gives(int32_t{7});
  Run(&FighterStepFree);
  EXPECT_EQ(Entered(), Just(7)) << "a fighter without a pad follows the computer";
}

// The limit itself already counts: 119 keeps the reactions and 120 forgets them. A time that is
// not a number forgets them too, so the condition amounts to "not below the limit".
TEST_F(FighterStateHandlersTest, NeutralMarksTheFighterAndForgetsReactionsAfterTheIdleTime) {
  const struct {
    float state_time;
    bool forgets;
  } cases[] = {{kIdleTime - 1.0f, false}, {kIdleTime, true}, {std::numeric_limits<float>::quiet_NaN(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state_time);
    Me().kind1_marked = 0;
    Me().state_time = c.state_time;
    Run(&FighterStepNeutral);
    EXPECT_EQ(Me().kind1_marked, 1);
    EXPECT_EQ(ReactionsForgotten(), c.forgets);
  }
}

// The fighter is marked airborne and placed around the floor. It lands unless it is above the
// floor: a height of 0 lands, 0.001 does not, and a height that is not a number does, because no
// comparison with it is true.
TEST_F(FighterStateHandlersTest, LandingPlaysTheHandlersActionAndRestartsTheBlend) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct LandCase {
    const char* what;
    Handler handler;
    float height;
    bool lands;
    uint32_t action;
    float rate;
  };
  const LandCase cases[] = {
      {"neutral exactly on the floor", &FighterStepNeutral, 0.0f, true, 0, kFreeLandRate},
      {"neutral just above it", &FighterStepNeutral, 0.001f, false, kNoActionMark, kNoRateMark},
      {"neutral at a height that is not a number", &FighterStepNeutral, nan, true, 0, kFreeLandRate},
      {"keep phase", &FighterStepFreeKeepPhase, -1.0f, true, 1, kFreeLandRate},
      {"follow, in the air", &FighterStepFreeFollow, 0.0f, true, 2, kFreeLandRate},
      {"free", &FighterStepFree, 0.0f, true, 3, kFreeLandRate},
      {"charge", &FighterStepCharge, 0.0f, true, 12, kChargeLandRate},
      {"hold loop, in the air", &FighterStepHoldLoop, 0.0f, true, 9, kFreeLandRate},
      {"to the end: no action", &FighterStepToEnd, 0.0f, true, kNoActionMark, kLandRate},
      {"to the end, above the floor", &FighterStepToEnd, 2.0f, false, kNoActionMark, kNoRateMark},
      {"to the end, clearing the count", &FighterStepToEndClearCount, 0.0f, true, kNoActionMark, kLandRate},
      {"to the end, early reset", &FighterStepToEndEarlyResetLand, 0.0f, true, kNoActionMark, kLandRate},
      {"cancelable: neither action nor blend", &FighterStepCancelable, 0.0f, true, kNoActionMark, kNoRateMark},
      {"hold release: neither action nor blend", &FighterStepHoldRelease, 0.0f, true, kNoActionMark, kNoRateMark},
      {"drift", &FighterStepDrift, 0.0f, true, kNoActionMark, kLandRate},
      {"to the end clearing flags never lands", &FighterStepToEndClearFlags, 0.0f, false, kNoActionMark, kNoRateMark},
      {"to the end, early reset, never lands", &FighterStepToEndEarlyReset, 0.0f, false, kNoActionMark, kNoRateMark},
  };
  for (const LandCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Airborne(c.height);
    Me().motion_ended = 1;
    // Says that the loop action already runs. With 0 here and an ended motion, the charge and the
    // hold loop would start that action by themselves, and the action word would no longer speak
    // for the landing alone.
    Me().state_action_played = 1;
    Me().energy_max = 100.0f;
    Run(c.handler);
    EXPECT_EQ(Me().glow_points[0], c.lands ? 0 : 1);
    EXPECT_EQ(Me().action_word, c.action);
    EXPECT_EQ(Me().pose_blend_rate, c.rate);
    // The blend restarts exactly where a rate was written. The cancelable and hold release
    // handlers land without touching either, so their blend stays at 1.
    EXPECT_EQ(Me().pose_blend, c.rate == kNoRateMark ? 1.0f : 0.0f);
  }
}

// The height difference is compared as a square, so its sign does not matter: 20 gives 400, above
// 100, while 10 gives exactly 100 and fails. The squared distance divided by the squared height
// must stay below the limit: 1600 / 400 = 4 fails for the free handler, and for the hold loop 3600
// / 400 = 9 passes its limit of 10 while 4900 / 400 = 12.25 does not.
TEST_F(FighterStateHandlersTest, FollowJumpTakesOffAfterAnOpponentHighAndSteepEnough) {
  struct JumpCase {
    const char* what;
    Handler handler;
    bool opponent_up;
    int32_t in_window;
    float dy;
    float dx;
    bool takes_off;
    uint32_t action;
  };
  const JumpCase cases[] = {
      {"steep enough", &FighterStepFreeFollow, true, 0, 20.0f, 30.0f, true, 0x102},
      {"the opponent below counts too", &FighterStepFreeFollow, true, 0, -20.0f, 30.0f, true, 0x102},
      {"the opponent on the ground", &FighterStepFreeFollow, false, 0, 20.0f, 30.0f, false, 0},
      {"the opponent inside the facing window", &FighterStepFreeFollow, true, 1, 20.0f, 30.0f, false, 0},
      {"not above the height threshold", &FighterStepFreeFollow, true, 0, 10.0f, 1.0f, false, 0},
      {"a ratio at the slope limit is too flat", &FighterStepFreeFollow, true, 0, 20.0f, 40.0f, false, 0},
      {"the hold loop's limit is wider", &FighterStepHoldLoop, true, 0, 20.0f, 60.0f, true, 0x109},
      {"past the hold loop's limit", &FighterStepHoldLoop, true, 0, 20.0f, 70.0f, false, 0},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Me().state_action_played = 1;
    Fighter(1).glow_points[0] = c.opponent_up ? 1 : 0;
    Me().facing_delta = c.in_window != 0 ? kInsideWindow : kOutsideWindow;
    // The opponent's point lies at the origin and z is 0, so these two numbers are the whole
    // height difference and the whole horizontal distance.
    Me().ref_points[0] = Vec4{c.dx, c.dy, 0.0f, 1.0f};
    Fighter(1).ref_points[0] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    Run(c.handler);
    EXPECT_EQ(Me().glow_points[0], c.takes_off ? 1 : 0);
    // A take-off plays the handler's own action in its airborne form: 2 becomes 0x102 and 9
    // becomes 0x109.
    EXPECT_EQ(Me().action_word, c.takes_off ? c.action : kNoActionMark);
    EXPECT_EQ(Me().pose_blend_rate, c.takes_off ? kTakeOffRate : kNoRateMark);
    if (c.takes_off) {
      EXPECT_EQ(Me().root_motion_flags, 4u);
    }
  }
  // Distance and height repeat the first case, which takes off, with the opponent's point still at
  // the origin. The fighter's own airborne mark is what prevents the jump here.
  Fresh();
  Airborne(5.0f);
  Fighter(1).glow_points[0] = 1;
  Me().ref_points[0] = Vec4{30.0f, 20.0f, 0.0f, 1.0f};
  Run(&FighterStepFreeFollow);
  EXPECT_NE(Me().action_word, 0x102u) << "no follow jump from the air";
}

// Unlike the free handlers, these enter the decided state even if it is the current one: state 10
// deciding 10 is entered again. The frames left separate two behaviours of the early reset
// handlers: above 20 they drop the input, and from 20 down they clear action_state_b instead.
TEST_F(FighterStateHandlersTest, ToEndHandlersReenterTheDecidedStateWhenTheMotionEnds) {
  struct ToEndCase {
    const char* what;
    Handler handler;
    bool ended;
    float frames_left;
    int16_t pad;
    int32_t decided;
    std::vector<int32_t> entered;
    bool input_reset;
    bool alt_cleared;
    // Checked through the reaction ring, not through a flag word: true means that the ring was
    // emptied.
    bool flags_cleared;
    // Refers to frame_counter_b, which is cleared for a fighter with a pad and kept for one led by
    // the computer.
    bool count_cleared;
  };
  const ToEndCase cases[] = {
      {"running", &FighterStepToEnd, false, 10.0f, 0, 5, {}, false, false, false, false},
      {"ended: its own state again", &FighterStepToEnd, true, 10.0f, 0, 10, {10}, false, false, false, false},
      {"clear count, the player", &FighterStepToEndClearCount, true, 10.0f, 0, 5, {5}, false, false, false, true},
      {"clear count, the computer", &FighterStepToEndClearCount, true, 10.0f, -1, 5, {5}, false, false, false, false},
      {"clear flags", &FighterStepToEndClearFlags, true, 10.0f, 0, 5, {5}, false, false, true, false},
      {"early frames drop the input", &FighterStepToEndEarlyReset, false, 21.0f, 0, 5, {}, true, false, false, false},
      {"late frames clear the second byte",
       &FighterStepToEndEarlyReset,
       true,
       20.0f,
       0,
       5,
       {5},
       false,
       true,
       false,
       false},
      {"with landing, early", &FighterStepToEndEarlyResetLand, false, 21.0f, 0, 5, {}, true, false, false, false},
      {"with landing, late", &FighterStepToEndEarlyResetLand, true, 2.0f, 0, 5, {5}, false, true, false, false},
      {"a decision without a state is refused", &FighterStepToEnd, true, 10.0f, 0, 34, {}, false, false, false, false},
  };
  for (const ToEndCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    f.action_state = 10;
    f.action_state_b = 7;
    f.state_action_played = 1;
    f.root_motion_flags = 0;
    f.command.frame_counter_b = 9;
    f.command.pad_slot = c.pad;
    f.motion_ended = c.ended ? 1 : 0;
    f.motion_frames_left = c.frames_left;
    Decide(c.decided);
    Run(c.handler);
    EXPECT_EQ(Entered(), c.entered);
    // Follows from the end of the motion, not from the entry. With decision 34 no state is
    // entered, yet the phase is cleared and the root motion flag is set.
    EXPECT_EQ(f.state_action_played, c.ended ? 0 : 1);
    EXPECT_EQ(f.root_motion_flags, c.ended ? 1u : 0u);
    EXPECT_EQ(InputReset(0), c.input_reset);
    EXPECT_EQ(f.action_state_b, c.alt_cleared ? 0 : 7);
    EXPECT_EQ(ReactionsForgotten(), c.flags_cleared);
    EXPECT_EQ(f.command.frame_counter_b, c.count_cleared ? 0 : 9);
  }
}

// One frame adds time step times motion speed, 2 * 0.25 = 0.5. From 10.5 the gauge reaches 11 and
// from 10.75 it would reach 11.25, which is held at 11; both enter 12 and ignore the decision. The
// numbers are exact in binary, so they can be compared without a tolerance.
TEST_F(FighterStateHandlersTest, ChargeFillsTheGaugeAndEntersTwelveWhenFull) {
  struct ChargeCase {
    const char* what;
    float energy;
    int32_t decided;
    float energy_after;
    std::vector<int32_t> entered;
    uint8_t played_after;
  };
  const ChargeCase cases[] = {
      {"rises by the step and stays", 10.0f, 4, 10.5f, {}, 1},
      {"reaches the maximum: 12 whatever the decision", 10.5f, 5, 11.0f, {12}, 1},
      {"passes the maximum: held at it", 10.75f, 4, 11.0f, {12}, 1},
      {"another decision below the maximum", 10.0f, 5, 10.5f, {5}, 0},
  };
  for (const ChargeCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    // State 4 is the charge itself, so a decision of 4 means staying.
    f.action_state = 4;
    f.state_action_played = 1;
    Work().time_step = 2.0f;
    f.motion_speed = 0.25f;
    f.energy = c.energy;
    f.energy_max = 11.0f;
    f.command.frame_counter_b = 9;
    Decide(c.decided);
    Run(&FighterStepCharge);
    EXPECT_EQ(f.energy, c.energy_after);
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(f.state_action_played, c.played_after);
    // Only leaving by a decision clears the counter, the phase and the input. Entering 12 with a
    // full gauge keeps all three.
    const bool left = c.entered == std::vector<int32_t>{5};
    EXPECT_EQ(f.command.frame_counter_b, left ? 0 : 9);
    EXPECT_EQ(InputResetAfterEntry(), left) << "the input is reset after the entry";
  }
}

// The loop action starts once, when the first motion has ended and the phase is still 0; setting
// the phase to 1 keeps later frames from starting it again. In the air 0x100 is added, so 12
// becomes 0x10C.
TEST_F(FighterStateHandlersTest, LoopHandlersStartTheirLoopActionAfterTheFirstMotion) {
  struct LoopCase {
    const char* what;
    Handler handler;
    uint8_t played;
    bool ended;
    float height;  // negative: on the ground
    uint32_t action;
  };
  const LoopCase cases[] = {
      {"charge on the ground", &FighterStepCharge, 0, true, -1.0f, 12},
      {"charge in the air", &FighterStepCharge, 0, true, 5.0f, 0x10C},
      {"charge before the end", &FighterStepCharge, 0, false, -1.0f, kNoActionMark},
      {"charge once looping", &FighterStepCharge, 1, true, -1.0f, kNoActionMark},
      {"hold loop on the ground", &FighterStepHoldLoop, 0, true, -1.0f, 9},
      {"hold loop in the air", &FighterStepHoldLoop, 0, true, 5.0f, 0x109},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    f.glow_points[0] = 0;
    // Five above the floor keeps the landing test from firing, so the airborne variant must come
    // from the loop start.
    if (c.height >= 0.0f) Airborne(c.height);
    f.action_word = kNoActionMark;
    f.state_action_played = c.played;
    f.motion_ended = c.ended ? 1 : 0;
    f.energy_max = 100.0f;
    Run(c.handler);
    EXPECT_EQ(f.action_word, c.action);
    EXPECT_EQ(f.state_action_played, c.action == kNoActionMark ? c.played : 1);
  }
}

// The decision chooses only whether to leave, not where to: both 5 and 0 lead to state 10.
// Deciding 9 or nothing stays. Leaving clears frame_counter_a but keeps the phase at 1.
TEST_F(FighterStateHandlersTest, HoldLoopLeavesForTenOnAnyOtherDecision) {
  const struct {
    int32_t decided;
    std::vector<int32_t> entered;
  } cases[] = {{9, {}}, {kNone, {}}, {5, {10}}, {0, {10}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decided);
    Me().action_state = 9;
    Me().state_action_played = 1;
    Me().command.frame_counter_a = 3;
    Decide(c.decided);
    Run(&FighterStepHoldLoop);
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(Me().command.frame_counter_a, c.entered.empty() ? 3 : 0);
    EXPECT_EQ(Me().state_action_played, 1);
  }
}

// In action_state_b, 9 stands for holding and 5 for released. The computer holds by deciding 2; a
// fighter with a pad holds by the forward direction, whatever is decided. A decision of 9 during
// the hold releases and enters 9 in the same frame. At the end of the motion a hold leads to 2,
// and without a hold a decision of 9 is turned into 2 while 4 is entered as it is.
TEST_F(FighterStateHandlersTest, HoldReleaseHoldsWhileAskedAndReleasesAtTheEnd) {
  struct HoldCase {
    const char* what;
    int16_t pad;
    uint8_t alt;
    int32_t decided;
    int16_t direction;
    float state_time;
    bool ended;
    uint8_t alt_after;
    std::vector<int32_t> entered;
  };
  const HoldCase cases[] = {
      {"the computer holds on 2", -1, 9, 2, 0, 0.0f, false, 9, {}},
      {"the computer lets go on another", -1, 9, 5, 0, 0.0f, false, 5, {}},
      {"the player holds forward", 0, 9, 0, 1, 0.0f, false, 9, {}},
      {"the player lets go", 0, 9, 0, 0, 0.0f, false, 5, {}},
      {"the hold limit ends it", -1, 9, 2, 0, 6.0f, false, 5, {}},
      {"a decision of 9 in the hold leaves at once", -1, 9, 9, 0, 0.0f, false, 5, {9}},
      {"the end of the motion in the hold", -1, 9, 2, 0, 0.0f, true, 9, {2}},
      {"the end without a hold: 9 becomes 2", 0, 0, 9, 0, 0.0f, true, 0, {2}},
      {"the end without a hold", 0, 0, 4, 0, 0.0f, true, 0, {4}},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    f.action_state = 5;
    f.action_state_b = c.alt;
    f.action_state_c = 0;
    f.state_action_played = 1;
    f.command.pad_slot = c.pad;
    f.command.frame_counter_a = 3;
    f.command.forward_history_index = 2;
    // Written at the entry that forward_history_index names, so the handler has to read the
    // direction through that index.
    f.command.forward_history[2].direction = c.direction;
    f.state_time = c.state_time;
    f.motion_ended = c.ended ? 1 : 0;
    f.motion_frames_left = 5.0f;
    Decide(c.decided);
    Run(&FighterStepHoldRelease);
    EXPECT_EQ(f.action_state_b, c.alt_after);
    // Set together with the change from 9 to 5, so the two bytes have to be read as one release.
    EXPECT_EQ(f.action_state_c, c.alt_after == 5 ? 1 : 0);
    EXPECT_EQ(Entered(), c.entered);
    // Depends on the byte before the frame: the frame that lets go still drops its input.
    EXPECT_EQ(InputReset(0), c.alt == 9) << "the hold drops input";
    EXPECT_EQ(f.command.frame_counter_a, c.alt == 0 ? 0 : 3) << "cleared only by a decision taken at the end";
  }
}

// The cancelable handler leaves at once on decision 1 and otherwise at the end of the motion, but
// not at all while action_state_b is set. The window handler accepts the side step decisions in
// the last 6 frames; if the motion ends on another decision, it enters 0 and not the decided
// state.
TEST_F(FighterStateHandlersTest, CancelsLeaveOnTheirDecisions) {
  struct CancelCase {
    const char* what;
    Handler handler;
    uint8_t alt;
    bool ended;
    float frames_left;
    int32_t decided;
    std::vector<int32_t> entered;
  };
  const CancelCase cases[] = {
      {"cancelable: decision 1 cuts the motion", &FighterStepCancelable, 0, false, 10.0f, 1, {1}},
      {"cancelable: another waits for the end", &FighterStepCancelable, 0, false, 10.0f, 4, {}},
      {"cancelable: the end", &FighterStepCancelable, 0, true, 10.0f, 4, {4}},
      {"cancelable: not while the second byte is set", &FighterStepCancelable, 3, true, 10.0f, 1, {}},
      {"window: too early", &FighterStepCancelWindow, 3, false, 7.0f, 7, {}},
      {"window: a side step in the last frames", &FighterStepCancelWindow, 3, false, 6.0f, 7, {7}},
      {"window: 6 and 8 too", &FighterStepCancelWindow, 3, false, 1.0f, 8, {8}},
      {"window: other decisions are ignored", &FighterStepCancelWindow, 3, false, 1.0f, 5, {}},
      {"window: the end without a cancel is neutral", &FighterStepCancelWindow, 3, true, 1.0f, 5, {0}},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    f.action_state = 11;
    f.action_state_b = c.alt;
    f.action_state_c = 1;
    f.motion_ended = c.ended ? 1 : 0;
    f.motion_frames_left = c.frames_left;
    Decide(c.decided);
    Run(c.handler);
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(InputResetAfterEntry(), !c.entered.empty()) << "the input is reset after the entry";
    if (c.handler == &FighterStepCancelWindow) {
      // Opening the window clears both bytes even if no cancel follows, so the case with 1 frame
      // left and decision 5 stays in its state but loses them.
      const bool in_window = c.frames_left <= kWindowFrames;
      EXPECT_EQ(f.action_state_b, in_window ? 0 : c.alt);
      EXPECT_EQ(f.action_state_c, in_window ? 0 : 1);
      // Tied to leaving, not to the window: a frame inside it that ignores the decision keeps the
      // reactions.
      EXPECT_EQ(ReactionsForgotten(), !c.entered.empty());
    }
  }
}

// The share of the velocity falls by 0.25 per unit of state time and stops at 0: at time 2 it is 1
// - 0.5 = 0.5, and at 8 it is still 0, not negative. A frame moves by velocity * 0.5 * share, so x
// goes from 1 to 3 at time 0 and to 2 at time 2.
TEST_F(FighterStateHandlersTest, DriftMovesByTheDecayingVelocity) {
  const struct {
    float state_time;
    float share;
  } cases[] = {{0.0f, 1.0f}, {2.0f, 0.5f}, {4.0f, 0.0f}, {8.0f, 0.0f}};
  for (Handler handler : {&FighterStepDrift, &FighterStepDriftEvent}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.state_time);
      FighterWork& f = Me();
      // The w of 7 and the velocity's w of 5 are there to show that the fourth component is left
      // out of the movement.
      f.position = Vec4{1.0f, kRootHeight, 3.0f, 7.0f};
      f.launch_velocity = Vec4{4.0f, 8.0f, -2.0f, 5.0f};
      Work().time_step = 2.0f;
      f.motion_speed = 0.25f;
      f.state_time = c.state_time;
      Run(handler);
      EXPECT_EQ(f.position.x, 1.0f + 2.0f * c.share);
      EXPECT_EQ(f.position.y, kRootHeight + 4.0f * c.share);
      EXPECT_EQ(f.position.z, 3.0f - 1.0f * c.share);
      EXPECT_EQ(f.position.w, 7.0f) << "w stays";
      EXPECT_TRUE(Entered().empty());
    }
  }
}

// The event handler leaves when the motion ends or when state_time reaches react_duration, 100
// here: 99 stays and 100 leaves. Flag bits 0 and 1 of the action entry lead to 16 in place of the
// decided state, and bit 1 alone also leaves the phase at 1.
TEST_F(FighterStateHandlersTest, DriftsLeaveAtTheEndOrAfterTheReactionTime) {
  struct DriftCase {
    const char* what;
    Handler handler;
    uint32_t flags;
    bool ended;
    float state_time;
    std::vector<int32_t> entered;
    uint8_t played;
    bool lands;
  };
  const DriftCase cases[] = {
      {"event: still drifting", &FighterStepDriftEvent, 0, false, 99.0f, {}, 1, false},
      {"event: the reaction time reached", &FighterStepDriftEvent, 0, false, 100.0f, {5}, 0, true},
      {"event: flag bit 0", &FighterStepDriftEvent, 1, true, 0.0f, {16}, 0, false},
      {"event: flag bit 1 marks the phase", &FighterStepDriftEvent, 2, true, 0.0f, {16}, 1, false},
      {"event: both bits, bit 0 wins", &FighterStepDriftEvent, 3, true, 0.0f, {16}, 0, false},
      {"drift: still drifting", &FighterStepDrift, 0, false, 99.0f, {}, 1, false},
      {"drift: the end", &FighterStepDrift, 0, true, 0.0f, {5}, 0, true},
  };
  for (const DriftCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    // At floor height but marked airborne, so any landing test that runs would succeed. The mark
    // afterwards tells whether it ran: not while still drifting, and not on the way to 16.
    Airborne(0.0f);
    // Without velocity the drift cannot lift the fighter off the floor height before the landing
    // test.
    f.launch_velocity = Vec4{};
    f.state_action_played = 1;
    f.after_timer = 0.0f;
    f.motion_ended = c.ended ? 1 : 0;
    f.state_time = c.state_time;
    EntryFlags(c.flags);
    Decide(5);
    Run(c.handler);
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(f.state_action_played, c.played);
    EXPECT_EQ(f.glow_points[0], c.lands ? 0 : 1);
    const bool left = !c.entered.empty();
    if (c.handler == &FighterStepDriftEvent) {
      EXPECT_EQ(Heard("FighterSettleHitCount"), left);
      if (left) {
        // The hit count is settled after the state entry, as the last step of the frame, and not
        // at all while the drift goes on.
        EXPECT_EQ(recorder_.heard.back().name, "FighterSettleHitCount");
      }
    } else {
      // Only the plain drift starts this timer, in the frame in which it leaves.
      EXPECT_EQ(f.after_timer, left ? kAfterStart : 0.0f);
    }
  }
}

// Two conditions are at work. With 4 frames left or fewer action_state_b is cleared, while
// action_state_c also needs an action_time of 4: at 3 it stays set. With 5 frames left both stay,
// although 9 frames have been played.
TEST_F(FighterStateHandlersTest, DriftsClearTheSecondBytesInTheirLastFrames) {
  const struct {
    float frames_left;
    float frame;
    uint8_t alt;
    uint8_t queue_hold;
  } cases[] = {{5.0f, 9.0f, 3, 1}, {4.0f, 3.0f, 0, 1}, {4.0f, 4.0f, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames_left);
    FighterWork& f = Me();
    f.action_state_b = 3;
    f.action_state_c = 1;
    f.motion_frames_left = c.frames_left;
    f.action_time = c.frame;
    Run(&FighterStepDrift);
    EXPECT_EQ(f.action_state_b, c.alt);
    EXPECT_EQ(f.action_state_c, c.queue_hold);
  }
}

// Calls the slots by their guest address, as the game's table does, and recognises the handler by
// its effect: state 0 marks the fighter, state 4 raises the energy, and state 18 does neither.
TEST_F(FighterStateHandlersTest, TheUpdateTableCallsTheHandlersByState) {
  FighterStateTablesFill();
  const struct {
    int32_t state;
    bool neutral;
    bool charges;
  } cases[] = {{0, true, false}, {4, false, true}, {18, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    FighterWork& f = Me();
    f.action_state = static_cast<uint8_t>(c.state);
    f.kind1_marked = 0;
    f.energy = 1.0f;
    f.energy_max = 100.0f;
    recorder_.heard.clear();
    rex::GuestCall<void>(gStateUpdateTable->slots[c.state], FighterAt(0));
    EXPECT_EQ(f.kind1_marked, c.neutral ? 1 : 0);
    EXPECT_EQ(f.energy, c.charges ? 2.0f : 1.0f);
  }
}

// The queued action: a command node as its record, in queue entry 4.
class FighterQueuedActionTest : public FighterStateHandlersTest {
 protected:
  // The value of hit_camera_cooldown that means a closed window. Any other value used here is the
  // state time at which the window opened.
  static constexpr float kClosed = -1.0f;
  // Counted from the opening: opened at 2, the window has run out at state time 14, and at 5 it is
  // still open.
  static constexpr float kWindowLength = 12.0f;
  void SetUp() override {
    FighterStateHandlersTest::SetUp();
    rex::Store<float>(0x820007C8, kClosed);
    rex::Store<float>(0x8201B240, kWindowLength);
    record_ = sdk::crt::malloc(sizeof(CommandNode));
    // malloc does not clear memory, and the tests set only the fields they need, so the others
    // must start at 0. With flags of 0 the record asks for neither energy nor skill.
    std::memset(rex::GuestPtr<uint8_t>(record_), 0, sizeof(CommandNode));
    for (const char* name : {"FighterSpendEnergy", "FighterFindAffordableForm"}) {
      recorder_.stand_ins[name] = Gives(int32_t{0});
    }
    recorder_.stand_ins["FighterCameraCheckMark"] = kSkip;
    // The hit camera's check closes the window, as it does.
    recorder_.stand_ins["FighterCameraCheck"] = [](qvr1::testing::StepArguments) {
      Me().hit_camera_cooldown = kClosed;
      return std::optional<StepValue>(std::monostate{});
    };
    FighterWork& f = Me();
    f.queued_action = record_;
    // Already paid, so a test that is not about the charge does not run into it. Tests of the
    // charge set this back to 0.
    f.queued_action_paid = 1;
    f.state_action_played = 0;
    f.hit_camera_cooldown = kClosed;
    f.motion_ended = 0;
    f.motion_speed_once = 1.0f;
    f.score = 10000;
    CommandState& c = f.command;
    // The read index points at the entry of the action being performed. The distance to the write
    // index, 9, leaves entries waiting behind it, which a cut of the queue can remove.
    c.queue_read = 4;
    c.queue_write = 9;
    c.queue[4].node = record_;
  }
  void TearDown() override {
    sdk::crt::free(record_);
    FighterStateHandlersTest::TearDown();
  }
  CommandNode& Record() { return *rex::GuestPtr<CommandNode>(record_); }
  uint32_t record_ = 0;
};

// Bit 0 of the record's flags asks for the energy and bit 1 for the skill. The charge waits while
// the command may still change and is left out once paid or in a later phase. Only the computer's
// action enters the log, so the same charge with a pad leaves it empty.
TEST_F(FighterQueuedActionTest, TheActionIsChargedOnceInItsFirstFrames) {
  struct Case {
    const char* what;
    uint32_t flags;
    uint8_t played, paid;
    uint32_t busy;
    int16_t pad;
    std::vector<std::string> steps;  // the charge's steps
    int16_t logged;                  // the action log's newest entry, 0 for none
  };
  const Case cases[] = {
      {"energy and skill of a pad's action", 3, 0, 0, 0, 0, {"FighterSpendEnergy", "FighterFindAffordableForm"}, 0},
      {"the computer's action is logged", 1, 0, 0, 0, -1, {"FighterSpendEnergy"}, 0x56},
      {"an action already paid", 3, 0, 1, 0, 0, {}, 0},
      {"a phase past the first frames", 3, 2, 0, 0, -1, {}, 0},
      {"a command that may still change", 3, 0, 0, 0x100, -1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    Record().flags = c.flags;
    Record().skill = 45;
    // The cost is stored as a 16-bit integer and reaches FighterSpendEnergy as the float 30.0.
    rex::Store<int16_t>(record_ + 18, 30);
    f.state_action_played = c.played;
    f.queued_action_paid = c.paid;
    f.command.pending_node = c.busy;
    f.command.pad_slot = c.pad;
    f.used_skill = -1;
    // The log keeps 16 bits of the action word, so 0x1200056 is logged as 0x56.
    f.action_word = 0x1200056;
    f.action_log_start = 0;
    f.action_log_end = 0;
    Run(&FighterStepQueuedAction);
    std::vector<std::string> charged;
    for (const auto& step : recorder_.heard) {
      if (step.name == "FighterSpendEnergy" || step.name == "FighterFindAffordableForm") charged.push_back(step.name);
    }
    EXPECT_EQ(charged, c.steps);
    if (!c.steps.empty()) {
      EXPECT_EQ(f.queued_action_paid, 1);
      EXPECT_EQ(recorder_.ArgumentsOf("FighterSpendEnergy"), (std::vector<StepValue>{FighterAt(0), 30.0f, 0}));
    }
    if ((c.flags & 2) != 0 && !c.steps.empty()) {
      EXPECT_EQ(recorder_.ArgumentsOf("FighterFindAffordableForm"), (std::vector<StepValue>{FighterAt(0), 45, 0}));
      EXPECT_EQ(f.used_skill, 45);
    }
    EXPECT_EQ(f.action_log_end, c.logged != 0 ? 1 : 0);
    if (c.logged != 0) {
      EXPECT_EQ(f.action_log[0], c.logged);
    }
  }
}

// The position is the start plus the share state_time / move_duration of the way, the share being
// held between 0 and 1. At time 2 of 8 it is 0.25, so x is 10 + 0.25 * 20 = 15. Times of 50 and -3
// give the two end points.
TEST_F(FighterQueuedActionTest, PhaseThreeMovesAlongTheLineBetweenItsPoints) {
  FighterWork& f = Me();
  f.state_action_played = 3;
  f.move_from = Vec4{10.0f, 0.0f, 20.0f, 1.0f};
  // The target's w of 0.5 differs from the start's 1, so a w that was blended along with the rest
  // would show.
  f.launch_contact_point = Vec4{30.0f, 8.0f, 60.0f, 0.5f};
  f.move_duration = 8.0f;
  const struct {
    float time;
    Vec4 at;
  } cases[] = {{0.0f, {10.0f, 0.0f, 20.0f, 1.0f}},
               {2.0f, {15.0f, 2.0f, 30.0f, 1.0f}},
               {8.0f, {30.0f, 8.0f, 60.0f, 1.0f}},
               {50.0f, {30.0f, 8.0f, 60.0f, 1.0f}},
               {-3.0f, {10.0f, 0.0f, 20.0f, 1.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    f.state_time = c.time;
    Run(&FighterStepQueuedAction);
    EXPECT_EQ(float{f.position.x}, float{c.at.x});
    EXPECT_EQ(float{f.position.y}, float{c.at.y});
    EXPECT_EQ(float{f.position.z}, float{c.at.z});
    EXPECT_EQ(float{f.position.w}, float{c.at.w}) << "w stays the start's";
  }
}

// While the window is open and the button is held, the queue is cut to the entry behind the read
// index, 4 + 1 = 5, or to 6 if the record has no children, and the motion is slowed. Running out
// comes before finishing: in that case the finish button is pressed too, yet no state is entered.
TEST_F(FighterQueuedActionTest, TheInputWindow) {
  struct Case {
    const char* what;
    float opened;  // hitCameraCooldown
    float state_time;
    uint32_t entry;         // 0: the queue entry at the read index is empty
    int16_t children;       // of the entry: below 1 keeps one waiting entry
    // A count of 3 is a button still held and 1 is one let go. The record's mask of 1 selects this
    // counter.
    int32_t held_time;      // button 1's counter (mask bit 0)
    int32_t finish_button;  // button 4's counter: 1 finishes
    bool camera_check, camera_mark, entered_neutral;
    int32_t queue_write;
    float speed_once;
  };
  const Case cases[] = {
      {"closed: nothing", kClosed, 5.0f, 1, 1, 99, 1, false, false, false, 9, 1.0f},
      {"an empty entry closes the window", 2.0f, 5.0f, 0, 1, 99, 0, true, false, false, 9, 1.0f},
      {"held: the queue is cut behind the action", 2.0f, 5.0f, 1, 1, 3, 0, false, false, false, 5, kLandRate},
      {"held: one waiting entry is kept", 2.0f, 5.0f, 1, 0, 3, 0, false, false, false, 6, kLandRate},
      {"let go: the hit camera fires", 2.0f, 5.0f, 1, 1, 1, 0, true, false, false, 9, 1.0f},
      {"run out: the marked camera", 2.0f, 14.0f, 1, 1, 3, 1, false, true, false, 5, 1.0f},
      {"finished: into state 0", 2.0f, 5.0f, 1, 1, 3, 1, true, false, true, 5, kLandRate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    CommandState& cs = f.command;
    cs.queue_write = 9;
    // Cleared so that the check below can tell whether the cut made the record the current node.
    cs.current_node = 0;
    cs.queue[4].node = c.entry != 0 ? record_ : 0u;
    cs.button_timers[0] = c.held_time;
    cs.button_timers[2] = c.finish_button;
    Record().buttons = 1;
    Record().child_count = c.children;
    f.hit_camera_cooldown = c.opened;
    f.state_time = c.state_time;
    f.motion_speed_once = 1.0f;
    f.kind1_marked = 0;
    f.score = 10000;
    Run(&FighterStepQueuedAction);
    EXPECT_EQ(Heard("FighterCameraCheck"), c.camera_check);
    EXPECT_EQ(Heard("FighterCameraCheckMark"), c.camera_mark);
    EXPECT_EQ(Entered(), c.entered_neutral ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    EXPECT_EQ(InputReset(0), c.entered_neutral);
    if (c.entered_neutral) {
      EXPECT_EQ(cs.queue_write, 1) << "the reset starts the queue again, at the table's root";
      EXPECT_EQ(cs.current_node, 0u);
    } else {
      EXPECT_EQ(cs.queue_write, c.queue_write);
      // Cutting the queue and setting the current node go together; a frame that leaves the write
      // index at 9 leaves the node empty.
      EXPECT_EQ(cs.current_node, c.queue_write != 9 ? record_ : 0u);
    }
    EXPECT_EQ(float{f.motion_speed_once}, c.speed_once);
    if (c.camera_check && !c.entered_neutral) {
      EXPECT_EQ(float{f.hit_camera_cooldown}, kClosed);
    }
    if (c.entered_neutral) {
      // The log is a ring of 64, so the newest entry lies one before the end index. Adding 63
      // avoids a negative index: an end of 0 gives slot 63.
      EXPECT_EQ(f.action_log[(f.action_log_end + 63) % 64], -3);
    }
    EXPECT_EQ(recorder_.ArgumentsOf("FighterUpdateMotion")[1], StepValue(int32_t{1}))
        << "the motion runs, held at its end, in every frame";
  }
}

// The entry's flags choose the state as in the event drift, with bit 0 winning over bit 1. A
// non-zero hold mode keeps the fighter in the action although its motion has ended, and then
// neither the input nor the log is touched.
TEST_F(FighterQueuedActionTest, TheEndOfTheMotionLeaves) {
  struct Case {
    const char* what;
    uint32_t flags;
    int8_t hold;
    std::vector<int32_t> entered;
    uint8_t played;
  };
  const Case cases[] = {
      {"into the decided state", 0, 0, {5}, 0},  {"flag 1: into 16", 1, 0, {16}, 0},
      {"flag 2: into 16 played", 2, 0, {16}, 1}, {"both flags: into 16", 3, 0, {16}, 0},
      {"a held motion stays", 0, 1, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    EntryFlags(c.flags);
    f.motion_hold_mode = c.hold;
    f.motion_ended = 1;
    f.state_action_played = 2;
    f.action_log_end = 0;
    f.action_log_start = 0;
    Decide(5);
    Run(&FighterStepQueuedAction);
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(f.state_action_played, c.played);
    EXPECT_EQ(InputReset(0), !c.entered.empty());
    // The pad's action itself is not logged, so the single entry comes from leaving, which writes
    // -2.
    EXPECT_EQ(f.action_log_end, c.entered.empty() ? 0 : 1);
    if (!c.entered.empty()) {
      EXPECT_EQ(f.action_log[0], -2);
    }
  }
}

// Performs the same action twelve times and takes 200 points per measured repetition off the
// expected score each time. The measure is taken after the frame, so it has to agree with the one
// the handler used while charging.
TEST_F(FighterQueuedActionTest, RepeatingAnActionCostsTheComputerItsScore) {
  // Each performance: charged in its first frame, left at its motion's end.
  for (const int16_t pad : {int16_t{-1}, int16_t{0}}) {
    SCOPED_TRACE(pad);
    FighterWork& f = Me();
    f.command.pad_slot = pad;
    // Empties the log for each fighter kind, so the computer's entries from the first round are
    // not counted against the pad in the second.
    f.action_log_start = 0;
    f.action_log_end = 0;
    f.action_word = 0x77;
    f.score = 100000;
    int32_t expected = 100000;
    int32_t measured = 0;
    for (int32_t time = 0; time < 12; ++time) {
      // These fields make each frame a complete new performance. Without clearing the paid mark,
      // only the first one would be charged and logged.
      f.queued_action_paid = 0;
      f.state_action_played = 0;
      f.motion_ended = 1;
      f.motion_hold_mode = 0;
      EntryFlags(1);
      Run(&FighterStepQueuedAction);
      measured = FighterActionLogRepetition(FighterAt(0));
      expected -= 200 * measured;
      EXPECT_EQ(f.score, expected) << time;
    }
    if (pad < 0) {
      EXPECT_GT(measured, 0) << "the computer's repeated action is measured";
    } else {
      EXPECT_EQ(f.score, 100000) << "a pad's actions are never logged, so never measured";
    }
  }
}

}  // namespace
