// The fixed-state entries (states 11, 14, 22, 23 and 28) and the flight, jump,
// launch-contact and slide steps over the synthetic fighter: their actions and
// fields, the directions they set, the states they enter and when they move.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/states/flight_steps.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_entry_effects.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/sparse_motion_table.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

namespace fc = qvr1::fighter;
using qvr1::testing::kSkip;
using qvr1::testing::StepArguments;

// Stored at kBounceSpeed by WriteFlightImage. The contact test expects it in react_a after a
// bounce, and in react_b with a sign that depends on the option.
constexpr float kFlightBounceSpeed = 6.0f;
// The value that the entry to state 23 has to copy into after_timer.
constexpr float kFlightPushbackAfter = 12.0f;

// Puts the tuning constants into guest memory, where the flight code reads them. The expected
// numbers in the tests are worked out from these values, for example the halved drift of a late
// landing from kLandingSlowDown and the 50 that divides high from near the floor, so a change here
// means new expectations there.
void WriteFlightImage() {
  const struct {
    uint32_t address;
    float value;
  } constants[] = {{fc::kState11BlendWeight, 0.25f},
                   {fc::kState11BlendRate, 0.125f},
                   {fc::kPushbackAfterTimer, kFlightPushbackAfter},
                   {fc::kFlightFrameOffset, 0.0f},
                   {fc::kFlightFrameScale, 0.5f},
                   {fc::kLandingMargin, 5.0f},
                   {fc::kFlightFacingWindow, 90.0f},
                   {fc::kFlightTurnInWindow, 0.3f},
                   {fc::kFlightTurnOutside, 0.1f},
                   {fc::kHighAboveFloor, 50.0f},
                   {fc::kSmallestDrift, 0.25f},
                   {fc::kLateLanding, 0.5f},
                   {fc::kLandingSlowDown, 0.5f},
                   {fc::kJumpAirTimeLeft, 0.5f},
                   {fc::kBounceThreshold, -0.5f},
                   {fc::kBounceSpeed, kFlightBounceSpeed},
                   {fc::kBounceAirHeight, 30.0f}};
  for (const auto& c : constants) rex::Store<float>(c.address, c.value);
}

// Fighter 0 is the one under test and fighter 1 is its opponent. While calls_ exists it stands in
// the state entry table, so a state that a step enters is noted but its entry routine does not
// run. Enter goes round this and calls the real routine, which lets a test check either the choice
// of a state or the effect of its entry.
class FighterFlightTest : public qvr1::testing::FighterCoreTest {
 protected:
  // The order matters. The fighter has to be loaded before its action word is set and its clip is
  // played, and the constants and state tables come before any routine that uses them. calls_
  // comes after FighterStateTablesFill because it keeps the routines found in the table, and those
  // are what Enter calls.
  void SetUp() override {
    FighterCoreTest::SetUp();
    noted_.emplace();
    recorder_.stand_ins["StreamStop"] = kSkip;
    RequestFighters();
    ASSERT_EQ(FighterLoadFinish(0), 1);
    WriteFlightImage();
    FighterStateTablesFill();
    // Action word 0 selects the 30-frame clip, on which the frame numbers of the slide and pose
    // tests depend.
    Fighter(0).action_word = 0;
    FighterPlayActionMotion(FighterAt(0));                       // clip 0 of 30 frames
    recorder_.stand_ins.IfAsked("EffectSpawnTwoPartB") = kSkip;  // the stage's spark
    calls_.emplace(false);
    // The impact's damage event goes to the recorder, not to a HUD the fixture has none of.
    qvr1::testing::HearEveryEvent();
  }
  // Undoes SetUp from the end: the entry table gets its routines back before the fighters are
  // terminated and the base fixture goes.
  void TearDown() override {
    calls_.reset();
    FighterTerm();
    FighterCoreTest::TearDown();
  }
  // Calls the entry routine the table held in the slot of `state`.
  void Enter(int32_t state) const { rex::GuestCall<void>(calls_->HeldEntry(state), FighterAt(0), state); }
  // Searches everything recorded so far, so a test that loops over cases has to clear
  // recorder_.heard before each one, or a step from an earlier case would satisfy it.
  bool Heard(const std::string& name) const {
    for (const auto& step : recorder_.heard) {
      if (step.name == name) return true;
    }
    return false;
  }

  // The states entered through the entry table, in order.
  std::vector<int32_t> Entered() const {
    std::vector<int32_t> states;
    // Repeats are kept, so comparing with a one-element list also proves that the state was
    // entered just once.
    for (const qvr1::testing::NotedEntry& e : calls_->entries) states.push_back(e.state);
    return states;
  }
  // Optional because it may only exist between the filling of the tables in SetUp and the start of
  // TearDown.
  std::optional<qvr1::testing::FighterCallsNoted> calls_;
  // Declared ahead of watch_ and sound_calls_, which are built with a reference to it. Members are
  // constructed in the order of declaration and destroyed in reverse, so the recorder outlives
  // both.
  qvr1::testing::InputResetRecorder recorder_{0};
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

// Each row gives the fighter's inputs and the fields expected after one entry. Before each entry
// the outputs are filled with values that mostly differ from the expected ones, so that a field
// the routine failed to write shows up.
TEST_F(FighterFlightTest, FixedEntriesStartTheirActionsAndSetTheirFields) {
  // The option goes to state_action_played, context is checked against action_state_b, and hold
  // against action_state_c. steps lists the recorded calls in the order in which they have to
  // happen.
  struct EntryCase {
    const char* what;
    int32_t state;
    bool airborne;
    uint8_t option;
    int16_t react_c;
    uint32_t action;
    uint8_t context;
    float blend, rate;  // -1: unchanged
    uint8_t collide;
    int8_t kind1;
    uint8_t hold;
    int16_t take_off;  // the take-off flag after the entry
    std::vector<const char*> steps;
  };
  // Among the airborne rows, states 11 and 22 expect an action with 0x100 in it, while 14 and 28
  // do not. States 22 and 23 add react_param to a base: with 7 this gives 0x100 + 7 + 0x40 = 0x147
  // and 7 + 0x60 = 0x67.
  const EntryCase cases[] = {
      {"state 11 in the air", 11, true, 0, 0, 0x115, 0, 0.25f, 0.125f, 1, 1, 0, 0, {"FighterPlayActionMotion"}},
      {"state 14 by reactC 0",
       14,
       false,
       0,
       0,
       0x88,
       14,
       1.0f,
       0.0f,
       1,
       0,
       1,
       1,
       {"FighterPlayActionMotion", "FighterUpdateSkeleton", "input reset"}},
      {"state 14 by reactC set, never the air variant",
       14,
       true,
       0,
       1,
       0x80,
       14,
       1.0f,
       0.0f,
       1,
       0,
       1,
       1,
       {"FighterPlayActionMotion", "FighterUpdateSkeleton", "input reset"}},
      {"state 22 in the air",
       22,
       true,
       0,
       0,
       0x100 + 7 + 0x40,
       22,
       1.0f,
       0.0f,
       1,
       0,
       1,
       0,
       {"FighterUpdateSkeleton", "FighterPlayActionMotion", "FighterCameraCheck", "input reset"}},
      {"state 23 keeps the blend",
       23,
       false,
       0,
       0,
       7 + 0x60,
       23,
       -1.0f,
       -1.0f,
       1,
       0,
       1,
       0,
       {"FighterUpdateSkeleton", "FighterPlayActionMotion", "input reset"}},
      {"state 28",
       28,
       false,
       0,
       0,
       0x8C,
       28,
       1.0f,
       0.0f,
       0,
       0,
       0,
       1,
       {"FighterUpdateRefPoints", "FighterPlayActionMotion"}},
      {"state 28 with the option",
       28,
       true,
       1,
       0,
       0x84,
       28,
       1.0f,
       0.0f,
       0,
       0,
       0,
       1,
       {"FighterUpdateRefPoints", "FighterPlayActionMotion"}},
  };
  FighterWork& f = Fighter(0);
  std::unique_ptr<qvr1::testing::GuestFile> table;
  // The table needs an entry for each action the rows can start, including the two sums 0x147 and
  // 0x67. The local pointer holds the guest file behind it, so it has to live as long as the loop.
  f.motion_table = qvr1::testing::MotionTableWith(table, {0x115, 0x88, 0x80, 0x147, 0x67, 0x8C, 0x84});
  qvr1::testing::FighterEntryEffects effects(*calls_, 0);
  for (const EntryCase& ec : cases) {
    SCOPED_TRACE(ec.what);
    // glow_points[0] serves as the in-the-air flag here: the entries read it to choose the action,
    // and the jump and contact steps set it.
    f.glow_points[0] = ec.airborne ? 1 : 0;
    f.state_action_played = ec.option;
    f.react_c = ec.react_c;
    f.react_param = 7;
    f.action_state_b = 99;
    // -1 is no value that an entry writes here, so the row for state 23 can show that its blend
    // and rate were left alone.
    f.pose_blend = -1.0f;
    f.pose_blend_rate = -1.0f;
    f.state_time = 3.0f;
    f.stage_collide = 9;
    f.stage_collide_flag = 0;
    f.kind1_marked = 9;
    f.action_state_c = 9;
    f.hide_byte = 1;
    // Starts raised, so the rows that expect 0 (states 11, 22 and 23) show that the entry clears
    // it.
    f.height_override_on = 1;
    f.command.frame_counter_a = 5;
    // Seen returns the steps since this mark, which keeps the calls of earlier rows out of the
    // comparison.
    effects.Mark();
    Enter(ec.state);
    EXPECT_EQ(f.action_state, ec.state);
    EXPECT_EQ(f.action_state_b, ec.context);
    EXPECT_EQ(f.action_word, ec.action);
    EXPECT_EQ(float{f.pose_blend}, ec.blend);
    EXPECT_EQ(float{f.pose_blend_rate}, ec.rate);
    EXPECT_EQ(float{f.state_time}, 0.0f);
    EXPECT_EQ(f.stage_collide, ec.collide);
    EXPECT_EQ(f.kind1_marked, ec.kind1);
    EXPECT_EQ(f.action_state_c, ec.hold);
    EXPECT_EQ(f.height_override_on, ec.take_off);
    // The byte was set to 1 above: states 11 and 28 leave it, the others clear it.
    EXPECT_EQ(f.hide_byte, ec.state == 11 || ec.state == 28 ? 1 : 0);
    EXPECT_EQ(f.stage_collide_flag, ec.state == 28 ? 1 : 0);
    // Only the two push-back states reset the counter; the others keep the 5 from above.
    EXPECT_EQ(int32_t{f.command.frame_counter_a}, ec.state == 22 || ec.state == 23 ? 0 : 5);
    // Only state 23 is held to a value; for the other rows the field is compared with itself.
    EXPECT_EQ(float{f.after_timer}, ec.state == 23 ? kFlightPushbackAfter : float{f.after_timer});
    EXPECT_EQ(effects.Seen(), std::vector<std::string>(ec.steps.begin(), ec.steps.end()));
  }
}

// Entry 14 takes the rise from react_a and the horizontal speed from react_b. The direction runs
// from the opponent's point 0 to the fighter's own or, with the option, comes from the facing.
TEST_F(FighterFlightTest, TheKnockBackFlightLeavesTheOpponentOrFollowsTheFacing) {
  struct FlightCase {
    const char* what;
    uint8_t option;
    Vec4 own, opponent;
    uint32_t facing;
    float vx, vz;
  };
  // Height does not count in the direction: in the first row the offset (30, 40) in x and z has
  // length 50, so a speed of 15 gives (9, 12) although the points are also 40 apart in y. In the
  // second row the horizontal offset is zero, and the result has to be zero rather than a division
  // by it. In the last row a facing of 0x4000, a quarter turn toward +x, gives -15, which is
  // against the facing.
  const FlightCase cases[] = {
      {"away from the opponent", 0, {30, 40, 40, 1}, {0, 0, 0, 1}, 0, 3 * 3.0f, 3 * 4.0f},
      {"points 0 in one place: only the rise", 0, {10, 40, 10, 1}, {10, 0, 10, 1}, 0, 0, 0},
      {"along the facing with the option", 1, {30, 0, 40, 1}, {0, 0, 0, 1}, 0x4000, -15, 0},
  };
  FighterWork& f = Fighter(0);
  // Within this loop fc is the case, not the namespace alias.
  for (const FlightCase& fc : cases) {
    SCOPED_TRACE(fc.what);
    f.state_action_played = fc.option;
    f.ref_points[0] = fc.own;
    Fighter(1).ref_points[0] = fc.opponent;
    f.facing = fc.facing;
    f.react_a = 7.0f;
    f.react_b = 15.0f;
    // With the flag down the entry records the current height, 33, as the take-off height and
    // raises the flag. The second Enter(14) after the loop relies on that raised flag.
    f.height_override_on = 0;
    f.position.y = 33.0f;
    Enter(14);
    EXPECT_NEAR(float{f.launch_velocity.x}, fc.vx, 1e-4f);
    EXPECT_EQ(float{f.launch_velocity.y}, 7.0f);
    EXPECT_NEAR(float{f.launch_velocity.z}, fc.vz, 1e-4f);
    EXPECT_EQ(float{f.height_override}, 33.0f);
  }
  f.position.y = 50.0f;
  Enter(14);
  EXPECT_EQ(float{f.height_override}, 33.0f) << "a take-off height already set stays";
}

// The fighter stands on either side of the opponent and has an unrelated facing of its own, yet
// the velocity has to be the same: react_scale, 4, along the opponent's facing.
TEST_F(FighterFlightTest, PushBacksFollowTheOpponentsFacingOnly) {
  FighterWork& f = Fighter(0);
  f.react_scale = 4.0f;
  for (const int32_t state : {22, 23}) {
    for (const float own_x : {-100.0f, 100.0f}) {
      SCOPED_TRACE(testing::Message() << "state " << state << " at " << own_x);
      f.ref_points[0] = Vec4{own_x, 0, 0, 1};
      f.facing = 0x1234;
      Fighter(1).facing = 0xFFFFC000u;  // a quarter turn toward -x
      Enter(state);
      EXPECT_NEAR(float{f.launch_velocity.x}, -4.0f, 1e-5f);
      EXPECT_NEAR(float{f.launch_velocity.z}, 0.0f, 1e-5f);
      EXPECT_EQ(float{f.launch_velocity.w}, 1.0f);
    }
  }
}

// Entry 28 moves the whole fighter so that its reference point 0 lands on the contact. The
// position is (-5, 0, -2) from point 0, so a contact at (200, 10, 30) puts it at (195, 10, 28).
TEST_F(FighterFlightTest, TheWallHitFacesAlongTheNormalAndPutsPointZeroOnTheContact) {
  FighterWork& f = Fighter(0);
  for (const uint8_t option : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(option));
    f.state_action_played = option;
    // Set again for each option, because the entry overwrites the contact point, the position and
    // the facing.
    f.launch_contact_normal = Vec4{1, 0, 0, 0};
    f.launch_contact_point = Vec4{200, 10, 30, 1};
    f.position = Vec4{100, 0, 0, 1};
    f.ref_points[0] = Vec4{105, 0, 2, 1};
    Enter(28);
    // A normal along +x is a quarter turn, 0x4000; the option adds a half turn, 0x8000, so the
    // fighter has its back to the normal.
    EXPECT_EQ(uint32_t{f.facing}, option == 0 ? 0x4000u : 0xC000u);
    EXPECT_EQ(float{f.position.x}, 195.0f);
    EXPECT_EQ(float{f.position.y}, 10.0f);
    EXPECT_EQ(float{f.position.z}, 28.0f);
    EXPECT_EQ(float{f.launch_contact_point.x}, 195.0f) << "the contact point becomes the position";
    EXPECT_EQ(float{f.launch_velocity.z}, 0.0f);
  }
}

// A step either lands, goes over to an air state at the end of the jump, or carries on. Landing
// wins when both could apply, as the row with 9.8 elapsed at height 3 shows.
TEST_F(FighterFlightTest, TheJumpLandsOrTurnsIntoAnAirState) {
  struct JumpCase {
    const char* what;
    float elapsed;  // of a duration of 10
    float y;
    int8_t control;
    std::vector<int32_t> entered;
    float vx_after;
    uint8_t airborne;
    float y_after;
  };
  // A height of 3 is within the landing margin of 5. With 6 of 10 elapsed the share 0.6 is past
  // the late limit of 0.5, so state 15 follows and the drift of 2 is halved; at 0.2 it is state 20
  // with the drift kept. At 9.8 only 0.2 is left, under the 0.5 of kJumpAirTimeLeft, so a fighter
  // still high up enters an air state.
  const JumpCase cases[] = {
      {"a late landing slows the drift", 6.0f, 3.0f, 0, {15}, 1.0f, 0, 0.0f},
      {"an early landing keeps it", 2.0f, 3.0f, 0, {20}, 2.0f, 0, 0.0f},
      {"the end high up goes to the air", 9.8f, 100.0f, 0, {31}, 2.0f, 1, 100.0f},
      {"... under the computer to state 16", 9.8f, 100.0f, -1, {16}, 2.0f, 1, 100.0f},
      {"a landing at the end passes no air test", 9.8f, 3.0f, 0, {15}, 1.0f, 0, 0.0f},
      {"high mid-jump stays", 5.0f, 100.0f, 0, {}, 2.0f, 0, 100.0f},
  };
  FighterWork& f = Fighter(0);
  for (const JumpCase& jc : cases) {
    SCOPED_TRACE(jc.what);
    // The notes pile up over the steps, so each case starts with an empty list.
    calls_->entries.clear();
    f.move_duration = 10.0f;
    f.move_elapsed = jc.elapsed;
    f.jump_height = 40.0f;
    // Mode 1 puts no arc cap on the height, so a changed y here can only come from landing on the
    // floor.
    f.jump_mode = 1;
    f.floor_height = 0.0f;
    f.position = Vec4{0, jc.y, 0, 1};
    f.ref_points[2] = Vec4{0, jc.y + 20.0f, 0, 1};
    f.launch_velocity = Vec4{2, 0, 4, 1};
    f.glow_points[0] = 0;
    // The field is an unsigned byte, so the -1 that marks computer control is stored as 0xFF.
    f.round_state = static_cast<uint8_t>(jc.control);
    FighterStepJump(FighterAt(0));
    EXPECT_EQ(Entered(), jc.entered);
    EXPECT_EQ(float{f.launch_velocity.x}, jc.vx_after);
    EXPECT_EQ(f.glow_points[0], jc.airborne);
    EXPECT_EQ(float{f.position.y}, jc.y_after);
    // The clock advances by one frame on every path, also when the step enters another state.
    EXPECT_EQ(float{f.move_elapsed}, jc.elapsed + 1.0f);
  }
}

TEST_F(FighterFlightTest, TheJumpDriftSlowsHighUpAndTheArcCapsTheHeightBelow) {
  FighterWork& f = Fighter(0);
  struct DriftCase {
    const char* what;
    uint8_t mode;
    float y;
    float dx, y_after;
  };
  // t = 0.5: the drift share 1 - t^4 = 0.9375 high up; the lift (1 - t^2) x 40 = 30.
  const DriftCase cases[] = {
      {"high up the drift slows", 0, 100.0f, 0.9375f * 2.0f, 100.0f},
      {"mode 2 keeps the full drift", 2, 100.0f, 2.0f, 100.0f},
      {"near the floor the lift caps the height", 0, 40.0f, 2.0f, 30.0f},
      {"mode 1 has no cap", 1, 40.0f, 2.0f, 40.0f},
  };
  for (const DriftCase& dc : cases) {
    SCOPED_TRACE(dc.what);
    f.move_duration = 10.0f;
    f.move_elapsed = 5.0f;
    f.jump_height = 40.0f;
    f.jump_mode = dc.mode;
    f.floor_height = 0.0f;
    f.position = Vec4{0, dc.y, 0, 1};
    // Point 2 stays at 200 in every row, so only position.y decides between high up and near the
    // floor: 100 is above the limit of 50 and 40 is below it.
    f.ref_points[2] = Vec4{0, 200, 0, 1};
    f.launch_velocity = Vec4{2, 0, 0, 1};
    FighterStepJump(FighterAt(0));
    EXPECT_FLOAT_EQ(float{f.position.x}, dc.dx);
    EXPECT_EQ(float{f.position.y}, dc.y_after);
    // The lift is worked out in every mode and at every height, even where it does not limit the
    // position.
    EXPECT_EQ(float{f.jump_lift}, 30.0f);
  }
}

// With no duration the progress counts as complete: the lift is (1 - 1) x 40 = 0, and the landing
// is the late one, state 15, not the early state 20.
TEST_F(FighterFlightTest, AJumpWithoutDurationHasArrived) {
  FighterWork& f = Fighter(0);
  f.move_duration = 0.0f;
  f.move_elapsed = 0.0f;
  f.jump_height = 40.0f;
  f.position = Vec4{0, 2, 0, 1};
  f.ref_points[2] = Vec4{0, 2, 0, 1};
  f.launch_velocity = Vec4{2, 0, 0, 1};
  FighterStepJump(FighterAt(0));
  EXPECT_EQ(Entered(), std::vector<int32_t>{15}) << "landed late, not a division by zero";
  EXPECT_EQ(float{f.jump_lift}, 0.0f);
}

TEST_F(FighterFlightTest, TheLaunchFlightMovesOnlyAfterItsFirstFrame) {
  FighterWork& f = Fighter(0);
  // Longer than both times tried, so the contact does not come due and only the movement is seen.
  f.move_duration = 10.0f;
  f.launch_velocity = Vec4{3, -1, 0, 1};
  for (const float time : {0.0f, 1.0f}) {
    f.position = Vec4{0, 50, 0, 1};
    f.state_time = time;
    FighterStepLaunchContact(FighterAt(0));
    EXPECT_EQ(float{f.position.x}, time == 0.0f ? 0.0f : 3.0f);
    EXPECT_EQ(float{f.position.y}, time == 0.0f ? 50.0f : 49.0f);
  }
  EXPECT_TRUE(Entered().empty());
}

// Once the flight time is over, the angle between the velocity and the contact normal decides: at
// or beyond the threshold the fighter goes to the wall state 28, otherwise it bounces into state
// 14. Both outcomes bring the spark and the damage.
TEST_F(FighterFlightTest, TheContactBouncesOrHitsTheWall) {
  struct ContactCase {
    const char* what;
    Vec4 velocity;
    uint8_t option;
    std::vector<int32_t> entered;
    uint32_t facing;
    float react_b;
  };
  // The normal points back along -z; the threshold is -0.5.
  const ContactCase cases[] = {
      {"head-on hits the wall", {0, 0, 1, 1}, 0, {28}, 0x1000, 0.0f},
      {"glancing toward +x bounces to the left", {1, 0, 0.2f, 1}, 0, {14}, 0x1000 + 0x2AAA, kFlightBounceSpeed},
      {"glancing toward -x bounces to the right",
       {-1, 0, 0.2f, 1},
       0,
       {14},
       (0x1000 - 0x2AAA) & 0xFFFF,
       kFlightBounceSpeed},
      {"the second bounce flies back", {1, 0, 0.2f, 1}, 1, {14}, 0x1000 + 0x2AAA, -kFlightBounceSpeed},
  };
  FighterWork& f = Fighter(0);
  for (const ContactCase& cc : cases) {
    SCOPED_TRACE(cc.what);
    calls_->entries.clear();
    // Without this the spark of an earlier case would satisfy the Heard check below.
    recorder_.heard.clear();
    f.state_time = 0.0f;
    // A duration below the state time of 0 makes the contact due on this very step.
    f.move_duration = -1.0f;
    // -1 means that no contact script has to start first; the next test covers a part that has
    // one.
    f.launch_contact_part = -1;
    f.launch_contact_normal = Vec4{0, 0, -1, 0};
    f.launch_contact_point = Vec4{10, 60, 20, 1};
    f.position = Vec4{0, 50, 0, 1};
    f.ref_points[0] = Vec4{0, 50, 0, 1};
    f.floor_height = 0.0f;
    f.launch_velocity = cc.velocity;
    f.facing = 0x1000;
    f.state_action_played = cc.option;
    f.react_b = 0.0f;
    f.max_health = 1000.0f;
    f.health = 1000.0f;
    FighterStepLaunchContact(FighterAt(0));
    EXPECT_EQ(Entered(), cc.entered);
    // The wall case still shows the old facing because entry 28, which would turn the fighter to
    // the normal, is only noted here.
    EXPECT_EQ(uint32_t{f.facing}, cc.facing);
    EXPECT_EQ(float{f.react_b}, cc.react_b);
    // Every row lists one state, so the first element exists.
    if (cc.entered[0] == 14) {
      EXPECT_EQ(f.state_action_played, 1);
      EXPECT_EQ(float{f.react_a}, kFlightBounceSpeed);
      // react_c takes the option as it was before the bounce, while state_action_played becomes 1.
      // Entry 14 picks its action by react_c, so the second bounce plays a different one from the
      // first.
      EXPECT_EQ(f.react_c, cc.option);
      EXPECT_EQ(float{f.position.x}, 10.0f) << "point 0 moves onto the contact";
      EXPECT_EQ(f.glow_points[0], 1) << "60 above the floor is in the air";
    }
    EXPECT_TRUE(Heard("EffectSpawnTwoPartB"));
    EXPECT_EQ(float{f.health}, 900.0f) << "the impact takes 100 of the meter";
  }
}

// The contact is due, as 5 is past the duration of 1, but each row breaks one condition for
// starting the script. The step then has to leave everything as it is, including the part number,
// so that a later frame can try again.
TEST_F(FighterFlightTest, AContactScriptWaitsWhileItCannotStart) {
  struct WaitCase {
    const char* what;
    int16_t script_active;
    uint8_t rule;
  };
  const WaitCase cases[] = {{"another script runs", 1, 2}, {"the rule is not 2 or 3", 0, 1}};
  FighterWork& f = Fighter(0);
  for (const WaitCase& wc : cases) {
    SCOPED_TRACE(wc.what);
    // These two fields belong to the shared battle work, not to the fighter, and both are set in
    // every row so that just one condition fails at a time.
    Work().script_active = wc.script_active;
    Work().round_phase = wc.rule;
    f.state_time = 5.0f;
    f.move_duration = 1.0f;
    f.launch_contact_part = 3;
    f.health = 1000.0f;
    recorder_.heard.clear();
    FighterStepLaunchContact(FighterAt(0));
    EXPECT_EQ(f.launch_contact_part, 3);
    EXPECT_TRUE(Entered().empty());
    EXPECT_EQ(float{f.health}, 1000.0f) << "no impact";
  }
}

// The slide ends only at the end of a clip loop with less than a whole loop of time left. Until
// then the fighter moves by its horizontal velocity while its height comes from the stage, so the
// vertical speed of 3 has no effect and y goes from 9 to 4.
TEST_F(FighterFlightTest, TheSlideKeepsToTheFloorUntilLessThanALoopIsLeft) {
  FighterWork& f = Fighter(0);
  recorder_.stand_ins["EffectStageFighterUpdate"] = qvr1::testing::Gives(4.0f);  // the stage's floor
  f.launch_velocity = Vec4{1, 3, 0, 1};
  f.move_duration = 100.0f;
  f.move_elapsed = 0.0f;
  f.position = Vec4{0, 9, 0, 1};
  f.action_time = 29.5f;  // a loop of the 30-frame clip ends this frame, but more than one loop of time is left
  FighterStepSlide(FighterAt(0));
  EXPECT_TRUE(Entered().empty());
  EXPECT_EQ(float{f.position.x}, 1.0f);
  EXPECT_EQ(float{f.position.y}, 4.0f);
  EXPECT_EQ(float{f.move_elapsed}, 1.0f);
  f.move_elapsed = 80.0f;  // 20 left of a 30-frame loop
  // The first step moved the clip on, so it is put back just before its end to make the loop
  // finish again.
  f.action_time = 29.5f;
  FighterStepSlide(FighterAt(0));
  EXPECT_EQ(Entered(), std::vector<int32_t>{21});
  EXPECT_EQ(float{f.position.x}, 1.0f) << "the ending frame does not move";
}

// The pose frame is the ratio r times the clip's frames, kept within the clip. The second half
// checks the turning rate, which depends on the option, the time in the state and the angle to the
// opponent.
TEST_F(FighterFlightTest, TheFlightPoseFollowsTheVerticalSpeedWithinTheClip) {
  struct PoseCase {
    float vy;
    float frame;
  };
  // frames 30; r = -vy x 0.5 - 0.5.
  const PoseCase cases[] = {{1.0f, 0.0f}, {-2.0f, 15.0f}, {-3.0f, 30.0f}, {-4.0f, 29.0f}};
  FighterWork& f = Fighter(0);
  // The expected frames are shares of 30, so a different clip length would make them meaningless.
  ASSERT_EQ(FighterActionClipFrames(FighterAt(0)), 30);
  for (const PoseCase& pc : cases) {
    SCOPED_TRACE(pc.vy);
    f.launch_velocity.y = pc.vy;
    FighterPoseFlight(FighterAt(0));
    EXPECT_EQ(float{f.action_time}, pc.frame);
  }
  struct TurnCase {
    const char* what;
    uint8_t option;
    float state_time;
    uint32_t delta;
    float rate;
  };
  // Turning stops between the state times 5 and 6. The row for 6 follows one that left 0.1 in the
  // field, so its 0 shows that the rate is written and not just left alone.
  const TurnCase turns[] = {
      {"early, facing the opponent", 0, 5.0f, 10, 0.3f},
      {"early, turned away", 0, 0.0f, 0x8000, 0.1f},
      {"later", 0, 6.0f, 10, 0.0f},
      {"with the option", 1, 0.0f, 10, 0.0f},
  };
  // A delta of 10 turns to 90, the window's centre (its half width is 90 x 0.5); a turned-away one is outside.
  rex::Store<float>(kWindowAngleScaleAddress, 9.0f);
  for (const TurnCase& tc : turns) {
    SCOPED_TRACE(tc.what);
    f.state_action_played = tc.option;
    f.state_time = tc.state_time;
    f.facing_delta = tc.delta;
    FighterPoseFlight(FighterAt(0));
    EXPECT_EQ(float{f.facing_rate}, tc.rate);
  }
}

}  // namespace
