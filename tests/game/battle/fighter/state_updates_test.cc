// The state update routines: the two-fighter clash of state 24 run frame by
// frame as a table of exchanges (counts, camera requests, sparks, the winner),
// the quick leave for state 30 and the delayed trigger of the sequence and
// charge states, the rise out of the form state, and the recovery by mashing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/fighter/state_constants.h"
#include "game/battle/fighter/state_updates.h"
#include "game/battle/state/fighter_work.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

namespace st = qvr1::states;
using qvr1::testing::Gives;
using qvr1::testing::StepArguments;

// Compared with round_state in the cases below: at 2 a quick command can leave the state, at 1 the
// same command does not.
constexpr int32_t kLevelQuick = 2;

// Fixture for calling one update routine at a time. Skipped steps and bare state entries keep the
// effects of a call down to the fields the routine itself writes, so a test can set a few fields,
// call it and read them back.
class StateUpdatesTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    recorder_.otherwise = qvr1::testing::kSkip;
    // An entry stores its state, nothing else; a camera mode is only noted.
    calls_.emplace(false);
    // These steps hand back an integer, so they get an answer instead of the plain skip. 0 from
    // the two computer queries means that the computer declines; tests override it where it should
    // act.
    for (const char* answer : {"FighterApplyHit", "ComAiQueryColumn8", "ComAiQueryColumn6"})
      recorder_.stand_ins[answer] = Gives(int32_t{0});
  }
  void TearDown() override {
    calls_.reset();
    FighterCoreTest::TearDown();
  }
  // The states entered through the entry table since the last Forget, in order.
  std::vector<int32_t> Entered() const {
    // Copies just the state numbers. Which fighter entered is not kept, which suffices where a
    // test updates fighter 0 alone.
    std::vector<int32_t> states;
    for (const qvr1::testing::NotedEntry& e : calls_->entries) states.push_back(e.state);
    return states;
  }
  // Forgets the steps, the entries and the camera modes noted so far.
  void Forget() {
    recorder_.heard.clear();
    calls_->entries.clear();
    calls_->camera_modes.clear();
  }
  int32_t Count(const std::string& name) const {
    int32_t n = 0;
    for (const auto& h : recorder_.heard) n += h.name == name ? 1 : 0;
    return n;
  }
  // The delayed trigger is kept in the second glow point and read as a signed byte. Returning a
  // reference lets a test arm it with an assignment and check it through the same call.
  static int8_t& Trigger(FighterWork& f) { return *reinterpret_cast<int8_t*>(&f.glow_points[1]); }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  std::optional<qvr1::testing::FighterCallsNoted> calls_;
};

// Both fighters in a clash, each mashing a fixed number of presses per frame.
class ClashTest : public StateUpdatesTest {
 protected:
  // start and per_frame together fix the outcome of a clash in advance. A start of -50 with one
  // press a frame, for instance, stands at 84 when a start of 0 would stand at 134.
  struct Side {
    int16_t choice;     // the clash choice kept by the fighter core
    int16_t start;      // the mash total the clash starts with
    int16_t per_frame;  // presses per frame
    uint32_t action;    // the action its picks give
  };
  void SetUp() override {
    StateUpdatesTest::SetUp();
    // The camera choice runs.
    recorder_.stand_ins["FighterClashReaction"] = [](StepArguments) { return std::optional<StepValue>(); };
    // Writes the action word the test chose for that player, so the camera parameter that follows
    // from the action is known. The lambda captures nothing and can reach action_ because that
    // array is static.
    recorder_.stand_ins["FighterPickClashAction"] = [](StepArguments a) -> std::optional<StepValue> {
      FighterWork& f = *rex::GuestPtr<FighterWork>(std::get<uint32_t>(a[0]));
      f.action_word = f.player_index == 0 ? action_[0] : action_[1];
      return std::monostate{};
    };
    // Keeps the first argument, the number of sparks, and the x of the position whose guest
    // address is the second. The step is answered here, so no effect is created.
    recorder_.stand_ins["FxSpawnD"] = [this](StepArguments a) -> std::optional<StepValue> {
      spark_counts_.push_back(std::get<int32_t>(a[0]));
      spark_x_.push_back(rex::Load<float>(std::get<uint32_t>(a[1])));
      return std::monostate{};
    };
  }
  // Runs frames until neither fighter is in state 24 (or the frame limit);
  // the state time advances by the frame step after both updates.
  void Play(const Side (&sides)[2]) {
    // Puts both fighters back at the start of state 24, whatever the previous case left. A
    // clash_outcome of -1 means that no camera request is pending, and press_deficit holds the
    // clash choice rather than a number of presses.
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Fighter(p);
      f.action_state = 24;
      f.state_action_played = 0;
      f.contact_solve_off = 1;
      f.state_time = 0.0f;
      f.press_deficit = sides[p].choice;
      f.press_bias = sides[p].start;
      f.press_count = 0;
      f.clash_exchanges = 0;
      f.clash_outcome = -1;
      action_[p] = sides[p].action;
    }
    // The limit keeps a clash that never ends from hanging the test. At one press a frame the lead
    // is 134 at exchange 8, so 72 exchanges stay well below 2000 frames.
    for (int32_t frame = 0; frame < 5000; ++frame) {
      bool clashing = false;
      for (int32_t p = 0; p < 2; ++p) {
        FighterWork& f = Fighter(p);
        // Presses are added before the update and for both fighters, even one that has left the
        // state, so an update sees the presses of its own frame.
        f.press_count = static_cast<int16_t>(f.press_count + sides[p].per_frame);
        // Fighter 0 is updated first and may end the clash for both. Fighter 1 is then no longer
        // in state 24, and updating it once more would run the clash routine on a finished clash.
        if (f.action_state != 24) continue;
        clashing = true;
        FighterUpdateClash(FighterAt(p));
      }
      if (!clashing) return;
      for (int32_t p = 0; p < 2; ++p) Fighter(p).state_time = float{Fighter(p).state_time} + 1.0f;
    }
    ADD_FAILURE() << "the clash did not end";
  }
  // The camera modes asked for fighter p: {mode, parameter} each.
  std::vector<std::pair<int32_t, uint32_t>> CameraRequests(int32_t p) const {
    // The words of a noted mode are the player, the parameter and a value that must be 1.
    // Filtering by the first keeps the requests of the two fighters apart while preserving their
    // order.
    std::vector<std::pair<int32_t, uint32_t>> requests;
    for (const qvr1::testing::NotedCameraMode& m : calls_->camera_modes) {
      if (m.words[0] != static_cast<uint32_t>(p)) continue;
      EXPECT_EQ(m.words[2], 1u);
      requests.emplace_back(m.mode, m.words[1]);
    }
    return requests;
  }

  // Static, so values persist from one test or case to the next. Play sets both entries; a test
  // that calls the update routine directly has to do so itself.
  static inline uint32_t action_[2] = {};
  std::vector<int32_t> spark_counts_;
  std::vector<float> spark_x_;
};

TEST_F(ClashTest, TheExchangesRunToAJudgeThatEndsTheClash) {
  // Action 213 asks camera parameter 15, 219 parameter 13; the mode is 8 when
  // the opponent's clash choice is -2 or below, else 9.
  struct ClashCase {
    const char* what;
    Side sides[2];
    int16_t exchanges;  // the count at the judge that ends it
    int32_t winner;
  };
  // At the judges of 8 and 16 a lead must exceed 100: 101 ends the clash and 100 does not. With a
  // start of -50 the lead is 134 - 50 = 84 at 8, so that clash runs on to 16. The judge of 72 ends
  // it in any case, by lead first and by the choice on a tie.
  const ClashCase cases[] = {
      {"equal mashing: the judge of 72 ends it, the tie going to the choice not below 0",
       {{0, 0, 1, 213}, {-2, 0, 1, 219}},
       72,
       0},
      {"the same tie with the choices swapped", {{-1, 0, 1, 213}, {0, 0, 1, 219}}, 72, 1},
      {"one press a frame against none is a lead of 134 at the first judge", {{0, 0, 1, 213}, {0, 0, 0, 219}}, 8, 0},
      {"the player behind by 134 loses whatever its choice", {{0, 0, 0, 213}, {-1, 0, 1, 219}}, 8, 1},
      {"a lead of exactly 100 goes on to the last judge", {{0, 100, 0, 213}, {0, 0, 0, 219}}, 72, 0},
      {"a lead of 101 ends at the first judge", {{0, 0, 0, 213}, {0, 101, 0, 219}}, 8, 1},
      {"a lead built after the first judge ends at the second", {{0, 0, 0, 213}, {0, -50, 1, 219}}, 16, 1},
  };
  for (const ClashCase& c : cases) {
    SCOPED_TRACE(c.what);
    Forget();
    spark_counts_.clear();
    spark_x_.clear();
    Work().flash_decay = 9.0f;
    Work().round_phase = kRoundFight;
    Fighter(0).score = 0;
    Fighter(1).score = 0;
    Play(c.sides);
    // The winner goes to state 13 with action 234 and the loser to state 32. Both are checked,
    // since one fighter's update has to move its opponent as well.
    const int32_t loser = 1 - c.winner;
    EXPECT_EQ(Fighter(c.winner).action_state, 13);
    EXPECT_EQ(Fighter(loser).action_state, 32);
    EXPECT_EQ(Fighter(c.winner).action_word, 234u);
    EXPECT_EQ(Fighter(c.winner).state_action_played, 1);
    EXPECT_EQ(Fighter(c.winner).score, 400) << "the winner scores";
    EXPECT_EQ(Fighter(loser).score, 0);
    for (int32_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(p);
      EXPECT_EQ(Fighter(p).clash_exchanges, c.exchanges);
      EXPECT_EQ(Fighter(p).contact_solve_off, 0);
      // Each exchange started (the first and one per count until the end)
      // asked its camera once, with the parameter of its action.
      const auto requests = CameraRequests(p);
      // Asserted, not just expected, because front() below needs at least one request.
      ASSERT_EQ(requests.size(), static_cast<size_t>(c.exchanges));
      // The mode depends on the opponent's choice, not on the fighter's own. In the first case
      // fighter 1 chose -2, so fighter 0 asks for mode 8 while fighter 1, facing a choice of 0,
      // asks for mode 9.
      const int32_t mode = Fighter(1 - p).press_deficit <= -2 ? 8 : 9;
      EXPECT_EQ(requests.front(), std::make_pair(mode, p == 0 ? 15u : 13u));
    }
    EXPECT_EQ(Work().flash_decay, st::kTurnRampA);
    // Three sparks an exchange, halfway between the fighters.
    ASSERT_EQ(spark_counts_.size(), static_cast<size_t>(2 * c.exchanges));
    for (size_t k = 0; k < spark_counts_.size(); ++k) {
      EXPECT_EQ(spark_counts_[k], 3);
      EXPECT_EQ(spark_x_[k], 0.0f);
    }
  }
}

TEST_F(ClashTest, ThePhasesKeepTheirTimesAndTheRunningCount) {
  // Only fighter 0 is updated in this test. Fighter 1 just supplies the choice of -2, which makes
  // the pending camera mode 8.
  const Side sides[2] = {{0, 0, 1, 213}, {-2, 0, 0, 219}};
  for (int32_t p = 0; p < 2; ++p) {
    Fighter(p).action_state = 24;
    Fighter(p).press_deficit = sides[p].choice;
    Fighter(p).clash_outcome = -1;
    action_[p] = sides[p].action;
  }
  FighterWork& f = Fighter(0);
  f.press_count = 7;
  // The start time itself is still too early, as the comparison is strict. Trying the exact value
  // and then one above it pins the boundary from both sides.
  f.state_time = st::kClashStartTime;
  FighterUpdateClash(FighterAt(0));
  EXPECT_EQ(f.state_action_played, 0) << "the start waits for a time beyond kClashStartTime";
  f.state_time = st::kClashStartTime + 1.0f;
  FighterUpdateClash(FighterAt(0));
  EXPECT_EQ(f.state_action_played, 1);
  EXPECT_EQ(f.glow_points[0], 1) << "the clash is airborne";
  EXPECT_EQ(f.root_motion_flags, 5u) << "root motion on the ground";
  // The presses made while waiting become the starting total, and the running count begins again
  // at 0, so they are not counted a second time later on.
  EXPECT_EQ(f.press_bias, 7);
  EXPECT_EQ(f.press_count, 0);
  EXPECT_EQ(float{f.state_time}, 0.0f);
  EXPECT_EQ(float{f.pose_blend}, st::kTurnRate);
  EXPECT_EQ(float{f.pose_blend_rate}, st::kClashBlendRate);
  EXPECT_EQ(f.clash_outcome, 8) << "the opponent's choice is -2";
  // Exchanging: the battle's effect level is held and the camera asked once
  // the state time passes kComReactTime.
  f.state_time = st::kComReactTime;
  FighterUpdateClash(FighterAt(0));
  EXPECT_EQ(float{Work().flash_level}, st::kClashBattleParam);
  EXPECT_EQ(float{Work().flash_decay}, 0.0f);
  EXPECT_EQ(f.clash_outcome, 8);
  f.state_time = st::kComReactTime + 1.0f;
  FighterUpdateClash(FighterAt(0));
  EXPECT_EQ(f.clash_outcome, -1);
  EXPECT_EQ(calls_->camera_modes.size(), 1u);
  // Count 7 adds the running count to the total; counts 1 to 6 do not.
  for (const auto& [count, total] : std::vector<std::pair<int16_t, int16_t>>{{1, 7}, {7, 10}}) {
    f.clash_exchanges = static_cast<int16_t>(count - 1);
    f.press_count = 3;
    f.state_time = st::kClashExchangeTime + 1.0f;
    FighterUpdateClash(FighterAt(0));
    EXPECT_EQ(f.clash_exchanges, count);
    EXPECT_EQ(f.press_bias, total);
    EXPECT_EQ(float{f.state_time}, 0.0f) << "the next exchange starts";
  }
}

TEST_F(StateUpdatesTest, AQuickCommandLeavesTheSequenceAndChargeForState30) {
  struct QuickCase {
    const char* what;
    void (*routine)(uint32_t);
    bool player;
    int8_t level;
    float time;
    int32_t hold;
    int32_t com_answer;
    bool leaves;
  };
  // A player leaves with a hold from -6 to 6, up to and including kComReactTime. The computer
  // needs a nonzero answer instead of a hold and has a window of its own: kRateStd + 1 is still
  // inside, kRateStd + 1.5 is not.
  const QuickCase cases[] = {
      {"sequence: a hold of 6", FighterUpdateSequenceLaunch, true, kLevelQuick, 0.0f, 6, 0, true},
      {"sequence: a hold of -6", FighterUpdateSequenceLaunch, true, kLevelQuick, st::kComReactTime, -6, 0, true},
      {"sequence: a hold of 7", FighterUpdateSequenceLaunch, true, kLevelQuick, 0.0f, 7, 0, false},
      {"sequence: a hold of -7", FighterUpdateSequenceLaunch, true, kLevelQuick, 0.0f, -7, 0, false},
      {"sequence: after the window", FighterUpdateSequenceLaunch, true, kLevelQuick, st::kComReactTime + 1.0f, 0, 0,
       false},
      {"sequence: below level 2", FighterUpdateSequenceLaunch, true, 1, 0.0f, 0, 0, false},
      {"sequence: the computer answers", FighterUpdateSequenceLaunch, false, kLevelQuick, st::kRateStd + 1.0f, 0, 1,
       true},
      {"sequence: the computer declines", FighterUpdateSequenceLaunch, false, kLevelQuick, 0.0f, 0, 0, false},
      {"sequence: the computer after its window", FighterUpdateSequenceLaunch, false, kLevelQuick, st::kRateStd + 1.5f,
       0, 1, false},
      {"charge in the air: a hold of 6", FighterUpdateFormCharge, true, kLevelQuick, 0.0f, 6, 0, true},
      {"charge in the air: a hold of 7", FighterUpdateFormCharge, true, kLevelQuick, 0.0f, 7, 0, false},
      {"charge in the air: the computer answers", FighterUpdateFormCharge, false, kLevelQuick, 0.0f, 0, 1, true},
  };
  for (const QuickCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    f.action_state = 16;
    // Airborne and with 50 left on the recovery timer, the charge cannot take its other way out,
    // the rise to state 17. An entry noted here is therefore the quick leave.
    f.glow_points[0] = 1;
    f.mash_recovery_timer = 50.0f;
    f.command.pad_slot = static_cast<int16_t>(c.player ? 0 : kFighterComputerPad);
    f.round_state = static_cast<uint8_t>(c.level);
    f.state_time = c.time;
    f.command.button_timers[2] = c.hold;
    Forget();
    recorder_.stand_ins["ComAiQueryColumn8"] = Gives(int32_t{c.com_answer});
    c.routine(FighterAt(0));
    EXPECT_EQ(Entered(), c.leaves ? std::vector<int32_t>{30} : std::vector<int32_t>{});
  }
}

TEST_F(StateUpdatesTest, TheArmedTriggerFiresOnceInTheCallThatStepsIt) {
  struct TriggerCase {
    const char* what;
    void (*routine)(uint32_t);
    const char* fires;
    bool player;
    int32_t hold;   // inside the quick window at level 2
    int32_t fired;  // over two calls
  };
  // An armed trigger of 1 is stepped to 0 and fires in that same call, so the second call finds 0
  // and does nothing. On the paths that do not step it, it must still read 1 after both calls.
  const TriggerCase cases[] = {
      {"sequence, player", FighterUpdateSequenceLaunch, "FighterApplyHit", true, 50, 1},
      {"sequence, computer: its path never steps the trigger", FighterUpdateSequenceLaunch, "FighterApplyHit", false, 0,
       0},
      {"charge, player holding outside -6..6 in the window: not stepped", FighterUpdateFormCharge,
       "FighterStartFormChange", true, 50, 0},
      {"charge, computer declining in its window: not stepped", FighterUpdateFormCharge, "FighterStartFormChange",
       false, 0, 0},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    f.glow_points[0] = 1;
    f.mash_recovery_timer = 50.0f;
    f.command.pad_slot = static_cast<int16_t>(c.player ? 0 : kFighterComputerPad);
    f.round_state = 1;  // below the quick level: the player's path steps the trigger
    // The charge cases need the opposite level: at 2 and time 0 they are inside the quick window,
    // where the trigger waits. The hold of 50 keeps the player from leaving for state 30.
    if (c.routine == FighterUpdateFormCharge) f.round_state = kLevelQuick;
    f.state_time = 0.0f;
    f.command.button_timers[2] = c.hold;
    Trigger(f) = 1;
    Forget();
    recorder_.stand_ins["ComAiQueryColumn8"] = Gives(int32_t{0});
    c.routine(FighterAt(0));
    c.routine(FighterAt(0));
    EXPECT_EQ(Count(c.fires), c.fired);
    EXPECT_EQ(Trigger(f), c.fired == 1 ? 0 : 1);
    if (c.fired == 1 && c.routine == FighterUpdateSequenceLaunch) {
      const auto args = recorder_.ArgumentsOf("FighterApplyHit");
      EXPECT_EQ(std::get<int32_t>(args[1]), 128);
      EXPECT_EQ(std::get<int32_t>(args[2]), 160);
    }
  }
  // Outside the window the charge steps it, and fires once.
  FighterWork& f = Fighter(0);
  // Past the window the charge no longer looks for a quick command. The hold is still 0 from the
  // last case and would otherwise have led to state 30.
  f.state_time = st::kComReactTime + 1.0f;
  f.command.pad_slot = 0;
  Trigger(f) = 1;
  Forget();
  FighterUpdateFormCharge(FighterAt(0));
  FighterUpdateFormCharge(FighterAt(0));
  EXPECT_EQ(Count("FighterStartFormChange"), 1);
  EXPECT_EQ(Trigger(f), 0);
}

TEST_F(StateUpdatesTest, TheFormStateRisesOnlyOnceTheTimerIsOutAndTheButtonLetGo) {
  struct RiseCase {
    const char* what;
    bool player;
    int8_t level;
    float timer;
    int32_t held;
    int32_t com_answer;
    bool rises;
  };
  // A timer of 0 or below counts as out. The player must also have let go, shown by extra_timer at
  // 0, whereas the computer's answer decides alone: it rises with 5 in that field. A level of -1
  // blocks the rise even with the timer at -3.
  const RiseCase cases[] = {
      {"the player lets go with the timer out", true, 1, 0.0f, 0, 0, true},
      {"the player still holds the button", true, 1, 0.0f, 1, 0, false},
      {"the timer still runs", true, 1, 0.5f, 0, 0, false},
      {"a control level of -1 never rises", true, -1, -3.0f, 0, 0, false},
      {"the computer answers", false, 1, 0.0f, 5, 1, true},
      {"the computer declines", false, 1, 0.0f, 0, 0, false},
  };
  for (const RiseCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    // On the ground, because the rise belongs to the branch for a fighter that is not airborne.
    f.glow_points[0] = 0;
    f.command.pad_slot = static_cast<int16_t>(c.player ? 0 : kFighterComputerPad);
    f.round_state = static_cast<uint8_t>(c.level);
    f.mash_recovery_timer = c.timer;
    f.command.extra_timer = c.held;
    Forget();
    recorder_.stand_ins["ComAiQueryColumn6"] = Gives(int32_t{c.com_answer});
    FighterUpdateFormCharge(FighterAt(0));
    EXPECT_EQ(Entered(), c.rises ? std::vector<int32_t>{17} : std::vector<int32_t>{});
  }
}

TEST_F(StateUpdatesTest, TheChargeDriftsWithDragInTheAirAndStandsOnTheStage) {
  FighterWork& f = Fighter(0);
  f.round_state = 1;
  f.mash_recovery_timer = 9.0f;
  // A step of 2 shows that movement and drag are both scaled by it. x goes 0 + 1 * 2 = 2 and y
  // goes 10 - 2 * 2 = 6, which is still above the floor at 3; with a step of 1 a missing factor
  // would go unnoticed.
  Work().time_step = 2.0f;
  f.glow_points[0] = 1;
  f.position = Vec4{0.0f, 10.0f, 0.0f, 1.0f};
  f.launch_velocity = Vec4{1.0f, -2.0f, 4.0f, 0.0f};
  f.floor_height = 3.0f;
  FighterUpdateFormCharge(FighterAt(0));
  EXPECT_EQ(float{f.position.x}, 2.0f);
  EXPECT_EQ(float{f.position.y}, 6.0f);
  EXPECT_EQ(float{f.launch_velocity.z}, 4.0f * (1.0f - 2.0f * st::kAirDrag));
  // On the stage the height is taken from the floor, so y drops from 6 to 3 at once instead of
  // falling there.
  f.glow_points[0] = 0;
  FighterUpdateFormCharge(FighterAt(0));
  EXPECT_EQ(float{f.position.y}, 3.0f);
  EXPECT_EQ(Count("FighterSettleHitCount"), 0);
  // The event is due at exactly this time. The two calls before it, at an earlier state time, must
  // not have settled the hit count.
  f.state_time = st::kFormEventTime;
  FighterUpdateFormCharge(FighterAt(0));
  EXPECT_EQ(Count("FighterSettleHitCount"), 1);
}

TEST_F(StateUpdatesTest, MashingRunsTheRecoveryTimerDown) {
  struct MashCase {
    const char* what;
    bool player;
    int32_t buttons[3];  // +52, +56, +60
    int16_t ring_a[2];   // newest code, count
    int16_t ring_b[2];
    int32_t com_answer;
    float left;  // from 100 with a frame step of 1
  };
  const float decay = 100.0f - st::kBriefTime;
  // A button counts when its timer is exactly 1, so 0, 2 and 5 add nothing. A ring entry of {1, 1}
  // or {-1, -1} counts, while {0, 1}, with no code, and {1, 2}, older than one frame, do not. For
  // the computer the answer is subtracted as it is, so 7 takes off 7.
  const MashCase cases[] = {
      {"nothing pressed", true, {0, 2, 5}, {0, 1}, {1, 2}, 0, decay},
      {"three buttons and both rings: five steps", true, {1, 1, 1}, {1, 1}, {-1, -1}, 0, decay - 5 * st::kMashStep},
      {"one ring entry", true, {0, 0, 0}, {-1, -1}, {0, 0}, 0, decay - st::kMashStep},
      {"the computer's answer", false, {1, 1, 1}, {1, 1}, {1, 1}, 7, decay - 7.0f},
  };
  for (const MashCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    CommandState& cs = f.command;
    cs.pad_slot = static_cast<int16_t>(c.player ? 0 : kFighterComputerPad);
    for (int32_t b = 0; b < 3; ++b) cs.button_timers[b] = c.buttons[b];
    // The two rings have separate indices, and 31 is the last valid slot. Different positions show
    // that each ring is read through its own index.
    cs.forward_history_index = 5;
    cs.side_history_index = 31;
    cs.forward_history[5] = CommandHistoryEntry{c.ring_a[0], c.ring_a[1]};
    cs.side_history[31] = CommandHistoryEntry{c.ring_b[0], c.ring_b[1]};
    f.mash_recovery_timer = 100.0f;
    recorder_.stand_ins["ComAiQueryColumn6"] = Gives(int32_t{c.com_answer});
    FighterUpdateMashTimer(FighterAt(0));
    EXPECT_EQ(float{f.mash_recovery_timer}, c.left);
  }
  // The decay stops at 0 before the presses, which may take it below.
  FighterWork& f = Fighter(0);
  CommandState& cs = f.command;
  cs.pad_slot = 0;
  cs.button_timers[0] = 0;
  cs.button_timers[1] = 0;
  cs.button_timers[2] = 1;
  cs.forward_history[5] = CommandHistoryEntry{1, 1};
  cs.side_history[31] = CommandHistoryEntry{0, 0};
  // One call's decay uses up the 3, and two presses follow: the third button and the forward ring
  // entry. The second call gives the same value, so a timer below 0 starts again from 0 and does
  // not sink further with each call.
  f.mash_recovery_timer = 3.0f;
  FighterUpdateMashTimer(FighterAt(0));
  EXPECT_EQ(float{f.mash_recovery_timer}, 0.0f - 2 * st::kMashStep);
  FighterUpdateMashTimer(FighterAt(0));
  EXPECT_EQ(float{f.mash_recovery_timer}, 0.0f - 2 * st::kMashStep);
  // A ring index out of range counts no press, logged.
  cs.forward_history_index = 32;
  cs.button_timers[2] = 0;
  f.mash_recovery_timer = 50.0f;
  FighterUpdateMashTimer(FighterAt(0));
  EXPECT_EQ(float{f.mash_recovery_timer}, 50.0f - st::kBriefTime);
}

TEST_F(StateUpdatesTest, TheEndingStatesEnterTheirNextStateAtTheMotionsEnd) {
  struct EndCase {
    const char* what;
    void (*routine)(uint32_t);
    bool ended;
    uint8_t option;
    std::vector<int32_t> entered;
    uint8_t option_after;
  };
  // The option is state_action_played. The toggle turns 0 into 1 and a nonzero value such as 3
  // into 0, but only once the motion has ended. Noted entries store nothing but the state, so
  // option_after shows what the routine itself wrote.
  const EndCase cases[] = {
      {"end to form, playing", FighterUpdateEndToForm, false, 0, {}, 0},
      {"end to form, ended", FighterUpdateEndToForm, true, 0, {16}, 0},
      {"toggle from 0", FighterUpdateEndToggle, true, 0, {16}, 1},
      {"toggle from 3", FighterUpdateEndToggle, true, 3, {16}, 0},
      {"toggle, playing", FighterUpdateEndToggle, false, 0, {}, 0},
      {"air check, ended", FighterUpdateEndAirCheck, true, 0, {29}, 0},
      {"sequence, ended", FighterUpdateSequenceLaunch, true, 0, {16}, 0},
      {"follow never leaves", FighterUpdateFollowTarget, true, 0, {}, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    // Below the quick level, so the sequence routine cannot leave for state 30 and its entry into
    // 16 must come from the end of the motion.
    f.round_state = 1;
    f.motion_ended = c.ended ? 1 : 0;
    f.state_action_played = c.option;
    Forget();
    c.routine(FighterAt(0));
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(f.state_action_played, c.option_after);
    // Also proves that the routine advanced the motion at all, including the cases that enter no
    // state.
    EXPECT_EQ(std::get<int32_t>(recorder_.ArgumentsOf("FighterUpdateMotion")[1]), 0);
  }
}

TEST_F(StateUpdatesTest, TheAirCheckLandsOnTheGoalAirborneOnlyAboveTheMargin) {
  // A height offset from the character's row. It is subtracted from the goal below so that the
  // landing height works out the same whatever character the fixture uses.
  const float base = rex::Load<float>(Fighter(0).character_row + 32);
  for (const auto& [above, airborne] :
       std::vector<std::pair<float, uint8_t>>{{st::kAirborneHeight, 0}, {st::kAirborneHeight + 0.5f, 1}, {-4.0f, 0}}) {
    SCOPED_TRACE(above);
    FighterWork& f = Fighter(0);
    f.motion_ended = 1;
    // 7 is neither of the two expected results, so both the 0 and the 1 have to be written by the
    // routine.
    f.glow_points[0] = 7;
    f.floor_height = 20.0f;
    // With the offset added back, the goal lies at 20 + above, which is exactly `above` over the
    // floor of 20. At kAirborneHeight itself the fighter still counts as standing, half a unit
    // more makes it airborne, and -4, below the floor, is standing too.
    f.launch_contact_point = Vec4{5.0f, 20.0f + above - base, -3.0f, 1.0f};
    FighterUpdateEndAirCheck(FighterAt(0));
    EXPECT_EQ(float{f.position.x}, 5.0f);
    EXPECT_EQ(float{f.position.z}, -3.0f);
    EXPECT_EQ(f.glow_points[0], airborne);
  }
}

}  // namespace
