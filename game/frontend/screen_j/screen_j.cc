#include "game/frontend/screen_j/screen_j.h"

#include <cstring>
#include <string_view>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_j/constants.h"
#include "game/platform/startup/system_entry.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/resource_lists.h"
#include "game/render/state/light_set.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_driver.h"
#include "game/sound/sound_service.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(ScreenJWork, gScreenJ);
REX_GLOBAL(rex::be<uint32_t>, gFixedLoadBuffer);
// The buffer that gFixedLoadBuffer names.
using ScreenJFixedLoadBuffer = uint8_t[screen_j::kFixedBufferBytes];
REX_GLOBAL(ScreenJFixedLoadBuffer, gScreenJFixedBuffer);

namespace {

constexpr std::string_view kScreenJOwner = "screen J";

rex::log::Logger& ScreenJLog() { return rex::log::Get("frontend"); }

// The loaded file a finished request holds: its data and byte count; empty
// for a word of 0 or a request whose load failed.
struct ScreenJFile {
  uint32_t data = 0;
  uint32_t size = 0;
};

ScreenJFile ScreenJFileOf(uint32_t request) {
  if (!FileWordIsRequest(request) || LoadRequestAt(request).state != kLoadDone) return {};
  // The screen's requests take no handle, so the size is the request's own: the pool block around the data
  // (FileExtentAround) is rounded up.
  const LoadRequest& r = LoadRequestAt(request);
  return {r.data, static_cast<uint32_t>(r.total_bytes.Get())};
}

// A request the set-up waits for is over once it is complete, has failed, or was never made.
bool ScreenJRequestOver(uint32_t request) { return !FileWordLoading(request); }

// Closes every request the module holds and frees its sheets and data blocks.
void ScreenJDropAll() {
  ScreenJWork& j = *gScreenJ;
  for (rex::be<uint32_t>& request : j.requests) FileWordDrop(request, kScreenJOwner);
  FileWordDrop(j.sound_lib_request, kScreenJOwner);
  FileWordDrop(j.package_request, kScreenJOwner);
  for (rex::be<uint32_t>& sheet : j.sheets) PoolFreeWord(sheet);
  for (rex::be<uint32_t>& block : j.data) PoolFreeWord(block);
}

uint32_t ScreenJFixedBuffer() {
  if (*gFixedLoadBuffer == 0) *gFixedLoadBuffer = gScreenJFixedBuffer.address();
  return *gFixedLoadBuffer;
}

// Starts the sound library from its set-up file; false (logged) when it does not start.
bool ScreenJStartSoundLibrary() {
  const ScreenJFile setup = ScreenJFileOf(gScreenJ->sound_lib_request);
  if (setup.data == 0) {
    ScreenJLog().error("screen J: the sound library's set-up file did not load; the game goes on without sound");
    return false;
  }
  const uint32_t driver = rex::GuestAddressOf(&SystemWorkSoundDriver(SystemWorkBlock()));
  const int32_t code = QVR1_STEP(SoundDriverInit, driver, setup.data, setup.size);
  if (code == 0) return true;
  ScreenJLog().error("screen J: the sound library did not start (code 0x{:08X}); the game goes on without sound",
                     static_cast<uint32_t>(code));
  return false;
}

void ScreenJBindPackage() {
  const ScreenJFile package = ScreenJFileOf(gScreenJ->package_request);
  if (package.data == 0) {
    ScreenJLog().error("screen J: the common resource package did not load; it is not bound");
    return;
  }
  ResourcePackAdopt(SystemWorkBlock(), package.data, package.size);
}

// The bank's two files go to the sound driver as one cue; their requests keep the files until the set-up ends.
void ScreenJLoadBank() {
  const ScreenJFile key_map = ScreenJFileOf(gScreenJ->requests[screen_j::kKeyMapSlot]);
  const ScreenJFile bank = ScreenJFileOf(gScreenJ->requests[screen_j::kBankSlot]);
  if (key_map.data == 0 || bank.data == 0) {
    ScreenJLog().error("screen J: a file of the sound bank did not load; the bank is not loaded");
    return;
  }
  rex::GuestLocal<SoundCue> cue;
  *cue = SoundCue{screen_j::kBankSequenceSlot, key_map.size, bank.size, key_map.data, bank.data};
  SoundCalls().SoundCommandLoadBank(cue.address());
}

// File 2042, the skill table, is loaded into a block of its own and copied
// into the fixed buffer only when it fits there; the buffer then is the skill
// table the game reads. A larger file is refused and the buffer and the skill
// table keep what they held.
void ScreenJFillFixedBuffer() {
  rex::be<uint32_t> size = 0u;
  const uint32_t file = FileWordTakeData(gScreenJ->requests[screen_j::kFixedSlot], kScreenJOwner, &size);
  const uint32_t buffer = ScreenJFixedBuffer();
  if (file != 0) {
    if (size <= screen_j::kFixedBufferBytes) {
      std::memcpy(rex::GuestPtr<uint8_t>(buffer), rex::GuestPtr<uint8_t>(file), size);
      *gSkillTable = buffer;
    } else {
      ScreenJLog().error("screen J: file {} holds {} bytes, more than its fixed buffer of {}; it is refused",
                         screen_j::kFiles[screen_j::kFixedSlot], uint32_t{size}, screen_j::kFixedBufferBytes);
    }
    PoolFree(file);
  }
  rex::Store<uint32_t>(buffer + screen_j::kFixedSkillWord, *gSkillTable);
}

// A data block whose preparation, or a sheet whose relocation, is refused
// holds offsets, not addresses: it is freed (logged) and the screen goes on without it.
template <auto Prepare>
void ScreenJPrepare(rex::be<uint32_t>& block, const char* what) {
  if (block == 0) return;
  Prepare(block);
  if (PreparedBlockKnown(block)) return;
  ScreenJLog().error("screen J: {} of the screen was not prepared; the screen goes on without it", what);
  PoolFreeWord(block);
}

// Takes the sheets and data blocks over, copies file 2042 into its buffer and
// closes every request: the bank's files and file 474 are freed with theirs.
void ScreenJTakeFiles() {
  ScreenJWork& j = *gScreenJ;
  for (int32_t s = 0; s < kScreenJSheets; ++s) {
    j.sheets[s] = FileWordTakeData(j.requests[screen_j::kSheetSlots[s]], kScreenJOwner);
  }
  for (int32_t d = 0; d < kScreenJData; ++d) {
    j.data[d] = FileWordTakeData(j.requests[screen_j::kDataSlots[d]], kScreenJOwner);
  }
  ScreenJFillFixedBuffer();
  for (rex::be<uint32_t>& request : j.requests) FileWordDrop(request, kScreenJOwner);
  for (rex::be<uint32_t>& block : j.data) ScreenJPrepare<&RunOnce>(block, "a data block");
  for (rex::be<uint32_t>& sheet : j.sheets) ScreenJPrepare<&SpriteSheetRelocate>(sheet, "a sprite sheet");
}

void ScreenJSetUpdate(uint32_t task, uint32_t update) { rex::GuestPtr<TaskRecord>(task)->update = update; }

}  // namespace

bool ScreenJPagesShown() {
  const uint8_t* identity = gGameState->identity;
  for (int32_t i = 0; i < 16; ++i) {
    if (identity[i] != 0) return true;
  }
  return false;
}

void ScreenJLoad() {
  ScreenJDropAll();
  ScreenJWork& j = *gScreenJ;
  j.sound_lib_request = FileWordRequest(screen_j::kSoundLibFile, 0, kScreenJOwner);
  j.package_request = FileWordRequest(screen_j::kPackageFile, 0, kScreenJOwner);
  for (int32_t i = 0; i < kScreenJRequests; ++i) {
    j.requests[i] = FileWordRequest(screen_j::kFiles[i], 0, kScreenJOwner);
  }
  ScreenJFixedBuffer();
  ScreenJLog().info("screen J: loading the start-up data");
}

void ScreenJStart() {
  gScreenJ->main_task = TaskCreateNamed(rex::GuestAddressOfFunction<&ScreenJStateInitSound>(), 0, screen_j::kPriority,
                                        screen_j::kGroupBits, screen_j::kClassBits, screen_j::kTaskName);
}

void ScreenJRelease() {
  TaskKillGroup(screen_j::kGroupBits, screen_j::kClassBits, 0);
  gScreenJ->main_task = 0u;
  ScreenJDropAll();
}

void ScreenJReset() { *gScreenJ = ScreenJWork{}; }

void ScreenJStateInitSound(uint32_t task) {
  ScreenJWork& j = *gScreenJ;
  if (!ScreenJRequestOver(j.requests[screen_j::kBankSlot])) return;
  const bool sound = ScreenJStartSoundLibrary();
  FileWordDrop(j.sound_lib_request, kScreenJOwner);
  ScreenJBindPackage();
  FileWordDrop(j.package_request, kScreenJOwner);
  if (sound) ScreenJLoadBank();
  ScreenJSetUpdate(task, rex::GuestAddressOfFunction<&ScreenJStateWaitData>());
}

void ScreenJStateWaitData(uint32_t task) {
  if (!ScreenJRequestOver(gScreenJ->requests[screen_j::kHookSlot])) return;
  StubReturnZero();  // the hook that receives file 474 does nothing
  ScreenJSetUpdate(task, rex::GuestAddressOfFunction<&ScreenJStateTakeData>());
}

void ScreenJStateTakeData(uint32_t task) {
  if (!ScreenJRequestOver(gScreenJ->requests[screen_j::kLastSlot]) || *gSoundLoadState != 0) return;
  StubReturnZero();
  LightSetApply(0u, 0.0f, 0.0f);
  ScreenJTakeFiles();
  FlowSignal();
  gScreenJ->main_task = task;
  ScreenJLog().info("screen J: the start-up data is in; scene 1 requested");
  SceneRequest(1, 0);
  ScreenCalls().TransitionStartCoverSound(screen_j::kTransitionType, 0u);
  ScreenCalls().TransitionStartUncover(screen_j::kKeepType, 0u, 0u);
  if (ScreenJPagesShown()) {
    rex::Store<int32_t>(task + kScreenJTimerWord, screen_j::kPageFrames);
    ScreenJSetUpdate(task, rex::GuestAddressOfFunction<&ScreenJPageAState>());
  } else {
    ScreenJSetUpdate(task, rex::GuestAddressOfFunction<&ScreenJStateSkipPages>());
  }
}

void ScreenJStateSkipPages(uint32_t task) {
  ScreenCalls().TransitionStartCoverSound(screen_j::kTransitionType, 0u);
  ScreenCalls().TransitionStartUncover(screen_j::kKeepType, 0u, 0u);
  FlowTransitionCover(screen_j::kTransitionType, 0u);
  ScreenJSetUpdate(task, rex::GuestAddressOfFunction<&StubNoOp>());
}

REX_FUNC(ScreenJLoad);
REX_FUNC(ScreenJStart);
REX_FUNC(ScreenJRelease);
REX_FUNC(ScreenJReset);
REX_FUNC(ScreenJStateInitSound);
REX_FUNC(ScreenJStateWaitData);
REX_FUNC(ScreenJStateTakeData);
REX_FUNC(ScreenJStateSkipPages);
