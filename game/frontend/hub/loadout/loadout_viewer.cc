/*
 * Turns a character's loaded files into a model instance and then keeps it moving and drawn
 * through two tasks. The loading state builds the instance into the model task's work area and
 * switches the holder and model tasks to their functions when that succeeds. From then on the
 * holder's task advances the motion and lets the pad change the model matrix, the light direction
 * and the view's scale, and the model's task draws with those same shared values.
 */
#include "game/frontend/hub/loadout/loadout_viewer.h"

#include <algorithm>
#include <cmath>

#include "game/core/data/run_once.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_scene.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_gauge.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/create/instance_create.h"
#include "game/model/data/model_file.h"
#include "game/model/data/motion_file.h"
#include "game/model/draw/part_queue.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/pose_blend.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/screen_fade.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/view/view_pass.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// [RendererQueryMode] The renderer's display-mode value: its display height.
int32_t RendererQueryMode() { return rex::GuestVirtualCall<int32_t>(PlatformRenderer(), kRenderSlotGetDisplayHeight); }

// Subtracting the zone makes the value grow from 0 at its edge instead of jumping: with a zone of
// d, d gives 0 and d + 1 gives 1. The wider return type keeps -128 in range.
int32_t ScreenBDeadZone(int8_t v) {
  if (v < -loadout::kStickDeadZone) return v + loadout::kStickDeadZone;
  if (v > loadout::kStickDeadZone) return v - loadout::kStickDeadZone;
  return 0;
}

// The current matrix turned by the stick (x about Y, y about X), from identity, left in the current matrix.
void ScreenBStickTurn(int32_t x, int32_t y) {
  // The caller's current matrix is saved here, so each use has to end with MatrixRestoreSaved once
  // the result has been read.
  MatrixSaveCurrent(gMatrixIdentity.address());
  MatrixLoadRotateX(static_cast<float>(y) * loadout::kTurnFactor);
  MatrixRotateY(static_cast<float>(x) * loadout::kTurnFactor);
}

// Hides the model's fixed node from the handle (when the model has it and the handle has an entry for it).
void ScreenBHideNode(uint32_t handle, uint32_t model_file) {
  const int32_t node =
      ModelFindNodeNamed(ModelFileData(*rex::GuestPtr<ModelFile>(model_file)), loadout::kHiddenNodeName);
  // The node index comes from the model file and the entry count from the handle, so both ends are
  // tested before indexing.
  if (node < 0 || node >= rex::GuestPtr<SwitchSelection>(handle)->count) return;
  SwitchSelectionEntries(handle)[node].selected = -1;
}

// Builds the instance on the draw task from the handle and the motion; false when the model cannot be had.
bool ScreenBModelBuild(uint32_t model_task) {
  ScreenBModelWork& w = ScreenBModelWorkOf(model_task);
  w.package = (*ScreenBDataPtr)[loadout::kPtrModelPackage];
  w.data_param = loadout::kModelParam;
  w.handle = *ScreenBModelHandle;
  const uint32_t instance = *ScreenBModelHandle == 0 ? 0 : ModelInstanceFromFile(*ScreenBModelHandle, 0, 0);
  *ScreenBModelInstance = instance;
  // Stored before the test, so a failed build leaves 0 here, and ScreenBModelControl and
  // ScreenBModelDraw return early on it.
  w.instance = instance;
  if (instance == 0) return false;
  // Motion data is optional; without it the instance is still built.
  if (*ScreenBMotionData != 0) MotionBind(instance, 0, *ScreenBMotionData);
  ModelSetMotion(instance, kPlayerA, loadout::kModelMotion);
  InstanceAt(instance).players[kPlayerA].loop = kLoopWrap;
  InstanceAt(instance).players[kPlayerA].time = 0.0f;
  // Read after ModelSetMotion, because the length belongs to the motion chosen there. w.frame
  // starts at 0 like the player's time, since ScreenBModelControl later copies the one into the
  // other.
  w.frame_count = HubMotionFrames(instance);
  w.frame = 0.0f;
  return true;
}

void ScreenBZoomStep(const PadRecord& pad) {
  constexpr uint16_t kBoth = PadBtnLeftTrigger | PadBtnLeftShoulder;
  rex::be<float>& zoom = ScreenBView().projection_scale;
  // Letting go of both buttons in the same frame resets the scale and skips the step. Holding both
  // cancels out, as the two deltas add up to 0.
  if ((pad.released & kBoth) == kBoth) {
    zoom = loadout::kZoomDefault;
    return;
  }
  int32_t delta = 0;
  if ((pad.held & PadBtnLeftShoulder) != 0) delta += loadout::kZoomStep;
  if ((pad.held & PadBtnLeftTrigger) != 0) delta -= loadout::kZoomStep;
  const float sum = zoom + static_cast<float>(delta);
  // Converting a float that is out of int range is undefined, so the sum is limited first and a
  // non-finite one becomes kZoomMin. The conversion also drops any fraction before the real limits
  // are applied.
  const int32_t value = std::isfinite(sum) ? static_cast<int32_t>(std::clamp(sum, -1.0e9f, 1.0e9f)) : loadout::kZoomMin;
  zoom = static_cast<float>(std::clamp(value, loadout::kZoomMin, loadout::kZoomMax));
}

// One of the two model passes: the model's rotation over the current matrix, fog off, B's data current.
void ScreenBModelPassBegin(const ScreenBModelWork& w) {
  // Each call is paired with a MatrixPop(1) in ScreenBModelDraw.
  HubModelPassBegin(ScreenBModelMatrix.address(), w.package, w.data_param);
}

}  // namespace

ScreenBModelWork& ScreenBModelWorkOf(uint32_t task) {
  return *rex::GuestPtr<ScreenBModelWork>(task + kSpriteTaskWorkOffset);
}

ScreenBHolderWork& ScreenBHolderWorkOf(uint32_t task) {
  return *rex::GuestPtr<ScreenBHolderWork>(task + kSpriteTaskWorkOffset);
}

// Goes from the task table to the holder and on to the model task. The result is 0 when either is
// missing, so callers need one test.
uint32_t ScreenBModelTask() {
  const uint32_t holder = (*ScreenBTasks)[loadout::kTaskModelHolder];
  return holder == 0 ? 0 : static_cast<uint32_t>(ScreenBHolderWorkOf(holder).model_task);
}

float ScreenBNextFrame(float frame, float count) {
  // Written as a negated comparison so that a NaN count also ends here.
  if (!(count > 0.0f)) return 0.0f;
  float t = frame + 1.0f;
  // With a count of 30, frame 29 gives 0 and frame 29.5 gives 0.5, while frame 70 reaches 71, is
  // past 60 and restarts at 0. This limit keeps the loop below to a single subtraction.
  if (!std::isfinite(t) || t >= 2.0f * count) return 0.0f;
  while (t >= count) t -= count;
  return t;
}

void ScreenBStateModelFiles(uint32_t task) {
  // The motion slot alone is polled for the three files taken below, so the other two must be
  // finished by the time it is.
  if (!ScreenBFileOver(loadout::kMotionSlot)) return;
  *ScreenBModelData = ScreenBFileTake(loadout::kModelSlot);
  (*ScreenBDataPtr)[loadout::kPtrModelPackage] = ScreenBFileTake(loadout::kPackageSlot);
  *ScreenBMotionData = ScreenBFileTake(loadout::kMotionSlot);
  // The model data is prepared before SwitchSelectionCreate and the node search use it.
  if (*ScreenBModelData != 0) RunOnce(*ScreenBModelData);
  if (*ScreenBMotionData != 0) RunOnce(*ScreenBMotionData);
  *ScreenBModelHandle = *ScreenBModelData == 0 ? 0u : SwitchSelectionCreate(*ScreenBModelData, 0);
  // Done before ScreenBModelBuild, so the instance is made from a handle that already has the node
  // hidden.
  if (*ScreenBModelHandle != 0) ScreenBHideNode(*ScreenBModelHandle, *ScreenBModelData);
  const uint32_t holder = (*ScreenBTasks)[loadout::kTaskModelHolder];
  const uint32_t model_task = ScreenBModelTask();
  // Rotation, zoom and character light go back to their defaults, so a newly loaded character does
  // not inherit the last one's view.
  MatrixIdentity(ScreenBModelMatrix.address());
  ScreenBView().projection_scale = loadout::kZoomDefault;
  *ScreenBCharacterLight = ScreenBCharacterCentre();
  if (holder != 0 && model_task != 0) {
    ScreenBHolderWork& h = ScreenBHolderWorkOf(holder);
    h.cleared[0] = h.cleared[1] = h.cleared[2] = 0u;
    // The two tasks are switched only when an instance exists; on failure they keep the functions
    // they had, and the fade below still starts.
    if (ScreenBModelBuild(model_task)) {
      ScreenBTaskSwitchTo<&ScreenBModelControl>(holder);
      ScreenBTaskSwitchTo<&ScreenBModelDraw>(model_task);
    } else {
      rex::log::Get("frontend")
          .error("loadout: character {}'s model could not be built; it is not shown", ScreenBCharacter->Get());
    }
  }
  *ScreenBFadeSpeed = loadout::kFadeSpeedModel;
  // This state runs once its files are in and then ends its own task; the table entry is cleared
  // so that no dead handle stays behind.
  TaskKill(task);
  (*ScreenBTasks)[loadout::kTaskLoader] = 0u;
}

void ScreenBModelControl(uint32_t task) {
  const uint32_t model_task = ScreenBHolderWorkOf(task).model_task;
  if (model_task == 0) return;
  ScreenBModelWork& w = ScreenBModelWorkOf(model_task);
  if (w.instance == 0) return;
  const float t = ScreenBNextFrame(w.frame, w.frame_count);
  // Kept in the work area as well as in the player, because the next call counts on from w.frame.
  w.frame = t;
  InstanceAt(w.instance).players[kPlayerA].time = t;
  MotionUpdateAndPose(static_cast<uint32_t>(w.instance), 0.0f, 1.0f);
  // The motion has already advanced, so the model keeps moving behind an open dialog while the pad
  // is ignored.
  if (gDialog->kind != kDialogNone) return;
  const PadRecord& pad = PadRecordOfPlayer(0);
  // The reset comes before the turn, so a stick held in the same frame turns the model from
  // identity.
  if ((pad.pressed & PadBtnLeftStick) != 0) {
    MatrixIdentity(ScreenBModelMatrix.address());
    *ScreenBCharacterLight = ScreenBCharacterCentre();
  }
  const int32_t lx = ScreenBDeadZone(pad.raw_left_x), ly = ScreenBDeadZone(pad.raw_left_y);
  if (lx != 0 || ly != 0) {
    ScreenBStickTurn(lx, ly);
    // The turn is combined with the stored rotation and read back into it, so turns add up from
    // frame to frame. The saved matrix is restored afterwards for whoever uses the current one
    // next.
    MatrixPreMultiply(ScreenBModelMatrix.address());
    MatrixGetCurrent(ScreenBModelMatrix.address());
    MatrixRestoreSaved();
  }
  ScreenBZoomStep(pad);
  if ((pad.pressed & PadBtnRightStick) != 0) {
    // The second constant again fills both y and z, as in ScreenBStartValues, but the values come
    // from the reset's own table.
    const float l1 = loadout::kLightResetDirection[0], l2 = loadout::kLightResetDirection[1];
    *ScreenBLightDirection = Vec4{l1, l2, l2, 0.0f};
  }
  const int32_t rx = ScreenBDeadZone(pad.raw_right_x), ry = ScreenBDeadZone(pad.raw_right_y);
  if (rx != 0 || ry != 0) {
    ScreenBStickTurn(rx, ry);
    // Source and target are the same vector, so the light also turns on from where it was.
    MatrixTransformVector(ScreenBLightDirection.address(), ScreenBLightDirection.address());
    MatrixRestoreSaved();
  }
}

void ScreenBModelDraw(uint32_t task) {
  const ScreenBModelWork& w = ScreenBModelWorkOf(task);
  if (w.instance == 0) return;
  // ScreenBBaseFilesTake leaves this package out, so it is prepared here before drawing.
  if (w.package != 0) RunOnce(w.package);
  rex::GuestLocal<Matrix44> camera;
  MatrixIdentity(camera.address());
  // The camera is an identity matrix with nothing but a z offset.
  camera->m[14] = loadout::kCameraDistance;
  // Any other display height leaves the horizontal centre as it is.
  if (RendererQueryMode() == loadout::kDisplayTall) {
    ScreenBView().inputs_b[0] = loadout::kCentreXTall;
  } else if (RendererQueryMode() == loadout::kDisplayShort) {
    ScreenBView().inputs_b[0] = loadout::kCentreXShort;
  }
  ViewSetTarget(ScreenBViewAddress(), camera.address());
  ViewTargetReset();
  ScreenBModelPassBegin(w);
  // ViewRender3D takes the address of a list and its length, so the single block's address is put
  // into guest memory as a list of one.
  rex::GuestLocal<rex::be<uint32_t>> blocks;
  *blocks = ViewParamBlockCreate(static_cast<uint32_t>(w.instance), ScreenBLightDirection.address());
  gRenderStateParams->a = loadout::kModelParamP;
  gRenderStateParams->b = loadout::kModelParamQ;
  if (*blocks != 0) ViewRender3D(blocks.address(), 1);
  // Put back to 0 after the first pass so that later drawing does not pick up the model's values.
  gRenderStateParams->a = 0.0f;
  gRenderStateParams->b = 0.0f;
  MatrixPop(1);
  SystemWork& system = SystemWorkAt(SystemWorkBlock());
  system.switches.view_pass_active = 1;
  // The first pass's matrix has been popped, so the model's rotation is set up again for the
  // second.
  ScreenBModelPassBegin(w);
  QVR1_VIEW_PASS_CALL(HierDrawD, static_cast<uint32_t>(w.instance));
  HierDrawC(static_cast<uint32_t>(w.instance));
  MatrixPop(1);
  // The queue is flushed while view_pass_active is still 1, so parts queued by the two calls above
  // are handled under the same switch.
  QVR1_STEP(ModelQueueFlush);
  system.switches.view_pass_active = 0;
  QVR1_STEP(ScreenFadeSet, 0, 0);
}

REX_FUNC(ScreenBStateModelFiles);
REX_FUNC(ScreenBModelControl);
REX_FUNC(ScreenBModelDraw);
