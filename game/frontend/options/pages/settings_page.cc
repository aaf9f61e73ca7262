/*
 * Turns the look of a row into image numbers, places the elements and drives the panel fade for a
 * page described by a SettingsPage record. The look functions pick an image, a mode and a frame,
 * and the BigMenu placers recreate the element with them. Control runs from SettingsPageStart
 * through SettingsPageFadeIn to the page's update state, then through SettingsPageLeave to
 * SettingsPageFadeOut. These states share the task's frame counter, which sets the panel's fade
 * level, and the cursor in gBigMenuWork.
 */
#include "game/frontend/options/pages/settings_page.h"

#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_screens.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"

namespace {

constexpr int32_t kSettingsPanel = 2;
constexpr int32_t kSettingsTitle = 4;
constexpr int32_t kSettingsRemoved = -1;

// The frame takes effect only in modes 2 to 4, so entries with mode 0 or -1 carry 0 there.
struct SettingsImage {
  int32_t image;
  int32_t mode;
  int32_t frame;
};

SettingsImage SettingsPlateImage(const SettingsPage& page, SettingsLook look) {
  switch (look) {
    case SettingsLook::kNormal:
      return {87, page.plate_normal_mode, 88};
    case SettingsLook::kHighlight:
      return {92, 3, 90};
    case SettingsLook::kLeave:
      return {94, 3, 88};
    case SettingsLook::kChosen:
      return {94, 4, 89};
    case SettingsLook::kDim:
      break;
  }
  return {89, -1, 0};
}

// Normal and dim rows have no overlay: they return kSettingsRemoved, which SettingsPlateLook
// answers by removing the element.
SettingsImage SettingsOverlayImage(SettingsLook look) {
  switch (look) {
    case SettingsLook::kHighlight:
      return {93, 3, 91};
    case SettingsLook::kLeave:
    case SettingsLook::kChosen:
      return {95, -1, 0};
    case SettingsLook::kNormal:
    case SettingsLook::kDim:
      break;
  }
  return {kSettingsRemoved, 0, 0};
}

SettingsImage SettingsValueImage(const SettingsPage& page, SettingsLook look) {
  switch (look) {
    case SettingsLook::kNormal:
      // Only mode 3 is passed on; another mode in the page record gives image 129 in mode 0
      // without a follow-up image.
      return page.value_normal_mode == 3 ? SettingsImage{129, 3, 128} : SettingsImage{129, 0, 0};
    case SettingsLook::kHighlight:
      return {131, 0, 0};
    case SettingsLook::kLeave:
      return {132, 0, 0};
    case SettingsLook::kChosen:
      return {132, -1, 0};
    case SettingsLook::kDim:
      break;
  }
  return {130, -1, 0};
}

SettingsImage SettingsArrowImage(bool right, SettingsArrow look) {
  // Left arrows use images 4 to 6 and right arrows 7 to 9, so a right arrow on its bound is image
  // 8 in mode 4 with frame 9.
  const int32_t shift = right ? 3 : 0;
  switch (look) {
    case SettingsArrow::kShown:
      return {4 + shift, 0, 0};
    case SettingsArrow::kStepped:
      return {5 + shift, 0, 0};
    case SettingsArrow::kOnBound:
      return {5 + shift, 4, 6 + shift};
    case SettingsArrow::kHidden:
      break;
  }
  return {6 + shift, -1, 0};
}

// The count goes into the alpha factor alone, so the panel fades while its colour factors stay at
// 1.
void SettingsPanelLevel(int32_t count) {
  SpriteSetVec3A(kSettingsPanel, 1.0f, 1.0f, 1.0f, static_cast<float>(count) * options::kFadeStep);
}

const PadRecord& SettingsPad() { return PadRecordOfPlayer(0); }

}  // namespace

// Merges the pad's and the stick's repeat words, so a direction from either one moves the cursor
// or steps a value.
uint16_t SettingsNavigation() {
  const PadRecord& pad = SettingsPad();
  return static_cast<uint16_t>(pad.repeat | pad.stick_repeat);
}
uint16_t SettingsPressed() { return SettingsPad().pressed; }

void SettingsTitle(const SettingsPage& page, bool leaving) {
  if (leaving)
    BigMenuPlaceElement(0, kSettingsTitle, 68, page.title_box, 69, page.title_text, -1, 0);
  else
    BigMenuPlaceElement(0, kSettingsTitle, 68, page.title_box, 67, page.title_text, 3, 68);
}

void SettingsPlateLook(const SettingsPage& page, int32_t row, SettingsLook look) {
  const int32_t box = page.plate_box[static_cast<size_t>(row)];
  const int32_t label = page.plate_label[static_cast<size_t>(row)];
  const SettingsImage plate = SettingsPlateImage(page, look);
  BigMenuPlaceElement(1, SettingsPlate(row), 88, box, plate.image, label, plate.mode, plate.frame);
  const SettingsImage overlay = SettingsOverlayImage(look);
  // A highlighted row leaves an overlay element behind; a look without one has to remove it, or it
  // would stay beside the new plate.
  if (overlay.image == kSettingsRemoved)
    SpriteRemove(SettingsPlate(row) + 1);
  else
    BigMenuPlaceElement(1, SettingsPlate(row) + 1, 88, box, overlay.image, label, overlay.mode, overlay.frame);
}

void SettingsValueLook(const SettingsPage& page, int32_t row, int32_t box, int32_t text, SettingsLook look) {
  const SettingsImage value = SettingsValueImage(page, look);
  BigMenuPlaceElement(0, SettingsValue(row), 128, box, value.image, text, value.mode, value.frame);
  // The element after the value display holds the outgoing text of the last slide, which must not
  // remain next to a freshly placed value.
  SpriteRemove(SettingsValue(row) + 1);
}

void SettingsArrowLook(bool right, int32_t row, int32_t anchor, SettingsArrow look) {
  const SettingsImage arrow = SettingsArrowImage(right, look);
  // Each row owns two arrow elements, left before right: 19 and 20 for row 0, 21 and 22 for row 1.
  BigMenuPlaceElementScaled(2 * row + (right ? 20 : 19), anchor, arrow.image, arrow.mode, arrow.frame, 1.0f);
}

// The arrow on a side where the value is at its bound is left as it is, not hidden. With two
// values and index 0, only the right arrow is touched.
void SettingsArrowsShow(const SettingsStepRow& row, bool shown) {
  const int32_t index = row.index();
  const SettingsArrow look = shown ? SettingsArrow::kShown : SettingsArrow::kHidden;
  if (index != 0) SettingsArrowLook(false, row.row, row.left_anchor, look);
  if (index != row.count - 1) SettingsArrowLook(true, row.row, row.right_anchor, look);
}

// Both texts are on screen during a slide, so the incoming one takes the row's value element and
// the outgoing one the element after it.
void SettingsSlide(int32_t row, int32_t box, int32_t text, bool incoming, bool up) {
  if (incoming)
    BigMenuPlaceElement(0, SettingsValue(row), 128, box, up ? 125 : 124, text, 0, 0);
  else
    BigMenuPlaceElement(0, SettingsValue(row) + 1, 128, box, up ? 126 : 127, text, -1, 0);
}

void SettingsStepRowRun(const SettingsStepRow& row, int32_t selected) {
  if (selected == 0) return;
  const uint16_t navigation = SettingsNavigation();
  const int32_t old = row.index();
  const int32_t last = row.count - 1;
  int32_t next;
  // Right is tested first; Left gets its turn when Right is absent or the value is already the
  // last one.
  if ((navigation & PadBtnRight) != 0 && old != last) {
    SettingsSlide(row.row, row.value_box, row.text(old), false, true);
    // The left arrow needs restoring only on the step away from position 0. With two values, a
    // step from 0 to 1 shows the left arrow and puts the right one on its bound.
    if (old == 0) SettingsArrowLook(false, row.row, row.left_anchor, SettingsArrow::kShown);
    next = old + 1;
    row.store(next);
    SettingsSlide(row.row, row.value_box, row.text(next), true, true);
    SettingsArrowLook(true, row.row, row.right_anchor,
                      next == last ? SettingsArrow::kOnBound : SettingsArrow::kStepped);
  } else if ((navigation & PadBtnLeft) != 0 && old != 0) {
    SettingsSlide(row.row, row.value_box, row.text(old), false, false);
    if (old == last) SettingsArrowLook(true, row.row, row.right_anchor, SettingsArrow::kShown);
    next = old - 1;
    row.store(next);
    SettingsSlide(row.row, row.value_box, row.text(next), true, false);
    SettingsArrowLook(false, row.row, row.left_anchor, next == 0 ? SettingsArrow::kOnBound : SettingsArrow::kStepped);
  } else {
    // At a bound nothing was stored, so neither the sound nor the unsaved flag follows.
    return;
  }
  BigMenuSound(options::kSoundMove);
  gBigMenuWork->unsaved = 1;
}

void SettingsPageStart(uint32_t task, const SettingsPage& page, uint32_t fade_in) {
  BigMenuAnimSpritePlay(0, page.row_animation[static_cast<size_t>(gBigMenuWork->cursor)]);
  // The fade-in counts up from here, so the counter must be 0 and the panel at level 0 before the
  // switch.
  BigMenuCounter(task) = 0;
  SpriteCreate(kSettingsPanel, page.panel_image, 0, 0);
  SettingsPanelLevel(0);
  BigMenuSwitch(task, fade_in);
}

void SettingsPageFadeIn(uint32_t task, uint32_t update) {
  rex::be<int32_t>& count = BigMenuCounter(task);
  count = count + 1;
  SettingsPanelLevel(count);
  // The counter goes from 0 to 20, so the page's update state takes over after the twentieth run,
  // with the panel at its full level.
  if (count >= kSettingsFadeFrames) BigMenuSwitch(task, update);
}

void SettingsPageLeave(uint32_t task, const SettingsPage& page, uint32_t fade_out) {
  SettingsTitle(page, true);
  const int32_t cursor = gBigMenuWork->cursor;
  for (int32_t row = 0; row < page.rows; ++row)
    SettingsPlateLook(page, row, row == cursor ? SettingsLook::kChosen : SettingsLook::kDim);
  BigMenuSound(options::kSoundBack);
  BigMenuAnimSpritePlay(0, kAnimSpriteNone);
  // The fade-out counts down from this value, which matches the level the fade-in ended on.
  BigMenuCounter(task) = kSettingsFadeFrames;
  BigMenuSwitch(task, fade_out);
}

void SettingsPageFadeOut(uint32_t task, const SettingsPage& page) {
  rex::be<int32_t>& count = BigMenuCounter(task);
  if (count > 0) count = count - 1;
  SettingsPanelLevel(count);
  // The chosen plate's state bit ends the page, not the counter. If the counter reaches 0 first,
  // the panel waits at level 0.
  if ((SpriteGetState(SettingsPlate(gBigMenuWork->cursor)) & 0x8) == 0) return;
  SpriteRemove(kSettingsPanel);
  // Up to here the cursor is a row of this page and selects the plate being watched; from here on
  // it is an item of the top menu.
  gBigMenuWork->cursor = page.item;
  BigMenuSwitch(task, BigMenuTopReturn());
}

bool SettingsCursorMove(const SettingsPage& page, uint16_t navigation) {
  BigMenuWork& w = *gBigMenuWork;
  // Down wins when both directions are set. With 4 rows, Down from row 3 gives row 0 and Up from
  // row 0 gives row 3.
  if ((navigation & PadBtnDown) != 0)
    w.cursor = w.cursor + 1 == page.rows ? 0 : w.cursor + 1;
  else if ((navigation & PadBtnUp) != 0)
    w.cursor = w.cursor == 0 ? page.rows - 1 : w.cursor - 1;
  else
    return false;
  return true;
}
