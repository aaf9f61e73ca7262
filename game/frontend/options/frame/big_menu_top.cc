/*
 * Draws the top menu and turns the first player's input into moves, a page or the exit. Each look
 * function places an item's plate and either places or removes its overlay. A confirmed item
 * passes through BigMenuPageDispatch, which waits on the chosen plate before starting the page;
 * the page later comes back through BigMenuReturnToTop. The work area's cursor is shared with the
 * pages, so it changes meaning at both crossings.
 */
#include "game/frontend/options/frame/big_menu_top.h"

#include "game/frontend/options/frame/big_menu_frame.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_screens.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kTopTitleElement = 4;
constexpr int32_t kTopAnchorA = 77;
constexpr int32_t kTopRemoved = -1;  // look column: the overlay is removed

// One look of an item: plate and overlay as image, mode and frame.
struct TopLook {
  int32_t image;
  int32_t mode;
  int32_t frame;
};

// Plates and overlays alternate from element 5, just after the title's 4: item 0 has 5 and 6, item
// 5 has 15 and 16.
int32_t TopPlate(int32_t item) { return 2 * item + 5; }
int32_t TopOverlay(int32_t item) { return 2 * item + 6; }

void TopPlace(int32_t element, int32_t item, TopLook look) {
  const options::TopItem& entry = options::kTopItemTable[static_cast<size_t>(item)];
  BigMenuPlaceElement(0, element, kTopAnchorA, entry.anchor, look.image, entry.texture, look.mode, look.frame);
}

// The data item's plate is grey while nobody is signed in.
void TopGreyDataItem(int32_t item) {
  // Call it after TopLooks, since it recolours the plate already placed. A user index of 0 or more
  // leaves the plate as it is.
  if (item != options::kDataItem || SaveGetActiveUser() >= 0) return;
  SpriteSetRgba(TopPlate(item), options::kGreyLevel, options::kGreyLevel, options::kGreyLevel, options::kCentreFactor);
}

// Items outside the table are ignored here, which protects the unchecked table index in TopPlace.
void TopLooks(int32_t item, TopLook plate, TopLook overlay) {
  if (item < 0 || item >= options::kTopItems) return;
  TopPlace(TopPlate(item), item, plate);
  if (overlay.image == kTopRemoved)
    SpriteRemove(TopOverlay(item));
  else
    TopPlace(TopOverlay(item), item, overlay);
}

constexpr TopLook kTopNoOverlay = {kTopRemoved, 0, 0};

void TopTitle(TopLook look) { BigMenuPlaceElement(0, kTopTitleElement, 68, 70, look.image, 0, look.mode, look.frame); }

void TopLeave(uint32_t task) {
  BigMenuSound(options::kSoundBack);
  BigMenuSwitch(task, gBigMenuWork->unsaved != 0 ? rex::GuestAddressOfFunction<&BigMenuStateSaveDialog>()
                                                 : rex::GuestAddressOfFunction<&BigMenuStateExit>());
}

// Sets the looks that BigMenuPageDispatch then waits on: the chosen item's plate gets its own
// image, the other items are dimmed and lose their overlays.
void TopConfirm(uint32_t task, int32_t cursor) {
  BigMenuSound(options::kSoundConfirm);
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuPageDispatch>());
  BigMenuTitleChosen();
  for (int32_t item = 0; item < options::kTopItems; ++item) {
    if (item == cursor)
      BigMenuItemChosen(item);
    else
      BigMenuItemDim(item);
  }
  if (cursor == options::kControllerItem) {
    BigMenuAnimSpritePlay(0, kAnimSpriteEnd);
    // The controller page's path ends this sprite, so its word is cleared and BigMenuRelease skips
    // the slot.
    gBigMenuWork->anim_sprites[0] = 0u;
  } else {
    BigMenuAnimSpritePlay(0, kAnimSpriteNone);
  }
}

}  // namespace

void BigMenuTitleShow() { TopTitle({67, 3, 68}); }
void BigMenuTitleChosen() { TopTitle({69, -1, 0}); }

void BigMenuItemShow(int32_t item) {
  TopLooks(item, {76, 2, 77}, kTopNoOverlay);
  TopGreyDataItem(item);
}
// For item 2 this puts image 81 on plate 9 and image 82 on overlay 10, both in mode 3.
void BigMenuItemSelect(int32_t item) {
  TopLooks(item, {81, 3, 79}, {82, 3, 80});
  TopGreyDataItem(item);
}
void BigMenuItemDeselect(int32_t item) {
  TopLooks(item, {83, 3, 77}, {84, -1, 0});
  TopGreyDataItem(item);
}
void BigMenuItemChosen(int32_t item) { TopLooks(item, {85, -1, 0}, {86, -1, 0}); }
void BigMenuItemDim(int32_t item) { TopLooks(item, {78, -1, 0}, kTopNoOverlay); }

void BigMenuTopMenu(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  const PadRecord& pad = PadRecordOfPlayer(0);
  const uint16_t pressed = pad.pressed;
  // Moves accept button or stick repeats, while leaving and confirming look at `pressed` alone.
  const uint16_t move = static_cast<uint16_t>(pad.repeat | pad.stick_repeat);
  const int32_t cursor = w.cursor;
  if ((pressed & PadBtnTop) != 0) return TopLeave(task);
  if ((pressed & PadBtnBottom) != 0) {
    if (cursor == options::kLeaveItem) return TopLeave(task);
    if (cursor == options::kDataItem && SaveGetActiveUser() == -1) return BigMenuSound(options::kSoundRefused);
    return TopConfirm(task, cursor);
  }
  // The cursor wraps: with six items, down from 5 gives 0 and up from 0 gives 5. Down wins if both
  // are set.
  int32_t next;
  if ((move & PadBtnDown) != 0)
    next = cursor == options::kTopItems - 1 ? 0 : cursor + 1;
  else if ((move & PadBtnUp) != 0)
    next = cursor == 0 ? options::kTopItems - 1 : cursor - 1;
  else
    return;
  // The old item loses its highlight before the cursor is overwritten; the cursor animation
  // follows once the new value is stored.
  BigMenuItemDeselect(cursor);
  w.cursor = next;
  BigMenuItemSelect(next);
  BigMenuSound(options::kSoundMove);
  BigMenuAnimSpritePlayCursor();
}

// Stays here until bit 0x8 shows in the chosen plate's sprite state. The item is copied first
// because the cursor is then reset to 0, the page's first row.
void BigMenuPageDispatch(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  const int32_t item = w.cursor;
  if ((SpriteGetState(TopPlate(item)) & 0x8) == 0) return;
  w.cursor = 0;
  BigMenuSwitch(task, BigMenuPageEntry(item));
}

// Redraws all the items in one go and returns straight to input, with no intro wait and no restart
// of the music.
void BigMenuReturnToTop(uint32_t task) {
  const int32_t cursor = gBigMenuWork->cursor;
  BigMenuTitleShow();
  for (int32_t item = 0; item < options::kTopItems; ++item) {
    if (item == cursor)
      BigMenuItemSelect(item);
    else
      BigMenuItemShow(item);
  }
  BigMenuAnimSpritePlayCursor();
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuTopMenu>());
}

REX_FUNC(BigMenuTitleShow);
REX_FUNC(BigMenuTitleChosen);
REX_FUNC(BigMenuItemShow);
REX_FUNC(BigMenuItemSelect);
REX_FUNC(BigMenuItemDeselect);
REX_FUNC(BigMenuItemChosen);
REX_FUNC(BigMenuItemDim);
REX_FUNC(BigMenuTopMenu);
REX_FUNC(BigMenuPageDispatch);
REX_FUNC(BigMenuReturnToTop);
