// The steering game from the battle entry's load through begin and start and
// the real phase machine: a time-out near the start point clears it, one away
// from it fails it into the closing motions and the retry menu; the line and
// sides from the models' places, the random and the player's pushes, the
// drift's bounds, the outer circle and the second model's cues.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/scene/battle_scene/battle_scene_phases.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/steer/scene_steer.h"
#include "game/scene/battle_scene/steer/steer_constants.h"
#include "game/scene/battle_scene/sub_module_task.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/scene/battle_scene/game_fixture.h"

namespace {

class SteerTest : public qvr1::testing::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
    // A fixed seed gives the same random pushes in every run. It is set before the start, so draws
    // made there are repeatable too.
    sdk::crt::srand(1);
    StartGame(0);
  }
  static SceneSteer& Steer() { return *gSceneSteer; }
  static SceneModelSlot& Slot(int32_t n) { return (*gSceneSlots)[n]; }
  // The line runs along z, so the x distance from the anchor is how far the player's model has
  // gone sideways.
  static float SideOffset() { return Slot(0).position.x - Steer().anchor.x; }
  static void Play() {
    BattleScenePhaseEnter(1);
    ASSERT_EQ(Phase(), 1);
  }
  // One play frame without random pushes.
  static void Step() {
    // Set before every update, so the countdown cannot reach a random push and the drift changes
    // only by what the test sets.
    Steer().idle_countdown = 1000;
    SceneSteerUpdate(0);
  }
};

TEST_F(SteerTest, TheStartLaysTheLineFromTheGoalAndItsSidesAndCreatesTheTwoSteeringTasks) {
  const SceneSteer& steer = Steer();
  EXPECT_EQ(gBattleSceneWork->player_slot, SlotAddress(0));
  EXPECT_EQ(gBattleSceneWork->second_slot, SlotAddress(1));
  EXPECT_EQ(steer.anchor.z, 0.0f);
  EXPECT_FLOAT_EQ(steer.direction.z, kSteerDirectionLength) << "from the goal towards the player";
  // Only the length is checked; which of the two sides the vector points to is left open.
  EXPECT_FLOAT_EQ(std::fabs(steer.side.x), kSteerSideLength);
  EXPECT_EQ(steer.side.z, 0.0f) << "across the line";
  EXPECT_EQ(steer.inside, 1);
  EXPECT_EQ(steer.time_left, kSteerTimeLimit);
  EXPECT_FLOAT_EQ(gSceneCameraPlayer->offset.y, kSteerEyeHeight * -kGoalDepth);
  ASSERT_NE(steer.tasks[0], 0u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(steer.tasks[0])->class_bits, kBattleSceneClassGame);
}

TEST_F(SteerTest, ATimeOutNearTheStartPointClearsTheGameAndTheFlowGoesOn) {
  Steer().idle_countdown = 1000000;
  EXPECT_EQ(RunUntil(1), 121) << "the intro's fixed frames";
  // Set again as play begins, so the countdown outlasts the whole time limit and no push moves the
  // model off the start point.
  Steer().idle_countdown = 1000000;
  EXPECT_EQ(RunUntil(2), static_cast<int32_t>(kSteerTimeLimit));
  EXPECT_EQ(gBattleSceneWork->exit_code, kBattleSceneExitWon);
  EXPECT_EQ(SlotSounds(0).back(), 1) << "the player's model cheers";
  EXPECT_EQ(gBattleSceneWork->interface_record.time_display, 0);
  RunUntil(5);
  EXPECT_EQ(Phase(), 5);
}

TEST_F(SteerTest, ATimeOutAwayFromTheStartPointFailsIntoTheClosingMotionsAndTheRetryMenu) {
  Play();
  // A drift at its upper bound carries the model sideways during the 40 frames left, more than 20
  // away by the time-out.
  Steer().drift = 1.0f;
  Steer().time_left = 40.0f;
  RunUntil(3);
  ASSERT_EQ(Phase(), 3);
  EXPECT_GT(std::fabs(SideOffset()), 20.0f);
  for (int32_t n : {0, 2}) {
    EXPECT_EQ(Slot(n).motion_code, 0x10001u) << n;
    EXPECT_EQ(Slot(n).loop, 0) << n;
  }
  EXPECT_EQ(gSceneCameraPlayer->curve, 0);
  EXPECT_EQ(gSceneCameraPlayer->offset.x, Slot(2).position.x) << "the curve plays at the second model";
  EXPECT_EQ(Steer().tasks[0], 0u);
  EXPECT_EQ(Steer().tasks[1], 0u);
  for (float time : {5.0f, 20.0f, 50.0f}) {
    // The old time is saved first, since a cue plays when its time lies between the two; in the
    // other order the span would be empty.
    Slot(0).previous_time = Slot(0).time;
    Slot(0).time = time;
    RunFrame();
  }
  EXPECT_EQ(CueSounds(), (std::vector<int32_t>{kSteerSlot0Cues[0].sound, kSteerSlot0Cues[1].sound}));
  EXPECT_EQ(gBattleSceneWork->interface_record.parts[0].gauge, 0);
  EXPECT_EQ(Phase(), 3);
  // The phase has stayed at 3 until now. Here the end of the camera's curve opens the retry menu,
  // where the spin-gauge game waits for its fighter's motion.
  gSceneCameraPlayer->finished = 1;
  RunFrame();
  EXPECT_EQ(Phase(), 4);
}

TEST_F(SteerTest, TheTimeOutDecidesByTheInsideFlagOfTheFrameBefore) {
  Play();
  // Flag and position contradict each other on purpose: 50 away with the flag still 1 clears the
  // game, exactly on the point with the flag 0 fails it.
  const struct {
    uint8_t inside_before;
    float offset;  // of the player's model from the start point, this frame
    int32_t phase;
  } cases[] = {{1, 50.0f, 2}, {0, 0.0f, 3}};
  for (const auto& c : cases) {
    // Each case ends in phase 2 or 3, so play has to be entered again.
    Play();
    Slot(0).position.x = Steer().anchor.x + c.offset;
    Steer().inside = c.inside_before;
    Steer().drift = 0.0f;
    Steer().time_left = 1.0f;
    Step();
    EXPECT_EQ(Phase(), c.phase) << "inside before: " << int{c.inside_before};
  }
}

struct PushCase {
  int16_t since;  // frames since the last turn
  bool clockwise;
  int32_t clockwise_before;
  int32_t anticlockwise_before;
  float drift_change;
};

TEST_F(SteerTest, ATurnPushesTheHarderTheSoonerItFollowsAndTheFirstAgainstTheLastDirectionTwiceAsHard) {
  // The push shrinks evenly with the frames since the last turn, up to a limit of 30: 0 frames
  // give all of it, 15 half, 30 nothing. Clockwise turns push the drift down, anticlockwise ones
  // up.
  const float fastest = kSteerInputGain * kSteerRotationLimit * kSteerFollowRate;
  const PushCase cases[] = {
      {0, false, 0, 0, fastest},
      {15, false, 0, 0, fastest / 2.0f},
      {30, false, 0, 0, 0.0f},
      {500, false, 0, 0, 0.0f},  // slower than the limit counts as the limit
      {0, true, 0, 0, -fastest},
      {0, false, 3, 0, fastest * kSteerFlipFactor},
      {0, true, 0, 2, -fastest * kSteerFlipFactor},
  };
  Play();
  for (const PushCase& c : cases) {
    Steer().drift = 0.0f;
    // A count above 0 marks the direction last turned. With 3 clockwise turns before it, an
    // anticlockwise turn is a change of direction and gets the flip factor.
    Steer().clockwise_count = c.clockwise_before;
    Steer().anticlockwise_count = c.anticlockwise_before;
    gBattleSceneWork->frames_since_rotation = c.since;
    (c.clockwise ? gBattleSceneWork->clockwise : gBattleSceneWork->anticlockwise) = 1;
    Step();
    EXPECT_NEAR(Steer().drift, c.drift_change, 1e-6f) << c.since << " frames, clockwise " << c.clockwise;
    // A turn clears the other direction's count. Every clockwise case starts from a clockwise
    // count of 0, so 1 is expected there.
    if (c.clockwise) {
      EXPECT_EQ(Steer().anticlockwise_count, 0);
      EXPECT_EQ(Steer().clockwise_count, 1);
    } else {
      EXPECT_EQ(Steer().clockwise_count, 0);
      EXPECT_EQ(Steer().anticlockwise_count, c.anticlockwise_before + 1);
    }
  }
}

TEST_F(SteerTest, FramesWithoutATurnAreCountedSoATurnAfterThirtyOfThemPushesNothing) {
  Play();
  gBattleSceneWork->frames_since_rotation = 0;
  Steer().drift = 0.0f;
  // Thirty steps without a turn bring the count from 0 to the limit, where a push is worth
  // nothing.
  for (int32_t frame = 0; frame < 30; ++frame) Step();
  EXPECT_EQ(gBattleSceneWork->frames_since_rotation, 30);
  gBattleSceneWork->clockwise = 1;
  Step();
  EXPECT_EQ(Steer().drift, 0.0f);
  EXPECT_EQ(gBattleSceneWork->frames_since_rotation, 0);
}

TEST_F(SteerTest, IdleModelsArePushedAgainstTheLastTurnEvery31To60FramesAndFromFiveRetriesOn56To60) {
  Play();
  for (const int32_t retries : {0, 5}) {
    gBattleSceneWork->retry_count = retries;
    int32_t lowest = 1000;
    // With the countdown at 1 every call pushes and draws a new wait. 200 draws from the seeded
    // sequence are enough to meet the lowest of the 30 possible waits, or of the 5 after five
    // retries.
    for (int32_t push = 0; push < 200; ++push) {
      Steer().drift = 0.0f;
      Steer().clockwise_count = 1;
      Steer().idle_countdown = 1;
      // Called directly, as Step would set the countdown to 1000 and hold the push off.
      SceneSteerUpdate(0);
      EXPECT_GE(Steer().drift, 0.0f) << "against the last, clockwise, turn";
      lowest = std::min<int32_t>(lowest, Steer().idle_countdown);
      EXPECT_LE(Steer().idle_countdown, 60);
    }
    EXPECT_EQ(lowest, retries == 0 ? 31 : 56);
  }
  Steer().drift = 0.0f;
  Steer().clockwise_count = 0;
  Steer().anticlockwise_count = 1;
  Steer().idle_countdown = 1;
  SceneSteerUpdate(0);
  EXPECT_LE(Steer().drift, 0.0f) << "against an anticlockwise turn";
}

TEST_F(SteerTest, TheDriftIsBoundedAndTheModelIsHeldWithinTheOuterCircle) {
  Play();
  for (const auto& [drift, bounded] : {std::pair{1.5f, 1.0f}, std::pair{-1.5f, kSteerDriftLow}}) {
    Steer().drift = drift;
    Step();
    EXPECT_EQ(Steer().drift, bounded);
  }
  // The model starts 5 outside the circle with the drift at its bound, and one step has to bring
  // it back to the radius.
  Slot(0).position.x = Steer().anchor.x + kSteerOuterRadius + 5.0f;
  // Both models start at the same x, so any difference afterwards would mean that only one was
  // moved.
  Slot(2).position.x = Slot(0).position.x;
  Steer().drift = 1.0f;
  Step();
  const float dx = Slot(0).position.x - Steer().anchor.x;
  const float dz = Slot(0).position.z - Steer().anchor.z;
  EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), kSteerOuterRadius, 1e-3f);
  EXPECT_EQ(Slot(2).position.x - Slot(0).position.x, 0.0f) << "the second model moves with the player's";
}

TEST_F(SteerTest, TheSecondModelsCuesPlayOnlyWhileItsFirstTrackRunsAndNotWhilePaused) {
  const uint32_t task = Steer().tasks[0];
  const auto advance = [&](float time) {
    Slot(2).previous_time = Slot(2).time;
    Slot(2).time = time;
    SceneSteerEventsB(task);
    EndFrame();
  };
  // The first cue's time is passed during the pause and is not made up for later: the next call
  // starts its span at that time and plays the second cue alone.
  gBattleSceneWork->paused = 1;
  advance(kSteerSlot2Cues[0].time);
  gBattleSceneWork->paused = 0;
  advance(kSteerSlot2Cues[1].time);
  Slot(2).motion_code = 0x10001;
  advance(kSteerSlot2Cues[1].time + 100.0f);
  // Back to the start on the first track, so the first cue can be passed again. That is why it
  // comes after the second in the expected list.
  Slot(2).time = 0.0f;
  Slot(2).motion_code = 0x10000;
  advance(kSteerSlot2Cues[0].time);
  EXPECT_EQ(CueSounds(), (std::vector<int32_t>{kSteerSlot2Cues[1].sound, kSteerSlot2Cues[0].sound}));
}

}  // namespace
