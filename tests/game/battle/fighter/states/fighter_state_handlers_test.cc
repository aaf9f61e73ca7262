// The control state handlers: when each one asks for a decision and enters
// which state, the landing test and the follow jump, the energy charge, the
// hold and its release, the cancels, and the drift. Both fighters are the
// synthetic ones, loaded, with an action of one 30-frame clip at every number
// the handlers play; the computer decides what its record holds, the player
// what its input says; the states entered are noted through the entry table
// (entered plainly, the state stored): a frame's outcome is read from those
// entries and the fighter's records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/com/com_ai_records.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/motion/action_log.h"
#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/states/fighter_state_handlers.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"

namespace {

using Handler = void (*)(uint32_t);
namespace fc = qvr1::fighter;

constexpr float kRootHeight = 40.0f;
// The rates differ from one another so that the rate a test reads back tells which path wrote it.
constexpr float kFreeLandRate = 0.5f;
constexpr float kLandRate = 0.25f;
constexpr float kChargeLandRate = 0.0625f;
constexpr float kTakeOffRate = 0.125f;
constexpr float kEarlyFrames = 20.0f;
constexpr float kWindowFrames = 6.0f;
constexpr float kDriftCancel = 4.0f;
constexpr float kDecay = 0.25f;
constexpr float kAfterStart = 30.0f;
constexpr float kIdleTime = 120.0f;
constexpr float kSettleTime = 45.0f;
// Marks that the loaded actions and the rates above don't use: 0x777 lies past the last action
// 0x10C, so a field still holding its mark was not written.
constexpr uint32_t kNoActionMark = 0x777;
constexpr float kNoRateMark = 9.0f;
// Has two meanings in the tables: a decision of none, and no state entered.
constexpr int32_t kNone = -1;
// The follow jump's facing window (centre and half width alike), on a unit angle
// scale: a facing delta of 100 lies inside, a turned-away one outside.
constexpr float kFollowWindow = 100.0f;
constexpr uint16_t kInsideWindow = 100;
constexpr uint16_t kOutsideWindow = 0x8000;
// The synthetic fighter's actions: 0 to 0x10C, each clip 0 of 30 frames.
constexpr int32_t kActions = 0x10D;
constexpr int32_t kClipFrames = 30;
// The computer's hold on its decision: longer than any test runs.
constexpr float kHeldLong = 1.0e6f;

qvr1::testing::FighterPlan PlanPlayingEveryAction() {
  qvr1::testing::FighterPlan plan;
  plan.actions.assign(kActions, qvr1::testing::ActionPlan{});
  return plan;
}

class FighterStateHandlersTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    {
      // The fighters are loaded under a recorder of their own, which ends with this block, so the
      // loading's steps stay out of the notes a test reads. The recorder is declared first because
      // the watch and the sound notes refer to it and are destroyed before it.
      qvr1::testing::StepRecorder load;
      const StepWatchScope watch(load);
      const qvr1::testing::SoundCallsNoted sound_calls(load);
      ASSERT_TRUE(LoadFighters(load, PlanPlayingEveryAction(), PlanPlayingEveryAction()));
    }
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
                     {kHitSettleTimeAddress, kSettleTime},
                     {kWindowAngleScaleAddress, 1.0f},
                     {kWindowWidthScaleAddress, 1.0f},
                     {fc::kFollowFacingWindow, kFollowWindow}};
    for (const auto& c : constants) rex::Store<float>(c.address, c.value);
    // The computer's record: empty level and character entries, and the decision it holds.
    std::memset(rex::GuestPtr<uint8_t>(gComAiRecords.address()), 0, sizeof(ComAiRecords));
    std::memset(rex::GuestPtr<uint8_t>(computer_data_.address()), 0, sizeof(ComAiLevelEntry) + sizeof(ComAiCharEntry));
    Computer().level_entry = computer_data_.address();
    Computer().char_entry = computer_data_.address() + sizeof(ComAiLevelEntry);
    noted_.emplace(false);
    // Takes a picture of the fighter at the first entry of a run and ignores later ones. It has to
    // be taken right then: afterwards the second byte holds the new state, and what the handler
    // did before the entry can't be told from what it did after.
    noted_->on_entry = [this](const qvr1::testing::NotedEntry&) {
      if (entered_yet_) return;
      entered_yet_ = true;
      at_entry_ = {
          .input_reset = InputReset(0), .hits_settled = Me().event_count_a == 0, .second_byte = Me().action_state_b};
    };
    Fresh();
  }
  void TearDown() override {
    // The notes go first, because their callback refers to this fixture. The records are then
    // zeroed, because they hold addresses inside computer_data_, which ends with the fixture.
    noted_.reset();
    std::memset(rex::GuestPtr<uint8_t>(gComAiRecords.address()), 0, sizeof(ComAiRecords));
    FighterTerm();
    FighterCoreTest::TearDown();
  }
  // The fighter on the floor playing action 0 mid-motion, nothing else
  // played, the computer deciding 0, no window.
  void Fresh() {
    // Order matters here: action 0 has to be playing before Motion can write to its entry, and the
    // action word gets its mark afterwards, since the mark isn't a loaded action. The state bytes,
    // the state time and the command counters are not reset, so a case that depends on them sets
    // them itself.
    FighterWork& f = Me();
    f.action_word = 0;
    FighterPlayActionMotion(FighterAt(0));
    Motion(10.0f);
    Decide(0);
    // A pad slot of -1 leaves the fighter to the computer; 0 makes it a player's.
    f.command.pad_slot = -1;
    f.round_state = 2;
    f.facing_delta = kOutsideWindow;
    f.energy = 0.0f;
    f.energy_max = 100.0f;
    rex::Store<float>(f.character_row + kCharParamsRootHeight, kRootHeight);
    f.position = Vec4{0.0f, kRootHeight, 0.0f, 1.0f};
    f.ref_points[3] = Vec4{-150.0f, 100.0f, 0.0f, 1.0f};  // far from the opponent: a jump stays a jump
    // In these tests the first glow point tells air from floor: 1 in the air, 0 on the ground or
    // after a landing.
    f.glow_points[0] = 0;
    Fighter(1).glow_points[0] = 0;
    Fighter(1).ref_points[0] = Vec4{150.0f, 0.0f, 0.0f, 1.0f};
    f.action_word = kNoActionMark;
    f.pose_blend = 1.0f;
    f.pose_blend_rate = kNoRateMark;
    f.root_motion_flags = 0;
    f.react_duration = 100.0f;
  }

  static FighterWork& Me() { return Fighter(0); }
  static ComAiRecord& Computer() { return gComAiRecords->slots[0]; }
  // The computer holds on deciding `state`.
  static void Decide(int32_t state) {
    Computer().action = static_cast<int16_t>(state);
    Computer().hold = kHeldLong;
  }
  // The motion the fighter plays, cut to `frames` frames, starts the frame
  // with `left` of them left; the frame's update steps it on by the time step
  // and ends it when it reaches its last frame (at once when `left` is no more
  // than the step).
  static void Motion(float left, int32_t frames = kClipFrames) {
    // Writes to the playing action's own entry, so the length stays there until it is written
    // again. Motion(10) puts the time at 20 of 30 frames, and a step of 1 leaves 9. Motion(1) puts
    // it at 29, and the same step ends the motion.
    FighterWork& f = Me();
    rex::GuestPtr<ActionEntry>(f.action_data)->frame_limit = frames;
    f.action_time = static_cast<float>(frames) - left;
    f.motion_frames_left = left;
  }
  static void MotionEnds() { Motion(1.0f); }
  // Runs one frame of a handler from known marks. The ring indexes 3 and 5 differ from each other
  // and from 0, so an emptied ring is plain to see, and the input is marked so that a reset shows.
  // The fighter's other fields carry over from the run before.
  void Run(Handler handler) {
    noted_->Take();
    noted_->camera_modes.clear();
    Me().reaction_ring_read = 3;
    Me().reaction_ring_write = 5;
    MarkInput(0);
    entered_yet_ = false;
    // The picture stays blank when the handler enters nothing. InputResetAfterEntry is then true
    // for a reset without an entry, so tests that expect no entry compare it with false and catch
    // such a reset.
    at_entry_ = {};
    handler(FighterAt(0));
  }
  // The frame reset the input after it entered a state, not before.
  bool InputResetAfterEntry() const { return InputReset(0) && !at_entry_.input_reset; }
  // The second state byte as the frame left it before it entered a state.
  uint8_t SecondByteBeforeEntry() const { return entered_yet_ ? at_entry_.second_byte : uint8_t{Me().action_state_b}; }
  // The frame emptied the fighter's reaction ring.
  static bool ReactionsForgotten() { return Me().reaction_ring_read == 0 && Me().reaction_ring_write == 0; }
  // The states the frame entered, in order.
  std::vector<int32_t> Entered() const {
    std::vector<int32_t> states;
    for (const qvr1::testing::NotedEntry& e : noted_->entries) states.push_back(e.state);
    return states;
  }
  // Puts the fighter in the air, `height` above the floor.
  static void Airborne(float height) {
    // The flag goes up even for a height of 0 or below, which is how a test sets up a fighter that
    // is due to land in its next frame.
    Me().glow_points[0] = 1;
    Me().position.y = kRootHeight + height;
  }
  // The flags of the action entry the fighter plays.
  static void EntryFlags(uint32_t flags) { rex::GuestPtr<ActionEntry>(Me().action_data)->flags = flags; }

  std::optional<qvr1::testing::FighterCallsNoted> noted_;  // entering states plainly
  qvr1::testing::GuestRegion computer_data_{sizeof(ComAiLevelEntry) + sizeof(ComAiCharEntry)};
  // What the frame had done when it entered its first state.
  struct AtEntry {
    bool input_reset = false;   // the input
    bool hits_settled = false;  // the fighter's hit count (a hit counted: none left)
    uint8_t second_byte = 0;    // the second state byte, which the plain entry then sets to the state
  };
  bool entered_yet_ = false;
  AtEntry at_entry_;
};

std::vector<int32_t> Just(int32_t state) {
  return state == kNone ? std::vector<int32_t>{} : std::vector<int32_t>{state};
}

// A free handler enters the decided state unless the decision is none or the state the fighter is
// already in, here 3. A decision of 0 is a real one. An entry clears the played mark, except with
// the handler that keeps its phase.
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
  Me().action_state = 3;
  Me().command.pad_slot = 0;
  Decide(7);
  Run(&FighterStepFree);
  EXPECT_EQ(Entered(), Just(0)) << "a fighter with a pad follows its input (none: 0), not the computer's record";
}

// The limit itself counts as reached: 120 forgets, 119 doesn't. A time that is not a number
// forgets as well, so the condition has to act like not (time < limit); time >= limit would be
// false for it.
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

// A fighter lands when it is not above the floor, so 0 lands and 0.001 doesn't. A height that is
// not a number lands too, which a condition of the form y <= floor would miss. Handlers that land
// fall into three groups: some play an action and restart the blend, some just restart the blend,
// and some do no more than clear the air flag.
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
    MotionEnds();
    // With the mark already set, the charge and the hold loop don't start their loop action at the
    // motion's end, so an action found below comes from the landing.
    Me().state_action_played = 1;
    Run(c.handler);
    EXPECT_EQ(Me().glow_points[0], c.lands ? 0 : 1);
    EXPECT_EQ(Me().action_word, c.action);
    EXPECT_EQ(Me().pose_blend_rate, c.rate);
    EXPECT_EQ(Me().pose_blend, c.rate == kNoRateMark ? 1.0f : 0.0f);
  }
}

// Both limits apply to squares. The height difference squared must be above 100, so 20 or -20
// passes (400) and 10 doesn't (100). The horizontal distance squared over the height squared must
// be below the handler's limit: 900 / 400 = 2.25 passes the free limit of 4 and 1600 / 400 = 4
// doesn't; 3600 / 400 = 9 passes the hold loop's 10 and 4900 / 400 = 12.25 doesn't.
TEST_F(FighterStateHandlersTest, FollowJumpTakesOffAfterAnOpponentHighAndSteepEnough) {
  struct JumpCase {
    const char* what;
    Handler handler;
    bool opponent_up;
    int32_t in_window;
    float dy;
    float dx;
    bool takes_off;
    // The airborne action is the ground number plus 0x100: 2 becomes 0x102 and 9 becomes 0x109.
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
    Me().ref_points[0] = Vec4{c.dx, c.dy, 0.0f, 1.0f};
    Fighter(1).ref_points[0] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    Run(c.handler);
    EXPECT_EQ(Me().glow_points[0], c.takes_off ? 1 : 0);
    EXPECT_EQ(Me().action_word, c.takes_off ? c.action : kNoActionMark);
    EXPECT_EQ(Me().pose_blend_rate, c.takes_off ? kTakeOffRate : kNoRateMark);
    if (c.takes_off) {
      EXPECT_EQ(Me().root_motion_flags, 4u);
    }
  }
  Fresh();
  // The offset of 30 by 20 is that of the first case, which does jump, but here the fighter starts
  // 5 above the floor.
  Airborne(5.0f);
  Fighter(1).glow_points[0] = 1;
  Me().ref_points[0] = Vec4{30.0f, 20.0f, 0.0f, 1.0f};
  Run(&FighterStepFreeFollow);
  EXPECT_NE(Me().action_word, 0x102u) << "no follow jump from the air";
}

// These handlers enter the decision when the motion ends, even if it is the state they are in: 10
// in state 10 enters 10 again. The played mark and the root motion flags change at the end of the
// motion whether or not the entry goes through, as the refused decision 34 shows.
TEST_F(FighterStateHandlersTest, ToEndHandlersReenterTheDecidedStateWhenTheMotionEnds) {
  struct ToEndCase {
    const char* what;
    Handler handler;
    float left;  // the motion's frames left as the frame starts: 1 ends it
    int16_t pad;
    int32_t decided;  // by the computer; a player without input decides 0
    std::vector<int32_t> entered;
    bool input_reset;
    bool alt_cleared;
    bool flags_cleared;
    bool count_cleared;
  };
  const ToEndCase cases[] = {
      {"running", &FighterStepToEnd, 10.0f, -1, 5, {}, false, false, false, false},
      {"ended: its own state again", &FighterStepToEnd, 1.0f, -1, 10, {10}, false, false, false, false},
      {"clear count, the player", &FighterStepToEndClearCount, 1.0f, 0, 5, {0}, false, false, false, true},
      {"clear count, the computer", &FighterStepToEndClearCount, 1.0f, -1, 5, {5}, false, false, false, false},
      {"clear flags", &FighterStepToEndClearFlags, 1.0f, -1, 5, {5}, false, false, true, false},
      {"early frames drop the input", &FighterStepToEndEarlyReset, 21.0f, -1, 5, {}, true, false, false, false},
      {"late frames clear the second byte", &FighterStepToEndEarlyReset, 20.0f, -1, 5, {}, false, true, false, false},
      {"the end clears it too", &FighterStepToEndEarlyReset, 1.0f, -1, 5, {5}, false, true, false, false},
      {"with landing, early", &FighterStepToEndEarlyResetLand, 21.0f, -1, 5, {}, true, false, false, false},
      {"with landing, late", &FighterStepToEndEarlyResetLand, 1.0f, -1, 5, {5}, false, true, false, false},
      {"a decision without a state is refused", &FighterStepToEnd, 1.0f, -1, 34, {}, false, false, false, false},
  };
  for (const ToEndCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    const bool ends = c.left <= 1.0f;
    f.action_state = 10;
    f.action_state_b = 7;
    f.state_action_played = 1;
    f.root_motion_flags = 0;
    f.command.frame_counter_b = 9;
    f.command.pad_slot = c.pad;
    Motion(c.left);
    Decide(c.decided);
    Run(c.handler);
    EXPECT_EQ(f.motion_ended, ends ? 1 : 0);
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(f.state_action_played, ends ? 0 : 1);
    EXPECT_EQ(f.root_motion_flags, ends ? 1u : 0u);
    // With the limit at 20, a frame that starts with 21 left drops the input, and one that starts
    // with 20 clears the second byte instead. No case here does both.
    EXPECT_EQ(InputReset(0), c.input_reset);
    EXPECT_EQ(SecondByteBeforeEntry(), c.alt_cleared ? 0 : 7);
    EXPECT_EQ(ReactionsForgotten(), c.flags_cleared);
    // The count is cleared for a pad but not for the computer, though both enter a state.
    EXPECT_EQ(f.command.frame_counter_b, c.count_cleared ? 0 : 9);
  }
}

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
    const bool left = c.entered == std::vector<int32_t>{5};
    // Leaving on a decision clears the counter and resets the input; filling the gauge does
    // neither.
    EXPECT_EQ(f.command.frame_counter_b, left ? 0 : 9);
    EXPECT_EQ(InputResetAfterEntry(), left) << "the input is reset after the entry";
  }
}

// The loop action starts once, at the end of the first motion, and the played mark notes it: with
// the mark at 1 another end starts nothing. The air flag picks the action, 12 or 9 on the ground
// and 0x10C or 0x109 in the air.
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
    if (c.height >= 0.0f) Airborne(c.height);
    f.action_word = kNoActionMark;
    f.state_action_played = c.played;
    Motion(c.ended ? 1.0f : 10.0f);
    Run(c.handler);
    EXPECT_EQ(f.action_word, c.action);
    EXPECT_EQ(f.state_action_played, c.action == kNoActionMark ? c.played : 1);
  }
}

// The decision serves as a yes or no: 9, or none, keeps holding, while 5 and 0 both lead to 10 and
// not to themselves. Leaving clears the first frame counter and keeps the played mark.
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

// The second byte carries the phase: 9 while holding, 5 once let go, and letting go also sets the
// third byte to 1. The hold lasts while the computer decides 2 or the player's direction at the
// history index is 1, but a state time of 6 ends it regardless. A decision of 9 during the hold is
// entered in the frame of the release; at the end of a motion without a hold it becomes 2.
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
      {"the end without a hold: 9 becomes 2", -1, 0, 9, 0, 0.0f, true, 0, {2}},
      {"the end without a hold", -1, 0, 4, 0, 0.0f, true, 0, {4}},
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
    f.command.forward_history[2].direction = c.direction;
    f.state_time = c.state_time;
    Motion(c.ended ? 1.0f : 5.0f);
    Decide(c.decided);
    Run(&FighterStepHoldRelease);
    EXPECT_EQ(SecondByteBeforeEntry(), c.alt_after);
    EXPECT_EQ(f.action_state_c, c.alt_after == 5 ? 1 : 0);
    EXPECT_EQ(Entered(), c.entered);
    // The byte at the start of the frame is what counts, so the frame that lets go still drops its
    // input.
    EXPECT_EQ(InputReset(0), c.alt == 9) << "the hold drops input";
    EXPECT_EQ(f.command.frame_counter_a, c.alt == 0 ? 0 : 3) << "cleared only by a decision taken at the end";
  }
}

// The cancelable handler takes no decision while the second byte is set, not even at the motion's
// end; with the byte clear, 1 cuts the motion short and another decision waits for its end. The
// window handler takes a side step while at most 6 frames are left, and goes to 0 when the motion
// ends without one.
TEST_F(FighterStateHandlersTest, CancelsLeaveOnTheirDecisions) {
  struct CancelCase {
    const char* what;
    Handler handler;
    uint8_t alt;
    float left;      // the motion's frames left as the frame starts, of
    int32_t frames;  // its frames: the motion ends when one was left
    int32_t decided;
    std::vector<int32_t> entered;
  };
  const CancelCase cases[] = {
      {"cancelable: decision 1 cuts the motion", &FighterStepCancelable, 0, 10.0f, kClipFrames, 1, {1}},
      {"cancelable: another waits for the end", &FighterStepCancelable, 0, 10.0f, kClipFrames, 4, {}},
      {"cancelable: the end", &FighterStepCancelable, 0, 1.0f, kClipFrames, 4, {4}},
      {"cancelable: not while the second byte is set", &FighterStepCancelable, 3, 1.0f, kClipFrames, 1, {}},
      {"window: too early", &FighterStepCancelWindow, 3, 8.0f, kClipFrames, 7, {}},
      {"window: a side step in the last frames", &FighterStepCancelWindow, 3, 7.0f, kClipFrames, 7, {7}},
      {"window: 6 and 8 too", &FighterStepCancelWindow, 3, 2.0f, kClipFrames, 8, {8}},
      {"window: other decisions are ignored", &FighterStepCancelWindow, 3, 2.0f, kClipFrames, 5, {}},
      {"window: the end out of the window is neutral", &FighterStepCancelWindow, 3, 1.0f, kClipFrames, 7, {0}},
      {"window: the end without a cancel is neutral", &FighterStepCancelWindow, 3, 1.0f, 1, 5, {0}},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    f.action_state = 11;
    f.action_state_b = c.alt;
    f.action_state_c = 1;
    Motion(c.left, c.frames);
    Decide(c.decided);
    Run(c.handler);
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(InputResetAfterEntry(), !c.entered.empty()) << "the input is reset after the entry";
    if (c.handler == &FighterStepCancelWindow) {
      // The window reads the frames left after the update: a whole motion's once it ended.
      const float left_after = c.left <= 1.0f ? static_cast<float>(c.frames) : c.left - 1.0f;
      // Starting with 8 left gives 7, too early; 7 gives 6, just inside. A 30-frame motion that
      // ends reads 30 and is outside, while a 1-frame motion that ends reads 1 and is inside.
      const bool in_window = left_after <= kWindowFrames;
      // Being in the window clears both bytes even when the decision is ignored; the reactions are
      // forgotten only when a state is entered.
      EXPECT_EQ(SecondByteBeforeEntry(), in_window ? 0 : c.alt);
      EXPECT_EQ(f.action_state_c, in_window ? 0 : 1);
      EXPECT_EQ(ReactionsForgotten(), !c.entered.empty());
    }
  }
}

// The step is 2 x 0.25 = 0.5, so the velocity (4, 8, -2) moves the fighter by (2, 4, -1) at full
// share. The share falls from 1 by 0.25 per unit of state time: 0.5 at 2, 0 at 4, and still 0 at 8
// instead of turning the drift around. These numbers are exact in floating point, so the checks
// compare for equality.
TEST_F(FighterStateHandlersTest, DriftMovesByTheDecayingVelocity) {
  const struct {
    float state_time;
    float share;
  } cases[] = {{0.0f, 1.0f}, {2.0f, 0.5f}, {4.0f, 0.0f}, {8.0f, 0.0f}};
  for (Handler handler : {&FighterStepDrift, &FighterStepDriftEvent}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.state_time);
      FighterWork& f = Me();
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

// The event drift leaves at its motion's end or once the state time reaches the reaction's 100.
// The entry's flags pick the way out: bit 0 goes to 16 with the played mark cleared, bit 1 to 16
// with it set, both without landing. With no flag set the fighter lands and enters the decided
// state.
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
    // On the floor with the air flag up, so a landing succeeds wherever the handler tries one; the
    // zero velocity below keeps the height there.
    Airborne(0.0f);
    f.launch_velocity = Vec4{};
    f.state_action_played = 1;
    f.after_timer = 0.0f;
    f.event_count_a = 1;  // a hit to settle
    f.state_time = c.state_time;
    Motion(c.ended ? 1.0f : 10.0f);
    // Set for each case, because the action's entry keeps its flags from one run to the next.
    EntryFlags(c.flags);
    Decide(5);
    Run(c.handler);
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(f.state_action_played, c.played);
    EXPECT_EQ(f.glow_points[0], c.lands ? 0 : 1);
    const bool left = !c.entered.empty();
    if (c.handler == &FighterStepDriftEvent) {
      EXPECT_EQ(f.event_count_a, left ? 0 : 1) << "the hits are settled as the event leaves";
      EXPECT_EQ(f.after_timer, left ? kSettleTime : 0.0f);
      if (left) {
        // The hits were still counted when the state was entered. Settling them before the entry
        // would leave the final count the same, so this check alone guards the order.
        EXPECT_FALSE(at_entry_.hits_settled) << "after the entry";
      }
    } else {
      // Both drifts start the same timer, but from different constants: 30 here, 45 after an
      // event.
      EXPECT_EQ(f.after_timer, left ? kAfterStart : 0.0f);
      EXPECT_EQ(f.event_count_a, 1) << "a drift leaves its hits";
    }
  }
}

// The second byte is cleared once 4 frames or fewer are left. The third byte also needs the motion
// to have reached frame 4: with 4 left it is kept at frame 3 and cleared at frame 4.
TEST_F(FighterStateHandlersTest, DriftsClearTheSecondBytesInTheirLastFrames) {
  const struct {
    float frames_left;  // after the frame's update
    float frame;
    uint8_t alt;
    uint8_t queue_hold;
  } cases[] = {{5.0f, 9.0f, 3, 1}, {4.0f, 3.0f, 0, 1}, {4.0f, 4.0f, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames_left);
    FighterWork& f = Me();
    f.action_state_b = 3;
    f.action_state_c = 1;
    // The first case makes a 14-frame motion at frame 8 with 6 left, so the update brings it to
    // frame 9 with 5 left.
    Motion(c.frames_left + 1.0f, static_cast<int32_t>(c.frames_left + c.frame));
    Run(&FighterStepDrift);
    EXPECT_EQ(f.action_time, c.frame);
    EXPECT_EQ(f.action_state_b, c.alt);
    EXPECT_EQ(f.action_state_c, c.queue_hold);
  }
}

// Calls through the guest table and not a handler by name, to check where the three slots lead.
// The handler is known by its trace: neutral sets the mark, the charge adds 1 energy, and the one
// for 18 does neither. The table has to be filled before its slots are called.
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
    rex::GuestCall<void>(gStateUpdateTable->slots[c.state], FighterAt(0));
    EXPECT_EQ(f.kind1_marked, c.neutral ? 1 : 0);
    EXPECT_EQ(f.energy, c.charges ? 2.0f : 1.0f);
  }
}

// The queued action: a command node as its record, in queue entry 4, played
// by the player's fighter; skill 45 costs 5 energy, quietly.
class FighterQueuedActionTest : public FighterStateHandlersTest {
 protected:
  // A negative opening time means that the input window is closed.
  static constexpr float kClosed = -1.0f;
  static constexpr float kWindowLength = 12.0f;
  static constexpr int16_t kSkill = 45;
  static constexpr uint8_t kSkillCost = 5;
  static constexpr uint32_t kSkillCostByte = 11;  // a skill record's cost in energy units
  // The hit camera's mode, and its requests' third words: close, and close marked.
  static constexpr int32_t kHitCamera = 13;
  static constexpr uint32_t kCameraClose = 2;
  static constexpr uint32_t kCameraCloseMarked = 3;
  void SetUp() override {
    FighterStateHandlersTest::SetUp();
    rex::Store<float>(kMotionStartFrameAddress, kClosed);  // where the hit camera's check leaves the window
    // Counts from the opening time: a window opened at 2 runs out at 14.
    rex::Store<float>(0x8201B240, kWindowLength);
    rex::Store<float>(kEnergyUnitAddress, 1.0f);
    std::memset(rex::GuestPtr<uint8_t>(skills_.address()), 0, kSkillTableEntries * sizeof(SkillRecord));
    *gSkillTable = skills_.address();
    SkillRecord& skill = *rex::GuestPtr<SkillRecord>(skills_.address() + kSkill * sizeof(SkillRecord));
    rex::Store<uint8_t>(rex::GuestAddressOf(&skill) + kSkillCostByte, kSkillCost);
    skill.use_sound_off = 1;
    std::memset(rex::GuestPtr<uint8_t>(record_.address()), 0, sizeof(CommandNode));
    FighterWork& f = Me();
    f.skill_kind_count[kSkillKindAllOwned] = 1;
    f.command.pad_slot = 0;
    f.queued_action = record_.address();
    // Already paid, so the tests that aren't about the charge don't spend energy in their first
    // frame.
    f.queued_action_paid = 1;
    f.state_action_played = 0;
    f.hit_camera_cooldown = kClosed;
    f.motion_speed_once = 1.0f;
    f.score = 10000;
    CommandState& c = f.command;
    // Read index 4 and write index 9 leave five entries, the current action's among them, so a cut
    // of the queue shows in the write index.
    c.queue_read = 4;
    c.queue_write = 9;
    c.queue[4].node = record_.address();
  }
  // The skill table's pointer is cleared before the region behind it ends with the fixture.
  void TearDown() override {
    *gSkillTable = 0u;
    FighterStateHandlersTest::TearDown();
  }
  CommandNode& Record() { return *rex::GuestPtr<CommandNode>(record_.address()); }
  // The third word of each hit camera request the frame made.
  std::vector<uint32_t> HitCameraRequests() const {
    std::vector<uint32_t> requests;
    for (const qvr1::testing::NotedCameraMode& m : noted_->camera_modes) {
      if (m.mode == kHitCamera) requests.push_back(m.words[2]);
    }
    return requests;
  }
  qvr1::testing::GuestRegion record_{sizeof(CommandNode)};
  qvr1::testing::GuestRegion skills_{kSkillTableEntries * sizeof(SkillRecord)};
};

// A charge needs an unpaid action, a played mark still in the first phases (0 passes, 2 doesn't)
// and no pending command node. Flag bit 0 takes the record's cost and bit 1 the skill's on top:
// 100 - 30 - 5 = 65 in the first case, 100 - 30 = 70 in the second. The computer's charged action
// is also logged, by the low part of its action word: 0x1200056 gives 0x56.
TEST_F(FighterQueuedActionTest, TheActionIsChargedOnceInItsFirstFrames) {
  constexpr float kFull = 100.0f;
  constexpr float kCost = 30.0f;
  struct Case {
    const char* what;
    uint32_t flags;
    uint8_t played, paid;
    uint32_t busy;
    int16_t pad;
    float energy;    // after the frame, from full
    int16_t logged;  // the action log's newest entry, 0 for none
  };
  const Case cases[] = {
      {"energy and skill of a pad's action", 3, 0, 0, 0, 0, kFull - kCost - kSkillCost, 0},
      {"the computer's action is logged", 1, 0, 0, 0, -1, kFull - kCost, 0x56},
      {"an action already paid", 3, 0, 1, 0, 0, kFull, 0},
      {"a phase past the first frames", 3, 2, 0, 0, -1, kFull, 0},
      {"a command that may still change", 3, 0, 0, 0x100, -1, kFull, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    Record().flags = c.flags;
    Record().skill = kSkill;
    rex::Store<int16_t>(record_.address() + 18, static_cast<int16_t>(kCost));
    f.state_action_played = c.played;
    f.queued_action_paid = c.paid;
    f.command.pending_node = c.busy;
    f.command.pad_slot = c.pad;
    f.energy = kFull;
    f.energy_max = kFull;
    f.used_skill = -1;
    f.action_word = 0x1200056;
    // Equal start and end make the log empty, so a logged action lands in entry 0.
    f.action_log_start = 0;
    f.action_log_end = 0;
    Run(&FighterStepQueuedAction);
    EXPECT_EQ(float{f.energy}, c.energy) << "the record's cost, and the skill's when it needs one";
    const bool charged = c.energy != kFull;
    if (charged) {
      EXPECT_EQ(f.queued_action_paid, 1);
    }
    EXPECT_EQ(f.used_skill, charged && (c.flags & 2) != 0 ? kSkill : -1);
    EXPECT_EQ(f.action_log_end, c.logged != 0 ? 1 : 0);
    if (c.logged != 0) {
      EXPECT_EQ(f.action_log[0], c.logged);
    }
  }
}

// The position goes from move_from to the contact point by state time over duration. At 2 of 8
// that is a quarter: 10 + 20/4 = 15, 0 + 8/4 = 2, 20 + 40/4 = 30. Times outside the range are
// clamped, so 50 stops at the end point and -3 at the start. The end point's w of 0.5 would show
// if w were moved along too.
TEST_F(FighterQueuedActionTest, PhaseThreeMovesAlongTheLineBetweenItsPoints) {
  FighterWork& f = Me();
  f.state_action_played = 3;
  f.move_from = Vec4{10.0f, 0.0f, 20.0f, 1.0f};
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

// While the window is open and the button held, the queue is cut to write index 5, just behind the
// read index 4, and the motion runs at 0.25 for the frame. An entry without children keeps one
// more, giving 6. Letting go closes the window with a camera request. At 2 + 12 = 14 the window
// has run out: the marked request is made, the rate stays 1 and the finish button no longer
// counts.
TEST_F(FighterQueuedActionTest, TheInputWindow) {
  struct Case {
    const char* what;
    float opened;  // hitCameraCooldown
    float state_time;
    uint32_t entry;         // 0: the queue entry at the read index is empty
    int16_t children;       // of the entry: below 1 keeps one waiting entry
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
    // Zeroed so that the record's address below can only come from the cut, which makes it the
    // current node.
    cs.current_node = 0;
    cs.queue[4].node = c.entry != 0 ? record_.address() : 0u;
    cs.button_timers[0] = c.held_time;
    // Timers are indexed by bit number: mask 1 is timer 0 and mask 4 is timer 2.
    cs.button_timers[2] = c.finish_button;
    Record().buttons = 1;
    Record().child_count = c.children;
    f.hit_camera_cooldown = c.opened;
    f.state_time = c.state_time;
    f.motion_speed_once = 1.0f;
    f.kind1_marked = 0;
    f.score = 10000;
    Motion(10.0f);
    const float time = f.action_time;
    Run(&FighterStepQueuedAction);
    EXPECT_EQ(HitCameraRequests(), c.camera_check  ? std::vector<uint32_t>{kCameraClose}
                                   : c.camera_mark ? std::vector<uint32_t>{kCameraCloseMarked}
                                                   : std::vector<uint32_t>{});
    EXPECT_EQ(Entered(), c.entered_neutral ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    EXPECT_EQ(InputReset(0), c.entered_neutral);
    if (c.entered_neutral) {
      EXPECT_EQ(cs.queue_write, 1) << "the reset starts the queue again, at the table's root";
      EXPECT_EQ(cs.current_node, CommandTableRoot(cs.command_table));
    } else {
      EXPECT_EQ(cs.queue_write, c.queue_write);
      EXPECT_EQ(cs.current_node, c.queue_write != 9 ? record_.address() : 0u);
    }
    // The rate already applies to this frame's update: from 20 the time goes to 20.25 at a rate of
    // 0.25 and to 21 at a rate of 1.
    EXPECT_EQ(float{f.action_time}, time + c.speed_once) << "the motion steps on at the window's rate this frame";
    if (c.camera_check && !c.entered_neutral) {
      EXPECT_EQ(float{f.hit_camera_cooldown}, kClosed);
    }
    if (c.entered_neutral) {
      // The end index lies one past the newest entry; adding 63 modulo 64 steps back one without
      // going below 0, so an end of 0 gives entry 63. The mark -3 is logged even though a pad is
      // in control.
      EXPECT_EQ(f.action_log[(f.action_log_end + 63) % 64], -3);
    }
  }
}

// The entry's flags choose the way out as they do for the event drift, with bit 0 winning over bit
// 1. A hold mode keeps the action: with mode 1 the motion does end and is back at time 0, while
// the last-frame mode stops it at 29 without ending. Leaving resets the input and logs -2; a held
// motion does neither.
TEST_F(FighterQueuedActionTest, TheEndOfTheMotionLeaves) {
  struct Case {
    const char* what;
    uint32_t flags;
    int8_t hold;
    std::vector<int32_t> entered;
    uint8_t played;
  };
  const Case cases[] = {
      {"into the decided state", 0, 0, {5}, 0},
      {"flag 1: into 16", 1, 0, {16}, 0},
      {"flag 2: into 16 played", 2, 0, {16}, 1},
      {"both flags: into 16", 3, 0, {16}, 0},
      {"a held motion stays", 0, 1, {}, 2},
      {"a motion held at its last frame stays there", 0, kMotionHoldLastFrame, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Me();
    MotionEnds();
    EntryFlags(c.flags);
    f.motion_hold_mode = c.hold;
    // The decided state 5 is in the computer's record, so the fighter must not have a pad.
    f.command.pad_slot = -1;
    f.state_action_played = 2;
    f.action_log_end = 0;
    f.action_log_start = 0;
    Decide(5);
    Run(&FighterStepQueuedAction);
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(f.state_action_played, c.played);
    EXPECT_EQ(InputReset(0), !c.entered.empty());
    EXPECT_EQ(f.action_log_end, c.entered.empty() ? 0 : 1);
    if (!c.entered.empty()) {
      EXPECT_EQ(f.action_log[0], -2);
    }
    const bool at_last_frame = c.hold == kMotionHoldLastFrame;
    EXPECT_EQ(f.motion_ended, at_last_frame ? 0 : 1) << "the update holds the motion by its mode";
    EXPECT_EQ(float{f.action_time}, at_last_frame ? kClipFrames - 1.0f : 0.0f);
  }
}

// A performance is squeezed into one frame: unpaid and at mark 0 the action is charged, and its
// motion ends in the same frame. The score falls by 200 times the repetition measured after that
// frame, so the expected score is summed up from the same measure.
TEST_F(FighterQueuedActionTest, RepeatingAnActionCostsTheComputerItsScore) {
  // Each performance: charged in its first frame, left at its motion's end.
  for (const int16_t pad : {int16_t{-1}, int16_t{0}}) {
    SCOPED_TRACE(pad);
    FighterWork& f = Me();
    f.command.pad_slot = pad;
    f.action_log_start = 0;
    f.action_log_end = 0;
    f.action_word = 0x77;
    f.score = 100000;
    int32_t expected = 100000;
    int32_t measured = 0;
    for (int32_t time = 0; time < 12; ++time) {
      // Put back each time, because the performance before left the action paid.
      f.queued_action_paid = 0;
      f.state_action_played = 0;
      MotionEnds();
      f.motion_hold_mode = 0;
      EntryFlags(1);
      Run(&FighterStepQueuedAction);
      measured = FighterActionLogRepetition(FighterAt(0));
      expected -= 200 * measured;
      EXPECT_EQ(f.score, expected) << time;
    }
    if (pad < 0) {
      // Without this the loop above would also pass if nothing was measured and the score stood
      // still.
      EXPECT_GT(measured, 0) << "the computer's repeated action is measured";
    } else {
      EXPECT_EQ(f.score, 100000) << "a pad's actions are never logged, so never measured";
    }
  }
}

}  // namespace
