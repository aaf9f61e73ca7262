/*
 * Starts, runs and tears down the stage's effects, with gEffectWork as the state shared by every
 * step. Start fills the manager task slots, resets the effect task list and spawns the stage
 * objects; the manager tasks then set up the frame, advance the effects and draw them in passes.
 * The wrappers near the end call the same task functions directly, for use without manager tasks.
 * Stop undoes the task slots, Release also gives up the installed stage data, and Shutdown goes on
 * to the pending stage and clears the whole record.
 */
#include "game/stage/control/effect_system.h"

#include <array>
#include <cstddef>

#include "game/battle/state/battle_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/draw/screen_quads.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/effect/prim_group.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/services/effects/effect_tasks.h"
#include "game/services/loader/loader.h"
#include "game/stage/control/stage_loading.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/passes/effect_fog.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "game/stage/records/stage_tasks.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL_AT(rex::be<uint32_t>, gStageSixRequest, 0x8233B878);

namespace {

constexpr uint32_t kEffectDrawEnabled = 0x01;
constexpr uint32_t kEffectStageFog = 0x20;
constexpr uint32_t kEffectFlagsUnused = 0x1E;
// Start sets these two bits (0x21) and later clears the 0x1E bits, so flags of 0x1E beforehand go
// to 0x3F and end as 0x21.
constexpr uint32_t kEffectStartFlags = kEffectDrawEnabled | kEffectStageFog;
constexpr uint32_t kScreenClearFlags = 258;
constexpr int32_t kStageSix = 6;
constexpr std::array<uint32_t, 4> kBattleEffectKinds = {0x92000000, 0x93000000, 0x94000000, 0x97000000};

struct ManagerTask {
  uint32_t (*update)();  // the guest address of the task's update function
  uint32_t priority;
  uint32_t name;
};

// Without a variant only the enable is changed; the colour and range set earlier stay in the draw
// state.
void ApplyVariantFog(const StageVariant* variant) {
  if (variant == nullptr) {
    DrawSetFogEnable(0);
    return;
  }
  DrawSetFogEnable(1);
  DrawSwapFogColor(variant->fog.colour);
  DrawSetFogAux(variant->fog.aux_a, variant->fog.aux_b);
  DrawSetFogRange(variant->fog.start, variant->fog.end);
}

// The flag is tested before the push, so a disabled pass leaves the matrix stack untouched and an
// enabled one always pairs push with pop.
void DrawPassWithMatrix(void (*pass)()) {
  if ((gEffectWork->flags & kEffectDrawEnabled) == 0) return;
  MatrixPush(0);
  pass();
  MatrixPop(1);
}

}  // namespace

void EffectManagerFrameTask(uint32_t /*task*/) {
  const StageVariant* variant = CurrentStageVariant();
  const bool fog = (gEffectWork->flags & kEffectStageFog) != 0;
  ApplyVariantFog(fog ? variant : nullptr);
  DrawSwapStateFlag(0, 1);
  rex::GuestLocal<Vec4> clear;
  ScreenFillQuad(kScreenClearFlags, clear.address(), -1, 0u, 0u, 0.0f);
  // The quad is flushed while the state flag is still 1; flushing after the flag returns to 0
  // would draw it under the wrong state.
  PrimFlush();
  DrawSwapStateFlag(0, 0);
  // Set a second time so that later drawing starts from the variant's fog, whatever the quad left
  // behind. With the fog flag clear, fog simply stays off from the first call.
  if (fog) ApplyVariantFog(variant);
  if (SystemWorkBlock() != 0) SystemWorkAt(SystemWorkBlock()).switches.region_enable_draw = 1;
}

void EffectManagerDrawMainTask(uint32_t /*task*/) {
  // Clearing the marker makes this call happen once for each time the marker is set, not on every
  // frame.
  if (gEffectWork->spawn_marker != 0) {
    rex::GuestCall(rex::GuestAddressOfFunction<&StubNoOp>(), 1u);
    gEffectWork->spawn_marker = 0;
  }
  MatrixPush(0);
  if ((gEffectWork->flags & kEffectDrawEnabled) != 0) EffectTaskDrawDefault();
  MatrixPop(1);
}

void EffectManagerDrawPass1Task(uint32_t /*task*/) { DrawPassWithMatrix(&EffectTaskDrawFlag1); }
void EffectManagerDrawPass2Task(uint32_t /*task*/) { DrawPassWithMatrix(&EffectTaskDrawFlag2); }
void EffectManagerDrawPass4Task(uint32_t /*task*/) { DrawPassWithMatrix(&EffectTaskDrawFlag4); }

// Unlike the other passes, this one runs on the current matrix, with no push or pop around it.
void EffectManagerDrawPass8Task(uint32_t /*task*/) {
  if ((gEffectWork->flags & kEffectDrawEnabled) != 0) EffectTaskDrawFlag8();
}

// Chooses the step for this frame before any effect runs. With manager tasks and a battle present
// it is the battle's own time_step, or the minus-one constant while paused; in the other cases it
// is the one constant, so a pause has no influence there.
void EffectManagerUpdateTask(uint32_t /*task*/) {
  float step = qvr1::stage::ImageFloat(qvr1::stage::kOne);
  const uint32_t battle = *gBattleWork;
  // Outside a battle (no battle work) the step is the same as without the manager tasks.
  if (gEffectWork->no_manager_tasks == 0 && battle != 0) {
    const BattleWork& work = *rex::GuestPtr<BattleWork>(battle);
    step = BattlePaused(work) ? qvr1::stage::ImageFloat(qvr1::stage::kMinusOne) : static_cast<float>(work.time_step);
  }
  gEffectWork->time_step = step;
  EffectTaskRunAll();
}

namespace {

// The position in this table is also the slot in EffectWork::manager_tasks, so the order ties each
// entry to its saved task. The first member is a function that Start calls to get the guest
// address, so no address is looked up while the table is being built.
const std::array<ManagerTask, kEffectManagerTasks> kManagerTasks = {{
    {&rex::GuestAddressOfFunction<&EffectManagerFrameTask>, kEffectFrameTaskPriority,
     qvr1::stage::kEffectFrameTaskName},
    {&rex::GuestAddressOfFunction<&EffectManagerDrawMainTask>, kEffectDrawMainTaskPriority,
     qvr1::stage::kEffectDrawMainTaskName},
    {&rex::GuestAddressOfFunction<&EffectManagerDrawPass1Task>, kEffectDrawPass1TaskPriority,
     qvr1::stage::kEffectDrawPass1TaskName},
    {&rex::GuestAddressOfFunction<&EffectManagerDrawPass2Task>, kEffectDrawPass2TaskPriority,
     qvr1::stage::kEffectDrawPass2TaskName},
    {&rex::GuestAddressOfFunction<&EffectManagerDrawPass4Task>, kEffectDrawPass4TaskPriority,
     qvr1::stage::kEffectDrawPass4TaskName},
    {&rex::GuestAddressOfFunction<&EffectManagerDrawPass8Task>, kEffectDrawPass8TaskPriority,
     qvr1::stage::kEffectDrawPass8TaskName},
    {&rex::GuestAddressOfFunction<&EffectManagerUpdateTask>, kEffectUpdateTaskPriority,
     qvr1::stage::kEffectUpdateTaskName},
}};

}  // namespace

// A zero argument creates the manager tasks; a non-zero one skips that step but leaves tasks that
// already exist running. The rest happens either way.
void EffectSystemStart(int32_t no_manager_tasks) {
  EffectWork& work = *gEffectWork;
  work.no_manager_tasks = no_manager_tasks;
  if (no_manager_tasks == 0) {
    for (size_t slot = 0; slot < kManagerTasks.size(); ++slot) {
      // A filled slot means the task already exists, so a second Start without a Stop adds no
      // duplicates.
      if (work.manager_tasks[slot] != 0) continue;
      work.manager_tasks[slot] = TaskCreate(kManagerTasks[slot].update(), 0, kManagerTasks[slot].priority,
                                            kStageTaskGroup, kStageTaskClass, kManagerTasks[slot].name);
    }
  }
  EffectTaskInit();
  StageVariantSelectDefault();
  work.flags = work.flags | kEffectStartFlags;
  StageObjectsSpawnAll();
  for (auto& count : work.fighter_effect_count) count = 0;
  work.flags = work.flags & ~kEffectFlagsUnused;
  // Filling with 0xFF bytes makes each two-byte id 0xFFFF, while the counts above are 0.
  sdk::crt::memset(rex::GuestAddressOf(&work.fighter_effect_ids), 0xFF, sizeof(work.fighter_effect_ids));
}

void EffectSystemStop() {
  EffectWork& work = *gEffectWork;
  for (auto& task : work.manager_tasks) {
    if (task == 0) continue;
    TaskKill(task);
    // An emptied slot is what lets the next Start create the task again.
    task = 0;
  }
  EffectTaskInit();
}

// Always passes 0, so a system that was started without manager tasks has them after a restart.
void EffectSystemRestart() {
  EffectSystemStop();
  EffectSystemStart(0);
}

void EffectSystemRelease() {
  StagePrimitivesDestroy();
  EffectStageReleaseHook();
  EffectSystemStop();
  // The release works from the block's contents, so it must come before the clear. Afterwards
  // installed.stage is 0 and EffectStageSixFlagSet does nothing.
  StageDataBlockRelease(rex::GuestAddressOf(&gEffectWork->installed));
  sdk::crt::memset(rex::GuestAddressOf(&gEffectWork->installed), 0, sizeof(StageDataBlock));
}

void EffectSystemShutdown() {
  EffectSystemStop();
  // Release calls Stop again, but the slots are already zero by then, so no task is killed twice.
  EffectSystemRelease();
  // The pending stage's requests and files go too, before the record forgets them.
  EffectStageRelease();
  sdk::crt::memset(gEffectWork.address(), 0, sizeof(EffectWork));
}

void EffectTasksUpdate() { EffectManagerUpdateTask(0); }
void EffectFrameBegin() { EffectManagerFrameTask(0); }
void EffectTasksDrawMain() { EffectManagerDrawMainTask(0); }

void EffectTasksDrawLayers() {
  EffectManagerDrawPass1Task(0);
  EffectManagerDrawPass2Task(0);
}

void EffectKillBattleKinds() {
  // The kinds are matched as task priorities.
  for (const uint32_t kind : kBattleEffectKinds) EffectTaskDeleteByPriority(kind);
}

void EffectFighterSlotSet(int16_t count, uint32_t ids, int32_t player) {
  if (player < 0 || player >= kEffectPlayers) {
    rex::log::Get("stage").error("EffectFighterSlotSet: player {} is not 0 or 1; ignored", player);
    return;
  }
  if (count < 0 || count > kFighterEffectIds) {
    rex::log::Get("stage").error("EffectFighterSlotSet: {} effect ids for player {}; the list holds {}", count, player,
                                 kFighterEffectIds);
    // A bad count is clamped, not refused: -1 stores an empty list, and a count that is too large
    // keeps the first kFighterEffectIds ids.
    count = static_cast<int16_t>(count < 0 ? 0 : kFighterEffectIds);
  }
  EffectWork& work = *gEffectWork;
  work.fighter_effect_count[player] = count;
  // Copies two bytes per id in guest byte order, so 3 ids take 6 bytes; ids beyond the count keep
  // their old values.
  sdk::crt::memcpy(rex::GuestAddressOf(&work.fighter_effect_ids[player]), ids, static_cast<uint32_t>(count) * 2u);
}

void EffectStageSixFlagSet() {
  // Only ever raises the request; nothing here sets it back to 0.
  if (gEffectWork->installed.stage == kStageSix) *gStageSixRequest = 1;
}

// Gives -1 when the pending stage has no request, 0 while its last request is still running and 1
// once it is over.
int32_t EffectStageRequestState() {
  const uint32_t request = gEffectWork->pending.last_request;
  if (request == 0) return -1;
  return LoadRequestOver(LoadRequestAt(request)) ? 1 : 0;
}

void EffectTaskListReset() { EffectTaskInit(); }

void StageObjectsRespawn() {
  // The list is reset before spawning, in the same order as in Start, so the new objects' tasks
  // are not lost to the reset.
  EffectTaskListReset();
  StageObjectsSpawnAll();
}

REX_FUNC(EffectSystemStart);
REX_FUNC(EffectSystemStop);
REX_FUNC(EffectSystemRestart);
REX_FUNC(EffectSystemRelease);
REX_FUNC(EffectSystemShutdown);
REX_FUNC(EffectManagerFrameTask);
REX_FUNC(EffectManagerDrawMainTask);
REX_FUNC(EffectManagerDrawPass1Task);
REX_FUNC(EffectManagerDrawPass2Task);
REX_FUNC(EffectManagerDrawPass4Task);
REX_FUNC(EffectManagerDrawPass8Task);
REX_FUNC(EffectManagerUpdateTask);
REX_FUNC(EffectTasksUpdate);
REX_FUNC(EffectFrameBegin);
REX_FUNC(EffectTasksDrawMain);
REX_FUNC(EffectTasksDrawLayers);
REX_FUNC(EffectKillBattleKinds);
REX_FUNC(EffectFighterSlotSet);
REX_FUNC(EffectStageSixFlagSet);
REX_FUNC(EffectStageRequestState);
REX_FUNC(EffectTaskListReset);
REX_FUNC(StageObjectsRespawn);
