// Sub-screen B's frame: its load, start, release and reset as the hub and the
// scene dispatcher call them (declared with the other sub-screens' in
// game/frontend/hub_screens.h).
#include "game/frontend/hub_screens.h"

#include <algorithm>
#include <iterator>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_setup.h"
#include "game/frontend/records/hub_records.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

rex::log::Logger& ScreenBLog() { return rex::log::Get("frontend"); }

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

}  // namespace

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

REX_FUNC(ScreenBLoad);
REX_FUNC(ScreenBStart);
REX_FUNC(ScreenBRelease);
REX_FUNC(ScreenBReset);
