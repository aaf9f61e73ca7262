/*
 * Builds the wide backdrop and runs the cross-fade for the two views of the display page. A view
 * calls DisplayBackdropCreate once, then DisplayFadeIn each frame until it returns true. To go
 * back it calls DisplayViewLeave once and then DisplayFadeOut each frame, which switches the task
 * itself on its last frame. Both fades count in the task's counter, which must be 0 when a fade
 * begins and is 0 again when it ends.
 */
#include "game/frontend/options/pages/display_backdrop.h"

#include "game/core/math/math_types.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_screens.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kBackdropElement = 2;
constexpr int32_t kBackdropImage = 66;
constexpr int32_t kBackdropCropImage = 61;

// One fade frame at level `w`: the view's elements, the content level and the module background at 1 - w.
void DisplayFadeFrame(std::span<const int32_t> elements, float w) {
  for (const int32_t e : elements) SpriteSetVec3A(e, w, w, w, w);
  gBigMenuWork->content_level = w;
  SpriteSetVec3A(0, 1.0f, 1.0f, 1.0f, 1.0f - w);
  SpriteSetVec3A(1, 1.0f, 1.0f, 1.0f, 1.0f - w);
}

DrawSwitches& DisplaySwitches() { return SystemWorkAt(SystemWorkBlock()).switches; }

// The backdrop keeps the crop image's full height and loses the same share at both sides.
void DisplayBackdropCrop() {
  const uint32_t package = gBigMenuWork->texture_package;
  const Vec4 size = BigMenuTextureSize(kBackdropCropImage);
  // Without a loaded package or a known width there is nothing to measure, so the backdrop stays
  // uncropped.
  if (package == 0 || size.x == 0.0f) return;
  const SpriteSheet& sheet = *rex::GuestPtr<SpriteSheet>(package);
  // The table at image_offsets holds 4-byte entries counted from the start of the package; the
  // entry for image 61 lies 244 bytes into the table.
  const uint32_t record =
      package + rex::Load<uint32_t>(package + sheet.image_offsets + static_cast<uint32_t>(kBackdropCropImage) * 4);
  const SpriteImageRecord& image = *rex::GuestPtr<SpriteImageRecord>(record);
  // The second width is the divisor below, so 0 has to end here.
  if (image.second_width == 0) {
    rex::log::Get("frontend")
        .error("large menu: texture {} has no second width; the backdrop stays uncropped", kBackdropCropImage);
    return;
  }
  const float q = static_cast<float>(image.second_height.Get()) / static_cast<float>(image.second_width.Get());
  // The surplus width: with q * kCropFactor at 0.75 and a width of 1000, d is 250. The same part
  // of it comes off the left and the right edge.
  const float d = size.x - q * options::kCropFactor * size.x;
  SpriteSetVec3B(kBackdropElement, d * options::kCentreFactor, 0.0f, size.x - d * options::kCentreFactor, size.y);
}

}  // namespace

int32_t BigMenuScreenRatioMatches() {
  const float height = *gFrameDisplayHeight;
  // A zero height counts as no match, which avoids the division and sends DisplayBackdropCreate on
  // to the crop.
  if (height == 0.0f) return 0;
  const float ratio = *gFrameDisplayWidth / height;
  const float gap = ratio - options::kScreenRatioRef;
  return (gap < 0.0f ? -gap : gap) <= options::kScreenRatioTolerance ? 1 : 0;
}

float DisplayCentringOffset() { return (*gFrameWidth - options::kLayoutWidth) * options::kCentreFactor; }

void DisplayBackdropCreate() {
  SpriteCreate(kBackdropElement, kBackdropImage, 0, 0);
  SpriteSetVec3A(kBackdropElement, 0.0f, 0.0f, 0.0f, 0.0f);
  const float stretch = DisplayCentringOffset() * options::kSmallStep + options::kLayoutWidth;
  SpriteSetScale(kBackdropElement, options::kWidthToScale * stretch, 1.0f);
  if (BigMenuScreenRatioMatches() == 0) DisplayBackdropCrop();
}

bool DisplayFadeIn(uint32_t task, std::span<const int32_t> elements) {
  rex::be<int32_t>& t = BigMenuCounter(task);
  t = t + 1;
  DisplayFadeFrame(elements, static_cast<float>(t) * options::kFadeStep);
  // The side bar request is dropped one call before the fade ends; DisplayViewLeave raises it
  // again.
  if (t == 19) {
    DrawSwitches& s = DisplaySwitches();
    s.side_bar_request = 0;
    s.side_bar_textured = 1;
    s.side_bar_texture = 1;
  }
  if (t < 20) return false;
  // The twentieth call ends the fade. The counter goes back to 0 for the next user, and the
  // elements get exactly 1 whatever the steps added up to.
  t = 0;
  for (const int32_t e : elements) SpriteSetVec3A(e, 1.0f, 1.0f, 1.0f, 1.0f);
  gBigMenuWork->highlight = 0;
  SpriteRemove(0);
  SpriteRemove(1);
  return true;
}

void DisplayFadeOut(uint32_t task, std::span<const int32_t> elements, int32_t item, int32_t animation) {
  rex::be<int32_t>& t = BigMenuCounter(task);
  // Tested before the count goes up, so it runs on the first frame alone and undoes the centring
  // shift the view set after its fade-in.
  if (t == 0)
    for (const int32_t e : elements) SpriteSetValueB(e, 0.0f, 0.0f);
  t = t + 1;
  DisplayFadeFrame(elements, options::kFadeStep * (options::kFadeLength - static_cast<float>(t)));
  if (t < 20) return;
  t = 0;
  for (const int32_t e : elements) SpriteRemove(e);
  gBigMenuWork->content_level = 1.0f;
  SpriteSetVec3A(0, 1.0f, 1.0f, 1.0f, 1.0f);
  SpriteSetVec3A(1, 1.0f, 1.0f, 1.0f, 1.0f);
  // Set before the switch, because the page's start state selects the row the cursor names.
  gBigMenuWork->cursor = item;
  BigMenuAnimSpritePlay(0, animation);
  BigMenuSwitch(task, BigMenuPageEntry(options::kDisplayItem));
}

// Has to run before the first DisplayFadeOut frame: DisplayFadeIn removed elements 0 and 1, and
// the fade-out raises them from 0.
void DisplayViewLeave() {
  BigMenuSound(options::kSoundBack);
  SpriteCreate(0, 0, 0, 0);
  SpriteSetVec3A(0, 1.0f, 1.0f, 1.0f, 0.0f);
  SpriteCreate(1, 1, 0, 0);
  SpriteSetVec3A(1, 1.0f, 1.0f, 1.0f, 0.0f);
  BigMenuAnimSpriteSpawn(0);
  DrawSwitches& s = DisplaySwitches();
  s.side_bar_width = 1.0f;
  s.side_bar_request = 1;
  s.side_bar_textured = 1;
  s.side_bar_texture = 1;
}

REX_FUNC(BigMenuScreenRatioMatches);
