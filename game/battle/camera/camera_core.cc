/*
 * Holds the words the camera modes share, with two functions that work on shared state: one kills
 * both players' camera tasks and then frees the nodes, the other works out the view direction from
 * the shown camera.
 */
#include "game/battle/camera/camera_core.h"

#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_player.h"
#include "game/battle/state/battle_work.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<int32_t>, gCameraModeRequest);
REX_GLOBAL(rex::be<int32_t>, gCameraModeCurrent);
REX_GLOBAL(Vec4, gCameraViewDir);
REX_GLOBAL(CameraModeTable, gCameraModeTable);
REX_GLOBAL(CameraPlayers, gCameraPlayer);
REX_GLOBAL(CameraPlayerTasks, gCameraPlayerTask);

void CameraModeClear(uint32_t /*params*/) {
  for (int32_t p = 0; p < kCameraPlayers; ++p) {
    gCameraPlayer->players[p].phase = 0;
    rex::be<uint32_t>& task = gCameraPlayerTask->tasks[p];
    if (task != 0u) {
      // The word is zeroed right after the kill, so a second clear doesn't kill the same task
      // again.
      TaskKill(task);
      task = 0u;
    }
  }
  CameraNodeFreeAll();
}

void CameraViewDirTask(uint32_t /*task*/) {
  const BattleWork* work = BattleWorkGet();
  // With no battle work or no shown camera, the direction keeps its last value.
  if (work == nullptr || work->shown_camera == 0u) return;
  const CameraRecord& camera = *rex::GuestPtr<CameraRecord>(work->shown_camera);
  VecSubTo(gCameraViewDir.address(), rex::GuestAddressOf(&camera.target), rex::GuestAddressOf(&camera.eye));
}

REX_FUNC(CameraModeClear);
REX_FUNC(CameraViewDirTask);
