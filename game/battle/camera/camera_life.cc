/*
 * Brings the camera effects up and down around a battle: switch words, player records, tasks, node
 * pool and data files. A start runs the stop first, then rebuilds the records and tasks and resets
 * the pool. The stop locks the switch, and the next start sets it to idle. Teardown releases the
 * data files, while a reset only forgets them.
 */
#include "game/battle/camera/camera_life.h"

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/camera_glow.h"
#include "game/battle/camera/camera_node_draw.h"
#include "game/battle/camera/camera_player.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/node_pool.h"
#include "game/core/tasks/stub_no_op.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// A task that can't be created is logged and the start goes on without it.
void CameraLifeTask(uint32_t update, const BattleTaskKind& kind, const char* name) {
  if (BattleTaskCreate(update, kind, name) == 0) BattleLog().error("camera: the task {} could not be created", name);
}

// Both players' task words 0 and their phases idle.
void CameraPlayersIdle() {
  // The task words are zeroed without a kill, so the tasks they name must have ended by other
  // means.
  for (int32_t p = 0; p < kCameraPlayers; ++p) {
    gCameraPlayerTask->tasks[p] = 0u;
    gCameraPlayer->players[p].phase = 0;
  }
}

}  // namespace

void CameraStartTasks() {
  *gCameraModeRequest = kCameraSwitchIdle;
  *gCameraModeCurrent = kCameraSwitchIdle;
  *gCameraPlayer = CameraPlayers{};
  const BattleWork* work = BattleWorkGet();
  for (int32_t p = 0; p < kCameraPlayers; ++p) {
    CameraPlayer& record = gCameraPlayer->players[p];
    record.player = static_cast<int16_t>(p);
    record.value = kCameraPlayerRestValue;
    record.phase = 0;
    // Without battle work the record is still made ready, but with no fighter.
    record.fighter = work == nullptr ? 0u : rex::GuestAddressOf(&work->fighters[p]);
    record.glow_node = 0u;
  }
  CameraLifeTask(rex::GuestAddressOfFunction<&CameraViewDirTask>(), kCameraViewDirTask, "CameraViewDir");
  CameraLifeTask(rex::GuestAddressOfFunction<&StubNoOp>(), kCameraIdleTask, "CameraIdle");
  CameraNodeDrawStart();
  NodePoolInit();
  // The loop condition tests `work` first, so no fighter is read, and no glow started, without it.
  for (int32_t slot = 0; work != nullptr && slot < kCameraGlowFighters; ++slot) {
    if (work->fighters[slot].character == kCameraGlowCharacter) CameraGlowStart(slot);
  }
}

void CameraStart() {
  // Ending the old tasks first keeps a new round from running a second set beside them.
  CameraStop();
  CameraStartTasks();
  NodePoolReset();
}

void CameraStop() {
  BattleTaskKillRun(kCameraStopKill);
  *gCameraModeRequest = kCameraSwitchLocked;
  *gCameraModeCurrent = kCameraSwitchLocked;
  for (CameraPlayer& record : gCameraPlayer->players) {
    // The stopped marker replaces the player number until the next start writes 0 and 1 again.
    record.player = kCameraPlayerStopped;
    record.value = kCameraPlayerRestValue;
    record.phase = 0;
    record.fighter = 0u;
  }
  for (auto& task : gCameraPlayerTask->tasks) task = 0u;
  CameraEffectsStop();
}

void CameraTerm() {
  CameraFileRelease();
  CameraPlayersIdle();
  *gCameraModeCurrent = kCameraSwitchLocked;
  CameraMotionRelease();
}

void CameraReset() {
  CameraPlayersIdle();
  *gCameraModeCurrent = kCameraSwitchLocked;
  // The words are zeroed without dropping the files, unlike the teardown above.
  CameraFileForget();
  CameraMotionClear();
}

REX_FUNC(CameraStartTasks);
REX_FUNC(CameraStart);
REX_FUNC(CameraStop);
REX_FUNC(CameraTerm);
REX_FUNC(CameraReset);
