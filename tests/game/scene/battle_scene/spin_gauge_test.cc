// The spin-gauge game from the battle entry's load through begin and start and
// the real phase machine: turning fills the gauge to a win and the exit,
// idling runs the time out to the failure motion and the retry menu; the fill
// by the pace of the turns, the charge effects, the voice's rate and the
// vibration.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge_constants.h"
#include "game/services/input/pads.h"
#include "rex/memory/guest_access.h"
#include "tests/game/scene/battle_scene/game_fixture.h"

namespace {

// The tests reach the game in two ways: RunFrame goes through the tasks and the phase machine,
// while a direct call of SpinGaugePlayUpdate runs one play step alone, so its counts can be
// checked exactly.
class SpinGaugeTest : public qvr1::testing::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
    StartGame(1);
  }
  static SpinGauge& Game() { return *gSpinGauge; }
  static SceneModelSlot& Fighter() { return (*gSceneSlots)[1]; }
  // Raises the flag by hand in place of pad input. It stays up until a play update takes it, and
  // frames_since_rotation, not this call, decides how much the turn is worth.
  static void Turn() { gBattleSceneWork->clockwise = 1; }
  // Enters the play phase at once.
  static void Play() {
    // A failed fatal assertion returns from this helper only, so the calling test still goes on
    // after it.
    BattleScenePhaseEnter(1);
    ASSERT_EQ(Phase(), 1);
  }
};

TEST_F(SpinGaugeTest, TurningEveryFrameFillsTheGaugeToAWinAndTheFlowGoesOn) {
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(gBattleSceneWork->player_slot, SlotAddress(1));
  EXPECT_EQ(gSceneObjectSet->mode, kSpinGaugeObjectMode) << "the reset of phase 0";
  EXPECT_EQ(RunUntil(1), kSpinGaugeIntroFrames + 1);
  int32_t turns = 0;
  // The bound of 100 ends the loop if the gauge never fills, so that shows as a wrong count and
  // not as a hang.
  while (Phase() == 1 && turns < 100) {
    Turn();
    RunFrame();
    ++turns;
  }
  EXPECT_EQ(Phase(), 2);
  // 33 turns of 3.0 make 99 and the 34th would make 102, so that turn reaches the maximum and is
  // cut back to it.
  EXPECT_EQ(turns, 34) << "3.0 a turn at the fastest pace";
  EXPECT_EQ(Game().gauge, kSpinGaugeMaximum);
  EXPECT_EQ(gBattleSceneWork->exit_code, kBattleSceneExitWon);
  EXPECT_EQ(gBattleSceneWork->interface_record.parts[0].second_value, 100);
  EXPECT_EQ(SlotSounds(1).back(), 0) << "the fighter's voice as the game is cleared";
  RunUntil(5);
  EXPECT_EQ(Phase(), 5);
  EXPECT_EQ(gBattleSceneWork->exit_code, kBattleSceneExitWon);
}

TEST_F(SpinGaugeTest, RunningOutOfTimeFailsIntoTheFailureMotionAndTheRetryMenuAfterIt) {
  Play();
  Turn();
  RunFrame();
  ASSERT_NE(Game().charge_task, 0u);
  // The RunFrame above has already used one frame of the limit, hence the one less here.
  EXPECT_EQ(RunUntil(3), static_cast<int32_t>(kSpinGaugeTimeLimit) - 1);
  EXPECT_EQ(Game().time_left, 0.0f);
  EXPECT_EQ(Fighter().motion_code, 0x10002u);
  EXPECT_EQ(Fighter().loop, 0);
  EXPECT_EQ(Fighter().two_channels, 0);
  EXPECT_EQ(gSceneObjectSet->mode, -1);
  EXPECT_EQ(gBattleSceneWork->interface_record.parts[0].gauge, 0);
  EXPECT_EQ(Game().charge_task, 0u) << "the charge sound ends with the failure";
  EXPECT_EQ(Heard("ScenePlayerKillTask"), 1);
  // The two cues play as the failure motion's time passes them, once each.
  for (float time : {10.0f, 30.0f, 50.0f, 60.0f}) {
    // The old time has to be saved before the new one is written: a cue plays when its time falls
    // in the span between the two.
    Fighter().previous_time = Fighter().time;
    Fighter().time = time;
    RunFrame();
  }
  EXPECT_EQ(CueSounds(), (std::vector<int32_t>{1, 1, 1, kSpinGaugeFailCues[0].sound, kSpinGaugeFailCues[1].sound}))
      << "the charge sound until 60 idle frames, then the two cues";
  EXPECT_EQ(Phase(), 3);
  // The frames above left the phase at 3, so it is this flag, the end of the fighter's motion,
  // that lets the failure go on to the menu.
  Fighter().finished = 1;
  RunFrame();
  EXPECT_EQ(Phase(), 4);
  sub_mode_ = 2;
  RunFrame();
  EXPECT_EQ(Phase(), 0) << "a retry starts the game again";
  EXPECT_EQ(Game().time_left, kSpinGaugeTimeLimit);
}

// The gain is 0.1 for each frame left of the window: 30 - 3 leaves 27 and gives 2.7, 45 - 30
// leaves 15 and gives 1.5. The target is the share of the window left, 1 - 3/30 = 0.9, except that
// a turn closer than 3 frames gets 1.
struct TurnCase {
  int32_t retries;
  int16_t since;  // frames since the last turn
  float gain;
  float target;  // the fighter's turning weight
};

TEST_F(SpinGaugeTest, ATurnFillsByHowSoonItFollowedTheLastWithinAWindowThatGrowsWithRetries) {
  const TurnCase cases[] = {
      {0, 0, 3.0f, 1.0f},
      {0, 2, 2.8f, 1.0f},  // closer than 3 frames: full weight
      {0, 3, 2.7f, 0.9f},
      {0, 30, 0.0f, 0.0f},                  // the full window adds nothing but still counts
      {0, 200, 0.0f, 0.0f},                 // later than the window is the window
      {5, 30, 1.5f, 1.0f - 30.0f / 45.0f},  // five retries: a 45-frame window
      {5, 45, 0.0f, 0.0f},
  };
  Play();
  for (const TurnCase& c : cases) {
    gBattleSceneWork->retry_count = c.retries;
    gBattleSceneWork->frames_since_rotation = c.since;
    // Set anew for each case, so the gains do not add up and the cap stays out of reach.
    Game().gauge = 10.0f;
    Turn();
    SpinGaugePlayUpdate(0);
    EXPECT_NEAR(Game().gauge - 10.0f, c.gain, 1e-5f) << c.retries << " retries, " << c.since << " frames";
    EXPECT_NEAR(Fighter().second_target, c.target, 1e-6f) << c.retries << " retries, " << c.since << " frames";
    EXPECT_EQ(gBattleSceneWork->frames_since_rotation, 0);
    EXPECT_EQ(gBattleSceneWork->clockwise, 0) << "the turn is consumed";
  }
}

TEST_F(SpinGaugeTest, TheGaugeIsCappedAndTestedBeforeTheTimeSoFillingItOnTheLastFrameWins) {
  Play();
  // Both endings fall due in one update: the turn brings more than the missing 0.5, and the last
  // 1.0 of the time runs out. Phase 2 instead of 3 shows which test comes first.
  Game().gauge = kSpinGaugeMaximum - 0.5f;
  Game().time_left = 1.0f;
  Turn();
  SpinGaugePlayUpdate(0);
  EXPECT_EQ(Game().gauge, kSpinGaugeMaximum);
  EXPECT_EQ(Game().time_left, 0.0f);
  EXPECT_EQ(Phase(), 2);
  EXPECT_EQ(gBattleSceneWork->exit_code, kBattleSceneExitWon);
}

TEST_F(SpinGaugeTest, TheChargeEffectsStartOncePerRunOfTurnsAndStopOnceAfterSixtyIdleFrames) {
  Play();
  for (int32_t frame = 0; frame < 5; ++frame) {
    Turn();
    SpinGaugePlayUpdate(0);
  }
  EXPECT_EQ(Heard("ScenePlayerSpawn"), 1);
  const uint32_t task = Game().charge_task;
  ASSERT_NE(task, 0u);
  // The last turn left the count at 0, so these 100 updates go well beyond the 60th and would show
  // a second stop.
  for (int32_t frame = 0; frame < 100; ++frame) SpinGaugePlayUpdate(0);
  EXPECT_EQ(Heard("FighterExtraStop"), 1) << "once, as the idle count reaches 60";
  EXPECT_EQ(gBattleSceneWork->frames_since_rotation, 100) << "the count goes on past 60";
  EXPECT_EQ(Game().charge_task, 0u);
  EXPECT_EQ(Game().spawned, 0);
  EXPECT_EQ(Fighter().second_target, 0.0f);
  // This turn comes 100 frames after the last. Starting the effects depends on the stop having
  // cleared the earlier task, not on how soon the turn follows.
  Turn();
  SpinGaugePlayUpdate(0);
  EXPECT_EQ(Heard("ScenePlayerSpawn"), 2) << "a new run of turns";
}

TEST_F(SpinGaugeTest, TheChargeSoundPlaysAtOnceThenEveryPeriodAndWaitsWhilePaused) {
  Play();
  Turn();
  SpinGaugePlayUpdate(0);
  const auto charge_sounds = [this] { return static_cast<int32_t>(CueSounds().size()); };
  RunFrame();
  EXPECT_EQ(charge_sounds(), 1) << "on its first frame";
  gBattleSceneWork->paused = 1;
  for (int32_t frame = 0; frame < 100; ++frame) {
    SpinGaugeChargeSoundTask(Game().charge_task);
    EndFrame();
  }
  EXPECT_EQ(charge_sounds(), 1);
  gBattleSceneWork->paused = 0;
  for (int32_t frame = 0; frame < static_cast<int32_t>(kSpinGaugeChargePeriod); ++frame) {
    // The task function is called on its own, so no play update counts idle frames here and ends
    // the charge sound meanwhile.
    SpinGaugeChargeSoundTask(Game().charge_task);
    EndFrame();
  }
  EXPECT_EQ(charge_sounds(), 2);
}

TEST_F(SpinGaugeTest, TheVoicePlaysAtMostOnceIn120PlayFramesAndTheVibrationFollowsTheTurningWeight) {
  Play();
  for (int32_t frame = 0; frame < 130; ++frame) {
    // 30 is the whole window without retries, so each turn gains 0. At 3.0 a turn the game would
    // be won after 34 frames, long before frame 120.
    gBattleSceneWork->frames_since_rotation = 30;  // slow turns: the gauge stays empty
    Turn();
    SpinGaugePlayUpdate(0);
    EndFrame();
  }
  EXPECT_EQ(SlotSounds(1), (std::vector<int32_t>{1, 1})) << "frames 0 and 120";
  // The slow level is the weight times 200 and the fast one switches on from 0.5: a weight of 0.4
  // gives 0 and 80, which reaches the pad as 0 and 81.
  const struct {
    float weight;
    uint8_t fast;
    uint8_t slow;
  } cases[] = {{0.0f, 0, 0}, {0.4f, 0, 80}, {0.5f, 1, 100}, {1.0f, 1, 200}};
  for (const auto& c : cases) {
    Fighter().second_weight = c.weight;
    SpinGaugePlayUpdate(0);
    // The pad takes the program, each level that is not 0 made odd, into the program and its motors.
    const uint8_t fast = c.fast != 0 ? c.fast | 1 : 0;
    const uint8_t slow = c.slow != 0 ? c.slow | 1 : 0;
    EXPECT_EQ(gBattleSceneWork->vibration_program[0], fast) << c.weight;
    EXPECT_EQ(gBattleSceneWork->vibration_program[1], slow) << c.weight;
    EXPECT_EQ(gPadBlock->actuators[0].bytes[0], fast) << c.weight;
    EXPECT_EQ(gPadBlock->actuators[0].bytes[1], slow) << c.weight;
  }
}

}  // namespace
