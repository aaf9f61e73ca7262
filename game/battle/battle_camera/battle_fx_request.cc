#include "game/battle/battle_camera/battle_fx_request.h"

#include <cstring>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/control/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kEventCameraRecord = 0;
constexpr int32_t kFollowCameraRecord = 1;

void BattleFxSwitchCamera(BattleWork& work, int16_t camera, bool cut) {
  const uint32_t event = rex::GuestAddressOf(&work.camera_records[kEventCameraRecord]);
  const uint32_t follow = rex::GuestAddressOf(&work.camera_records[kFollowCameraRecord]);
  if (camera == kBattleFxEventCamera) {
    work.event_timer = 0.0f;
    work.active_camera = event;
    return;
  }
  if (camera != kBattleFxFollowCamera) return;
  if (cut) {
    work.follow_timer = 0.0f;
    work.active_camera = follow;
    return;
  }
  if (work.active_camera == follow) return;
  std::memcpy(work.camera_records[kFollowCameraRecord], work.camera_records[kEventCameraRecord],
              sizeof(work.camera_records[0]));
  work.follow_timer = 1.0f;
  work.active_camera = follow;
}

void BattleFxKeepRequest(BattleWork& work, uint64_t request, uint64_t request2, uint32_t params) {
  BattleFxSwitchCamera(work, ByValueHalf(request, 0), (ByValueHalf(request2, 1) & kBattleFxCut) != 0);
  rex::Store<uint64_t>(rex::GuestAddressOf(&work.fx_request[0]), request);
  rex::Store<uint64_t>(rex::GuestAddressOf(&work.fx_request[4]), request2);
  static_assert(sizeof(work.fx_params) == kBattleFxParamsSize);
  if (params != 0) std::memcpy(work.fx_params, rex::GuestPtr<uint8_t>(params), kBattleFxParamsSize);
}

}  // namespace

void BattleFxStart(uint32_t mode, uint64_t request, uint64_t request2, uint32_t params) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) {
    BattleLog().error("battle camera: request of mode {} without a battle; nothing changes", mode);
    return;
  }
  switch (mode) {
    case kBattleFxRequest:
      BattleFxKeepRequest(*work, request, request2, params);
      return;
    case kBattleFxShakesEnd:
      BattleTaskKillRun(kBattleFxShakeKill);
      return;
    default:
      return;
  }
}

REX_FUNC_AT(BattleFxStart, 0x820D94D8);
