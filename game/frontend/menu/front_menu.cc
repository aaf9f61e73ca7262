/*
 * Sets up, starts and tears down the menu around one shared block, gFrontMenu. Loading requests
 * the files, clears the task words and picks the companion screen. Starting then fills those words
 * with new tasks, the menu task beginning in a state that waits for the files. Releasing undoes
 * both steps, guided by the words and flags kept in the block. The saved selection and the unlock
 * mask outlive a load and go back to their defaults in the state reset.
 */
#include "game/frontend/menu/front_menu.h"

#include <string_view>

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/records/screen_l_block.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/frontend/screen_l/screen_l.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/file_words.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(FrontMenuBlock, gFrontMenu, 0x823D93E0);
// One byte per slot: the item last confirmed there. FrontMenuLoad copies it into current_item, and
// the confirmation code writes it.
REX_GLOBAL(uint8_t[2], gFrontMenuSavedSelection);
REX_GLOBAL(rex::be<int32_t>, gFrontMenuRecordByteMax);

namespace {

constexpr std::string_view kFrontMenuFileOwner = "front menu";
constexpr uint8_t kVariantScreenL = 2;
constexpr uint8_t kVariantScreenI = 3;
constexpr uint8_t kVariantScreenLB = 4;

// Without an update argument the task starts idle and does nothing until a state is installed on
// it, as happens with the side and cell tasks.
uint32_t FrontMenuTaskCreate(uint32_t priority, uint32_t class_bits, const char* name, uint32_t update = kTaskIdle) {
  return TaskCreateNamed(update, 0, priority, front_menu::kTaskGroupBits, class_bits, name);
}

}  // namespace

void FrontMenuLoad(int32_t variant, int32_t parameter) {
  FrontMenuBlock& menu = *gFrontMenu;
  menu.image_request = FileWordRequest(front_menu::kImageFile, 0, kFrontMenuFileOwner);
  menu.sheet_request = FileWordRequest(front_menu::kSheetFile, 0, kFrontMenuFileOwner);
  // The words are cleared before anything is created, so a handle from an earlier run can't be
  // taken for a live one.
  menu.image_data = 0u;
  menu.sheet_data = 0u;
  menu.menu_task = 0u;
  for (rex::be<uint32_t>& task : menu.side_task) task = 0u;
  menu.draw_task = 0u;
  for (rex::be<uint32_t>& task : menu.cell_task) task = 0u;
  menu.variant = static_cast<uint8_t>(variant);
  // Variant 2 uses arrangement 0; variants 3 and 4 use 1, or 2 when screen_param is set. For other
  // variants the block keeps the arrangement it had.
  if (menu.variant == kVariantScreenL) menu.arrangement = 0;
  if (menu.variant == kVariantScreenI || menu.variant == kVariantScreenLB) {
    menu.arrangement = gGameState->screen_param != 0 ? 2 : 1;
  }
  menu.phase = kFrontMenuPhaseSelect;
  menu.dialog_open = 0;
  menu.group = 0u;
  menu.current_item[0] = (*gFrontMenuSavedSelection)[0];
  menu.current_item[1] = (*gFrontMenuSavedSelection)[1];
  // Bits are added, never removed, so an item unlocked earlier stays unlocked across loads until
  // FrontMenuStateReset clears the mask. Bit n stands for item n.
  menu.unlock_mask = menu.unlock_mask | FighterAvailabilityMask(gGameState->params_saved.fighters);
  menu.unlock_shown = menu.unlock_mask;
  if (menu.variant == kVariantScreenL) {
    // The argument is stored before the screen's load call, so it is in place when that load runs.
    // Variant 4 does not store it.
    gScreenLBlock->scene_arg = parameter;
    ScreenLLoadMode2();
  } else if (menu.variant == kVariantScreenI) {
    gScreenLBlock->scene_arg = parameter;
    ScreenILoad();
  } else if (menu.variant == kVariantScreenLB) {
    ScreenLLoadMode4();
  }
  FrontFxLoad();
}

void FrontMenuStart() {
  FrontMenuBlock& menu = *gFrontMenu;
  menu.menu_task = FrontMenuTaskCreate(front_menu::kMenuTaskPriority, front_menu::kMenuTaskClassBits,
                                       front_menu::kMenuTaskName, rex::GuestAddressOfFunction<&FrontMenuWaitFiles>());
  for (rex::be<uint32_t>& side : menu.side_task) {
    side =
        FrontMenuTaskCreate(front_menu::kSideTaskPriority, front_menu::kSideCellClassBits, front_menu::kSideTaskName);
    // A failed creation gives 0 and has no work area to write to. A created side begins inactive.
    if (side != 0) FrontMenuSideWorkOf(side).pad_index = kFrontMenuSideInactive;
  }
  for (uint32_t i = 0; i < front_menu::kCellTasks; ++i) {
    // The index is also the number FrontMenuCellState looks up, and the priorities rise with it,
    // so each cell task has its own.
    menu.cell_task[i] = FrontMenuTaskCreate(front_menu::kCellTaskPriority + i, front_menu::kSideCellClassBits,
                                            front_menu::kCellTaskName);
  }
  DrawListClear();
  menu.draw_task = SpriteDrawListTaskCreate(front_menu::kGroupPriority);
  ScreenCalls().DialogOpen(front_menu::kDialogKind, 0u, 0u, 0, 0u, 0u, 0u, 0u, 0u, front_menu::kDialogMessage);
  menu.dialog_open = 1;
  // -1 marks a side that has no variant yet; FrontMenuConfirmItem tests for it before comparing
  // the two sides.
  gGameState->variants[0] = -1;
  gGameState->variants[1] = -1;
}

void FrontMenuRelease() {
  FrontMenuBlock& menu = *gFrontMenu;
  // In the released phase the rest of the teardown is skipped and just the resource set's release
  // step runs.
  if (menu.phase == kFrontMenuPhaseReleased) {
    QVR1_STEP(FrontResourceSetRelease);
    return;
  }
  // Must mirror the choice in FrontMenuLoad: variants 2 and 4 both loaded screen L, in different
  // modes.
  if (menu.variant == kVariantScreenL || menu.variant == kVariantScreenLB) ScreenLRelease();
  if (menu.variant == kVariantScreenI) ScreenIRelease();
  FrontFxTerm();
  FileWordDrop(menu.image_request, kFrontMenuFileOwner);
  FileWordDrop(menu.sheet_request, kFrontMenuFileOwner);
  // The word is zeroed after the destroy, so a second call does not destroy the same group again.
  if (menu.group != 0) {
    SpriteGroupDestroy(menu.group);
    menu.group = 0u;
  }
  PoolFreeWord(menu.image_data);
  PoolFreeWord(menu.sheet_data);
  TaskKillWord(menu.menu_task);
  for (rex::be<uint32_t>& task : menu.side_task) TaskKillWord(task);
  TaskKillWord(menu.draw_task);
  for (rex::be<uint32_t>& task : menu.cell_task) TaskKillWord(task);
  if (menu.dialog_open != 0) {
    ScreenCalls().DialogClose();
    menu.dialog_open = 0;
  }
}

// Clears what FrontMenuLoad would otherwise carry over: selections, unlocked items and the choice
// of saved sets.
void FrontMenuStateReset() {
  (*gFrontMenuSavedSelection)[0] = front_menu::kResetSelection[0];
  (*gFrontMenuSavedSelection)[1] = front_menu::kResetSelection[1];
  gFrontMenu->unlock_mask = 0u;
  gFrontMenu->use_saved_set[0] = 0;
  gFrontMenu->use_saved_set[1] = 0;
  *gFrontMenuRecordByteMax = 0;
  *gScreenISelection = 0;
}

REX_FUNC(FrontMenuLoad);
REX_FUNC(FrontMenuStart);
REX_FUNC(FrontMenuRelease);
REX_FUNC(FrontMenuStateReset);
