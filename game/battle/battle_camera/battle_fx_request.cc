/*
 * Carries out camera requests against the battle work and runs the shakes they start. A view
 * request changes the active camera at once and is then stored with its parameters. A shake
 * becomes a task of its own, holding its spring state in the task's work area, so several can run
 * together and meet only in the shared offset. Without a battle a request is logged and dropped.
 */
#include "game/battle/battle_camera/battle_fx_request.h"

#include <cstring>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/battle_camera/constants.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(rex::be<uint32_t>, gBattleFxShakeSuppress, 0x82348960);

namespace {

constexpr int32_t kEventCameraRecord = 0;
constexpr int32_t kFollowCameraRecord = 1;

// Points the battle work at the event or follow record; other camera values change nothing. Going
// back to follow without a cut first copies the event record over the follow record, so the follow
// camera starts from the event's view, with its timer at 1 instead of 0.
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
  // Already following: a second copy would throw the follow camera back to the old event view.
  if (work.active_camera == follow) return;
  std::memcpy(work.camera_records[kFollowCameraRecord], work.camera_records[kEventCameraRecord],
              sizeof(work.camera_records[0]));
  work.follow_timer = 1.0f;
  work.active_camera = follow;
}

void BattleFxKeepRequest(BattleWork& work, uint64_t request, uint64_t request2, uint32_t params) {
  // Half 1 of the second word is the request's sixth value, since the first word holds four.
  BattleFxSwitchCamera(work, ByValueHalf(request, 0), (ByValueHalf(request2, 1) & kBattleFxCut) != 0);
  rex::Store<uint64_t>(rex::GuestAddressOf(&work.fx_request[0]), request);
  rex::Store<uint64_t>(rex::GuestAddressOf(&work.fx_request[4]), request2);
  static_assert(sizeof(work.fx_params) == kBattleFxParamsSize);
  // With no block given, the parameters of an earlier request stay in place.
  if (params != 0) std::memcpy(work.fx_params, rex::GuestPtr<uint8_t>(params), kBattleFxParamsSize);
}

// A shake started from `params`, or from the image's defaults when it is 0.
void BattleFxShakeStart(uint32_t params) {
  const uint32_t task =
      BattleTaskCreate(rex::GuestAddressOfFunction<&BattleFxShakeTask>(), kBattleFxShakeTask, "BattleFxShake");
  if (task == 0u) {
    BattleLog().error("battle camera: the shake task could not be created; no shake");
    return;
  }
  BattleFxShakeWork& w = *rex::GuestPtr<BattleFxShakeWork>(rex::GuestAddressOf(&rex::GuestPtr<TaskRecord>(task)->work));
  w.displacement = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  if (params == 0u) {
    w.velocity = Vec4{0.0f, rex::Load<float>(kShakeDefaultSpeedAddress), 0.0f, 1.0f};
    w.stiffness = rex::Load<float>(kShakeDefaultStiffnessAddress);
    w.damping = rex::Load<float>(kShakeDefaultDampingAddress);
  } else {
    // Damping and stiffness lie in opposite order in the two structs, so they are copied by name
    // and not as a block.
    const BattleFxShakeParams& p = *rex::GuestPtr<BattleFxShakeParams>(params);
    w.velocity = p.velocity;
    w.damping = float{p.damping};
    w.stiffness = float{p.stiffness};
  }
}

float ShakeLengthSquared(const Vec4& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

}  // namespace

void BattleFxShakeTask(uint32_t task) {
  // Tested before the pause, so a suppressed shake ends even while the battle is paused.
  if (*gBattleFxShakeSuppress != 0u) {
    TaskKill(task);
    return;
  }
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || BattlePaused(*work)) return;
  BattleFxShakeWork& w = *rex::GuestPtr<BattleFxShakeWork>(rex::GuestAddressOf(&rex::GuestPtr<TaskRecord>(task)->work));
  Vec4 d = w.displacement;
  Vec4 v = w.velocity;
  const float k = w.stiffness;
  const float damping = w.damping;
  // Velocity is updated first and the new value moves the displacement. With stiffness and damping
  // both 0.5, a start speed of 2 gives velocity 1 and displacement 1, then 0.25 and 1.25, then
  // -0.1875 and 1.0625.
  v.x = (v.x - d.x * k) * damping;
  v.y = (v.y - d.y * k) * damping;
  v.z = (v.z - d.z * k) * damping;
  d.x = d.x + v.x;
  d.y = d.y + v.y;
  d.z = d.z + v.z;
  w.velocity = v;
  w.displacement = d;
  Vec4& offset = *gBattleFxShakeOffset;
  offset.x = offset.x + d.x;
  offset.y = offset.y + d.y;
  offset.z = offset.z + d.z;
  const float settled = rex::Load<float>(kShakeSettleAddress);
  // Both must be small: at the end of a swing the velocity is near 0 while the displacement is
  // still large. The negated tests also end a shake whose values became NaN.
  if (!(ShakeLengthSquared(v) > settled) && !(ShakeLengthSquared(d) > settled)) TaskKill(task);
}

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
    case kBattleFxShake:
      if (work->round_phase == kRoundFight) BattleFxShakeStart(params);
      return;
    case kBattleFxShakesEnd:
      // The kill asks for all bits of class 0x40002 in group 4, so the grow-and-fade tasks, class
      // 0x40004, live on.
      BattleTaskKillRun(kBattleFxShakeKill);
      return;
    default:
      return;
  }
}

REX_FUNC_AT(BattleFxStart, 0x820D94D8);
REX_FUNC_AT(BattleFxShakeTask, 0x820D7EA0);
