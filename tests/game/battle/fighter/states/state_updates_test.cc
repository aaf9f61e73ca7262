// The state update routines over two loaded synthetic fighters: the
// two-fighter clash of state 24 run frame by frame as a table of exchanges
// (counts, camera requests, sparks, the winners), the quick leave for state 30
// and the delayed trigger of the sequence and charge states, the rise out of
// the form state, and the recovery by mashing. The computer opponent answers
// from a level of its records that always or never says yes.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/states/state_constants.h"
#include "game/battle/fighter/states/state_updates.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/com_ai_levels_given.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/fx_live_nodes.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

namespace st = qvr1::states;
using qvr1::testing::Gives;

constexpr int32_t kLevelQuick = 2;
// The clash plays actions 210 to 239; every action of the fighters' tables plays clip 0 (30 frames).
constexpr int32_t kClashTestActions = 240;
// A clip time that ends the 30-frame clip in the next motion update.
constexpr float kClipEnding = 29.5f;
// The image's longest vibration ramp, and the hit's vibration ramp per unit of its amount.
constexpr uint32_t kRampLimitAddress = 0x8201CE18;
constexpr float kRampPerUnit = 0.25f;

qvr1::testing::FighterPlan ClashActionsPlan() {
  qvr1::testing::FighterPlan plan;
  plan.actions.assign(kClashTestActions, qvr1::testing::ActionPlan{});
  return plan;
}

class StateUpdatesTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    modules_.emplace();
    ASSERT_TRUE(LoadFighters(recorder_, ClashActionsPlan(), ClashActionsPlan()));
    StageFloor(0.0f);
    // Each fighter plays its 30-frame clip from the start.
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      Fighter(p).action_word = 0;
      FighterPlayActionMotion(FighterAt(p));
    }
    // An entry stores its state, nothing else; a camera mode is only noted.
    calls_.emplace(false);
    computer_.emplace();
    RandomSeedInit();
    // The hits' settled counts go to the event recorder, not to a HUD the fixture has none of.
    qvr1::testing::HearEveryEvent();
  }
  void TearDown() override {
    computer_.reset();
    calls_.reset();
    FighterTerm();
    modules_.reset();
    FighterCoreTest::TearDown();
  }
  // The stage's floor under every fighter.
  void StageFloor(float height) { recorder_.stand_ins.IfAsked("EffectStageFighterUpdate") = Gives(height); }
  // Fighter 0's computer says yes to every question, or no.
  void ComputerAnswers(bool yes) { computer_->Level(0) = qvr1::testing::ComAiFlatLevel(yes ? 100 : 0); }
  // The states entered through the entry table since the last Forget, in order.
  std::vector<int32_t> Entered() const {
    std::vector<int32_t> states;
    for (const qvr1::testing::NotedEntry& e : calls_->entries) states.push_back(e.state);
    return states;
  }
  // Forgets the entries and the camera modes noted so far.
  void Forget() {
    calls_->entries.clear();
    calls_->camera_modes.clear();
  }
  // The live task of `kind` is killed; true when there was one.
  static bool TakeTask(const BattleTaskKind& kind) {
    const uint32_t task = qvr1::testing::LiveBattleTaskOf(kind);
    if (task != 0u) TaskKill(task);
    return task != 0u;
  }
  static int8_t& Trigger(FighterWork& f) { return *reinterpret_cast<int8_t*>(&f.glow_points[1]); }

  std::optional<qvr1::testing::ModuleCallsNoted> modules_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::FighterCallsNoted> calls_;
  std::optional<qvr1::testing::ComAiLevelsGiven> computer_;
};

// Both fighters in a clash, each mashing a fixed number of presses per frame.
class ClashTest : public StateUpdatesTest {
 protected:
  struct Side {
    int16_t choice;     // the clash choice kept by the fighter core
    int16_t start;      // the mash total the clash starts with
    int16_t per_frame;  // presses per frame
  };
  void SetUp() override {
    StateUpdatesTest::SetUp();
    qvr1::testing::FxNodesEmpty();
  }
  void TearDown() override {
    FxListsReset();
    StateUpdatesTest::TearDown();
  }
  // Runs frames until neither fighter is in state 24 (or the frame limit);
  // the state time advances by the frame step after both updates.
  void Play(const Side (&sides)[2]) {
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
      f.clash_alternate = 0;
      f.position = Vec4{p == 0 ? -100.0f : 100.0f, 0.0f, 0.0f, 1.0f};
    }
    for (int32_t frame = 0; frame < 5000; ++frame) {
      bool clashing = false;
      for (int32_t p = 0; p < 2; ++p) {
        FighterWork& f = Fighter(p);
        f.press_count = static_cast<int16_t>(f.press_count + sides[p].per_frame);
        if (f.action_state != 24) continue;
        clashing = true;
        FighterUpdateClash(FighterAt(p));
        CountSparks();
      }
      if (!clashing) return;
      for (int32_t p = 0; p < 2; ++p) Fighter(p).state_time = float{Fighter(p).state_time} + 1.0f;
    }
    ADD_FAILURE() << "the clash did not end";
  }
  // The camera modes asked for fighter p: {mode, parameter} each.
  std::vector<std::pair<int32_t, uint32_t>> CameraRequests(int32_t p) const {
    std::vector<std::pair<int32_t, uint32_t>> requests;
    for (const qvr1::testing::NotedCameraMode& m : calls_->camera_modes) {
      if (m.words[0] != static_cast<uint32_t>(p)) continue;
      EXPECT_EQ(m.words[2], 1u);
      requests.emplace_back(m.mode, m.words[1]);
    }
    return requests;
  }

  // Counts the sparks of an update, which stand halfway between the fighters, and empties the lists.
  void CountSparks() {
    const Vec4& a = Fighter(0).position;
    const Vec4& b = Fighter(1).position;
    for (const uint32_t spark : qvr1::testing::FxLiveNodes()) {
      const Vec4& at = FxModelWorkOf(spark).position;
      EXPECT_NEAR(at.x, (a.x + b.x) * 0.5f, 1e-3f);
      EXPECT_NEAR(at.y, (a.y + b.y) * 0.5f, 1e-3f);
      EXPECT_NEAR(at.z, (a.z + b.z) * 0.5f, 1e-3f);
      ++sparks_;
    }
    qvr1::testing::FxNodesEmpty();
  }

  int32_t sparks_ = 0;
};

TEST_F(ClashTest, TheExchangesRunToAJudgeThatEndsTheClash) {
  // Each exchange picks a fighter's action: from a choice not below 0 one of
  // the clash's own (which asks its camera), from a choice below 0 the mirror
  // of the opponent's (which asks none), keeping the opponent's choice. A tie
  // at a judge goes to each fighter whose choice is not below 0. The first
  // request's mode is 8 when the opponent's choice is still -2 or below, else 9.
  struct ClashCase {
    const char* what;
    Side sides[2];
    int16_t exchanges;    // the count at the judge that ends it
    int32_t states[2];    // 13 won, 32 lost
    int32_t requests[2];  // the camera requests of each fighter
    int32_t first_mode;   // of fighter 0's first request
  };
  const ClashCase cases[] = {
      {"equal mashing: the judge of 72 ends it, the tie going to both choices, the mirrored one too",
       {{0, 0, 1}, {-2, 0, 1}},
       72,
       {13, 13},
       {72, 71},
       8},
      {"both choices below 0 mirror each other: the tie goes to neither",
       {{-1, 0, 1}, {-2, 0, 1}},
       72,
       {32, 32},
       {1, 0},
       8},
      {"one press a frame against none is a lead of 134 at the first judge",
       {{0, 0, 1}, {0, 0, 0}},
       8,
       {13, 32},
       {8, 8},
       9},
      {"the player behind by 134 loses whatever its choice", {{0, 0, 0}, {-1, 0, 1}}, 8, {32, 13}, {8, 7}, 9},
      {"a lead of exactly 100 goes on to the last judge", {{0, 100, 0}, {0, 0, 0}}, 72, {13, 32}, {72, 72}, 9},
      {"a lead of 101 ends at the first judge", {{0, 0, 0}, {0, 101, 0}}, 8, {32, 13}, {8, 8}, 9},
      {"a lead built after the first judge ends at the second", {{0, 0, 0}, {0, -50, 1}}, 16, {32, 13}, {16, 16}, 9},
  };
  for (const ClashCase& c : cases) {
    SCOPED_TRACE(c.what);
    Forget();
    sparks_ = 0;
    Work().flash_decay = 9.0f;
    Work().round_phase = kRoundFight;
    Fighter(0).score = 0;
    Fighter(1).score = 0;
    Play(c.sides);
    for (int32_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(p);
      const FighterWork& f = Fighter(p);
      EXPECT_EQ(f.action_state, c.states[p]);
      EXPECT_EQ(f.clash_exchanges, c.exchanges);
      EXPECT_EQ(f.contact_solve_off, 0);
      if (c.states[p] == 13) {
        EXPECT_EQ(f.action_word, 234u);
        EXPECT_EQ(f.state_action_played, 1);
        EXPECT_EQ(f.score, 400) << "a winner scores";
      } else {
        EXPECT_EQ(f.score, 0);
      }
      // An exchange of the fighter's own action asks its camera once.
      const auto requests = CameraRequests(p);
      ASSERT_EQ(requests.size(), static_cast<size_t>(c.requests[p]));
      if (p == 0 && !requests.empty()) {
        EXPECT_EQ(requests.front().first, c.first_mode);
      }
    }
    EXPECT_EQ(Work().flash_decay, st::kTurnRampA);
    EXPECT_EQ(sparks_, 3 * 2 * c.exchanges) << "three sparks an exchange";
  }
}

TEST_F(ClashTest, ThePhasesKeepTheirTimesAndTheRunningCount) {
  const Side sides[2] = {{0, 0, 1}, {-2, 0, 0}};
  for (int32_t p = 0; p < 2; ++p) {
    Fighter(p).action_state = 24;
    Fighter(p).press_deficit = sides[p].choice;
    Fighter(p).clash_outcome = -1;
    Fighter(p).clash_alternate = 0;
  }
  FighterWork& f = Fighter(0);
  f.press_count = 7;
  f.state_time = st::kClashStartTime;
  FighterUpdateClash(FighterAt(0));
  EXPECT_EQ(f.state_action_played, 0) << "the start waits for a time beyond kClashStartTime";
  f.state_time = st::kClashStartTime + 1.0f;
  FighterUpdateClash(FighterAt(0));
  EXPECT_EQ(f.state_action_played, 1);
  EXPECT_EQ(f.glow_points[0], 1) << "the clash is airborne";
  EXPECT_EQ(f.root_motion_flags, 5u) << "root motion on the ground";
  EXPECT_EQ(f.press_bias, 7);
  EXPECT_EQ(f.press_count, 0);
  EXPECT_EQ(float{f.state_time}, 0.0f);
  EXPECT_EQ(float{f.pose_blend}, st::kTurnRate);
  EXPECT_EQ(float{f.pose_blend_rate}, st::kClashBlendRate);
  // The exchange picked one of the clash's actions, played it and chose its camera from it.
  const uint32_t action = f.action_word;
  EXPECT_GE(action, 210u);
  EXPECT_LT(action, 222u);
  EXPECT_EQ(static_cast<uint32_t>(int32_t{f.press_deficit}), action - 210u) << "the pick is kept as the choice";
  EXPECT_EQ(f.action_data, ActionEntryChecked(f.motion_table, action, "the test")) << "the picked action plays";
  EXPECT_EQ(float{f.action_time}, 0.0f);
  EXPECT_GE(f.camera_value, 12);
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
  ASSERT_EQ(calls_->camera_modes.size(), 1u);
  EXPECT_EQ(calls_->camera_modes[0].mode, 8);
  EXPECT_EQ(calls_->camera_modes[0].words[1], static_cast<uint32_t>(int32_t{f.camera_value}))
      << "the camera of the picked action";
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
    f.glow_points[0] = 1;
    f.mash_recovery_timer = 50.0f;
    f.command.pad_slot = static_cast<int16_t>(c.player ? 0 : kFighterComputerPad);
    f.round_state = static_cast<uint8_t>(c.level);
    f.state_time = c.time;
    f.command.button_timers[2] = c.hold;
    Forget();
    ComputerAnswers(c.com_answer != 0);
    c.routine(FighterAt(0));
    EXPECT_EQ(Entered(), c.leaves ? std::vector<int32_t>{30} : std::vector<int32_t>{});
  }
}

TEST_F(StateUpdatesTest, TheArmedTriggerFiresOnceInTheCallThatStepsIt) {
  // The sequence's trigger vibrates the player's pad for a hit of 128 that
  // takes no damage; the charge's starts the form change (from form 1, with no
  // other form available, back to form 0).
  struct TriggerCase {
    const char* what;
    void (*routine)(uint32_t);
    bool player;
    int32_t hold;   // inside the quick window at level 2
    int32_t fired;  // over two calls
  };
  const TriggerCase cases[] = {
      {"sequence, player", FighterUpdateSequenceLaunch, true, 50, 1},
      {"sequence, computer: its path never steps the trigger", FighterUpdateSequenceLaunch, false, 0, 0},
      {"charge, player holding outside -6..6 in the window: not stepped", FighterUpdateFormCharge, true, 50, 0},
      {"charge, computer declining in its window: not stepped", FighterUpdateFormCharge, false, 0, 0},
  };
  // What a fired trigger left, read and taken away: a vibration or a form change.
  const auto fired_by = [](void (*routine)(uint32_t)) {
    return TakeTask(routine == FighterUpdateFormCharge ? kFighterFormChangeTask : kFighterVibrationTask);
  };
  rex::Store<float>(qvr1::fighter::kAttachUnitScale, kRampPerUnit);
  rex::Store<float>(kRampLimitAddress, 1000.0f);
  FighterWork& f = Fighter(0);
  f.form = 1;
  f.max_health = 1000.0f;
  f.health = 1000.0f;
  ComputerAnswers(false);
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.what);
    f.glow_points[0] = 1;
    f.mash_recovery_timer = 50.0f;
    f.command.pad_slot = static_cast<int16_t>(c.player ? 0 : kFighterComputerPad);
    f.round_state = 1;  // below the quick level: the player's path steps the trigger
    if (c.routine == FighterUpdateFormCharge || !c.player) f.round_state = kLevelQuick;
    f.state_time = 0.0f;
    f.command.button_timers[2] = c.hold;
    Trigger(f) = 1;
    Forget();
    int32_t fired = 0;
    for (int32_t call = 0; call < 2; ++call) {
      c.routine(FighterAt(0));
      if (c.routine == FighterUpdateSequenceLaunch && c.player && call == 0) {
        const uint32_t vibration = qvr1::testing::LiveBattleTaskOf(kFighterVibrationTask);
        ASSERT_NE(vibration, 0u);
        const uint32_t work = rex::GuestAddressOf(&rex::GuestPtr<TaskRecord>(vibration)->work[0]);
        EXPECT_EQ(rex::Load<float>(work + 8), 128 * kRampPerUnit) << "the ramp of a hit of 128";
      }
      fired += fired_by(c.routine) ? 1 : 0;
    }
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(Trigger(f), c.fired == 1 ? 0 : 1);
    EXPECT_EQ(float{f.health}, 1000.0f) << "the sequence's hit takes no damage";
  }
  // Outside the window the charge steps it, and fires once.
  f.state_time = st::kComReactTime + 1.0f;
  f.command.pad_slot = 0;
  Trigger(f) = 1;
  int32_t fired = 0;
  for (int32_t call = 0; call < 2; ++call) {
    FighterUpdateFormCharge(FighterAt(0));
    fired += fired_by(FighterUpdateFormCharge) ? 1 : 0;
  }
  EXPECT_EQ(fired, 1);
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
  const RiseCase cases[] = {
      {"the player lets go with the timer out", true, 1, 0.0f, 0, 0, true},
      {"the player still holds the button", true, 1, 0.0f, 1, 0, false},
      {"the timer still runs", true, 1, 0.5f, 0, 0, false},
      {"a control level of -1 never rises", true, -1, -3.0f, 0, 0, false},
      {"the computer answers", false, kLevelQuick, 0.0f, 5, 1, true},
      {"the computer declines", false, kLevelQuick, 0.0f, 0, 0, false},
  };
  for (const RiseCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    f.glow_points[0] = 0;
    f.command.pad_slot = static_cast<int16_t>(c.player ? 0 : kFighterComputerPad);
    f.round_state = static_cast<uint8_t>(c.level);
    f.mash_recovery_timer = c.timer;
    f.command.extra_timer = c.held;
    Forget();
    ComputerAnswers(c.com_answer != 0);
    FighterUpdateFormCharge(FighterAt(0));
    EXPECT_EQ(Entered(), c.rises ? std::vector<int32_t>{17} : std::vector<int32_t>{});
  }
}

TEST_F(StateUpdatesTest, TheChargeDriftsWithDragInTheAirAndStandsOnTheStage) {
  FighterWork& f = Fighter(0);
  f.round_state = 1;
  f.mash_recovery_timer = 9.0f;
  Work().time_step = 2.0f;
  f.glow_points[0] = 1;
  f.position = Vec4{0.0f, 10.0f, 0.0f, 1.0f};
  f.launch_velocity = Vec4{1.0f, -2.0f, 4.0f, 0.0f};
  StageFloor(3.0f);
  f.event_count_a = 2;  // hits the form event settles
  FighterUpdateFormCharge(FighterAt(0));
  EXPECT_EQ(float{f.position.x}, 2.0f);
  EXPECT_EQ(float{f.position.y}, 6.0f);
  EXPECT_EQ(float{f.launch_velocity.z}, 4.0f * (1.0f - 2.0f * st::kAirDrag));
  f.glow_points[0] = 0;
  FighterUpdateFormCharge(FighterAt(0));
  EXPECT_EQ(float{f.position.y}, 3.0f) << "on the stage's floor";
  EXPECT_EQ(f.event_count_a, 2) << "the hits are settled only from the form event's time";
  f.state_time = st::kFormEventTime;
  FighterUpdateFormCharge(FighterAt(0));
  EXPECT_EQ(f.event_count_a, 0);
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
  const MashCase cases[] = {
      {"nothing pressed", true, {0, 2, 5}, {0, 1}, {1, 2}, 0, decay},
      {"three buttons and both rings: five steps", true, {1, 1, 1}, {1, 1}, {-1, -1}, 0, decay - 5 * st::kMashStep},
      {"one ring entry", true, {0, 0, 0}, {-1, -1}, {0, 0}, 0, decay - st::kMashStep},
      {"the computer's answer: a step of 1", false, {1, 1, 1}, {1, 1}, {1, 1}, 1, decay - 1.0f},
      {"the computer declines", false, {1, 1, 1}, {1, 1}, {1, 1}, 0, decay},
  };
  for (const MashCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    CommandState& cs = f.command;
    cs.pad_slot = static_cast<int16_t>(c.player ? 0 : kFighterComputerPad);
    for (int32_t b = 0; b < 3; ++b) cs.button_timers[b] = c.buttons[b];
    cs.forward_history_index = 5;
    cs.side_history_index = 31;
    cs.forward_history[5] = CommandHistoryEntry{c.ring_a[0], c.ring_a[1]};
    cs.side_history[31] = CommandHistoryEntry{c.ring_b[0], c.ring_b[1]};
    f.mash_recovery_timer = 100.0f;
    f.round_state = kLevelQuick;
    ComputerAnswers(c.com_answer != 0);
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
    f.round_state = 1;
    // A clip that ends in this update unless the update holds its last frame.
    f.action_time = c.ended ? kClipEnding : 0.0f;
    f.motion_hold_mode = kMotionHoldLastFrame;
    f.state_action_played = c.option;
    Forget();
    c.routine(FighterAt(0));
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(f.state_action_played, c.option_after);
    EXPECT_EQ(f.motion_ended, c.ended ? 1 : 0) << "the motion runs without holding its last frame";
  }
}

TEST_F(StateUpdatesTest, TheAirCheckLandsOnTheGoalAirborneOnlyAboveTheMargin) {
  const float base = rex::Load<float>(Fighter(0).character_row + 32);
  for (const auto& [above, airborne] :
       std::vector<std::pair<float, uint8_t>>{{st::kAirborneHeight, 0}, {st::kAirborneHeight + 0.5f, 1}, {-4.0f, 0}}) {
    SCOPED_TRACE(above);
    FighterWork& f = Fighter(0);
    f.action_time = kClipEnding;
    f.glow_points[0] = 7;
    StageFloor(20.0f);
    f.launch_contact_point = Vec4{5.0f, 20.0f + above - base, -3.0f, 1.0f};
    FighterUpdateEndAirCheck(FighterAt(0));
    EXPECT_EQ(float{f.position.x}, 5.0f);
    EXPECT_EQ(float{f.position.z}, -3.0f);
    EXPECT_EQ(f.glow_points[0], airborne);
  }
}

}  // namespace
