// Screen I's frame: its globals, load, release and start, the wait for its
// files and the uncover.
#include <string_view>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/frontend/widgets/state_log.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/services/loader/file_words.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

// Brings screen I's files in, lets them go again and holds the helpers the screen's other states
// share. ScreenILoad makes three requests and ScreenIStart creates the main task; that task polls
// until no request is loading, moves the blocks into the data slots and counts down to the uncover
// and the set-up. The shared state is these globals, and the screen can go on with some of them at
// 0. The load has to come before the start, because the waiting state takes a request word of 0
// for a refused file and would go on without it.
REX_GLOBAL(ScreenIWords3, gScreenIRequests);
REX_GLOBAL(ScreenIWords3, gScreenIData);
REX_GLOBAL(ScreenIWords6, gScreenITasks);
REX_GLOBAL(rex::be<int32_t>, gScreenISelection);
REX_GLOBAL(rex::be<uint32_t>, gScreenIGroup);

namespace {

constexpr std::string_view kScreenIFileOwner = "screen I";

// Takes a finished file over and prepares it; a file that is missing, failed
// or refused by its preparation leaves the data slot empty (logged).
void ScreenITakeFile(int32_t request, int32_t data, void (*prepare)(uint32_t)) {
  const uint32_t block = FileWordTakeData((*gScreenIRequests)[request], kScreenIFileOwner);
  if (block == 0) return;
  prepare(block);
  // A block that is not known after its preparation is freed here: no slot will hold it, and the
  // release frees only what the slots hold.
  if (!PreparedBlockKnown(block)) {
    rex::log::Get("frontend")
        .error("screen I: file {} was not prepared; the screen goes on without it",
               screen_i::kFiles[static_cast<size_t>(request)]);
    PoolFree(block);
    return;
  }
  (*gScreenIData)[data] = block;
}

void ScreenIRunOnce(uint32_t block) { RunOnce(block); }

}  // namespace

// With a highest choosable item of 1, items 0 and 1 are free and item 2 is locked.
bool ScreenIItemLocked(int32_t item) { return gGameState->short_list_highest < item; }

float ScreenIItemAlpha(int32_t item) { return ScreenIItemLocked(item) ? screen_i::kDim : 1.0f; }

uint32_t ScreenIPlaceTable() {
  const uint32_t sheet = (*gScreenIData)[screen_i::kSheetData];
  if (sheet == 0) return 0;
  const uint32_t entry = SpriteSheetImageEntryOf(sheet, screen_i::kPlaceTableImage);
  if (entry == 0) return 0;
  const ShapeEntry& table = *rex::GuestPtr<ShapeEntry>(entry);
  // ScreenIPlaceValues indexes both record arrays by place, 0 to 2, with no check of its own, so a
  // table with fewer than three of either has to count as none.
  return table.frame_key_count >= screen_i::kItems && table.part_key_count >= screen_i::kItems ? entry : 0;
}

ScreenIItemWork& ScreenIItemWorkOf(uint32_t task) {
  return *rex::GuestPtr<ScreenIItemWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}

void ScreenISwitch(uint32_t task, uint32_t state) {
  // Only the update word changes. The work area stays as it is, so a counter the next state uses
  // must be reset by the caller.
  rex::GuestPtr<TaskRecord>(task)->update = state;
  if (task == (*gScreenITasks)[screen_i::kMainTask]) FrontStateLog("screen I", state);
}

rex::be<int32_t>& ScreenITimer(uint32_t task) {
  // The timer is the first word of the work area. In an item task that same word is the item
  // number, so this is for the main task only.
  return *reinterpret_cast<rex::be<int32_t>*>(&rex::GuestPtr<TaskRecord>(task)->work[0]);
}

void ScreenIHoldTask(int32_t slot, uint32_t task) {
  (*gScreenITasks)[slot] = task;
  // This replaces the exit function the task was created with. The main task does not come through
  // here: ScreenIStart gives it ScreenIMainTaskEnded, which clears the file and group words too.
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->exit = rex::GuestAddressOfFunction<&ScreenITaskEnded>();
}

void ScreenITaskEnded(uint32_t task) {
  for (rex::be<uint32_t>& slot : *gScreenITasks) {
    if (slot == task) slot = 0u;
  }
}

void ScreenIMainTaskEnded(uint32_t task) {
  ScreenITaskEnded(task);
  for (rex::be<uint32_t>& request : *gScreenIRequests) request = 0u;
  for (rex::be<uint32_t>& data : *gScreenIData) data = 0u;
  *gScreenIGroup = 0u;
}

void ScreenILoad() {
  ScreenIRelease();
  // Request i stands for kFiles[i]; the request numbers of the waiting state and the file number
  // in the error log rely on that.
  for (size_t i = 0; i < screen_i::kFiles.size(); ++i) {
    (*gScreenIRequests)[i] = FileWordRequest(screen_i::kFiles[i], 0, kScreenIFileOwner);
  }
}

void ScreenIRelease() {
  for (rex::be<uint32_t>& request : *gScreenIRequests) FileWordDrop(request, kScreenIFileOwner);
  for (int32_t data : {screen_i::kPackageData, screen_i::kSheetData, screen_i::kAnimationData}) {
    PoolFreeWord((*gScreenIData)[data]);
  }
  if (*gScreenIGroup != 0) SpriteGroupDestroy(*gScreenIGroup);
  *gScreenIGroup = 0u;
  // The tasks go last. Slot 0 is the main task, whose exit function zeroes the request, data and
  // group words without freeing anything; ended earlier, it would wipe words the steps above still
  // need.
  for (rex::be<uint32_t>& task : *gScreenITasks) TaskKillWord(task);
}

void ScreenIStart() {
  (*gScreenITasks)[screen_i::kMainTask] = TaskCreateNamed(
      rex::GuestAddressOfFunction<&ScreenIStateWaitFiles>(), rex::GuestAddressOfFunction<&ScreenIMainTaskEnded>(),
      screen_i::kMainPriority, screen_i::kGroupBits, screen_i::kClassBits, screen_i::kMainTaskName);
}

void ScreenIStateWaitFiles(uint32_t task) {
  // The loader serves its requests in order, so the files are in once none is loading (a refused one is 0).
  for (const rex::be<uint32_t>& request : *gScreenIRequests) {
    if (FileWordLoading(request)) return;
  }
  // Request and data numbers differ: the sheet is request 1 but data 2, the animation data request
  // 2 but data 1.
  ScreenITakeFile(screen_i::kPackageRequest, screen_i::kPackageData, &ScreenIRunOnce);
  ScreenITakeFile(screen_i::kSheetRequest, screen_i::kSheetData, &ShapeDataRelocate);
  ScreenITakeFile(screen_i::kAnimationRequest, screen_i::kAnimationData, &ScreenIRunOnce);
  FlowSignal();
  ScreenITimer(task) = screen_i::kUncoverWait;
  ScreenIGoTo<&ScreenIStateUncover>(task);
}

void ScreenIStateUncover(uint32_t task) {
  rex::be<int32_t>& timer = ScreenITimer(task);
  // The wait starts at 25, so the first call leaves 24 and the 25th reaches 0 and starts the
  // uncover.
  timer = timer - 1;
  if (timer > 0) return;
  ScreenCalls().TransitionStartUncover(-1, 0u, 0u);
  ScreenIGoTo<&ScreenIStateSetUp>(task);
}

REX_FUNC(ScreenILoad);
REX_FUNC(ScreenIRelease);
REX_FUNC(ScreenIStart);
REX_FUNC(ScreenITaskEnded);
REX_FUNC(ScreenIMainTaskEnded);
REX_FUNC(ScreenIStateWaitFiles);
REX_FUNC(ScreenIStateUncover);
