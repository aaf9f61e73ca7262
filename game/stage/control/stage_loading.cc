/*
 * Takes a stage through two blocks of the effect work record, pending and installed. A request
 * function stores the stage number and its loader requests in the pending block; once the last
 * request is over, the take-over turns them into handles and data addresses, and the build
 * prepares the files and tables. StageDataSwitch then releases the installed block and moves the
 * pending one into its place. EffectStageInstall builds and switches in one call, while the
 * background path only prepares and leaves the switch to a separate call. A pending block that
 * already holds file A makes further requests return without effect.
 */
#include "game/stage/control/stage_loading.h"

#include <cstddef>

#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/effect/depth_kind1.h"
#include "game/model/effect/glow_kind2.h"
#include "game/model/effect/prim_create.h"
#include "game/render/effect/prim_group.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/work/system_work.h"
#include "game/services/effects/effect_tasks.h"
#include "game/services/loader/loader.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/passes/effect_fog.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "game/stage/records/stage_records.h"
#include "game/stage/records/stage_tables.h"
#include "game/stage/records/stage_tasks.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr int32_t kStageOnGround = 6;
constexpr int32_t kStageParamSevenStage = 7;
constexpr int32_t kStageParamEightStage = 8;
// The fourth file is optional: a negative id in the stage row means the stage has none.
constexpr uint32_t kFileD = 3;
// A byte offset into file D, not a word index; the take-over stores the loaded byte count there.
constexpr uint32_t kFileDSizeWord = 28;
constexpr uint32_t kStageParamSize = 32;
constexpr uint32_t kStageParamWord = 16;
// The kind numbers are also the indexes of the group's slots, which is how a new object is found
// after PrimCreate.
constexpr uint32_t kPrimDepthKind = 1;
constexpr uint32_t kPrimGlowKind = 2;
constexpr uint32_t kPrimColourKind = 4;

rex::log::Logger& StageLog() { return rex::log::Get("stage"); }

StageDataBlock& BlockAt(uint32_t block) { return *rex::GuestPtr<StageDataBlock>(block); }
uint32_t PendingBlock() { return rex::GuestAddressOf(&gEffectWork->pending); }
uint32_t InstalledBlock() { return rex::GuestAddressOf(&gEffectWork->installed); }

// Has to pass before StageRow is called with the number. The caller's name is used for the log
// alone.
bool StageRequestAccepted(const char* caller, int32_t stage) {
  if (StageNumberValid(stage)) return true;
  StageLog().error("{}: stage {} has no row in the stage table of {}; refused", caller, stage, kStageCount);
  return false;
}

// One request into `slot` (and the last-request word); a refused request leaves both as they are, logged.
void StageFileRequest(StageDataBlock& block, uint32_t file, int32_t id) {
  const uint32_t request = LoaderRequest(id, 0, 1);
  if (request == kLoaderNoRecord) {
    StageLog().error("StageFilesRequest: the loader refused file 0x{:08X} of stage {}", static_cast<uint32_t>(id),
                     static_cast<int32_t>(block.stage));
    return;
  }
  block.requests[file] = request;
  // Each accepted request overwrites this word, so it ends up naming the last file asked for, the
  // only one that the load check and the poll task look at.
  block.last_request = request;
}

// Relocates files B, C and A of a taken-over block and builds its tables;
// false (logged) when a file is refused or file A is missing.
bool StageDataBuild(uint32_t address) {
  StageDataBlock& block = BlockAt(address);
  // File A is the one file a stage can't do without; the loop below skips B, C or A only where its
  // address is 0.
  if (block.files[0] == 0) {
    StageLog().error("stage {}: data file A did not load; the stage is not installed",
                     static_cast<int32_t>(block.stage));
    return false;
  }
  for (const uint32_t file : {1u, 2u, 0u}) {
    if (block.files[file] == 0) continue;
    const uint32_t size = FileExtentAround(block.files[file]).size;
    // Only a refusal stops the build. Files handled before it stay prepared, which does no harm
    // because the caller then lets go of the whole block.
    if (EffectDataPrepare(block.files[file], size) == EffectDataOutcome::kRefused) {
      StageLog().error("stage {}: data file {} is refused; the stage is not installed",
                       static_cast<int32_t>(block.stage), static_cast<char>('A' + file));
      return false;
    }
  }
  // Runs after the loop because the tables are built from the prepared files.
  if (!StageTablesBuild(address)) {
    StageLog().error("stage {}: its tables could not be built; the stage is not installed",
                     static_cast<int32_t>(block.stage));
    return false;
  }
  return true;
}

// Takes the pending stage over and builds it; a refused stage's files are let go.
bool PendingStageReady() {
  StageFilesTakeOver(PendingBlock());
  if (StageDataBuild(PendingBlock())) return true;
  // Besides the files this zeroes the pending block, so handles[0] is 0 again and a new request is
  // accepted.
  EffectStageRelease();
  return false;
}

// Only meaningful with a system work block: at address 0 the sum would be a bare offset, so both
// users test for that first.
uint32_t PrimHolder() { return SystemWorkBlock() + offsetof(SystemWork, prim_group); }

void StagePrimitivesCreate(int32_t stage) {
  if (SystemWorkBlock() == 0) return;
  const uint32_t holder = PrimHolder();
  // A reference, not a copy: the slots that PrimCreate fills later are seen through it.
  const PrimGroup& group = *rex::GuestPtr<PrimGroup>(holder);
  PrimCreate(holder, kPrimColourKind);
  PrimCreate(holder, kPrimDepthKind);
  PrimSetParam(holder, kPrimDepthKind, 1u);
  // The slot may still be empty after the creation, so the parameters are written only when an
  // object is there.
  if (group.slots[kPrimDepthKind] != 0) {
    auto& depth = *rex::GuestPtr<PrimObjectKind1>(group.slots[kPrimDepthKind]);
    // The stage number indexes the table without a check here, so the caller has to pass one that
    // the stage table holds.
    const StagePrimParams& params = rex::GuestPtr<StagePrimParams>(qvr1::stage::kStagePrimParams)[stage];
    depth.depth_param_a = params.depth_param_a;
    depth.depth_param_b = params.depth_param_b;
  }
  PrimCreate(holder, kPrimGlowKind);
  PrimSetParam(holder, kPrimGlowKind, 0u);
  if (group.slots[kPrimGlowKind] != 0) {
    auto& glow = *rex::GuestPtr<PrimObjectKind2>(group.slots[kPrimGlowKind]);
    glow.composite[0] = qvr1::stage::ImageFloat(qvr1::stage::kMinusOne);
    glow.composite[1] = qvr1::stage::ImageFloat(qvr1::stage::kPrimKind2ParamB);
    glow.base.pre_params[0] = qvr1::stage::ImageFloat(qvr1::stage::kPrimKind2ParamC);
  }
}

}  // namespace

void StagePrimitivesDestroy() {
  if (SystemWorkBlock() != 0) PrimDestroyAll(PrimHolder());
}

// Files A and, where the row has it, D are requested in either mode; B and C only when `mode` is
// 1.
void StageFilesRequest(uint32_t address, int32_t stage, int32_t mode) {
  StageDataBlock& block = BlockAt(address);
  // A request before the take-over of an earlier one closes the earlier one's requests.
  for (auto& request : block.requests) {
    if (request == 0) continue;
    LoaderClose(request, 0);
    request = 0;
  }
  // Stays 0 if every request below is refused, and the load check then reports 1 at once instead
  // of waiting.
  block.last_request = 0;
  const StageInfo& row = StageRow(stage);
  StageFileRequest(block, 0, row.files[0]);
  if (mode == 1) {
    StageFileRequest(block, 1, row.files[1]);
    StageFileRequest(block, 2, row.files[2]);
  }
  // Requested after the others, so when it is accepted the last-request word names file D.
  if (row.files[kFileD] >= 0) StageFileRequest(block, kFileD, row.files[kFileD]);
}

void StageFilesTakeOver(uint32_t address) {
  StageDataBlock& block = BlockAt(address);
  for (uint32_t file = 0; file < 4; ++file) {
    if (block.requests[file] == 0) continue;
    const uint32_t handle = LoaderTakeHandle(block.requests[file]);
    // Ownership passes from the request to the handle here. With the word at 0, a later release
    // frees the handle and doesn't close the request as well.
    block.requests[file] = 0;
    block.handles[file] = handle;
    block.files[file] = handle != 0 ? static_cast<uint32_t>(LoadedDataAt(handle).data) : 0u;
  }
  if (block.files[kFileD] != 0) {
    // The word at byte 28 takes four bytes, so file D must be at least 32 bytes long; a shorter
    // one is left unpatched.
    if (FileExtentAround(block.files[kFileD]).size >= kFileDSizeWord + 4) {
      rex::Store<int32_t>(block.files[kFileD] + kFileDSizeWord, LoadedDataAt(block.handles[kFileD]).bytes_done);
    }
  }
  // With this word at 0 the load check answers 1 and a poll task that is still running ends
  // itself.
  block.last_request = 0;
}

void EffectStageFilesLoad(int32_t stage) {
  EffectWork& work = *gEffectWork;
  // A pending stage that is already taken over blocks a new request, and a negative number is
  // ignored without a log line, unlike one beyond the table.
  if (work.pending.handles[0] != 0 || stage < 0) return;
  if (!StageRequestAccepted("EffectStageFilesLoad", stage)) return;
  work.pending.stage = stage;
  // EffectStageLoadAsync later passes this word on as its request mode, so background loads then
  // include files B and C.
  work.stage_active = 1;
  if (*gBattleWork != 0) {
    SoundBankSet& files = rex::GuestPtr<BattleWork>(*gBattleWork)->sound_bank_sets[0];
    for (int32_t i = 0; i < 3; ++i) BattleFileRequest(StageRow(stage).battle_files[i], files.files[i]);
  }
  StageFilesRequest(PendingBlock(), stage, 1);
}

void EffectStageRequest(int32_t stage) {
  EffectWork& work = *gEffectWork;
  if (work.pending.handles[0] != 0) return;
  if (!StageRequestAccepted("EffectStageRequest", stage)) return;
  work.pending.stage = stage;
  work.stage_active = 1;
  StageFilesRequest(PendingBlock(), stage, 1);
}

int32_t EffectStageLoadCheck() {
  const EffectWork& work = *gEffectWork;
  // Also 1 when nothing was requested, so the answer means "no need to wait" and doesn't prove
  // that a stage has loaded.
  if (work.pending.handles[0] != 0 || work.pending.last_request == 0) return 1;
  return LoadRequestOver(LoadRequestAt(work.pending.last_request)) ? 1 : 0;
}

void EffectStageInstall() {
  if (gEffectWork->pending.handles[0] != 0) return;
  // Read before the switch, which zeroes the pending block and the number with it.
  const int32_t stage = gEffectWork->pending.stage;
  if (!PendingStageReady()) return;
  StageDataSwitch();
  // Has to follow the switch, because the switch destroys the primitive group's objects.
  StagePrimitivesCreate(stage);
}

void EffectStageLoadAsync(int32_t stage) {
  EffectWork& work = *gEffectWork;
  if (work.pending.files[0] != 0) return;
  if (!StageRequestAccepted("EffectStageLoadAsync", stage)) return;
  work.pending.stage = stage;
  StageFilesRequest(PendingBlock(), stage, static_cast<int32_t>(work.stage_active));
  // Without the manager tasks no poll task is made either, and nothing here prepares the stage
  // once it has loaded; that is left to the caller.
  if (work.no_manager_tasks != 0) return;
  TaskCreate(rex::GuestAddressOfFunction<&StageLoadPollTask>(), 0, kStageLoadPollTaskPriority, kStageTaskGroup,
             kStageTaskClass, qvr1::stage::kStageLoadPollTaskName);
}

void StageLoadPollTask(uint32_t task) {
  const uint32_t request = gEffectWork->pending.last_request;
  // The request was taken over or released in the meantime, or none was accepted, so there is
  // nothing left to wait for.
  if (request == 0) {
    TaskKill(task);
    return;
  }
  if (!LoadRequestOver(LoadRequestAt(request))) return;
  // "Over" includes a failed load. The build then finds file A missing, logs it and empties the
  // pending block, and the task ends in either case.
  StageDataPrepare();
  TaskKill(task);
}

// The result is dropped on purpose of the interface: a failure shows as a pending files[0] of 0,
// which StageDataSwitch tests.
void StageDataPrepare() { PendingStageReady(); }

void StageDataSwitch() {
  EffectWork& work = *gEffectWork;
  // Nothing is prepared, so the installed stage stays untouched.
  if (work.pending.files[0] == 0) return;
  StagePrimitivesDestroy();
  // Must run before the copy below, since it picks the hook by the installed stage's number, and
  // before the release, while that stage's data is still there.
  EffectStageReleaseHook();
  StageDataBlockRelease(InstalledBlock());
  work.installed = work.pending;
  // The copy made both blocks name the same handles. Zeroing the pending one leaves a single
  // owner, so the files aren't released twice.
  sdk::crt::memset(PendingBlock(), 0, sizeof(StageDataBlock));
  EffectTaskInit();
  // The variant is chosen before the spawn, which works for the current variant.
  StageVariantSelectDefault();
  // Sets bits 0x01 and 0x20. Bit 0x01 is the one the script commands use to show and hide effects,
  // so a hidden state doesn't carry over to the new stage.
  work.flags = work.flags | 0x21u;
  StageObjectsSpawnAll();
}

// The release alone would leave the stage number and the last-request word standing; the fill
// clears those too.
void EffectStageRelease() {
  StageDataBlockRelease(PendingBlock());
  sdk::crt::memset(PendingBlock(), 0, sizeof(StageDataBlock));
}

void StageDataBlockRelease(uint32_t address) {
  StageDataBlock& block = BlockAt(address);
  // The tables go first, while the files they were built from are still loaded.
  StageTablesRelease(address);
  for (auto& request : block.requests) {
    if (request == 0) continue;
    LoaderClose(request, 0);
    request = 0;
  }
  // Each handle is zeroed once released, as the requests are above, so a repeated call finds no
  // file to release again.
  for (uint32_t file = 0; file < 4; ++file) {
    if (block.handles[file] == 0) continue;
    LoaderReleaseData(block.handles[file]);
    block.handles[file] = 0;
    block.files[file] = 0;
  }
}

void EffectStageReleaseHook() {
  const int32_t stage = gEffectWork->installed.stage;
  if (!StageNumberValid(stage)) return;
  // One 4-byte function address per stage: stage 5 is read at offset 20. An entry of 0 means the
  // stage has no hook.
  const auto hook = rex::Load<uint32_t>(qvr1::stage::kStageReleaseHandlers + 4u * static_cast<uint32_t>(stage));
  if (hook != 0) rex::GuestCall(hook);
}

void EffectStageVectorGet(uint32_t out, uint32_t position) {
  const int32_t stage = gEffectWork->installed.stage;
  if (stage == kStageOnGround) {
    VecCopy(out, position);
    rex::GuestPtr<Vec4>(out)->y = 0.0f;
    return;
  }
  // The remainder keeps the index inside the per-stage arrays whatever the current index holds.
  const uint32_t variant = gEffectWork->current_index % kStageVariants;
  const StageVectorEntry* entry =
      StageNumberValid(stage) ? &rex::GuestPtr<StageVectorEntry>(qvr1::stage::kStageVectorTable)[stage] : nullptr;
  const int32_t count = entry != nullptr ? int32_t{entry->counts[variant]} : 0;
  if (count <= 0) {
    // No point to choose from: the origin.
    VecSetZero(out);
    return;
  }
  const uint32_t points = entry->points[variant];
  rex::GuestLocal<Vec4> ground;
  // Works on a copy, so the caller's position isn't changed.
  VecCopy(ground.address(), position);
  ground->y = 0.0f;
  float best = qvr1::stage::ImageFloat(qvr1::stage::kVectorFarDistance);
  uint32_t nearest = points;
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t point = points + 16u * static_cast<uint32_t>(k);
    const float distance = VecDistanceSq(point, ground.address());
    // The first point is accepted unconditionally, so there is a result even when it lies beyond
    // the starting distance. After that only a smaller distance wins: squared distances 25, 9, 9
    // choose the second point, and the tie keeps it.
    if (distance < best || k == 0) {
      best = distance;
      nearest = point;
    }
  }
  VecCopy(out, nearest);
}

// `out` must have room for 32 bytes, because stages 7 and 8 copy a whole record. Other stages get
// a zero vector and a zero word at byte 16.
void EffectStageParamGet(uint32_t out) {
  const int32_t stage = gEffectWork->installed.stage;
  if (stage == kStageParamSevenStage || stage == kStageParamEightStage) {
    const uint32_t source =
        stage == kStageParamSevenStage ? qvr1::stage::kStageParamSeven : qvr1::stage::kStageParamEight;
    sdk::crt::memcpy(out, source, kStageParamSize);
    return;
  }
  VecSetZero(out);
  rex::Store<uint32_t>(out + kStageParamWord, 0);
}

REX_FUNC(EffectStageFilesLoad);
REX_FUNC(EffectStageRequest);
REX_FUNC(EffectStageLoadCheck);
REX_FUNC(EffectStageInstall);
REX_FUNC(EffectStageLoadAsync);
REX_FUNC(StageLoadPollTask);
REX_FUNC(StageDataPrepare);
REX_FUNC(StageDataSwitch);
REX_FUNC(EffectStageRelease);
REX_FUNC(StageDataBlockRelease);
REX_FUNC(EffectStageReleaseHook);
REX_FUNC(StageFilesRequest);
REX_FUNC(StageFilesTakeOver);
REX_FUNC(EffectStageVectorGet);
REX_FUNC(EffectStageParamGet);
