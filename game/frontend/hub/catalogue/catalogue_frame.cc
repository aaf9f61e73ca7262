// Sub-screen D's frame: its load, start, release and reset as the hub and the
// scene dispatcher call them (declared with the other sub-screens' in
// game/frontend/hub_screens.h).
#include <algorithm>
#include <iterator>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/catalogue/catalogue_browse.h"
#include "game/frontend/hub/catalogue/catalogue_helpers.h"
#include "game/frontend/hub/catalogue/catalogue_records.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub_screens.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/registration.h"

namespace {

// Closes and releases every file of D and frees its pool block.
void ScreenDFilesClose() {
  for (int32_t slot = 0; slot < catalogue::kFileSlots; ++slot) ScreenDFileDrop(slot);
  if (*ScreenDPoolBlock != 0) PoolFree(*ScreenDPoolBlock);
  *ScreenDPoolBlock = 0u;
}

}  // namespace

void ScreenDLoad() {
  ScreenDFilesClose();
  for (int32_t slot = 0; slot <= catalogue::kLastBaseSlot; ++slot) {
    ScreenDFileRequest(slot, catalogue::kBaseFileIds[slot]);
  }
  ScreenDFileRequest(catalogue::kDialogSlot, catalogue::kDialogFileId);
}

void ScreenDStart() {
  const uint32_t task = ScreenDTaskCreateIn<&ScreenDStateSetup>(catalogue::kMainPriority, catalogue::kMainName);
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->work[0] = 0u;
}

void ScreenDRelease() {
  ScreenDTasksEnd();
  ScreenDFilesClose();
}

void ScreenDReset() {
  *ScreenDPoolBlock = 0u;
  ScreenDTasksForget();
  std::fill(std::begin(*ScreenDData), std::end(*ScreenDData), 0u);
  std::fill(std::begin(*ScreenDRequests), std::end(*ScreenDRequests), 0u);
}

REX_FUNC(ScreenDLoad);
REX_FUNC(ScreenDStart);
REX_FUNC(ScreenDRelease);
REX_FUNC(ScreenDReset);
