/*
 * Moves tasks from state to state by writing the update word of their records, and answers small
 * questions about the menu block behind gFrontMenu for the states that share it.
 */
#include "game/frontend/menu/front_menu_shared.h"

#include <cstddef>

#include "game/core/data/prepared_blocks.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/records/screen_l_block.h"
#include "game/frontend/widgets/state_log.h"
#include "game/render/resources/pool.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

FrontMenuSideWork& FrontMenuSideWorkOf(uint32_t task) {
  return *rex::GuestPtr<FrontMenuSideWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}

FrontMenuCellWork& FrontMenuCellWorkOf(uint32_t task) {
  return *rex::GuestPtr<FrontMenuCellWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}

void FrontMenuInstall(uint32_t task, uint32_t state) {
  if (task == 0) return;
  rex::GuestPtr<TaskRecord>(task)->update = state;
  const FrontMenuBlock& menu = *gFrontMenu;
  if (task == menu.menu_task) FrontStateLog("front menu", state);
  if (task == menu.side_task[0] || task == menu.side_task[1]) FrontStateLog("front side", state);
  if (task == gScreenLBlock->task) FrontStateLog("screen L", state);
}

// The range test comes first because shifting a 32-bit mask by 32 or more is undefined. Item 5
// reads bit 5.
bool FrontMenuUnlocked(uint32_t item) { return item < 32 && (gFrontMenu->unlock_mask >> item & 1u) != 0; }

uint32_t FrontMenuOtherSideTask(uint32_t task) {
  // A task that is neither side task gets side_task[0].
  return gFrontMenu->side_task[0] == task ? gFrontMenu->side_task[1] : gFrontMenu->side_task[0];
}

int32_t FrontMenuStateSide(const FrontMenuSideWork& work) {
  // Any side other than 0 counts as 1, so the swap below yields 0 or 1: side 0 becomes 1 - 0 = 1.
  const int32_t side = work.side == 0 ? 0 : 1;
  return gFrontMenu->variant == 4 && gFrontMenu->arrangement == 2 ? 1 - side : side;
}

void FrontMenuDropUnprepared(rex::be<uint32_t>& data, int32_t file) {
  if (data == 0 || PreparedBlockKnown(data)) return;
  rex::log::Get("frontend").error("front menu: file {} was not prepared; the menu goes on without it", file);
  PoolFree(data);
  // Cleared after the free, so later tests for 0 see no file.
  data = 0u;
}
