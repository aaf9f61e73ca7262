/*
 * Stores and reads the small state words through which scenes, transitions and the system dialog
 * reach the flow. The signals are plain stores that act on nothing themselves, and no function
 * here sets gFlowSignal or gFlowTransitionDone back to 0. The two covers go out through the module
 * table and differ in how gFlowTransitionDone becomes 1: by callback, or directly after the call.
 */
#include "game/scene/flow/signals/flow_signals.h"

#include "game/core/tasks/task_manager.h"
#include "game/render/helpers/debug_text.h"
#include "game/scene/flow/constants.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_words.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kDebugLineColumn = 27;
constexpr int32_t kDebugLineRow = 10;

// Takes the handle by reference so that the field in gGameState itself is cleared. A repeated call
// then finds 0 and does nothing, instead of killing by a stale address.
void EndTask(rex::gptr<TaskRecord>& task) {
  if (task.address() != 0) TaskKill(task.address());
  task = 0;
}

}  // namespace

void FlowSignal() { *gFlowSignal = 1; }
// The 1 stored beside the number keeps a refusal over file 0 distinct from an all-zero record.
void FlowSceneCannotStart(int32_t file) { *gFlowSceneRefusal = FlowSceneRefusal{1, file}; }
void FlowFlagSet() { gGameState->flow_flag = 1; }
void FlowFlagClear() { gGameState->flow_flag = 0; }

int32_t FlowSetScreenParam(int32_t value) {
  gGameState->screen_param = value;
  return value;
}

void FlowSetTransitionDone() { *gFlowTransitionDone = 1; }

void FlowTransitionCover(int32_t type, uint32_t drawing) {
  // The callback is passed as a guest function address, because the table's entries are guest
  // functions.
  CallSceneModule<kModuleTransitionStartCover>(type, rex::GuestAddressOfFunction<&FlowSetTransitionDone>(), drawing);
}

void FlowTransitionCoverSound(int32_t type, uint32_t drawing) {
  // This entry is given no callback, so the flag has to be set here.
  CallSceneModule<kModuleTransitionStartCoverSound>(type, drawing);
  *gFlowTransitionDone = 1;
}

void FlowDebugTextDraw(float /*progress*/) {
  // DebugTextPrintf is called by guest address and needs its format in guest memory; the extra
  // byte holds the terminating zero.
  rex::GuestStackAllocation format(kFlowDebugLine.size() + 1);
  rex::WriteGuestString(format.address(), kFlowDebugLine, kFlowDebugLine.size() + 1);
  rex::GuestCall(rex::GuestAddressOfFunction<&DebugTextPrintf>(), kDebugLineColumn, kDebugLineRow, format.address());
}

void FlowArmResetCheck() { *gFlowResetArmed = 1; }
void FlowDisarmResetCheck() { *gFlowResetArmed = 0; }
// Keeps only the low byte: 0x100 would read back as 0.
void FlowSetResetRequest(uint32_t value) { gGameState->reset_request = static_cast<uint8_t>(value); }
uint32_t FlowGetResetRequest() { return gGameState->reset_request; }
void FlowSetStateByte(uint32_t value) { *gFlowStateByte = static_cast<uint8_t>(value); }
uint32_t FlowGetStateByte() { return *gFlowStateByte; }
void SceneEndTaskA() { EndTask(gGameState->task_a); }
void SceneEndTaskB() { EndTask(gGameState->task_b); }

REX_FUNC(FlowSignal);
REX_FUNC(FlowSceneCannotStart);
REX_FUNC(FlowFlagSet);
REX_FUNC(FlowFlagClear);
REX_FUNC(FlowSetScreenParam);
REX_FUNC(FlowSetTransitionDone);
REX_FUNC(FlowTransitionCover);
REX_FUNC(FlowTransitionCoverSound);
REX_FUNC(FlowDebugTextDraw);
REX_FUNC(FlowArmResetCheck);
REX_FUNC(FlowDisarmResetCheck);
REX_FUNC(FlowSetResetRequest);
REX_FUNC(FlowGetResetRequest);
REX_FUNC(FlowSetStateByte);
REX_FUNC(FlowGetStateByte);
REX_FUNC(SceneEndTaskA);
REX_FUNC(SceneEndTaskB);
