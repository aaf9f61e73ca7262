/*
 * Loads, builds and releases the models that the transition callbacks draw, with everything kept
 * in gSceneScreenCWork. SceneScreenCLoad issues the requests, and SceneScreenCStart builds the set
 * at once or leaves a task polling until the files are in. The side packages follow the same
 * pattern through SceneScreenCSideLoad and SceneScreenCSideFinish. Both waits use the one
 * loader_task word, so the first has to be over before the second begins. Drawing is allowed only
 * between the end of the set-up, which sets ready, and the release, which clears it.
 */
#include "game/frontend/transition_models/transition_models.h"

#include <iterator>

#include "game/core/data/run_once.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/pose_blend.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/view/view_frustum.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/file_words.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(SceneScreenCWork, gSceneScreenCWork);
REX_GLOBAL(ViewParams, gTransitionLightSet);

namespace {

constexpr const char* kModelsOwner = "transition models";
constexpr uint32_t kMotionOne = 0x10000;  // channel 0 plays motion 1, the one bound in slot 0
constexpr uint32_t kWaitPriority = 0x6000;
constexpr uint32_t kGroupBits = 8;
constexpr uint32_t kClassBits = 2;
// The view: a turn about y, then the models' distance ahead of the camera,
// which looks down -z (the projection is right-handed).
constexpr float kViewYaw = 0.0f;
constexpr float kViewDistance = -400.0f;

// Takes the finished file in `request` over into `block` and prepares it by its type tag.
void TakeOver(rex::be<uint32_t>& request, rex::be<uint32_t>& block) {
  block = FileWordTakeData(request, kModelsOwner);
  // A file that failed to load gives a zero block, which must not be prepared; the slot simply
  // goes without it.
  if (block != 0) RunOnce(block);
}

void BuildSlot(TransitionModelSlot& slot) {
  // Read before TakeOver, which gets the request word by reference. It separates a model that
  // failed, which is logged, from one never requested.
  const bool requested = slot.model_request != 0;
  TakeOver(slot.model_request, slot.model_data);
  slot.model_handle = slot.model_data == 0 ? 0u : SwitchSelectionCreate(slot.model_data, 0);
  TakeOver(slot.motion_request, slot.motion_data);
  slot.instance = slot.model_handle == 0 ? 0u : ModelInstanceFromFile(slot.model_handle, 0, 0);
  // Taken over even when there is no instance, so that the block lands in a word
  // SceneScreenRelease frees.
  TakeOver(slot.package_request, slot.package_data);
  if (slot.instance == 0) {
    if (requested) rex::log::Get("frontend").error("transition models: a model could not be built; it is not drawn");
    return;
  }
  if (slot.motion_data != 0) MotionBind(slot.instance, 0, slot.motion_data);
  ModelSetMotion(slot.instance, 0, kMotionOne);
  // Starts the motion at 0 and poses once, so the instance has a valid pose before its first draw.
  InstanceAt(slot.instance).players[0].time = 0.0f;
  MotionUpdateAndPose(slot.instance, 0.0f, 1.0f);
}

void EndWait(uint32_t task) {
  SceneScreenCWork& w = *gSceneScreenCWork;
  // A zero word means the state was called directly and there is no task to kill.
  if (w.loader_task == 0) return;
  TaskKill(task);
  w.loader_task = 0u;
}

// Runs `State` at once when `ready`, else on a waiting task.
template <auto State>
void RunOrWait(bool ready, const char* name) {
  SceneScreenCWork& w = *gSceneScreenCWork;
  if (ready) {
    // Cleared before the state runs, so that EndWait sees a direct call and does not try to kill
    // task 0.
    w.loader_task = 0u;
    State(0u);
    return;
  }
  // The state is polled by this task and ends it itself through EndWait; the handle is stored so
  // that a release can stop it earlier.
  w.loader_task = TaskCreateNamed(rex::GuestAddressOfFunction<State>(), 0, kWaitPriority, kGroupBits, kClassBits, name);
}

}  // namespace

void SceneScreenCLoad() {
  SceneScreenCWork& w = *gSceneScreenCWork;
  w.depth_offset = 0.0f;
  for (int32_t s = 0; s < kTransitionModels; ++s) {
    TransitionModelSlot& slot = w.slots[s];
    slot.model_request = FileWordRequest(kTransitionSlotFiles[s][0], 0, kModelsOwner);
    slot.motion_request = FileWordRequest(kTransitionSlotFiles[s][1], 0, kModelsOwner);
    // Has to stay the last request of each slot: SceneScreenCLoadCheck looks only at slot 2's
    // package and takes the other eight files to be done by then.
    slot.package_request = FileWordRequest(kTransitionSlotFiles[s][2], 0, kModelsOwner);
    // The words are overwritten, not freed, so a set still held must be released before loading
    // again.
    slot.model_data = slot.motion_data = slot.package_data = slot.model_handle = slot.instance = 0u;
  }
}

void SceneScreenCReset() {
  SceneScreenCWork& w = *gSceneScreenCWork;
  // Copied out first because the assignment below wipes the whole record, matrix included.
  const Matrix44 view = w.view_matrix;
  w = SceneScreenCWork{};
  w.view_matrix = view;
}

uint32_t SceneScreenCLoadCheck() {
  return FileWordLoading(gSceneScreenCWork->slots[kTransitionModels - 1].package_request) ? 0u : 1u;
}

void SceneScreenCStart() {
  gSceneScreenCWork->depth_offset = 0.0f;
  RunOrWait<&SceneScreenCSetupState>(SceneScreenCLoadCheck() != 0, "transition models");
}

void SceneScreenCSetupState(uint32_t task) {
  // The waiting task comes through here on each run until the files are in; nothing is touched
  // before that.
  if (SceneScreenCLoadCheck() == 0) return;
  SceneScreenCWork& w = *gSceneScreenCWork;
  for (TransitionModelSlot& slot : w.slots) BuildSlot(slot);
  LightSelectMode(1);
  rex::GuestLocal<Vec4> unit;
  *unit = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  for (int32_t light = 0; light < 4; ++light) LightSetSlot(light, light == 0 ? 1 : 0, unit.address(), unit.address());
  *gSceneLightVector = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  ViewParamsMakeDefault(gTransitionLightSet.address());
  DrawSetFogEnable(0);
  // The view is composed on a pushed level and read back from there, so the caller's current
  // matrix is untouched. With a yaw of 0 it is a plain shift of -400 along z.
  MatrixPush(0);
  MatrixIdentity(0);
  MatrixLoadRotateY(kViewYaw);
  MatrixSetTranslationXYZ(0.0f, 0.0f, kViewDistance);
  MatrixGetCurrent(rex::GuestAddressOf(&w.view_matrix));
  MatrixPop(1);
  w.depth_offset = 0.0f;
  // Set after the instances, lights and view exist, since InView draws as soon as it reads a
  // non-zero value.
  w.ready = 1u;
  EndWait(task);
}

void SceneScreenRelease() {
  SceneScreenCWork& w = *gSceneScreenCWork;
  w.depth_offset = 0.0f;
  // Cleared first, so no drawer uses the instances while their blocks are being freed.
  w.ready = 0u;
  // The wait ends before the requests are dropped; otherwise its state could still run and build
  // from a set being taken apart.
  TaskKillWord(w.loader_task);
  SceneScreenCSideRelease();
  for (TransitionModelSlot& slot : w.slots) {
    for (rex::be<uint32_t>* request : {&slot.model_request, &slot.motion_request, &slot.package_request})
      FileWordDrop(*request, kModelsOwner);
    for (rex::be<uint32_t>* block :
         {&slot.model_data, &slot.motion_data, &slot.package_data, &slot.model_handle, &slot.instance})
      PoolFreeWord(*block);
  }
}

void SceneScreenCSideLoad() {
  SceneScreenCWork& w = *gSceneScreenCWork;
  for (int32_t side = 0; side < kTransitionSides; ++side) {
    const int32_t selection = gGameState->fighters[side];
    // Stays -1 for a selection outside the table, which then requests nothing, just like rows 22
    // and 23.
    int32_t file = -1;
    if (selection >= 0 && selection < static_cast<int32_t>(std::size(kTransitionSidePackages)))
      file = kTransitionSidePackages[selection][side];
    else
      rex::log::Get("frontend").error("transition models: side {} has no selection {}; no package", side, selection);
    // The side picks the column, so two sides with the same selection load different files:
    // selection 3 gives 1369 for side 0 and 1370 for side 1.
    w.side_requests[side] = file == -1 ? 0u : FileWordRequest(file, 0, kModelsOwner);
  }
}

// Checks both sides, unlike the model set's check. A side without a request does not hold the
// other up.
uint32_t SceneScreenCSideLoadCheck() {
  for (const rex::be<uint32_t>& request : gSceneScreenCWork->side_requests)
    if (FileWordLoading(request)) return 0u;
  return 1u;
}

void SceneScreenCSideFinish() {
  RunOrWait<&SceneScreenCSideFinishState>(SceneScreenCSideLoadCheck() != 0, "side packages");
}

void SceneScreenCSideFinishState(uint32_t task) {
  if (SceneScreenCSideLoadCheck() == 0) return;
  SceneScreenCWork& w = *gSceneScreenCWork;
  // Overwrites the package words without freeing them, so earlier packages must go through
  // SceneScreenCSideRelease first.
  for (int32_t side = 0; side < kTransitionSides; ++side) TakeOver(w.side_requests[side], w.side_data[side]);
  EndWait(task);
}

// Works on its own, so the packages can be changed while the models stay loaded. It does not end a
// wait; SceneScreenRelease kills the task before calling it.
void SceneScreenCSideRelease() {
  SceneScreenCWork& w = *gSceneScreenCWork;
  for (int32_t side = 0; side < kTransitionSides; ++side) {
    FileWordDrop(w.side_requests[side], kModelsOwner);
    PoolFreeWord(w.side_data[side]);
  }
}

REX_FUNC(SceneScreenCLoad);
REX_FUNC(SceneScreenCReset);
REX_FUNC(SceneScreenCLoadCheck);
REX_FUNC(SceneScreenCStart);
REX_FUNC(SceneScreenCSetupState);
REX_FUNC(SceneScreenRelease);
REX_FUNC(SceneScreenCSideLoad);
REX_FUNC(SceneScreenCSideLoadCheck);
REX_FUNC(SceneScreenCSideFinish);
REX_FUNC(SceneScreenCSideFinishState);
REX_FUNC(SceneScreenCSideRelease);
