/*
 * Runs the controller page as a chain of task states: PadPageStart waits for the files and starts
 * both sides, PadPageFadeIn lifts the cover, PadPageRun waits for Start, and PadPageFadeOut covers
 * the page, applies the assignments and returns to the top menu. The main task's counter is shared
 * by both fades, so it is zeroed before each. Beside this chain each side has a display task that
 * queues its controller picture on every update. The sides' model instances, tasks and files are
 * held in gBigMenuWork, where 0 means absent and is tested before use.
 */
#include "game/frontend/options/pages/pad_page.h"

#include "game/core/data/run_once.h"
#include "game/core/math/math_types.h"
#include "game/core/motion/motion_binding.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options/pages/pad_page_elements.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_files.h"
#include "game/frontend/options/shared/big_menu_screens.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/options/shared/stored_settings.h"
#include "game/model/create/instance_create.h"
#include "game/model/data/binding_check.h"
#include "game/model/instance/model_instance.h"
#include "game/model/message/message_window.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/pose_blend.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/screen_fade.h"
#include "game/render/work/system_work_address.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// The sprite the fades work on: PadPageFadeIn removes it when done, and PadPageRun creates it
// again for the way out.
constexpr int32_t kPadCover = 1;
// Combined with a motion number to form an id: motion 5 becomes 0x10005.
constexpr uint32_t kPadMotionSlot = 0x10000;             // slot 0 of the binding
constexpr const char* kPadPageUser = "controller page";  // the file checks' name for the page

// The display task's work: side, motion id, end time.
struct PadModelWork {
  rex::be<int32_t> side;       // +0x30
  rex::be<uint32_t> motion;    // +0x34
  // Keeps end_time at +0x3C.
  rex::be<uint32_t> unused_8;  // +0x38
  rex::be<float> end_time;     // +0x3C
};
PadModelWork& PadModelWorkOf(uint32_t task) { return *rex::GuestPtr<PadModelWork>(task + 48); }

void PadPageCoverLevel(float level) { SpriteSetVec3A(kPadCover, 1.0f, 1.0f, 1.0f, level); }

void PadPageTitle(bool leaving) {
  if (leaving)
    BigMenuPlaceElement(0, 4, 68, 73, 69, 3, -1, 0);
  else
    BigMenuPlaceElement(0, 4, 68, 73, 67, 3, 3, 68);
}

// The page's four files, once the last of them is in; the model and its two
// instances are made only when the model file has a switch tree.
void PadPageInstallFiles() {
  // The requests are taken by position: 0 the model, 1 the motions for the binding, 2 the motions
  // for the instances, 3 the picture's package. A file that gives 0 is passed over and the rest
  // are still installed.
  BigMenuWork& w = *gBigMenuWork;
  w.model_file = BigMenuTakeFile(w.pad_requests[0]);
  if (w.model_file != 0) {
    RunOnce(w.model_file);
    w.model_handle = SwitchSelectionCreate(w.model_file, 0);
  }
  w.bound_motions = BigMenuTakeFile(w.pad_requests[1]);
  if (w.bound_motions != 0) RunOnce(w.bound_motions);
  if (w.model_handle != 0) {
    const uint32_t binding = rex::GuestAddressOf(&w.pad_binding);
    MotionBindInit(binding, w.model_handle);
    // A refused model or motion leaves the binding without a motion: it is never evaluated.
    if (w.bound_motions != 0 && BindingTargetAccepted(w.model_file, kPadPageUser) &&
        BindingMotionAccepted(w.bound_motions, kPadPageUser)) {
      MotionBindSet(binding, 0, w.bound_motions);
    }
  }
  w.model_motions = BigMenuTakeFile(w.pad_requests[2]);
  if (w.model_motions != 0) RunOnce(w.model_motions);
  if (w.model_handle == 0) {
    rex::log::Get("frontend").error("controller page: the controller model file gives no model; none is shown");
  } else {
    // One instance for each side. An entry may be 0, and the functions that use it check for that.
    for (rex::be<uint32_t>& instance : w.instances) {
      instance = ModelInstanceFromFile(w.model_handle, 0, 0);
      if (instance != 0 && w.model_motions != 0) MotionBind(instance, 0, w.model_motions);
    }
  }
  w.pad_package = BigMenuTakeFile(w.pad_requests[3]);
  if (w.pad_package != 0) RunOnce(w.pad_package);
  // Set even when some files gave nothing, so PadPageStart does not wait or install again while
  // the flag stays set.
  w.pad_files_ready = 1;
}

void PadModelShow(int32_t side) {
  BigMenuWork& w = *gBigMenuWork;
  DrawSetFogEnable(0);
  const uint32_t task =
      TaskCreateNamed(rex::GuestAddressOfFunction<&PadModelTask>(), 0, options::kPadModelPriority + side,
                      options::kGroupBits, options::kPadModelClassBits, options::kPadModelTaskName);
  w.model_tasks[side] = task;
  if (task != 0) {
    PadModelWork& m = PadModelWorkOf(task);
    m.side = side;
    // No motion has been chosen yet; PadModelSetMotion and PadModelRest store a real id later.
    m.motion = 0xFFFFFFFFu;
    m.end_time = 0.0f;
  }
  const uint32_t instance = w.instances[side];
  // The display task is already running here, so without an instance the picture is still drawn.
  if (instance == 0) return;
  // Motion first, then time 0, then the pose, so the instance is posed at the start of its motion
  // straight away.
  ModelSetMotion(instance, 0, kPadMotionSlot);
  InstanceAt(instance).players[0].time = 0.0f;
  MotionUpdateAndPose(instance, 0.0f, 1.0f);
}

void PadModelPost(uint32_t task) {
  // Queues a picture at once and then makes PadModelTask the task's update, which goes on queueing
  // it.
  DrawListAdd(rex::GuestAddressOfFunction<&PadModelDraw>(), task, 0, options::kPadModelDepth);
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&PadModelTask>();
}

}  // namespace

void PadPageStart(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  if (w.pad_files_ready == 0) {
    // The fourth request stands for all of them. Returning without a switch makes this state run
    // again on the next update.
    if (!BigMenuFileOver(w.pad_requests[3])) return;
    PadPageInstallFiles();
  }
  PadPageTitle(false);
  PadSideStartA();
  PadSideStartB();
  BigMenuCounter(task) = 0;
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&PadPageFadeIn>());
}

void PadPageFadeIn(uint32_t task) {
  rex::be<int32_t>& count = BigMenuCounter(task);
  count = count + 1;
  // The level falls by kFadeStep with each update: at count 5 it is 1 - 5 * kFadeStep.
  PadPageCoverLevel(1.0f - static_cast<float>(count) * options::kFadeStep);
  if (count < 20) return;
  count = 0;
  SpriteRemove(kPadCover);
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&PadPageRun>());
}

void PadPageRun(uint32_t task) {
  uint16_t pressed = 0;
  // Collects the presses of all pads, so any player can leave the page.
  for (uint32_t player = 0; player < kPadCount; ++player) pressed |= PadRecordOfPlayer(player).pressed;
  if ((pressed & PadBtnStart) == 0) return;
  // Start is ignored while the message record is active, so the side tasks are not killed under an
  // open message.
  if (MessageRecordActive(rex::GuestAddressOf(&SystemWorkMessageWindow(SystemWorkBlock()))) != 0) return;
  BigMenuWork& w = *gBigMenuWork;
  if (w.side_tasks[0] != 0) {
    // The panel is cleared only for a connected side, and before its task is killed.
    if (PadSideConnected(0)) PadSidePanelClearA();
    TaskKill(w.side_tasks[0]);
    // The handle must be zeroed with the kill, because other code takes a nonzero value for a
    // living task.
    w.side_tasks[0] = 0u;
  }
  if (w.side_tasks[1] != 0) {
    if (PadSideConnected(1)) PadSidePanelClearB();
    TaskKill(w.side_tasks[1]);
    w.side_tasks[1] = 0u;
  }
  PadPageTitle(true);
  BigMenuCounter(task) = 0;
  SpriteCreate(kPadCover, 1, 0, 0);
  // The new cover starts at level 0, and PadPageFadeOut raises it.
  PadPageCoverLevel(0.0f);
  BigMenuSound(options::kSoundBack);
  BigMenuAnimSpriteSpawn(0);
  BigMenuPadConfigApply();
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&PadPageFadeOut>());
}

void PadPageFadeOut(uint32_t task) {
  rex::be<int32_t>& count = BigMenuCounter(task);
  count = count + 1;
  const float level = static_cast<float>(count) * options::kFadeStep;
  PadSideBaseFade(1.0f - level);
  PadPageCoverLevel(level);
  if (count < 20) return;
  // Twenty updates are not enough alone: the state repeats until bit 0x8 is set for the plate
  // under the cursor. The cursor is changed further down, after this test.
  if ((SpriteGetState(PadItemPlateIndex(0, gBigMenuWork->cursor)) & 0x8) == 0) return;
  // Done once, after both waits are over and just before the state is left.
  PadAssignApply(0);
  PadAssignApply(1);
  SpriteRemove(2);
  SpriteRemove(3);
  gBigMenuWork->cursor = options::kControllerItem;
  BigMenuSwitch(task, BigMenuTopReturn());
}

void PadModelShowA() { PadModelShow(0); }
void PadModelShowB() { PadModelShow(1); }

void PadModelSetMotion(int32_t side, int32_t motion) {
  BigMenuWork& w = *gBigMenuWork;
  const uint32_t task = w.model_tasks[side];
  uint32_t id = kPadMotionSlot;
  float end = 0.0f;
  // -1 selects no motion number: the id stays the bare slot and the end time 0.
  if (motion != -1) {
    id = kPadMotionSlot | static_cast<uint32_t>(motion);
    const int32_t length = MotionBindEntryFrames(rex::GuestAddressOf(&w.pad_binding), id);
    // Frames count from 0, so a motion of 30 frames ends at 29. A length of 0 or less leaves the
    // end at 0.
    if (length > 0) end = static_cast<float>(length) - 1.0f;
  }
  const uint32_t instance = w.instances[side];
  if (instance != 0) {
    ModelSetMotion(instance, 0, id);
    // The time jumps to the end frame instead of starting at 0. This happens even when the side
    // has no display task.
    InstanceAt(instance).players[0].time = end;
  }
  if (task == 0) return;
  PadModelWork& m = PadModelWorkOf(task);
  m.side = side;
  m.motion = id;
  m.end_time = end;
  PadModelPost(task);
}

// Resets only the display task's work; the side's instance is not touched here.
void PadModelRest(int32_t side) {
  const uint32_t task = gBigMenuWork->model_tasks[side];
  if (task == 0) return;
  PadModelWork& m = PadModelWorkOf(task);
  m.side = side;
  m.motion = kPadMotionSlot;
  m.end_time = 0.0f;
  PadModelPost(task);
}

void PadModelTask(uint32_t task) {
  DrawListAdd(rex::GuestAddressOfFunction<&PadModelDraw>(), task, 0, options::kPadModelDepth);
}

void PadModelDraw(uint32_t task, uint32_t /*unused*/) {
  // Only the positions are shifted for side B; both sides use the same texture coordinates.
  const float offset = PadModelWorkOf(task).side == 0 ? 0.0f : options::kPadModelSideOffset;
  TaskSetCurrentData(gBigMenuWork->pad_package, 0);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  // One colour is given for the whole batch, so the vertices carry just a position and texture
  // coordinates.
  PrimBeginKind4(options::kPadModelDrawFlags, colour.address(), 0, 68, 0);
  rex::GuestLocal<Vec4> position;
  rex::GuestLocal<Vec4> uv;
  *position = Vec4{options::kPadModelX0 + offset, options::kPadModelY0, options::kPadModelZ, 1.0f};
  *uv = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  PrimVertexUV(position.address(), uv.address());
  *position = Vec4{options::kPadModelX1 + offset, options::kPadModelY1, options::kPadModelZ, 1.0f};
  *uv = Vec4{options::kPadModelX1, options::kPadModelY0, 0.0f, 0.0f};
  PrimVertexUV(position.address(), uv.address());
  PrimFlush();
  ScreenFadeSet(0, 0);
}

// The page states and the two display functions are passed on by guest address, to BigMenuSwitch,
// TaskCreateNamed or the draw list.
REX_FUNC(PadPageStart);
REX_FUNC(PadPageFadeIn);
REX_FUNC(PadPageRun);
REX_FUNC(PadPageFadeOut);
REX_FUNC(PadModelShowA);
REX_FUNC(PadModelShowB);
REX_FUNC(PadModelSetMotion);
REX_FUNC(PadModelRest);
REX_FUNC(PadModelTask);
REX_FUNC(PadModelDraw);
