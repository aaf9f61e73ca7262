// The steering game's strip over a real renderer: its four corners from the
// start point to the goal at the strip's height, its colour by the inside
// flag with an alpha on a 120-frame triangle wave, and its frame counter,
// which stands still while the module is paused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/steer/scene_steer.h"
#include "game/scene/battle_scene/steer/steer_constants.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/render/batch_fixture.h"

namespace {

class SteerPathTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    *gBattleSceneWork = BattleSceneWork{};
    gBattleSceneWork->time_step = 1.0f;
    SceneSteer& steer = *gSceneSteer;
    steer = SceneSteer{};
    steer.anchor = {0.0f, 0.0f, 0.0f, 1.0f};
    steer.direction = {0.0f, 0.0f, 30.0f, 1.0f};
    steer.side = {10.0f, 0.0f, 0.0f, 1.0f};
    (*gSceneSlots)[kSteerGoalSlot].position = {0.0f, 0.0f, -60.0f, 1.0f};
    task_ = sdk::crt::calloc(1, sizeof(TaskRecord));
  }
  void TearDown() override {
    sdk::crt::free(task_);
    BatchTest::TearDown();
  }
  TaskRecord& Task() { return *rex::GuestPtr<TaskRecord>(task_); }
  // Draws the strip at frame n; gives the draw.
  std::vector<qvr1::testing::DrawnBatch> Draw(int32_t n) {
    Task().work[0] = static_cast<uint32_t>(n);
    SceneSteerPathDraw(task_);
    return TakeDrawnBatches();
  }
  uint32_t task_ = 0;
};

TEST_F(SteerPathTest, TheStripRunsFromTheStartPointToTheGoalAtItsHeight) {
  const std::vector<qvr1::testing::DrawnBatch> batches = Draw(0);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].vertices.size(), 4u);
  const float corners[4][3] = {{10.0f, kSteerStripHeight, 30.0f},
                               {-10.0f, kSteerStripHeight, 30.0f},
                               {10.0f, kSteerStripHeight, -60.0f},
                               {-10.0f, kSteerStripHeight, -60.0f}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(batches[0].vertices[k].x, corners[k][0]) << k;
    EXPECT_EQ(batches[0].vertices[k].y, corners[k][1]) << k;
    EXPECT_EQ(batches[0].vertices[k].z, corners[k][2]) << k;
  }
}

// The strip's colour as the device gets it (ARGB, 8 bits a channel).
uint32_t Packed(const Vec4& colour, float alpha) {
  const auto channel = [](float c) { return static_cast<uint32_t>(c * 255.0f); };
  return channel(alpha) << 24 | channel(colour.x) << 16 | channel(colour.y) << 8 | channel(colour.z);
}

TEST_F(SteerPathTest, TheColourShowsTheInsideFlagWithAnAlphaOnA120FrameTriangleWave) {
  const struct {
    int32_t n;
    uint8_t inside;
    float alpha;  // p + (1 - p) x h, p rising over frames 0-59 and falling over 60-119
  } cases[] = {{0, 0, 0.5f},  {30, 1, 0.75f}, {59, 1, 59.0f / 60.0f * 0.5f + 0.5f},
               {60, 0, 1.0f}, {90, 1, 0.75f}, {120, 0, 0.5f}};
  for (const auto& c : cases) {
    gSceneSteer->inside = c.inside;
    const std::vector<qvr1::testing::DrawnBatch> batches = Draw(c.n);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices[0].colour, Packed(kSteerPathColours[c.inside], c.alpha)) << c.n;
  }
}

TEST_F(SteerPathTest, TheCounterAdvancesByTheTimeStepAndStandsStillWhilePaused) {
  Draw(120);
  EXPECT_EQ(Task().work[0], 121u);
  gBattleSceneWork->paused = 1;
  Draw(7);
  EXPECT_EQ(Task().work[0], 7u);
}

}  // namespace
