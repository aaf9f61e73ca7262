/*
 * Carries the menu task from its two requested files to the start of the selection.
 * FrontMenuWaitFiles leads to FrontMenuBuild and that to FrontMenuUnlockWatch, which installs no
 * successor: control comes back through FrontMenuResume or FrontMenuResumeWithFade, and both paths
 * end in FrontMenuSelectSetup. The states share the block behind gFrontMenu, above all its file
 * words, sprite group and unlock masks. The fade also counts its frames in word 0 of the task's
 * work area.
 */
#include "game/frontend/menu/front_menu_states.h"

#include <string_view>

#include "game/core/data/run_once.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/frontend/screen_l/screen_l.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr std::string_view kFrontMenuStateFileOwner = "front menu";
// A player record's dialog state once the record is loaded.
constexpr uint32_t kFrontMenuRecordLoaded = 4;

// The mask is indexed by item, not by grid position: if kPosToItem gave item 9 for position 5, bit
// 9 would decide for cell 5.
bool FrontMenuItemUnlocked(uint32_t mask, int32_t position) {
  return (mask >> front_menu::kPosToItem[static_cast<size_t>(position)] & 1u) != 0;
}

// The cell image of a grid position for the unlock mask.
int32_t FrontMenuCellImage(uint32_t mask, int32_t position) {
  // Locked and unlocked images are two runs in the same grid order, so position 3 takes the fourth
  // image of either run.
  const int32_t first =
      FrontMenuItemUnlocked(mask, position) ? front_menu::kFirstUnlockedImage : front_menu::kFirstLockedImage;
  return first + position;
}

void FrontMenuRestShade(uint32_t group, int32_t element) {
  SpriteSetRgbaIn(group, element, front_menu::kRestShade, front_menu::kRestShade, front_menu::kRestShade, 1.0f);
}

// ORs the unlock word of every loaded player record into the menu's unlock mask.
void FrontMenuUnlockRefresh() {
  FrontMenuBlock& menu = *gFrontMenu;
  const rex::be<uint32_t> states[2] = {gDialog->flags_a, gDialog->flags_b};
  for (int32_t r = 0; r < 2; ++r) {
    if (states[r] != kFrontMenuRecordLoaded) continue;
    // Bits are only added here: mask 0101 with a record word of 0010 becomes 0111, and a record
    // that is no longer loaded takes nothing away.
    menu.unlock_mask = menu.unlock_mask | rex::GuestPtr<SaveRecord>(DialogRecordAddress(r))->fighter_mask;
  }
}

}  // namespace

void FrontMenuWaitFiles(uint32_t task) {
  FrontMenuBlock& menu = *gFrontMenu;
  // The loader serves in order: once the sheet, asked for last, is in, so is file 899.
  if (FileWordLoading(menu.sheet_request)) return;
  menu.image_data = FileWordTakeData(menu.image_request, kFrontMenuStateFileOwner);
  // The preparation has to run before the drop below, which frees a block that PreparedBlockKnown
  // does not recognise. The sheet follows the same order with its own relocation.
  if (menu.image_data != 0) RunOnce(menu.image_data);
  FrontMenuDropUnprepared(menu.image_data, front_menu::kImageFile);
  menu.sheet_data = FileWordTakeData(menu.sheet_request, kFrontMenuStateFileOwner);
  if (menu.sheet_data != 0) ShapeDataRelocate(menu.sheet_data);
  FrontMenuDropUnprepared(menu.sheet_data, front_menu::kSheetFile);
  SoundSilenceEverything();
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuBuild>());
}

void FrontMenuBuild(uint32_t task) {
  FrontMenuBlock& menu = *gFrontMenu;
  // Refreshed before the cells are created, since their images are chosen from the mask.
  FrontMenuUnlockRefresh();
  menu.group = SpriteGroupCreate(menu.image_data, menu.sheet_data, front_menu::kGroupTextureParam,
                                 front_menu::kGroupSlots, front_menu::kGroupPriority);
  // SpriteCreate names no group, so the menu's group must be current before the first element is
  // made.
  SpriteGroupSetCurrent(menu.group);
  SpriteCreate(front_menu::kBackgroundElement, front_menu::kBackgroundImage, 0, 0);
  for (int32_t d = 0; d < 2; ++d) {
    SpriteCreate(front_menu::kDecorationElements[d], front_menu::kDecorationImages[d], 0, 0);
    FrontMenuRestShade(menu.group, front_menu::kDecorationElements[d]);
  }
  for (int32_t p = 0; p < front_menu::kItemCells; ++p) {
    SpriteCreate(front_menu::kFirstCellElement + p, FrontMenuCellImage(menu.unlock_mask, p), 0, 0);
    FrontMenuRestShade(menu.group, front_menu::kFirstCellElement + p);
  }
  SpriteCreate(front_menu::kRandomElement, front_menu::kRandomImage, 0, 0);
  FrontMenuRestShade(menu.group, front_menu::kRandomElement);
  // A bit that first arrives here is too late for the cells above. FrontMenuUnlockWatch replaces
  // such a cell when unlock_shown still lacks the bit.
  FrontMenuUnlockRefresh();
  if (menu.variant == 2) ScreenLStartMode2();
  if (menu.variant == 3) ScreenIStart();
  if (menu.variant == 4) ScreenLStartMode4();
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuUnlockWatch>());
}

void FrontMenuUnlockWatch(uint32_t /*task*/) {
  FrontMenuBlock& menu = *gFrontMenu;
  FrontMenuUnlockRefresh();
  if (menu.unlock_mask == menu.unlock_shown) return;
  // With shown 0011 and mask 0111, changed is 0100 and shown becomes 0111, so only the cell of
  // item 2 is made again and the next call returns early. The difference must be taken before
  // unlock_shown is updated.
  const uint32_t changed = menu.unlock_shown ^ menu.unlock_mask;
  menu.unlock_shown = menu.unlock_shown | menu.unlock_mask;
  // The companion screen's group is the current one: the menu's is named.
  for (int32_t p = 0; p < front_menu::kItemCells; ++p) {
    if (!FrontMenuItemUnlocked(changed, p)) continue;
    SpriteCreateIn(menu.group, front_menu::kFirstCellElement + p, front_menu::kFirstUnlockedImage + p, 0, 0);
    FrontMenuRestShade(menu.group, front_menu::kFirstCellElement + p);
  }
}

void FrontMenuResume(uint32_t task) {
  // Until the effect module is ready this state stays installed and simply asks again.
  if (FrontFxGetState() != kFrontFxReady) return;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuSelectSetup>());
}

void FrontMenuResumeWithFade(uint32_t task) {
  if (FrontFxGetState() != kFrontFxReady) return;
  // The fade counts up from this word and ends on an exact match, so a leftover value would shift
  // or miss its end.
  rex::GuestPtr<TaskRecord>(task)->work[0] = 0u;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuResumeFade>());
}

void FrontMenuResumeFade(uint32_t task) {
  rex::be<uint32_t>& counter = rex::GuestPtr<TaskRecord>(task)->work[0];
  counter = counter + 1;
  const float n = static_cast<float>(counter.Get());
  // The counter is raised first, so the first level uses n = 1. From there the level changes by
  // the same step, kResumeFadeC x kResumeFadeA, on each call.
  const float level = front_menu::kResumeFadeC * (front_menu::kResumeFadeB - front_menu::kResumeFadeA * n);
  SpriteSetColor(front_menu::kResumeFadeElement, 0.0f, 0.0f, 0.0f, level);
  if (counter != front_menu::kResumeFadeFrames) return;
  SpriteRemoveNow(front_menu::kResumeFadeElement);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuSelectSetup>());
}

REX_FUNC(FrontMenuWaitFiles);
REX_FUNC(FrontMenuBuild);
REX_FUNC(FrontMenuUnlockWatch);
REX_FUNC(FrontMenuResume);
REX_FUNC(FrontMenuResumeWithFade);
REX_FUNC(FrontMenuResumeFade);
