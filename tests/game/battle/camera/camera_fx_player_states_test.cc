// The per-player camera task states: the charge gathers streak pairs on every
// running frame of its window and lights its glow exactly once, which then
// stays on the followed point; nothing counts, spawns or follows while the
// battle stands still; the release ends after the frame whose timer first
// passes the charge's time; a glow removed by key is let go of, so the follow
// step leaves its reused block alone; the trail lays its four sprites on the
// arc about the pivot and ends the task and the phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_player.h"
#include "game/battle/camera/camera_player_task.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/node_pool.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

constexpr int16_t kCameraStatesPoint = 3;

class CameraFxPlayerStatesTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    CameraStartTasks();
    Point() = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  }
  static FighterWork& Fighter() { return Work().fighters[0]; }
  static Vec4& Point() { return Fighter().ref_points[kCameraStatesPoint]; }
  static CameraPlayer& Record() { return gCameraPlayer->players[0]; }
  // Runs player 0's camera task state once; false when there is no task.
  static bool StateFrame() {
    const uint32_t task = gCameraPlayerTask->tasks[0];
    if (task == 0u) return false;
    rex::GuestCall(uint32_t{rex::GuestPtr<TaskRecord>(task)->update}, task);
    return true;
  }
  static int32_t Count(int32_t kind) { return CameraNodeListOf(kind).count; }
};

TEST_F(CameraFxPlayerStatesTest, TheChargeGathersInItsWindowAndLightsItsGlowOnce) {
  FighterTaskCommand(0, kCameraStatesPoint, kCameraPlayerCharge);
  int32_t glows = 0;
  for (int32_t frame = 0; frame < 30; ++frame) {
    const auto timer = static_cast<float>(frame);  // the timer the frame spawns with
    const int32_t streaks = Count(kCameraStreakKind);
    const uint32_t glow_before = Record().glow_node;
    Point() = Vec4{1.0f, 2.0f, static_cast<float>(frame), 1.0f};
    ASSERT_TRUE(StateFrame());
    const bool gathers = kCameraGatherStart <= timer && timer < kCameraGatherEnd;
    EXPECT_EQ(Count(kCameraStreakKind) - streaks, gathers ? 2 : 0) << frame;
    if (Record().glow_node != glow_before) ++glows;
    const bool lit = timer > kCameraGatherStart;
    EXPECT_EQ(Record().glow_node != 0u, lit) << frame;
    EXPECT_EQ(Record().point_now.z, static_cast<float>(frame)) << frame;
    if (lit) {
      for (const CameraSprite& s : CameraNodeAt(Record().glow_node).sprites)
        EXPECT_EQ(s.position.z, Record().point_now.z);
    }
  }
  EXPECT_EQ(glows, 1);
  const CameraNode& glow = CameraNodeAt(Record().glow_node);
  EXPECT_EQ(glow.key, 256);
  EXPECT_EQ(glow.flags, 0x0014);
  EXPECT_EQ(glow.count, 4);
  // Lit in the frame whose timer was 3 (the advance to 3 passed the start): it lasts to the end time.
  EXPECT_EQ(glow.lifetime, kCameraPlayerChargeTime - 3.0f + 1.0f);
  const float sizes[4] = {kCameraGlowCoreSize, kCameraGlowRingSize, kCameraGlowRingSize * kCameraGlowRingRatio,
                          kCameraGlowRingSize * kCameraGlowRingRatio * kCameraGlowRingRatio};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(glow.sprites[k].size_start, sizes[k]) << k;
  // Every streak starts on the sphere about the point of its frame (the point moved along z only).
  for (uint32_t node : Nodes(kCameraStreakKind)) {
    const CameraNode& n = CameraNodeAt(node);
    EXPECT_EQ(n.key, 257);
    for (const CameraStreak& s : n.streak.streaks) {
      EXPECT_EQ(s.end_a.y, s.end_b.y);
      EXPECT_NEAR(s.end_a.x - 1.0f, -s.axis.x * kCameraGatherRadius, 1e-4f);
      EXPECT_NEAR(s.end_a.y - 2.0f, -s.axis.y * kCameraGatherRadius, 1e-4f);
    }
  }
}

TEST_F(CameraFxPlayerStatesTest, AStillBattleNeitherCountsNorSpawnsNorFollows) {
  struct Case {
    int32_t pause_owner;
    float time_step;
  };
  for (const Case& c : {Case{1, 1.0f}, Case{0, 0.0f}}) {
    CameraModeClear(0u);
    Work().pause_owner = 0;
    Work().time_step = 1.0f;
    Point().z = 3.0f;
    FighterTaskCommand(0, kCameraStatesPoint, kCameraPlayerCharge);
    for (int32_t frame = 0; frame < 4; ++frame) StateFrame();  // timer 4, glow lit, streaks gathering
    const int32_t nodes = Count(kCameraStreakKind) + Count(kCameraSpriteKind);
    Work().pause_owner = c.pause_owner;
    Work().time_step = c.time_step;
    Point().z = 50.0f;
    // The first still frame spawns once more from the last advance; the next ones nothing.
    StateFrame();
    const int32_t after_first = Count(kCameraStreakKind) + Count(kCameraSpriteKind);
    EXPECT_EQ(after_first, nodes + 2) << c.pause_owner;
    for (int32_t frame = 0; frame < 3; ++frame) StateFrame();
    EXPECT_EQ(Count(kCameraStreakKind) + Count(kCameraSpriteKind), after_first) << c.pause_owner;
    EXPECT_EQ(Record().timer, 4.0f) << c.pause_owner;
    EXPECT_EQ(Record().point_now.z, 3.0f) << c.pause_owner;
  }
}

TEST_F(CameraFxPlayerStatesTest, AGlowTakenAwayIsLetGoOfAndTheReleaseLastsAsLongAsTheCharge) {
  FighterTaskCommand(0, kCameraStatesPoint, kCameraPlayerCharge);
  for (int32_t frame = 0; frame < 6; ++frame) StateFrame();
  const uint32_t glow = Record().glow_node;
  ASSERT_NE(glow, 0u);
  CameraNodeRemoveByKey(CameraPlayerKey(0, 0));
  EXPECT_EQ(Record().glow_node, 0u);
  EXPECT_EQ(Count(kCameraSpriteKind), 0) << "the glow's continuations go with it";
  // The freed block now serves another user: the charge's follow step leaves it alone.
  uint32_t block = 0;
  do {
    block = NodePoolAlloc();
  } while (block != glow && block != 0u);
  ASSERT_EQ(block, glow);
  std::memset(rex::GuestPtr<uint8_t>(block), 0xAB, sizeof(CameraNode));
  Point().x = 9.0f;
  StateFrame();  // charged for 7 time units
  EXPECT_EQ(Record().point_now.x, 9.0f);
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(block);
  EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(CameraNode), [](uint8_t b) { return b == 0xAB; }));

  const uint32_t task = gCameraPlayerTask->tasks[0];
  FighterTaskCommand(0, kCameraStatesPoint, kCameraPlayerRelease);
  EXPECT_EQ(gCameraPlayerTask->tasks[0], task);
  int32_t frames = 0;
  while (StateFrame()) {
    ++frames;
    ASSERT_LE(frames, 10);
  }
  EXPECT_EQ(frames, 8) << "ends in the frame whose timer first exceeds 7";
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskDead);
  EXPECT_EQ(Record().phase, 0);
}

TEST_F(CameraFxPlayerStatesTest, TheTrailLaysItsSpritesOnTheArcAboutThePivotAndEnds) {
  Fighter().ref_points[0] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  Point() = Vec4{10.0f, 0.0f, 0.0f, 1.0f};
  FighterTaskCommand(0, kCameraStatesPoint, kCameraPlayerCharge);
  FighterTaskCommand(0, kCameraStatesPoint, kCameraPlayerTrail);
  Record().end_time = 3.0f;
  const uint32_t task = gCameraPlayerTask->tasks[0];
  // A point held still: the four sprites of the frame coincide on it.
  ASSERT_TRUE(StateFrame());
  const std::vector<uint32_t> first = Nodes(kCameraSpriteKind);
  ASSERT_EQ(first.size(), 1u);
  const CameraNode& still = CameraNodeAt(first[0]);
  EXPECT_EQ(still.key, 258);
  EXPECT_EQ(still.flags, 0x0054);
  for (const CameraSprite& s : still.sprites) {
    EXPECT_NEAR(s.position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(s.position.z, 0.0f, 1e-5f);
  }
  // A quarter turn about the pivot: the sprites lie on the circle of radius 10, turning from x toward z.
  Point() = Vec4{0.0f, 0.0f, 10.0f, 1.0f};
  ASSERT_TRUE(StateFrame());  // follows the point
  ASSERT_TRUE(StateFrame());  // lays the arc from the last point to the current one
  const CameraNode& arc = CameraNodeAt(Nodes(kCameraSpriteKind).back());
  float angle = -1.0f;
  for (const CameraSprite& s : arc.sprites) {
    EXPECT_NEAR(std::hypot(s.position.x, s.position.z), 10.0f, 1e-4f);
    const float a = std::atan2(s.position.z, s.position.x);
    EXPECT_GT(a, angle);
    angle = a;
    EXPECT_NEAR(s.direction.x * 10.0f, s.position.x, 1e-4f);
  }
  EXPECT_LT(angle, 1.5707964f);
  EXPECT_GT(arc.sprites[1].size_start, arc.sprites[0].size_start) << "the sweep grows with the move";
  // Its fourth frame passes the end time of 3: the task ends and the phase idles.
  EXPECT_TRUE(StateFrame());
  EXPECT_EQ(gCameraPlayerTask->tasks[0], 0u);
  EXPECT_EQ(Record().phase, 0);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskDead);
}

}  // namespace
