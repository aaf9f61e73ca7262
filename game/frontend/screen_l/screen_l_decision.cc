// Screen L's closing after a confirmed side choice: the options give way to
// closing effects, the two side labels of the choice appear in the menu's
// group and fly to their places while the overlay fades, then the screen
// idles and the menu goes on.
#include <cmath>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/screen_l/constants.h"
#include "game/frontend/screen_l/screen_l.h"
#include "game/frontend/screen_l/screen_l_parts.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// Key `key` of the image a menu element shows.
Vec4 MenuLabelKey(int32_t element, int32_t key) {
  rex::GuestLocal<Vec4> place;
  SpriteGetFramePosIn(place.address(), gFrontMenu->group, element, key);
  return *place;
}

// A label that plays the image before its still form once, then loops the still form.
void FlyingLabel(int32_t element, int32_t still_image) {
  const uint32_t group = gFrontMenu->group;
  // The passing image must lie directly before the still one: for still image 12, image 11 plays
  // once and 12 then loops.
  SpriteCreateIn(group, element, still_image - 1, screen_l::kModeSwitchThenLoop, 0);
  SpriteSetFrameIn(group, element, still_image);
}

}  // namespace

// Waits for the chosen option's image to end, then swaps the options for the closing effects and
// prepares the labels' flight for ScreenLStateHandBack.
void ScreenLStateDecided(uint32_t task) {
  // Kept in a local because the selection's storage is reused below, after the labels have been
  // chosen from it.
  const int32_t s = ScreenLChoiceWorkOf(task).selection;
  if ((SpriteGetState(screen_l::kFirstOptionElement + s) & screen_l::kStateAtEnd) == 0) return;
  MenuSoundPlay(screen_l::kSoundIntro);
  for (int32_t i = 0; i < screen_l::kOptions; ++i) SpriteRemove(screen_l::kFirstOptionElement + i);
  SpriteCreate(screen_l::kEffectElementA, screen_l::kEffectImageA, screen_l::kModeRemoveAtEnd, 0);
  // ScreenLStateHandBack ends when this element is gone, so its length sets how long the closing
  // lasts.
  SpriteCreate(screen_l::kTitleElement, screen_l::kClosingTitleImage, screen_l::kModeRemoveAtEnd, 0);
  SpriteCreate(screen_l::kHeadingElement, screen_l::kClosingHeadingImage, screen_l::kModeRemoveAtEnd, 0);
  // Bit 1 picks the first side's label and bit 0 the second's: option 2 gives labels 1 and 0.
  FlyingLabel(screen_l::kFirstLabelElement, screen_l::kFirstSideLabels[(s >> 1) & 1]);
  FlyingLabel(screen_l::kSecondLabelElement, screen_l::kSecondSideLabels[s & 1]);
  // The keys are read from the images the elements show, so the labels must exist already. Key 0
  // is the start of the flight, key 1 its end.
  const Vec4 first_start = MenuLabelKey(screen_l::kFirstLabelElement, 0);
  const Vec4 first_end = MenuLabelKey(screen_l::kFirstLabelElement, 1);
  const Vec4 second_start = MenuLabelKey(screen_l::kSecondLabelElement, 0);
  const Vec4 second_end = MenuLabelKey(screen_l::kSecondLabelElement, 1);
  // The counter overwrites the selection from here on.
  ScreenLWork& work = ScreenLWorkOf(task);
  work.counter = 0;
  work.first_x[0] = first_start.x;
  work.first_x[1] = first_end.x;
  work.second_x[0] = second_start.x;
  work.second_x[1] = second_end.x;
  // One height serves both labels, taken from the first; only their x runs differ.
  work.label_y = first_start.y;
  work.first_end_y = first_end.y;
  work.fall = screen_l::kFallConstant;
  work.vertical_step = screen_l::kFirstVerticalStep;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenLStateHandBack>());
}

void ScreenLStateHandBack(uint32_t task) {
  ScreenLWork& work = ScreenLWorkOf(task);
  int32_t n = work.counter;
  // The counter stops at the limit, which freezes the overlay's alpha while the state goes on
  // waiting for the title.
  if (n < screen_l::kFadeCounterLimit) {
    n = n + 1;
    work.counter = n;
  }
  const float frames = static_cast<float>(n);
  SpriteSetColor(screen_l::kOverlayElement, 0.0f, 0.0f, 0.0f, screen_l::kFadeFactor * (screen_l::kFadeEnd - frames));
  const uint32_t menu_group = gFrontMenu->group;
  if (n < screen_l::kFlightFrames) {
    // The height is accumulated frame by frame: with a step of 10 and a fall of 2, y changes by
    // -10, -8, -6 and so on, and rises again once the step is negative. It therefore depends on
    // one run per frame, while x is recomputed from the counter each time.
    const float y = work.label_y - work.vertical_step;
    work.label_y = y;
    work.vertical_step = work.vertical_step - work.fall;
    const float t = frames * screen_l::kFlightStep;
    SpriteSetValueAIn(menu_group, screen_l::kFirstLabelElement,
                      std::fmaf(work.first_x[1] - work.first_x[0], t, work.first_x[0]), y);
    SpriteSetValueAIn(menu_group, screen_l::kSecondLabelElement,
                      std::fmaf(work.second_x[1] - work.second_x[0], t, work.second_x[0]), y);
  } else {
    // Sets the exact end places, so rounding in the accumulated height leaves no offset.
    SpriteSetValueAIn(menu_group, screen_l::kFirstLabelElement, work.first_x[1], work.first_end_y);
    SpriteSetValueAIn(menu_group, screen_l::kSecondLabelElement, work.second_x[1], work.first_end_y);
  }
  // The title decides the end, not the counter; until it is gone the labels are placed anew each
  // frame.
  if ((SpriteGetState(screen_l::kTitleElement) & screen_l::kStateGone) == 0) return;
  // FrontMenuResume is used here instead of the variant with a fade, so the overlay is removed
  // before the menu goes on.
  SpriteRemoveNow(screen_l::kOverlayElement);
  ScreenLHandBack(task, rex::GuestAddressOfFunction<&FrontMenuResume>());
}

REX_FUNC(ScreenLStateDecided);
REX_FUNC(ScreenLStateHandBack);
