/*
 * Keeps two words per file slot, the open request in ScreenBFiles and the taken data in
 * ScreenBData, and makes B's tasks, whose state is their update address.
 */
#include "game/frontend/hub/loadout/loadout_file_tasks.h"

#include <string_view>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_file_slots.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/services/loader/file_words.h"
#include "rex/memory/guest_access.h"

namespace {

// The name B's file words are logged under.
constexpr std::string_view kScreenBFileOwner = "loadout";

}  // namespace

// Overwrites the slot's word, so a request still open there has to be dropped or taken first.
void ScreenBFileRequest(int32_t slot, int32_t id) { (*ScreenBFiles)[slot] = FileWordRequest(id, 1, kScreenBFileOwner); }

bool ScreenBFileOver(int32_t slot) { return !FileWordLoading((*ScreenBFiles)[slot]); }

uint32_t ScreenBFileTake(int32_t slot) {
  return HubFileSlotTake((*ScreenBFiles)[slot], (*ScreenBData)[slot], kScreenBFileOwner);
}

void ScreenBFileDrop(int32_t slot) { HubFileSlotDrop((*ScreenBFiles)[slot], (*ScreenBData)[slot], kScreenBFileOwner); }

uint32_t ScreenBTaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, loadout::kGroupBits, loadout::kClassBits, name);
}

// Only the update changes; the work words carry over to the next state.
void ScreenBTaskSwitch(uint32_t task, uint32_t state) {
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->update = state;
}
