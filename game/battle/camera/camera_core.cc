#include "game/battle/camera/camera_core.h"

#include "game/battle/battle_log.h"
#include "game/battle/camera/camera_bursts.h"
#include "game/battle/camera/camera_fighter_point.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_player.h"
#include "game/battle/camera/camera_player_task.h"
#include "game/battle/camera/camera_single.h"
#include "game/battle/camera/camera_spray.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<int32_t>, gCameraModeRequest);
REX_GLOBAL(rex::be<int32_t>, gCameraModeCurrent);
REX_GLOBAL(Vec4, gCameraViewDir);
REX_GLOBAL(CameraModeTable, gCameraModeTable);
REX_GLOBAL(CameraPlayers, gCameraPlayer);
REX_GLOBAL(CameraPlayerTasks, gCameraPlayerTask);

CameraModeTable& CameraModes() {
  // Slot 9 has no effect of its own: it holds the empty routine.
  if (gCameraModeTable->slots[kCameraModeClearAll] == 0u) {
    const uint32_t none = rex::GuestAddressOfFunction<&StubNoOp>();
    for (auto& slot : gCameraModeTable->slots) slot = none;
    for (int32_t mode : kCameraModeImpactModes) {
      rex::WriteOperationSlots(gCameraModeTable->slots, {rex::Operation<&CameraModeImpact>(mode)});
    }
    for (int32_t mode : kCameraModeBlastModes) {
      rex::WriteOperationSlots(gCameraModeTable->slots, {rex::Operation<&CameraModeBlast>(mode)});
    }
    rex::WriteOperationSlots(
        gCameraModeTable->slots,
        {rex::Operation<&CameraModeFighterPoint0>(kCameraModeFighterPoint0),
         rex::Operation<&CameraModeFighterPoint3>(kCameraModeFighterPoint3),
         rex::Operation<&CameraModeFlash>(kCameraModeFlash), rex::Operation<&CameraModeHalo>(kCameraModeHalo),
         rex::Operation<&CameraModeSparkSpray>(kCameraModeSparkSpray),
         rex::Operation<&CameraModeStreakCone>(kCameraModeStreakCone),
         rex::Operation<&CameraModePuffBurst>(kCameraModePuffBurst),
         rex::Operation<&CameraModeFighterTask>(kCameraModeFighterTask),
         rex::Operation<&CameraModeClear>(kCameraModeClearAll)});
  }
  return *gCameraModeTable;
}

void CameraSetMode(int32_t mode, uint64_t w01, uint64_t w23) {
  if (*gCameraModeRequest == kCameraSwitchLocked) return;
  // Outside a fighting battle the camera effects have nothing to draw in.
  if (BattleWorkGet() == nullptr) {
    BattleLog().error("camera: mode {} requested outside a battle; it is ignored", mode);
    return;
  }
  rex::GuestLocal<CameraModeParams> params;
  *params = CameraModeParams{{static_cast<uint32_t>(w01 >> 32), static_cast<uint32_t>(w01),
                              static_cast<uint32_t>(w23 >> 32), static_cast<uint32_t>(w23)}};
  *gCameraModeRequest = mode;
  if (mode >= 0 && mode < kCameraModes) rex::GuestCall(uint32_t{CameraModes().slots[mode]}, params.address());
  *gCameraModeCurrent = mode;
  *gCameraModeRequest = kCameraSwitchIdle;
}

void CameraModeClear(uint32_t /*params*/) {
  for (int32_t p = 0; p < kCameraPlayers; ++p) {
    gCameraPlayer->players[p].phase = 0;
    rex::be<uint32_t>& task = gCameraPlayerTask->tasks[p];
    if (task != 0u) {
      TaskKill(task);
      task = 0u;
    }
  }
  CameraNodeFreeAll();
}

void CameraViewDirTask(uint32_t /*task*/) {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr || work->shown_camera == 0u) return;
  const CameraRecord& camera = *rex::GuestPtr<CameraRecord>(work->shown_camera);
  VecSubTo(gCameraViewDir.address(), rex::GuestAddressOf(&camera.target), rex::GuestAddressOf(&camera.eye));
}

REX_FUNC(CameraSetMode);
REX_FUNC(CameraModeClear);
REX_FUNC(CameraViewDirTask);
