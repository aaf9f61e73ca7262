// Mode 13: each command is taken only in its phase; a command out of phase
// ends the player's task, and the stop also takes away the player's nodes;
// the release removes the charge's two keys; the trail's end time comes from
// the action's first type-1 track; the players' keys are their own.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_player.h"
#include "game/battle/camera/camera_player_task.h"
#include "game/battle/camera/constants.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

class CameraFxPlayerTaskTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    CameraStartTasks();
  }
  // One sprite node with each of the player's three keys.
  static void KeyedNodes(int32_t player) {
    for (int32_t k = 0; k < 3; ++k) CameraNodeAt(CameraNodeCreate(kCameraSpriteKind)).key = CameraPlayerKey(player, k);
  }
  static int32_t NodesWithKey(int32_t key) {
    int32_t n = 0;
    for (uint32_t node = CameraNodeListOf(kCameraSpriteKind).first; node != 0; node = CameraNodeAt(node).next) {
      n += CameraNodeAt(node).key == key;
    }
    return n;
  }
};

TEST_F(CameraFxPlayerTaskTest, CommandsFollowThePhaseTable) {
  struct Case {
    bool with_task;  // command 1 given first
    int16_t phase;   // then the phase set to this
    int32_t command;
    int16_t phase_after;
    bool task_after;  // the same (or a new) task lives
    bool killed;      // the earlier task was killed
    int32_t keys_left[3];
  };
  const Case cases[] = {
      {false, 0, 2, 0, false, false, {1, 1, 1}}, {false, 0, 3, 0, false, false, {1, 1, 1}},
      {false, 0, 0, 0, false, false, {0, 0, 0}}, {false, 0, 1, 1, true, false, {1, 1, 1}},
      {true, 1, 1, 0, false, true, {1, 1, 1}},   {true, 1, 2, 0, true, false, {0, 0, 1}},
      {true, 1, 3, 3, true, false, {1, 1, 1}},   {true, 3, 2, 0, false, true, {1, 1, 1}},
      {true, 3, 0, 0, false, true, {0, 0, 0}},   {true, 0, 1, 1, true, false, {1, 1, 1}},
  };
  int index = 0;
  for (const Case& c : cases) {
    CameraModeClear(0u);
    uint32_t before = 0;
    if (c.with_task) {
      FighterTaskCommand(0, 3, kCameraPlayerCharge);
      before = gCameraPlayerTask->tasks[0];
      ASSERT_NE(before, 0u);
    }
    gCameraPlayer->players[0].phase = c.phase;
    KeyedNodes(0);
    FighterTaskCommand(0, 3, c.command);
    const uint32_t after = gCameraPlayerTask->tasks[0];
    EXPECT_EQ(gCameraPlayer->players[0].phase, c.phase_after) << index;
    EXPECT_EQ(after != 0u, c.task_after) << index;
    if (before != 0u) {
      EXPECT_EQ(rex::GuestPtr<TaskRecord>(before)->update == kTaskDead, c.killed) << index;
    }
    if (c.with_task && c.task_after) {
      EXPECT_EQ(after, before) << index;  // the running task is reused
    }
    if (after != 0u) {
      EXPECT_EQ(rex::GuestPtr<TaskRecord>(after)->work[0], rex::GuestAddressOf(&gCameraPlayer->players[0]));
    }
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(NodesWithKey(CameraPlayerKey(0, k)), c.keys_left[k]) << index << k;
    ++index;
  }
}

TEST_F(CameraFxPlayerTaskTest, ChargeAndTrailSetTheirRecordAndThePlayersStayApart) {
  FighterWork& f = Work().fighters[1];
  f.ref_points[0] = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  f.ref_points[5] = Vec4{5.0f, 6.0f, 7.0f, 1.0f};
  KeyedNodes(0);
  FighterTaskCommand(1, 5, kCameraPlayerCharge);
  const CameraPlayer& r = gCameraPlayer->players[1];
  EXPECT_EQ(r.phase, 1);
  EXPECT_EQ(r.value, 5);
  EXPECT_EQ(r.point_now.y, 6.0f);
  EXPECT_EQ(r.previous_timer, -float{Work().time_step});
  EXPECT_EQ(r.end_time, kCameraPlayerChargeTime);
  EXPECT_EQ(gCameraPlayerTask->tasks[0], 0u);

  // An action whose second track is of type 1, its last key at frame 40, at action time 25.
  const uint32_t action = MemAlloc(sizeof(ActionEntry) + 2 * sizeof(EventTrack) + 2 * sizeof(EventKey));
  auto* entry = rex::GuestPtr<ActionEntry>(action);
  *entry = ActionEntry{};
  auto* tracks = reinterpret_cast<EventTrack*>(entry + 1);
  auto* keys = reinterpret_cast<EventKey*>(tracks + 2);
  entry->track_count = 2;
  entry->tracks = rex::GuestAddressOf(tracks);
  tracks[0] = EventTrack{};
  tracks[0].type = 0;
  tracks[1].type = 1;
  tracks[1].key_count = 2;
  tracks[1].keys = rex::GuestAddressOf(keys);
  keys[0] = EventKey{};
  keys[1] = EventKey{};
  keys[1].frame = 40;
  f.action_data = action;
  f.action_time = 25.0f;
  FighterTaskCommand(1, 0, kCameraPlayerTrail);
  EXPECT_EQ(r.phase, 3);
  EXPECT_EQ(r.end_time, 40.0f - 25.0f + kCameraPlayerTrailExtra);
  EXPECT_EQ(r.origin.z, 3.0f);
  EXPECT_EQ(r.sweep, kCameraPlayerSweep);

  // Player 1's stop takes its keys 512, 514 and 516 only.
  KeyedNodes(1);
  FighterTaskCommand(1, 0, kCameraPlayerStop);
  EXPECT_EQ(gCameraPlayerTask->tasks[1], 0u);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(NodesWithKey(CameraPlayerKey(1, k)), 0) << k;
    EXPECT_EQ(NodesWithKey(CameraPlayerKey(0, k)), 1) << k;
  }
  EXPECT_EQ(CameraPlayerKey(1, 2), 516);
}

}  // namespace
