// The camera switch and the camera's life: a locked switch runs nothing, a
// mode past the table is recorded without an entry, a nested request leaves
// the outer mode current, the parameter block arrives word by word; the start
// makes one set of camera tasks however often it runs, the stop ends them and
// frees the nodes, the teardown and the scene switch keep the lock, and the
// clearing mode ends the player tasks and frees the nodes without callbacks.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_node_draw.h"
#include "game/battle/camera/camera_player.h"
#include "game/battle/camera/camera_switch.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/node_pool.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

struct CameraFxSwitchSeen {
  int32_t request;
  int32_t current;
  std::array<uint32_t, 4> words;
  bool operator==(const CameraFxSwitchSeen&) const = default;
};
std::vector<CameraFxSwitchSeen> g_camera_fx_switch_seen;
int32_t g_camera_fx_switch_inner = -1;  // the mode an entry requests inside itself, -1 none
int32_t g_camera_fx_switch_removed = 0;

CameraFxSwitchSeen CameraFxSwitchNow(uint32_t params) {
  const CameraModeParams& p = *rex::GuestPtr<CameraModeParams>(params);
  return {*gCameraModeRequest, *gCameraModeCurrent, {p.words[0], p.words[1], p.words[2], p.words[3]}};
}

}  // namespace

// A mode entry: records what it sees, requests the inner mode if one is set, and records again.
void CameraFxSwitchEntry(uint32_t params) {
  g_camera_fx_switch_seen.push_back(CameraFxSwitchNow(params));
  if (g_camera_fx_switch_inner < 0) return;
  const int32_t inner = g_camera_fx_switch_inner;
  g_camera_fx_switch_inner = -1;
  CameraSetMode(inner, 0x0000000100000002ull, 0);
  g_camera_fx_switch_seen.push_back(CameraFxSwitchNow(params));
}
REX_FUNC(CameraFxSwitchEntry);

void CameraFxSwitchOnRemove(uint32_t /*node*/) { ++g_camera_fx_switch_removed; }
REX_FUNC(CameraFxSwitchOnRemove);

namespace {

using qvr1::testing::LiveBattleTasks;

class CameraFxSwitchTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    g_camera_fx_switch_seen.clear();
    g_camera_fx_switch_inner = -1;
    g_camera_fx_switch_removed = 0;
    CameraModes();
    for (int32_t mode : {0, 5, 6}) {
      rex::WriteOperationSlots(gCameraModeTable->slots,
                               {rex::Operation<&CameraFxSwitchEntry>(static_cast<uint32_t>(mode))});
    }
  }
  static size_t CameraTasks() {
    size_t n = 0;
    for (const BattleTaskKind& task : LiveBattleTasks()) n += task.group_bits == kCameraTaskGroup;
    return n;
  }
  static uint32_t KeyedNode(int32_t kind) {
    const uint32_t node = CameraNodeCreate(kind);
    CameraNodeAt(node).on_remove = rex::GuestAddressOfFunction<&CameraFxSwitchOnRemove>();
    return node;
  }
};

TEST_F(CameraFxSwitchTest, RequestsFollowTheLockIdleAndNestingRules) {
  CameraStartTasks();
  CameraSetMode(0, 0x1111111122222222ull, 0x3333333344444444ull);
  ASSERT_EQ(g_camera_fx_switch_seen.size(), 1u);
  EXPECT_EQ(g_camera_fx_switch_seen[0],
            (CameraFxSwitchSeen{0, -1, {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u}}));
  EXPECT_EQ(*gCameraModeCurrent, 0);
  EXPECT_EQ(*gCameraModeRequest, kCameraSwitchIdle);

  // A mode without an entry is recorded.
  g_camera_fx_switch_seen.clear();
  CameraSetMode(20, 0, 0);
  CameraSetMode(-3, 0, 0);
  EXPECT_TRUE(g_camera_fx_switch_seen.empty());
  EXPECT_EQ(*gCameraModeCurrent, -3);
  EXPECT_EQ(*gCameraModeRequest, kCameraSwitchIdle);

  // Nested: the inner request runs whole; the outer mode is current at the end.
  g_camera_fx_switch_inner = 6;
  CameraSetMode(5, 0, 0);
  ASSERT_EQ(g_camera_fx_switch_seen.size(), 3u);
  EXPECT_EQ(g_camera_fx_switch_seen[0].request, 5);
  EXPECT_EQ(g_camera_fx_switch_seen[1], (CameraFxSwitchSeen{6, -3, {1, 2, 0, 0}}));
  EXPECT_EQ(g_camera_fx_switch_seen[2].request, kCameraSwitchIdle);
  EXPECT_EQ(g_camera_fx_switch_seen[2].current, 6);
  EXPECT_EQ(*gCameraModeCurrent, 5);

  // Locked after the stop; the teardown and the scene switch keep the lock.
  g_camera_fx_switch_seen.clear();
  CameraStop();
  CameraSetMode(0, 0, 0);
  CameraTerm();
  CameraSetMode(0, 0, 0);
  CameraReset();
  CameraSetMode(0, 0, 0);
  EXPECT_TRUE(g_camera_fx_switch_seen.empty());
  EXPECT_EQ(*gCameraModeCurrent, kCameraSwitchLocked);
  EXPECT_EQ(*gCameraModeRequest, kCameraSwitchLocked);
}

TEST_F(CameraFxSwitchTest, ARequestOutsideABattleRunsNothing) {
  CameraStartTasks();
  *gBattleWork = 0u;
  CameraSetMode(0, 0, 0);
  EXPECT_TRUE(g_camera_fx_switch_seen.empty());
  EXPECT_EQ(*gCameraModeCurrent, kCameraSwitchIdle);
}

TEST_F(CameraFxSwitchTest, TheStartMakesOneSetOfTasksAndTheStopEndsThemAndTheNodes) {
  CameraStart();
  CameraStart();
  EXPECT_EQ(CameraTasks(), 3u);
  for (const BattleTaskKind& kind : {kCameraViewDirTask, kCameraIdleTask, kCameraNodeDrawTask}) {
    EXPECT_TRUE(qvr1::testing::BattleTaskAlive(kind)) << kind.priority;
  }
  for (int32_t p = 0; p < kCameraPlayers; ++p) {
    const CameraPlayer& record = gCameraPlayer->players[p];
    EXPECT_EQ(record.player, p);
    EXPECT_EQ(record.value, kCameraPlayerRestValue);
    EXPECT_EQ(record.fighter, rex::GuestAddressOf(&Work().fighters[p]));
  }
  // The view-direction and node draw tasks run with the battle camera.
  TaskRunAll();
  EXPECT_EQ(gCameraViewDir->z, -10.0f);
  EXPECT_EQ(gCameraViewDirUnit->z, -1.0f);

  KeyedNode(kCameraSpriteKind);
  KeyedNode(kCameraDiscKind);
  gCameraPlayerTask->tasks[1] = 0x1234u;
  CameraStop();
  EXPECT_EQ(CameraTasks(), 0u);
  EXPECT_EQ(gNodePool->count, 0);
  EXPECT_EQ(g_camera_fx_switch_removed, 0);
  EXPECT_EQ(gCameraPlayerTask->tasks[1], 0u);
  for (const CameraPlayer& record : gCameraPlayer->players) {
    EXPECT_EQ(record.player, kCameraPlayerStopped);
    EXPECT_EQ(record.value, kCameraPlayerRestValue);
    EXPECT_EQ(record.fighter, 0u);
  }
}

TEST_F(CameraFxSwitchTest, TheClearingModeEndsThePlayerTasksAndFreesTheNodesQuietly) {
  CameraStartTasks();
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&StubNoOp>(), kCameraPlayerTask, "player");
  gCameraPlayerTask->tasks[0] = task;
  gCameraPlayer->players[0].phase = 1;
  gCameraPlayer->players[1].phase = 3;
  KeyedNode(kCameraStreakKind);
  KeyedNode(kCameraSpriteKind);
  CameraSetMode(kCameraModeClearAll, 0, 0);
  EXPECT_EQ(gCameraPlayerTask->tasks[0], 0u);
  EXPECT_FALSE(qvr1::testing::BattleTaskAlive(kCameraPlayerTask));
  EXPECT_EQ(gCameraPlayer->players[0].phase, 0);
  EXPECT_EQ(gCameraPlayer->players[1].phase, 0);
  EXPECT_EQ(gNodePool->count, 0);
  EXPECT_EQ(g_camera_fx_switch_removed, 0);
  EXPECT_EQ(*gCameraModeCurrent, kCameraModeClearAll);
}

}  // namespace
