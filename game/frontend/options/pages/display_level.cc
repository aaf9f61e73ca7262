/*
 * Lets the player slide a gauge knob that sets the stored display level. The start state makes the
 * gauge, bar and backdrop invisible, the fade-in raises them and then adds the knob with its
 * overlay, and the update state changes the level, moves the knob and tells the renderer. The
 * level runs against the gauge: 255 is the left end with fraction 0, and lower levels lie further
 * right.
 */
#include "game/frontend/options/pages/display_level.h"

#include <array>

#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "game/frontend/options/pages/display_backdrop.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/render/view/render_settings.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kLevelGauge = 5;
constexpr int32_t kLevelBar = 7;
constexpr int32_t kLevelKnob = 9;
constexpr int32_t kLevelKnobOverlay = 11;
constexpr int32_t kLevelMax = 255;
// The knob and its overlay are absent because they are created after the fade-in and removed
// before the fade-out.
constexpr std::array<int32_t, 3> kLevelFaded = {2, kLevelGauge, kLevelBar};

rex::be<int32_t>& StoredLevel() { return gGameState->settings.byte_setting; }

// A level of 255 gives 0, and 155 gives 100 times kLevelFraction.
float LevelFraction(int32_t v) { return static_cast<float>(kLevelMax - v) * options::kLevelFraction; }
float LevelKnobX(int32_t v, float x0) { return x0 - options::kGaugeLength + LevelFraction(v) * options::kLevelTravel; }

// The bar's top-left corner as last evaluated.
Vec4 LevelBarCorner() {
  // SpriteGetFramePos writes through a guest address, so the result needs guest storage and is
  // copied out on return.
  rex::GuestLocal<Vec4> at;
  SpriteGetFramePos(at.address(), kLevelBar, -1);
  return *at;
}

// Both elements move together, but only the knob takes the fraction as its fourth value, so it
// drops to 0 at level 255.
void LevelKnobPlace(float x, float y, float fraction) {
  SpriteSetValueA(kLevelKnob, x, y);
  SpriteSetValueA(kLevelKnobOverlay, x, y);
  SpriteSetVec3A(kLevelKnob, 1.0f, 1.0f, 1.0f, fraction);
}

}  // namespace

void BigMenuLevelStart(uint32_t task) {
  for (const int32_t e : {kLevelGauge, kLevelBar}) {
    SpriteCreate(e, e == kLevelGauge ? 141 : 142, 0, 0);
    SpriteSetVec3A(e, 0.0f, 0.0f, 0.0f, 0.0f);
  }
  BigMenuCounter(task) = 0;
  DisplayBackdropCreate();
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuLevelFadeIn>());
}

void BigMenuLevelFadeIn(uint32_t task) {
  if (!DisplayFadeIn(task, kLevelFaded)) return;
  // Read before the shift below, so the corner lacks the offset and it is added by hand: a corner
  // at 100 with an offset of 40 puts x0 at 140. The update state reads a corner that already has
  // the shift and adds nothing.
  const Vec4 corner = LevelBarCorner();
  const float offset = DisplayCentringOffset();
  for (const int32_t e : kLevelFaded) SpriteSetValueB(e, offset, 0.0f);
  const int32_t v = StoredLevel();
  SpriteCreate(kLevelKnob, 143, 0, 0);
  SpriteCreate(kLevelKnobOverlay, 144, 0, 0);
  LevelKnobPlace(LevelKnobX(v, corner.x + offset), corner.y, LevelFraction(v));
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuLevelUpdate>());
}

void BigMenuLevelUpdate(uint32_t task) {
  const PadRecord& pad = PadRecordOfPlayer(0);
  const uint16_t pressed = pad.pressed;
  const uint16_t held = static_cast<uint16_t>(pad.held | pad.stick);
  const Vec4 corner = LevelBarCorner();
  int32_t v = StoredLevel();
  if ((pressed & PadBtnBack) != 0) {
    const uint32_t update = rex::GuestAddressOfFunction<&BigMenuLevelUpdate>();
    return BigMenuAskQuestion(task, rex::GuestAddressOfFunction<&BigMenuLevelReset>(), 0, update, 0);
  }
  const int32_t old = v;
  // Right lowers the level by one a frame and Left raises it, within 0 to 255. Right goes first
  // when both are held, except at 0, where only Left can act.
  if ((held & PadBtnRight) != 0 && v >= 1)
    v = v - 1;
  else if ((held & PadBtnLeft) != 0 && v < kLevelMax)
    v = v + 1;
  // Holding a direction at an end changes nothing, so the settings are not marked unsaved there.
  if (v != old) {
    StoredLevel() = v;
    LevelKnobPlace(LevelKnobX(v, corner.x), corner.y, LevelFraction(v));
    QVR1_STEP(RenderSetScaledParam, LevelFraction(v));
    gBigMenuWork->unsaved = 1;
  }
  // A change made on this same frame is already stored, and leaving keeps it.
  if ((pressed & (PadBtnBottom | PadBtnTop)) == 0) return;
  SpriteRemove(kLevelKnob);
  SpriteRemove(kLevelKnobOverlay);
  DisplayViewLeave();
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuLevelFadeOut>());
}

void BigMenuLevelReset(uint32_t answer) {
  if (answer == 0) return;
  const Vec4 corner = LevelBarCorner();
  StoredLevel() = options::kDisplayLevelDefault;
  // The offset and fraction are ready-made constants for the default level, not worked out from
  // it; a new kDisplayLevelDefault needs both changed to match.
  LevelKnobPlace(corner.x - options::kGaugeLength + options::kLevelDefaultOffset, corner.y,
                 options::kLevelDefaultFraction);
  QVR1_STEP(RenderSetScaledParam, options::kLevelDefaultFraction);
  gBigMenuWork->unsaved = 1;
}

void BigMenuLevelFadeOut(uint32_t task) { DisplayFadeOut(task, kLevelFaded, 0, 18); }

REX_FUNC(BigMenuLevelStart);
REX_FUNC(BigMenuLevelFadeIn);
REX_FUNC(BigMenuLevelUpdate);
REX_FUNC(BigMenuLevelFadeOut);
REX_FUNC(BigMenuLevelReset);
