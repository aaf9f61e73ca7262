/*
 * Loads the models of the selected variant over many frames on one task and then starts them.
 * FrontSetModelReload clears the slots and creates the task; from there a request step asks for
 * one file and installs its wait state, which polls, moves the file into a slot and calls the next
 * request step directly. The steps share two bodies, ChainRequest and ChainWait, and differ only
 * in the column they pass. The shared state is gFrontResourceSet: its variant picks the row,
 * chain_request holds the one request in flight, and the slots own the files taken.
 */
#include "game/frontend/resource_set/front_set_model_chain.h"

#include "game/core/data/run_once.h"
#include "game/core/motion/motion_binding.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/constants.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_model_draw.h"
#include "game/frontend/resource_set/front_set_variants.h"
#include "game/frontend/resource_set/front_set_words.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/create/instance_create.h"
#include "game/model/data/binding_check.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

using resource_set::ChainColumn;
using resource_set::kChainColumnInfo;
using resource_set::kChainColumns;
using resource_set::kChainFiles;
using resource_set::kNoFile;

constexpr const char* kChainUser = "the resource-set model chain";

using ChainStep = void (*)(uint32_t);
// Indexed by ChainColumn, so the order here has to match kChainWaitStates and the columns of the
// file table: position 4, for example, is the model file of the second slot. The third slot has no
// binding motion, which makes eleven columns instead of twelve.
constexpr ChainStep kChainRequestSteps[kChainColumns] = {
    &FrontSetRequestModel1, &FrontSetRequestBindMotion1, &FrontSetRequestMotion1,  &FrontSetRequestPackage1,
    &FrontSetRequestModel2, &FrontSetRequestBindMotion2, &FrontSetRequestMotion2,  &FrontSetRequestPackage2,
    &FrontSetRequestModel3, &FrontSetRequestMotion3,     &FrontSetRequestPackage3,
};
constexpr uint32_t (*kChainWaitStates[kChainColumns])() = {
    &rex::GuestAddressOfFunction<&FrontSetStateModel1>,   &rex::GuestAddressOfFunction<&FrontSetStateBindMotion1>,
    &rex::GuestAddressOfFunction<&FrontSetStateMotion1>,  &rex::GuestAddressOfFunction<&FrontSetStatePackage1>,
    &rex::GuestAddressOfFunction<&FrontSetStateModel2>,   &rex::GuestAddressOfFunction<&FrontSetStateBindMotion2>,
    &rex::GuestAddressOfFunction<&FrontSetStateMotion2>,  &rex::GuestAddressOfFunction<&FrontSetStatePackage2>,
    &rex::GuestAddressOfFunction<&FrontSetStateModel3>,   &rex::GuestAddressOfFunction<&FrontSetStateMotion3>,
    &rex::GuestAddressOfFunction<&FrontSetStatePackage3>,
};

void ChainInstall(uint32_t task, uint32_t state) { rex::GuestPtr<TaskRecord>(task)->update = state; }

// The current variant when it names a row of the file table, else -1 (logged).
int32_t ChainVariant() {
  const int32_t variant = gFrontResourceSet->variant;
  if (variant >= 0 && variant < kFrontSetVariants) return variant;
  FrontSetLog().error("resource set: variant {} has no models; none are loaded", variant);
  return -1;
}

// The first column from `from` on that the variant has a file for; kChainColumns after the last.
int32_t ChainColumnFrom(int32_t variant, int32_t from) {
  while (from < kChainColumns && kChainFiles[variant][from] == kNoFile) ++from;
  return from;
}

// Requests the file of `column`, or, past the last column, ends the chain.
void ChainContinue(uint32_t task, int32_t variant, int32_t column) {
  // On a variant without a package for the first slot, column 3 becomes 4 here and the second
  // model is asked for next.
  column = ChainColumnFrom(variant, column);
  if (column < kChainColumns) {
    // The step is called, not installed, and if its request fails it comes back here through
    // ChainSkipSlot; the recursion ends because the column rises with every round.
    kChainRequestSteps[column](task);
  } else {
    ChainInstall(task, rex::GuestAddressOfFunction<&FrontSetStateChainEnd>());
  }
}

// A slot whose file cannot be had loads nothing more: the chain goes on with the next slot's files.
void ChainSkipSlot(uint32_t task, int32_t variant, int32_t column) {
  const int32_t slot = kChainColumnInfo[column].slot;
  // A failed binding motion of the first slot (column 1) passes over columns 2 and 3 and goes on
  // at 4. What the slot already took stays in it until the next reload frees it. Only the motion
  // column makes slot.model, so a slot that stops before it gets no instance to draw.
  int32_t next = column + 1;
  while (next < kChainColumns && kChainColumnInfo[next].slot == slot) ++next;
  ChainContinue(task, variant, next);
}

void ChainRequest(uint32_t task, ChainColumn column) {
  const int32_t variant = ChainVariant();
  if (variant < 0) {
    ChainInstall(task, rex::GuestAddressOfFunction<&StubNoOp>());
    return;
  }
  FrontResourceSet& set = *gFrontResourceSet;
  set.chain_request = FrontSetRequest(kChainFiles[variant][column]);
  if (set.chain_request == 0) {
    ChainSkipSlot(task, variant, column);
    return;
  }
  ChainInstall(task, kChainWaitStates[column]());
}

// Takes the arrived file of `column` into its slot and asks for the next file.
void ChainWait(uint32_t task, ChainColumn column) {
  FrontResourceSet& set = *gFrontResourceSet;
  // Over means finished either way; a failed load shows up as zero data below.
  if (!FrontSetRequestOver(set.chain_request)) return;
  const int32_t variant = ChainVariant();
  // Taken before the variant is judged, so from here on a file that arrived has to end up in a
  // slot or be freed.
  const uint32_t data = FrontSetTakeFile(set.chain_request);
  if (variant < 0) {
    // No slot owns the file yet, so freeing the slots later would not reach it.
    if (data != 0) PoolFree(data);
    ChainInstall(task, rex::GuestAddressOfFunction<&StubNoOp>());
    return;
  }
  if (data == 0) {
    ChainSkipSlot(task, variant, column);
    return;
  }
  RunOnce(data);
  const int32_t s = kChainColumnInfo[column].slot;
  FrontSetModelSlot& slot = set.slots[s];
  const uint32_t binding = rex::GuestAddressOf(&slot.binding);
  switch (kChainColumnInfo[column].kind) {
    case resource_set::kColumnModel:
      // Stored before the handle is made, so a file that gives no model is still owned by the slot
      // and freed with it.
      slot.model_data = data;
      slot.handle = SwitchSelectionCreate(data, 0);
      if (slot.handle == 0) {
        FrontSetLog().error("resource set: the model file of slot {} gives no model; the slot stays empty", s);
        ChainSkipSlot(task, variant, column);
        return;
      }
      break;
    case resource_set::kColumnBindMotion:
      slot.bind_motion = data;
      // Needs the handle from the model column, which is why that column comes first in a slot.
      MotionBindInit(binding, slot.handle);
      // A refused model or motion leaves the binding without a motion: it is never evaluated.
      if (BindingTargetAccepted(slot.model_data, kChainUser) && BindingMotionAccepted(data, kChainUser)) {
        MotionBindSet(binding, 0, data);
      }
      break;
    case resource_set::kColumnMotion:
      slot.motion = data;
      // A zero instance does not stop the chain: the motion stays in the slot, the package is
      // still loaded, and the draw leaves the slot out.
      slot.model = ModelInstanceFromFile(slot.handle, 0, 0);
      if (slot.model != 0) MotionBind(slot.model, 0, data);
      break;
    case resource_set::kColumnPackage:
      slot.package = data;
      break;
  }
  ChainContinue(task, variant, column + 1);
}

}  // namespace

// The request is closed and the slots are emptied before the new task is made, so the new chain
// starts without a request or files of the old variant. The old task is killed before its word is
// overwritten, because afterwards nothing here would name it.
void FrontSetModelReload() {
  if (gGameState->settings.rules_switch != 0) return;
  FrontResourceSet& set = *gFrontResourceSet;
  FrontSetCloseRequest(set.chain_request);
  FrontSetFreeModelSlots();
  // The bindings name the freed files: none is left to evaluate until the new chain binds its own.
  for (FrontSetModelSlot& slot : set.slots) MotionBindInit(rex::GuestAddressOf(&slot.binding), 0);
  TaskKillWord(set.tasks[kFrontSetModelTask]);
  set.tasks[kFrontSetModelTask] = TaskCreateNamed(rex::GuestAddressOfFunction<&FrontSetRequestModel1>(), 0,
                                                  resource_set::kModelTaskPriority, resource_set::kModelTaskGroupBits,
                                                  resource_set::kModelTaskClassBits, resource_set::kModelTaskName);
  // FrontSetStateVariantStart waits on this word; the variant's start and per-frame functions are
  // given its address.
  set.models_requested = 1u;
}

// One function per column and phase, since a task's state is just a function address and carries
// no column with it.
void FrontSetRequestModel1(uint32_t task) { ChainRequest(task, resource_set::kModel1); }
void FrontSetStateModel1(uint32_t task) { ChainWait(task, resource_set::kModel1); }
void FrontSetRequestBindMotion1(uint32_t task) { ChainRequest(task, resource_set::kBindMotion1); }
void FrontSetStateBindMotion1(uint32_t task) { ChainWait(task, resource_set::kBindMotion1); }
void FrontSetRequestMotion1(uint32_t task) { ChainRequest(task, resource_set::kMotion1); }
void FrontSetStateMotion1(uint32_t task) { ChainWait(task, resource_set::kMotion1); }
void FrontSetRequestPackage1(uint32_t task) { ChainRequest(task, resource_set::kPackage1); }
void FrontSetStatePackage1(uint32_t task) { ChainWait(task, resource_set::kPackage1); }
void FrontSetRequestModel2(uint32_t task) { ChainRequest(task, resource_set::kModel2); }
void FrontSetStateModel2(uint32_t task) { ChainWait(task, resource_set::kModel2); }
void FrontSetRequestBindMotion2(uint32_t task) { ChainRequest(task, resource_set::kBindMotion2); }
void FrontSetStateBindMotion2(uint32_t task) { ChainWait(task, resource_set::kBindMotion2); }
void FrontSetRequestMotion2(uint32_t task) { ChainRequest(task, resource_set::kMotion2); }
void FrontSetStateMotion2(uint32_t task) { ChainWait(task, resource_set::kMotion2); }
void FrontSetRequestPackage2(uint32_t task) { ChainRequest(task, resource_set::kPackage2); }
void FrontSetStatePackage2(uint32_t task) { ChainWait(task, resource_set::kPackage2); }
// There is no binding motion pair for the third slot: its binding keeps the zero handle the reload
// gave it.
void FrontSetRequestModel3(uint32_t task) { ChainRequest(task, resource_set::kModel3); }
void FrontSetStateModel3(uint32_t task) { ChainWait(task, resource_set::kModel3); }
void FrontSetRequestMotion3(uint32_t task) { ChainRequest(task, resource_set::kMotion3); }
void FrontSetStateMotion3(uint32_t task) { ChainWait(task, resource_set::kMotion3); }
void FrontSetRequestPackage3(uint32_t task) { ChainRequest(task, resource_set::kPackage3); }
void FrontSetStatePackage3(uint32_t task) { ChainWait(task, resource_set::kPackage3); }

void FrontSetStateChainEnd(uint32_t task) {
  ChainInstall(task, rex::GuestAddressOfFunction<&FrontSetStateVariantStart>());
}

void FrontSetStateVariantStart(uint32_t task) {
  if (gFrontResourceSet->models_requested == 0) return;
  const int32_t variant = ChainVariant();
  if (variant < 0) {
    ChainInstall(task, rex::GuestAddressOfFunction<&StubNoOp>());
    return;
  }
  // Both addresses are the ones FrontSetStateModels passes every frame, so the start function and
  // the per-frame function work on the same work area.
  rex::GuestCall(FrontSetVariantStartOf(variant), rex::GuestAddressOf(&gFrontResourceSet->models_requested),
                 task + kSpriteTaskWorkOffset);
  ChainInstall(task, rex::GuestAddressOfFunction<&FrontSetStateModels>());
}

REX_FUNC(FrontSetModelReload);
REX_FUNC(FrontSetRequestModel1);
REX_FUNC(FrontSetStateModel1);
REX_FUNC(FrontSetRequestBindMotion1);
REX_FUNC(FrontSetStateBindMotion1);
REX_FUNC(FrontSetRequestMotion1);
REX_FUNC(FrontSetStateMotion1);
REX_FUNC(FrontSetRequestPackage1);
REX_FUNC(FrontSetStatePackage1);
REX_FUNC(FrontSetRequestModel2);
REX_FUNC(FrontSetStateModel2);
REX_FUNC(FrontSetRequestBindMotion2);
REX_FUNC(FrontSetStateBindMotion2);
REX_FUNC(FrontSetRequestMotion2);
REX_FUNC(FrontSetStateMotion2);
REX_FUNC(FrontSetRequestPackage2);
REX_FUNC(FrontSetStatePackage2);
REX_FUNC(FrontSetRequestModel3);
REX_FUNC(FrontSetStateModel3);
REX_FUNC(FrontSetRequestMotion3);
REX_FUNC(FrontSetStateMotion3);
REX_FUNC(FrontSetRequestPackage3);
REX_FUNC(FrontSetStatePackage3);
REX_FUNC(FrontSetStateChainEnd);
REX_FUNC(FrontSetStateVariantStart);
