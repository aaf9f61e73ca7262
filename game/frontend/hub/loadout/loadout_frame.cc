#include "game/frontend/hub/loadout/loadout_frame.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_file_slots.h"
#include "game/frontend/hub/hub_save_flow.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_browse.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_setup.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/file_words.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kScreenBSaveCommit = 1;
constexpr int32_t kScreenBSaveDecline = 2;
constexpr int32_t kScreenBSaveBack = 3;
constexpr int32_t kScreenBSaveCancelled = -1;

rex::log::Logger& ScreenBLog() { return rex::log::Get("frontend"); }

// The name B's file words are logged under.
constexpr std::string_view kScreenBFileOwner = "loadout";

void ScreenBPoolFree(rex::GuestGlobal<rex::be<uint32_t>>& word) {
  if (*word != 0) PoolFree(*word);
  *word = 0u;
}

// Closes and releases every file of B and frees its pool blocks.
void ScreenBFilesClose() {
  for (int32_t slot = 0; slot < kScreenBFileSlots; ++slot) ScreenBFileDrop(slot);
  ScreenBPoolFree(ScreenBModelHandle);
  ScreenBPoolFree(ScreenBModelInstance);
  ScreenBPoolFree(ScreenBSaveBuffer);
}

// The character of the selected record, 0 to 22 (a record without one, or
// with a value outside, gives character 0, logged).
int32_t ScreenBRecordCharacter() {
  const uint32_t record = ScreenBRecord();
  if (record == 0) {
    ScreenBLog().error("loadout: the hub holds no player record; character 0 is shown");
    return 0;
  }
  const int32_t character = PlayerLoadoutsOf(record).character;
  if (character >= 0 && character < kHubCharacters) return character;
  ScreenBLog().error("loadout: the record's character {} is not 0 to 22; character 0 is shown", character);
  return 0;
}

bool ScreenBCommits(int32_t outcome) { return outcome == kScreenBSaveCommit; }

}  // namespace

void ScreenBFileRequest(int32_t slot, int32_t id) { (*ScreenBFiles)[slot] = FileWordRequest(id, 1, kScreenBFileOwner); }

bool ScreenBFileOver(int32_t slot) { return !FileWordLoading((*ScreenBFiles)[slot]); }

uint32_t ScreenBFileTake(int32_t slot) {
  return HubFileSlotTake((*ScreenBFiles)[slot], (*ScreenBData)[slot], kScreenBFileOwner);
}

void ScreenBFileDrop(int32_t slot) { HubFileSlotDrop((*ScreenBFiles)[slot], (*ScreenBData)[slot], kScreenBFileOwner); }

uint32_t ScreenBTaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, loadout::kGroupBits, loadout::kClassBits, name);
}

void ScreenBTaskSwitch(uint32_t task, uint32_t state) {
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->update = state;
}

void ScreenBLeaveToHub(uint32_t task) {
  HubResume(loadout::kHubEntry);
  ScreenCalls().TransitionStartCover(0, 0u, rex::GuestAddressOfFunction<&HubCoverDraw>());
  ScreenBTaskSwitchTo<&StubNoOp>(task);
}

void ScreenBLoad() {
  ScreenBFilesClose();
  ScreenBReportsReset();
  ScreenBView().projection_scale = loadout::kZoomDefault;
  *ScreenBCostume = 0;
  *ScreenBCharacter = ScreenBRecordCharacter();
  *ScreenBCharacterLight = ScreenBCharacterCentre();
  for (int32_t slot = 0; slot <= loadout::kLastBaseSlot; ++slot) ScreenBFileRequest(slot, loadout::kBaseFileIds[slot]);
  ScreenBFileRequest(loadout::kDialogFileSlot, loadout::kDialogFileId);
}

void ScreenBStart() {
  const uint32_t task =
      ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBStateSetup>(), loadout::kMainPriority, loadout::kMainName);
  (*ScreenBTasks)[loadout::kTaskMain] = task;
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->work[0] = 0u;
}

void ScreenBRelease() {
  TaskKillGroup(loadout::kGroupBits, loadout::kClassBits, 0);
  std::fill(std::begin(*ScreenBTasks), std::end(*ScreenBTasks), 0u);
  ScreenBFilesClose();
  ScreenBReportsReset();  // the visit ends: its once-told faults are forgotten with it
}

void ScreenBReset() {
  std::fill(std::begin(*ScreenBTasks), std::end(*ScreenBTasks), 0u);
  std::fill(std::begin(*ScreenBFiles), std::end(*ScreenBFiles), 0u);
  std::fill(std::begin(*ScreenBData), std::end(*ScreenBData), 0u);
  *ScreenBModelHandle = 0u;
  *ScreenBModelInstance = 0u;
  *ScreenBSaveBuffer = 0u;
}

bool ScreenBSaveOpen(uint32_t task) {
  const HubSaveRequest request{ScreenBSaveBuffer.address(),
                               ScreenBRecord(),
                               ScreenBSaveDescriptor.address(),
                               (*ScreenBDataPtr)[loadout::kPtrSheetB],
                               (*ScreenBDataPtr)[loadout::kPtrDialogFile],
                               HubPlayerIndex->Get(),
                               loadout::kSaveMessage,
                               "loadout",
                               loadout::kSaveLine,
                               nullptr};
  if (!HubSaveOpen(request)) return false;
  ScreenBTaskSwitchTo<&ScreenBStateSaveResult>(task);
  return true;
}

void ScreenBStateSaveResult(uint32_t task) {
  const int32_t outcome = gDialog->outcome;
  const uint32_t record = ScreenBRecord();
  const HubSaveEnd end = HubSavePoll(ScreenBSaveBuffer.address(), record, &ScreenBCommits);
  if (end == HubSaveEnd::kRunning) return;
  if (outcome == kScreenBSaveBack || outcome == kScreenBSaveCancelled) {
    ScreenBTaskSwitchTo<&ScreenBStateBrowse>(task);
    return;
  }
  if (outcome == kScreenBSaveDecline && record != 0) {
    std::memcpy(&PlayerLoadoutsOf(record), ScreenBSnapshot.get(), kScreenBSnapshotBytes);
  }
  ScreenBLeaveToHub(task);
}

REX_FUNC(ScreenBLoad);
REX_FUNC(ScreenBStart);
REX_FUNC(ScreenBRelease);
REX_FUNC(ScreenBReset);
REX_FUNC(ScreenBStateSaveResult);
