/*
 * Runs the three-row display menu as task states that share the cursor in BigMenuWork. The start
 * state waits for the page's data, draws the heading and rows and hands over to the update state,
 * which moves the cursor, opens a view or begins to leave. A row is a plate with an overlay
 * element, and its looks are picture sets that DisplayLooks puts on the two. The cursor must hold
 * a row from 0 to 2 before the start state runs, since that row is drawn as selected.
 */
#include "game/frontend/options/pages/display_page.h"

#include <array>

#include "game/core/data/run_once.h"
#include "game/frontend/options/pages/display_layout.h"
#include "game/frontend/options/pages/display_level.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_files.h"
#include "game/frontend/options/shared/big_menu_screens.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/services/input/pads.h"
#include "game/ui/sprite/sprite_elements.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kDisplayItems = 3;
constexpr int32_t kDisplayExitItem = 2;
constexpr int32_t kDisplayHeading = 4;
constexpr int32_t kDisplayRemoved = -1;
constexpr std::array<int32_t, kDisplayItems> kDisplayTextures = {17, 18, 11};

struct DisplayLook {
  int32_t image;
  int32_t mode;
  int32_t frame;
};

// Plates are elements 5, 7 and 9, each followed by its overlay at 6, 8 and 10. The level view uses
// 5, 7 and 9 again for its gauge, bar and knob.
int32_t DisplayPlate(int32_t item) { return 2 * item + 5; }

void DisplayLooks(int32_t item, DisplayLook plate, DisplayLook overlay) {
  // Guards the texture lookup below against a row number outside 0 to 2.
  if (item < 0 || item >= kDisplayItems) return;
  const int32_t texture = kDisplayTextures[static_cast<size_t>(item)];
  BigMenuPlaceElement(0, DisplayPlate(item), 77, 113 + item, plate.image, texture, plate.mode, plate.frame);
  // A look without an overlay must remove the element, or the one from an earlier selected look
  // would stay on the row.
  if (overlay.image == kDisplayRemoved)
    SpriteRemove(DisplayPlate(item) + 1);
  else
    BigMenuPlaceElement(0, DisplayPlate(item) + 1, 77, 113 + item, overlay.image, texture, overlay.mode, overlay.frame);
}

constexpr DisplayLook kDisplayNoOverlay = {kDisplayRemoved, 0, 0};

void DisplayHeading(bool leaving) {
  if (leaving)
    BigMenuPlaceElement(0, kDisplayHeading, 68, 74, 69, 4, -1, 0);
  else
    BigMenuPlaceElement(0, kDisplayHeading, 68, 74, 67, 4, 3, 68);
}

// Rows 0 and 1 play animations 18 and 19, the numbers the views pass to DisplayFadeOut; the exit
// row has its own.
void DisplayCursorPicture(int32_t cursor) { BigMenuAnimSpritePlay(0, cursor == kDisplayExitItem ? 9 : 18 + cursor); }

// The heading's leaving look, `look` on the cursor item and the dim look on the others.
void DisplayEndLooks(int32_t cursor, void (*look)(int32_t)) {
  DisplayHeading(true);
  for (int32_t item = 0; item < kDisplayItems; ++item) {
    if (item == cursor)
      look(item);
    else
      BigMenuDisplayItemDim(item);
  }
}

// Reached with cursor 0 or 1 only, as the update state sends the exit row to DisplayLeave.
void DisplayChoose(uint32_t task, int32_t cursor) {
  DisplayEndLooks(cursor, BigMenuDisplayItemChosen);
  BigMenuSound(options::kSoundConfirm);
  BigMenuAnimSpritePlay(0, kAnimSpriteEnd);
  // Cleared after the end animation is asked for; DisplayViewLeave spawns a new sprite when the
  // view closes.
  gBigMenuWork->anim_sprites[0] = 0u;
  BigMenuSwitch(task, cursor == 0 ? rex::GuestAddressOfFunction<&BigMenuLevelStart>()
                                  : rex::GuestAddressOfFunction<&BigMenuLayoutStart>());
}

// The cursor stays as it is, even when the top button is pressed on row 0 or 1, because the leave
// state watches the plate of that row.
void DisplayLeave(uint32_t task, int32_t cursor) {
  DisplayEndLooks(cursor, BigMenuDisplayItemLeave);
  BigMenuSound(options::kSoundBack);
  BigMenuAnimSpritePlay(0, kAnimSpriteNone);
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuDisplayPageLeave>());
}

}  // namespace

void BigMenuDisplayItemShow(int32_t item) { DisplayLooks(item, {76, 3, 77}, kDisplayNoOverlay); }
void BigMenuDisplayItemSelect(int32_t item) { DisplayLooks(item, {81, 3, 79}, {82, 3, 80}); }
void BigMenuDisplayItemDeselect(int32_t item) { DisplayLooks(item, {83, 3, 77}, {84, -1, 0}); }
void BigMenuDisplayItemChosen(int32_t item) { DisplayLooks(item, {85, -1, 0}, {86, -1, 0}); }
void BigMenuDisplayItemLeave(int32_t item) { DisplayLooks(item, {83, 4, 78}, {84, -1, 0}); }
void BigMenuDisplayItemDim(int32_t item) { DisplayLooks(item, {78, -1, 0}, kDisplayNoOverlay); }

void BigMenuDisplayPageStart(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  if (w.display_data_ready == 0) {
    // Returning without a switch keeps the task in this state, so the test is made again on the
    // next run.
    if (!BigMenuFileOver(w.request_1698)) return;
    w.data_1698 = BigMenuTakeFile(w.request_1698);
    if (w.data_1698 != 0) RunOnce(w.data_1698);
    // Set even when the file came back as 0: the page then opens without running it, and the
    // request is not taken a second time.
    w.display_data_ready = 1;
  }
  DisplayHeading(false);
  for (int32_t item = 0; item < kDisplayItems; ++item) {
    if (item == w.cursor)
      BigMenuDisplayItemSelect(item);
    else
      BigMenuDisplayItemShow(item);
  }
  DisplayCursorPicture(w.cursor);
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuDisplayPageUpdate>());
}

void BigMenuDisplayPageUpdate(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  const PadRecord& pad = PadRecordOfPlayer(0);
  const uint16_t pressed = pad.pressed;
  const uint16_t moved = static_cast<uint16_t>(pad.repeat | pad.stick_repeat);
  const int32_t cursor = w.cursor;
  // Buttons are tested before directions, so a press and a move on one frame act on the old row.
  if ((pressed & PadBtnTop) != 0) return DisplayLeave(task, cursor);
  if ((pressed & PadBtnBottom) != 0) {
    if (cursor == kDisplayExitItem) return DisplayLeave(task, cursor);
    return DisplayChoose(task, cursor);
  }
  int32_t next;
  if ((moved & PadBtnDown) != 0)
    next = cursor + 1 == kDisplayItems ? 0 : cursor + 1;
  else if ((moved & PadBtnUp) != 0)
    next = cursor == 0 ? kDisplayItems - 1 : cursor - 1;
  else
    return;
  // Uses the old row, so the overlay look fades off the right plate before the cursor changes.
  BigMenuDisplayItemDeselect(cursor);
  w.cursor = next;
  BigMenuDisplayItemSelect(next);
  BigMenuSound(options::kSoundMove);
  DisplayCursorPicture(next);
}

void BigMenuDisplayPageLeave(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  // Waits for bit 0x8 in the state of the plate given the leaving look. The cursor names that
  // plate, so it can be overwritten only after this test.
  if ((SpriteGetState(DisplayPlate(w.cursor)) & 0x8) == 0) return;
  w.cursor = options::kDisplayItem;
  BigMenuSwitch(task, BigMenuTopReturn());
}

REX_FUNC(BigMenuDisplayItemShow);
REX_FUNC(BigMenuDisplayItemSelect);
REX_FUNC(BigMenuDisplayItemDeselect);
REX_FUNC(BigMenuDisplayItemChosen);
REX_FUNC(BigMenuDisplayItemLeave);
REX_FUNC(BigMenuDisplayItemDim);
REX_FUNC(BigMenuDisplayPageStart);
REX_FUNC(BigMenuDisplayPageUpdate);
REX_FUNC(BigMenuDisplayPageLeave);
