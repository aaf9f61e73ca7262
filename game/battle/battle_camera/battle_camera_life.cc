/*
 * Runs the battle's three camera records from start to teardown. BattleFxCameraStart creates the
 * task and then initialises the records; each task update steps the follow camera, steps the event
 * camera if that one is active, and picks the record to show. BattleFxBuildMatrices reads that
 * choice and turns a shaken copy of it into the view matrix. The functions pass state to each
 * other through the battle work and the two globals.
 */
#include "game/battle/battle_camera/battle_camera_life.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/battle/battle_camera/battle_fx_event_modes.h"
#include "game/battle/battle_camera/battle_fx_follow_modes.h"
#include "game/battle/battle_camera/battle_fx_free_camera.h"
#include "game/battle/battle_camera/constants.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/state/battle_work.h"
#include "game/core/camera/camera_record.h"
#include "game/core/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/render/state/light_set.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(rex::be<uint32_t>, gBattleFxCameraTask, 0x82348964);
REX_GLOBAL_AT(Vec4, gBattleFxShakeOffset, 0x82348950);

namespace {

// The event, follow and free camera records of the battle work.
constexpr int32_t kEventCamera = 0;
constexpr int32_t kFollowCamera = 1;
constexpr int32_t kFreeCamera = 2;

uint32_t CameraRecordAddress(BattleWork& work, int32_t camera) {
  return rex::GuestAddressOf(&work.camera_records[camera][0]);
}

CameraRecord& CameraOf(BattleWork& work, int32_t camera) {
  return *rex::GuestPtr<CameraRecord>(CameraRecordAddress(work, camera));
}

// The stale flag is ORed in so that other flags survive. Without it, an orientation worked out
// from the old eye and target could stay in use.
void CameraPlace(CameraRecord& camera, float eye_x, float eye_y, float eye_z) {
  camera.eye = Vec4{eye_x, eye_y, eye_z, qvr1::core::ImageOne()};
  camera.target = Vec4{qvr1::core::ImageZero(), rex::Load<float>(kCameraTargetYAddress), qvr1::core::ImageZero(),
                       qvr1::core::ImageOne()};
  camera.flags = camera.flags | kCameraOrientationStale;
}

// The focus points of both fighters.
void FollowAnchors(BattleWork& work) {
  for (int32_t p = 0; p < kBattlePlayers; ++p) work.camera_anchors[p] = work.fighters[p].camera_anchor;
}

// The request's value that names the follow or event mode.
constexpr int32_t kRequestModeIndex = 1;

}  // namespace

void BattleFxCameraStart() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) {
    BattleLog().error("battle camera: no battle work to start the camera of");
    return;
  }
  *gBattleFxCameraTask =
      BattleTaskCreate(rex::GuestAddressOfFunction<&BattleFxCameraTask>(), kBattleFxCameraTask, "BattleFxCamera");
  // A failed creation is only logged; the records are still initialised below, so shown_camera
  // names a valid record either way.
  if (*gBattleFxCameraTask == 0) BattleLog().error("battle camera: the selection task could not be created");
  BattleFxCameraInit();
}

void BattleFxCameraTask(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  LightSetApply(rex::GuestAddressOf(&work->light_desc[0]), 0.0f, 0.0f);
  // Runs even while the event camera is active. Both steps read the same request value: mode 4
  // swings the event camera, while the follow step finds 4 outside its two modes and leaves the
  // follow record as it was.
  BattleFxFollowStep();
  if (work->active_camera == CameraRecordAddress(*work, kEventCamera)) BattleFxEventStep();
  const int32_t debug = work->camera_selection;
  if (debug < kFreeCameraDebugLevel) {
    work->shown_camera = uint32_t{work->active_camera};
  } else {
    BattleFxFreeCamera();
    work->shown_camera = CameraRecordAddress(*work, kFreeCamera);
  }
  if (debug == kCameraTextDebugLevel || debug == kFreeCameraDebugLevel) BattleFxCameraDebugText();
  // Cleared at the end of an unpaused update, so a shake has to write its offset anew each frame.
  // During a pause the last offset stays.
  if (!BattlePaused(*work)) *gBattleFxShakeOffset = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
}

void BattleFxCameraInit() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FollowAnchors(*work);
  // The destination's size sets the count, so the default record must be at least as long as
  // light_desc.
  std::memcpy(work->light_desc, rex::GuestPtr<uint8_t>(kBattleFxViewDefaultAddress), sizeof(work->light_desc));
  for (const int32_t camera : {kFollowCamera, kEventCamera, kFreeCamera})
    CameraInit(CameraRecordAddress(*work, camera));
  // Set here so that a view build ahead of the first task update already has a record to show.
  work->active_camera = CameraRecordAddress(*work, kFollowCamera);
  work->shown_camera = CameraRecordAddress(*work, kFollowCamera);
  CameraPlace(CameraOf(*work, kFollowCamera), qvr1::core::ImageZero(), rex::Load<float>(kFollowEyeYAddress),
              rex::Load<float>(kFollowEyeZAddress));
  // One value serves as both x and z, which puts the free eye on a diagonal.
  const float side = rex::Load<float>(kFreeEyeSideAddress);
  CameraPlace(CameraOf(*work, kFreeCamera), side, rex::Load<float>(kFreeEyeYAddress), side);
  *gBattleFxShakeOffset = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  // Zeroed requests select follow mode 0, and a follow timer of 0 makes that mode jump to its
  // place instead of blending from the start position.
  std::fill(std::begin(work->fx_request), std::end(work->fx_request), int16_t{0});
  work->follow_timer = 0.0f;
  work->avoid_step = 0;
  work->avoid_time = 0.0f;
}

void BattleFxCameraReset() { BattleFxCameraInit(); }

void BattleFxFollowStep() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FollowAnchors(*work);
  const int16_t mode = work->fx_request[kRequestModeIndex];
  if (mode >= 0 && mode < static_cast<int16_t>(kBattleFxFollowModeCount)) {
    rex::GuestCallIfSet(BattleFxFollowModes().slots[mode]);
  }
  // Advanced after the mode has run, so the first run following an init sees exactly 0.
  if (!BattlePaused(*work)) work->follow_timer = work->follow_timer + work->time_step;
}

void BattleFxEventStep() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || BattlePaused(*work)) return;
  const int16_t mode = work->fx_request[kRequestModeIndex];
  if (mode >= 0 && mode < static_cast<int16_t>(kBattleFxEventModeCount)) {
    rex::GuestCallIfSet(BattleFxEventModes().slots[mode]);
  }
  // The timer moves on even when the mode is out of range, and only after the mode, which relies
  // on seeing 0 on its first frame.
  work->event_timer = work->event_timer + work->time_step;
}

// Drops the address without killing the task, so a later BattleFxTerm has nothing to kill.
void BattleFxClearTask() { *gBattleFxCameraTask = 0u; }

void BattleFxTerm() {
  if (*gBattleFxCameraTask != 0) TaskKill(*gBattleFxCameraTask);
  *gBattleFxCameraTask = 0u;
  BattleTaskKillRun(kBattleFxShakeKill);
}

void BattleFxBuildMatrices() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || work->shown_camera == 0) return;
  MatrixSaveCurrent(0);
  // The shake moves a local copy; applied to the record itself it would add up from frame to frame
  // and feed into the follow blend.
  rex::GuestLocal<CameraRecord> camera;
  *camera = *rex::GuestPtr<CameraRecord>(work->shown_camera);
  CameraMoveLocal(camera.address(), gBattleFxShakeOffset.address());
  CameraApplyWithProjection(gBattleWorkBlock.address(), camera.address(), rex::Load<float>(kBattleViewSizeAddress));
  // The view has to be fetched before the restore below replaces the current matrix.
  MatrixGetCurrent(rex::GuestAddressOf(&work->view_matrix));
  MatrixRestoreSaved();
}

REX_FUNC_AT(BattleFxCameraStart, 0x820D9788);
REX_FUNC_AT(BattleFxCameraTask, 0x820D96A8);
REX_FUNC_AT(BattleFxCameraInit, 0x820D7D38);
REX_FUNC_AT(BattleFxCameraReset, 0x820D94D0);
REX_FUNC_AT(BattleFxClearTask, 0x820D78E8);
REX_FUNC_AT(BattleFxTerm, 0x820D78F8);
REX_FUNC_AT(BattleFxBuildMatrices, 0x820D7950);
REX_FUNC_AT(BattleFxFollowStep, 0x820D79C8);
REX_FUNC_AT(BattleFxEventStep, 0x820D7A70);
