// Homing shots: straight flight for their time, holding until released,
// homing on the opponent's reference point 1 until close enough; a full
// table gives the point back; the manager's start ends the shots it forgets.
#include <gtest/gtest.h>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_homing.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// The fixture sets round values so that a flight can be worked out by hand: 2 units a frame, a
// turn blend capped at 1, and a target at x 20, z 6. The end distance is stored squared, so 4
// means 2 units.
class EffectHomingTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    rex::Store<float>(qvr1::fx::kShotSpeed, 2.0f);
    rex::Store<float>(qvr1::fx::kShotTurnBlend, 0.5f);
    rex::Store<float>(qvr1::fx::kShotTurnLimit, 1.0f);
    rex::Store<float>(qvr1::fx::kShotEndDistanceSq, 4.0f);
    Fighter(1).ref_points[1] = Vec4{20.0f, 0.0f, 6.0f, 1.0f};
  }
  // The start velocity has length 5 on purpose: only its direction should survive, scaled to the
  // shot speed of 2.
  static void Shoot(int32_t player, float duration) {
    rex::GuestLocal<Vec4> position;
    rex::GuestLocal<Vec4> velocity;
    *position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    *velocity = Vec4{0.0f, 0.0f, 5.0f, 0.0f};
    FxHomingShotStart(FighterAt(player), position.address(), velocity.address(), duration);
  }
  static FighterPoint& Point(int32_t player, int32_t k) { return Fighter(player).points[k]; }
};

TEST_F(EffectHomingTest, AShotFliesStraightHoldsThenHomesAndEnds) {
  Shoot(0, 3.0f);
  FighterPoint& p = Point(0, 0);
  EXPECT_EQ(p.active, 1);
  EXPECT_EQ(p.velocity.z, 2.0f) << "the velocity takes the shot speed";
  for (int32_t frame = 0; frame < 5; ++frame) Frame();
  // Three frames at 2 units make 6. The age goes on counting while the shot holds, hence 5 after
  // five frames.
  EXPECT_EQ(p.point.z, 6.0f) << "three frames of flight, then it holds";
  EXPECT_EQ(p.age, 5.0f);
  FxHomingShotReleaseAll();
  Frame();
  // The shot waits at z 6, level with the target, so the full turn leaves only x.
  EXPECT_EQ(p.velocity.x, 2.0f) << "the blend (1 + 5) x 0.5 is held at its limit: straight at the target";
  EXPECT_EQ(p.point.x, 2.0f);
  int32_t frames = 1;
  // At 2 units a frame the shot is at x 18 after frame 9, where the squared distance is exactly 4
  // and it flies on; frame 10 brings it to 20 and ends it.
  while (p.active != 0 && frames < 20) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 10) << "ended once strictly within the end distance, not at it";
  EXPECT_EQ(gFxHomingShotTasks->task[0], 0u);
  Frame();
  EXPECT_EQ(gTaskList->live_count, 0u);
}

TEST_F(EffectHomingTest, AFrozenShotDoesNothingAndEndsOnTheFirstFreeFrame) {
  Shoot(0, 10.0f);
  Work().pause_owner = 1;
  // The point is cleared during the pause, yet the task keeps its table entry until the pause is
  // lifted, because a frozen shot does not even look at its point.
  Point(0, 0).active = 0;
  Frame();
  EXPECT_NE(gFxHomingShotTasks->task[0], 0u);
  EXPECT_EQ(Point(0, 0).point.z, 0.0f);
  Work().pause_owner = 0;
  Frame();
  EXPECT_EQ(gFxHomingShotTasks->task[0], 0u);
}

TEST_F(EffectHomingTest, AFullTableGivesThePointBack) {
  qvr1::testing::LogCapture log;
  for (int32_t k = 0; k < kFxHomingShots; ++k) Shoot(0, 1.0f);
  Shoot(0, 1.0f);  // no point left: nothing happens
  // Player 1 still has points, so this start takes one and only then finds the table full. Without
  // giving it back, the point would stay active with no task to end it.
  Shoot(1, 1.0f);
  EXPECT_EQ(Point(1, 0).active, 0) << "the point the shot took is free again";
  EXPECT_TRUE(log.ContainsPrefix("effects: all 16 homing shots are flying"));
  FxHomingShotKillAll();
  for (int32_t k = 0; k < kFxHomingShots; ++k) EXPECT_EQ(Point(0, k).active, 0);
  for (uint32_t entry : gFxHomingShotTasks->task) EXPECT_EQ(entry, 0u);
}

TEST_F(EffectHomingTest, TheManagersStartEndsTheShotsBeforeEmptyingTheTable) {
  Shoot(0, 1.0f);
  Shoot(1, 1.0f);
  // The running tasks are found through the table. Emptying it first would leave both points
  // active with nothing pointing to their tasks.
  FxStart();
  TaskRunAll();
  EXPECT_EQ(Point(0, 0).active, 0);
  EXPECT_EQ(Point(1, 0).active, 0);
  EXPECT_EQ(gTaskList->live_count, 4u) << "only the manager's four tasks live";
  FxTerm();
}

}  // namespace
