/*
 * Moves one of four position pairs in the stored settings while its face button is held. Each pair
 * has its own chain of press, move and release states, thin functions that pass an item number and
 * the next state to LayoutPress, LayoutMove and LayoutRelease. The update state picks the chain
 * and the release state leads back to it. The task counter carries the press depth through the
 * chain, from 0 up to 16 and down to 0 again. Each state after the start posts the preview anew.
 */
#include "game/frontend/options/pages/display_layout.h"

#include <array>

#include "game/core/steps/step_watch.h"
#include "game/frontend/options/pages/display_backdrop.h"
#include "game/frontend/options/pages/layout_preview.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

constexpr std::array<int32_t, 1> kLayoutFaded = {2};
constexpr int32_t kLayoutPressFrames = 16;

// An item: its pair's first word in the stored position words, its hold
// button, its bounds (x above left, below right; y above up, below down) and steps.
struct LayoutItem {
  int32_t word;
  uint16_t button;
  int32_t left, right, up, down;
  int32_t x_step, y_step;
};

// The words 0, 2, 4 and 6 start the pairs, with x first and y in the next word. The order of the
// rows must match kLayoutPressStates and the item numbers passed by the A to D functions. The last
// two rows mirror each other in x.
constexpr std::array<LayoutItem, 4> kLayoutItems = {{
    {0, PadBtnBottom, -116, 112, -17, 16, 4, 1},
    {2, PadBtnTop, -320, 320, -80, 334, 4, 4},
    {4, PadBtnLeftFace, -80, 532, -344, 80, 4, 4},
    {6, PadBtnRightFace, -532, 80, -344, 80, 4, 4},
}};

// A reference into the live settings, so a move changes the stored value at once and there is no
// old copy to go back to.
rex::be<int32_t>& LayoutWord(int32_t word) { return gGameState->settings.words[word]; }

// The preview with `state` for item `item` and 0 for the others.
void LayoutPost(int32_t item, int32_t state) {
  std::array<int32_t, 4> states{};
  if (item >= 0) states[static_cast<size_t>(item)] = state;
  DisplayAdjustPostDraws(states[0], states[1], states[2], states[3]);
}

// Runs its 16 frames without reading the pad, so a short tap still plays the whole press and
// LayoutMove then sees the button up. The highlight climbs and falls: 112 at frame 7, 128 at frame
// 8, 16 at frame 15 and 0 at frame 16.
void LayoutPress(uint32_t task, int32_t item, uint32_t move) {
  rex::be<int32_t>& t = BigMenuCounter(task);
  t = t + 1;
  gBigMenuWork->press_level = 1.0f - static_cast<float>(t) * options::kPressStep;
  const int32_t u = t <= 7 ? t.Get() : kLayoutPressFrames - t;
  gBigMenuWork->highlight = 16 * u;
  LayoutPost(item, -1);
  // The counter is left at 16 on purpose of the chain: LayoutRelease counts down from there.
  if (t > 15) BigMenuSwitch(task, move);
}

// Vertical and horizontal are handled apart, so a diagonal moves both words in one frame. Up goes
// before Down and Left before Right when both are given.
void LayoutMove(uint32_t task, int32_t item, uint32_t release) {
  LayoutPost(item, 1);
  const LayoutItem& it = kLayoutItems[static_cast<size_t>(item)];
  const PadRecord& pad = PadRecordOfPlayer(0);
  if ((pad.held & it.button) == 0) return BigMenuSwitch(task, release);
  const uint16_t moved = static_cast<uint16_t>(pad.repeat | pad.stick_repeat);
  rex::be<int32_t>& x = LayoutWord(it.word);
  rex::be<int32_t>& y = LayoutWord(it.word + 1);
  if ((moved & PadBtnUp) != 0) {
    // The bound is tested before the step: with item 0, y at -16 moves to -17 and then stays.
    if (y > it.up) y = y - it.y_step;
  } else if ((moved & PadBtnDown) != 0 && y < it.down) {
    y = y + it.y_step;
  }
  if ((moved & PadBtnLeft) != 0) {
    if (x > it.left) x = x - it.x_step;
  } else if ((moved & PadBtnRight) != 0 && x < it.right) {
    x = x + it.x_step;
  }
  // Only item 0 goes to the renderer from here. x and y are references, so the call gets the
  // values after the step, and it is made on each held frame even without a move.
  if (item == 0) QVR1_STEP(RenderSetPlatformPair, static_cast<uint32_t>(x.Get()), static_cast<uint32_t>(y.Get()));
  gBigMenuWork->unsaved = 1;
}

// Plays the press backwards: from 16 the sixteenth call reaches 0, which brings press_level back
// to 1 and leaves the counter ready for the next fade.
void LayoutRelease(uint32_t task, int32_t item) {
  rex::be<int32_t>& t = BigMenuCounter(task);
  t = t - 1;
  gBigMenuWork->press_level = 1.0f - static_cast<float>(t) * options::kPressStep;
  gBigMenuWork->highlight = 0;
  LayoutPost(item, -1);
  if (t < 1) BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuLayoutUpdate>());
}

// These are pointers to the address getters, not the addresses, which is why the update state
// calls the chosen entry before switching.
constexpr std::array<uint32_t (*)(), 4> kLayoutPressStates = {
    rex::GuestAddressOfFunction<&BigMenuLayoutPressA>, rex::GuestAddressOfFunction<&BigMenuLayoutPressB>,
    rex::GuestAddressOfFunction<&BigMenuLayoutPressC>, rex::GuestAddressOfFunction<&BigMenuLayoutPressD>};

}  // namespace

void BigMenuLayoutStart(uint32_t task) {
  DisplayBackdropCreate();
  BigMenuCounter(task) = 0;
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuLayoutFadeIn>());
}

void BigMenuLayoutFadeIn(uint32_t task) {
  const bool ended = DisplayFadeIn(task, kLayoutFaded);
  // Posted before the test below, so the preview is also drawn on the frame that ends the fade.
  LayoutPost(-1, 0);
  if (!ended) return;
  // The shift waits for the end of the fade-in, when the module background is gone; DisplayFadeOut
  // sets it back to 0.
  SpriteSetValueB(2, DisplayCentringOffset(), 0.0f);
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuLayoutUpdate>());
}

void BigMenuLayoutUpdate(uint32_t task) {
  LayoutPost(-1, 0);
  const PadRecord& pad = PadRecordOfPlayer(0);
  // The first match in table order wins when several buttons are held. This reads held, not
  // pressed, so a button already down when the view opens starts its chain, and face buttons go
  // before Back and Start.
  for (size_t item = 0; item < kLayoutItems.size(); ++item) {
    if ((pad.held & kLayoutItems[item].button) == 0) continue;
    BigMenuCounter(task) = 0;
    return BigMenuSwitch(task, kLayoutPressStates[item]());
  }
  if ((pad.pressed & PadBtnBack) != 0) {
    return BigMenuAskQuestion(task, rex::GuestAddressOfFunction<&BigMenuLayoutReset>(),
                              rex::GuestAddressOfFunction<&BigMenuLayoutQuestionHook>(),
                              rex::GuestAddressOfFunction<&BigMenuLayoutUpdate>(), 0);
  }
  // Start is the way out because all four face buttons are taken by the items.
  if ((pad.pressed & PadBtnStart) == 0) return;
  DisplayViewLeave();
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuLayoutFadeOut>());
}

void BigMenuLayoutPressA(uint32_t task) { LayoutPress(task, 0, rex::GuestAddressOfFunction<&BigMenuLayoutMoveA>()); }
void BigMenuLayoutPressB(uint32_t task) { LayoutPress(task, 1, rex::GuestAddressOfFunction<&BigMenuLayoutMoveB>()); }
void BigMenuLayoutPressC(uint32_t task) { LayoutPress(task, 2, rex::GuestAddressOfFunction<&BigMenuLayoutMoveC>()); }
void BigMenuLayoutPressD(uint32_t task) { LayoutPress(task, 3, rex::GuestAddressOfFunction<&BigMenuLayoutMoveD>()); }
void BigMenuLayoutMoveA(uint32_t task) { LayoutMove(task, 0, rex::GuestAddressOfFunction<&BigMenuLayoutReleaseA>()); }
void BigMenuLayoutMoveB(uint32_t task) { LayoutMove(task, 1, rex::GuestAddressOfFunction<&BigMenuLayoutReleaseB>()); }
void BigMenuLayoutMoveC(uint32_t task) { LayoutMove(task, 2, rex::GuestAddressOfFunction<&BigMenuLayoutReleaseC>()); }
void BigMenuLayoutMoveD(uint32_t task) { LayoutMove(task, 3, rex::GuestAddressOfFunction<&BigMenuLayoutReleaseD>()); }
void BigMenuLayoutReleaseA(uint32_t task) { LayoutRelease(task, 0); }
void BigMenuLayoutReleaseB(uint32_t task) { LayoutRelease(task, 1); }
void BigMenuLayoutReleaseC(uint32_t task) { LayoutRelease(task, 2); }
void BigMenuLayoutReleaseD(uint32_t task) { LayoutRelease(task, 3); }

void BigMenuLayoutReset(uint32_t answer) {
  if (answer == 0) return;
  // Clears the whole word array; the renderer then needs its own call, as it is not told of
  // changes to the settings.
  for (auto& word : gGameState->settings.words) word = 0;
  QVR1_STEP(RenderSetPlatformPair, 0u, 0u);
  gBigMenuWork->unsaved = 1;
}

void BigMenuLayoutQuestionHook(uint32_t /*task*/) { DisplayAdjustPostDraws(0, 0, 0, 0); }

void BigMenuLayoutFadeOut(uint32_t task) {
  LayoutPost(-1, 0);
  // Returns to row 1 with animation 19, the same one DisplayCursorPicture plays for that row.
  DisplayFadeOut(task, kLayoutFaded, 1, 19);
}

REX_FUNC(BigMenuLayoutStart);
REX_FUNC(BigMenuLayoutFadeIn);
REX_FUNC(BigMenuLayoutUpdate);
REX_FUNC(BigMenuLayoutPressA);
REX_FUNC(BigMenuLayoutPressB);
REX_FUNC(BigMenuLayoutPressC);
REX_FUNC(BigMenuLayoutPressD);
REX_FUNC(BigMenuLayoutMoveA);
REX_FUNC(BigMenuLayoutMoveB);
REX_FUNC(BigMenuLayoutMoveC);
REX_FUNC(BigMenuLayoutMoveD);
REX_FUNC(BigMenuLayoutReleaseA);
REX_FUNC(BigMenuLayoutReleaseB);
REX_FUNC(BigMenuLayoutReleaseC);
REX_FUNC(BigMenuLayoutReleaseD);
REX_FUNC(BigMenuLayoutFadeOut);
REX_FUNC(BigMenuLayoutReset);
REX_FUNC(BigMenuLayoutQuestionHook);
