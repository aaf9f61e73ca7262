/*
 * Runs a camera mode by calling the guest routine stored in the table slot of that number. The
 * table is filled on first use, and a request made while the switch is locked or outside a battle
 * ends before its entry runs. Two shared words track progress: the request while its entry runs,
 * then the mode last completed.
 */
#include "game/battle/camera/camera_switch.h"

#include "game/battle/battle_log.h"
#include "game/battle/camera/camera_bursts.h"
#include "game/battle/camera/camera_fighter_point.h"
#include "game/battle/camera/camera_player_task.h"
#include "game/battle/camera/camera_single.h"
#include "game/battle/camera/camera_spray.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/stub_no_op.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

CameraModeTable& CameraModes() {
  // Slot 9 has no effect of its own: it holds the empty routine.
  if (gCameraModeTable->slots[kCameraModeClearAll] == 0u) {
    const uint32_t none = rex::GuestAddressOfFunction<&StubNoOp>();
    // Slot 14 is filled here too, so the zero test above fails from now on and the table is built
    // once. A mode that the lists below leave out stays callable.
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
  // Each 64-bit argument carries two words, high half first: w01 = 0x0000000100000002 gives 1,
  // then 2. The block is local to this call, so an entry must copy whatever its effect needs
  // later.
  rex::GuestLocal<CameraModeParams> params;
  *params = CameraModeParams{{static_cast<uint32_t>(w01 >> 32), static_cast<uint32_t>(w01),
                              static_cast<uint32_t>(w23 >> 32), static_cast<uint32_t>(w23)}};
  *gCameraModeRequest = mode;
  // A mode outside the table runs nothing but is still recorded as current. When an entry requests
  // another mode, the inner call completes first and leaves the request idle; the outer mode then
  // replaces the inner one as current.
  if (mode >= 0 && mode < kCameraModes) rex::GuestCall(uint32_t{CameraModes().slots[mode]}, params.address());
  *gCameraModeCurrent = mode;
  *gCameraModeRequest = kCameraSwitchIdle;
}

REX_FUNC(CameraSetMode);
