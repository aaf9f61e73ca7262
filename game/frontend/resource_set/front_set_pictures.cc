/*
 * Fades one variant's picture to black and the next one's up from black. Three states follow each
 * other on one task, Swap, Out and In, and pass the fade value and the two colour rows along in
 * the task's work area; both fades draw through FadeShow.
 */
#include "game/frontend/resource_set/front_set_pictures.h"

#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/constants.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL_AT(FrontSetVariantColours, gFrontSetVariantColour, 0x8230B100);

namespace {

FrontSetFadeWork& FadeWorkOf(uint32_t task) { return *rex::GuestPtr<FrontSetFadeWork>(task + kSpriteTaskWorkOffset); }

void FadeInstall(uint32_t task, uint32_t state) { rex::GuestPtr<TaskRecord>(task)->update = state; }

void FadePicture(int32_t variant) {
  SpriteCreate(resource_set::kPictureElement, resource_set::kFirstPictureImage + variant, 0, 0);
}

// The picture at `fade`, and elements 2 and 4 at the row's colour times `fade`, its alpha unchanged.
void FadeShow(float fade, const Vec4& row) {
  // The picture fades to black, not to transparent: its alpha stays 1.0.
  SpriteSetRgba(resource_set::kPictureElement, fade, fade, fade, 1.0f);
  for (int32_t element : resource_set::kColouredElements) {
    // A row of (0.8, 0.4, 0.2, 1.0) at fade 0.5 shows as (0.4, 0.2, 0.1, 1.0).
    SpriteSetRgba(element, row.x * fade, row.y * fade, row.z * fade, row.w);
  }
}

}  // namespace

const Vec4& FrontSetVariantColourOf(int32_t variant) {
  if (variant < 0 || variant >= kFrontSetVariants) variant = kFrontSetDefaultVariant;
  return (*gFrontSetVariantColour)[variant];
}

void FrontSetStatePictureSwap(uint32_t task) {
  const FrontResourceSet& set = *gFrontResourceSet;
  FrontSetFadeWork& w = FadeWorkOf(task);
  FadePicture(set.alt_variant);
  w.fade = 1.0f;
  // Copied into the work area, so the fade keeps its two rows over the frames that follow.
  w.row_out = FrontSetVariantColourOf(set.alt_variant);
  w.row_in = FrontSetVariantColourOf(set.variant);
  const Vec4 out = w.row_out;
  for (int32_t element : resource_set::kColouredElements) SpriteSetRgba(element, out.x, out.y, out.z, out.w);
  FadeInstall(task, rex::GuestAddressOfFunction<&FrontSetStatePictureOut>());
}

void FrontSetStatePictureOut(uint32_t task) {
  FrontSetFadeWork& w = FadeWorkOf(task);
  w.fade = w.fade - widgets::kAnimSpriteFadeStep;
  FadeShow(w.fade, w.row_out);
  if (w.fade > 0.0f) return;
  FadePicture(gFrontResourceSet->variant);
  // Set in the same frame as the creation, so the new picture is not seen at full strength before
  // its fade-in.
  SpriteSetRgba(resource_set::kPictureElement, 0.0f, 0.0f, 0.0f, 1.0f);
  // The last step can go below zero; the fade-in has to start from exactly 0.
  w.fade = 0.0f;
  FadeInstall(task, rex::GuestAddressOfFunction<&FrontSetStatePictureIn>());
}

void FrontSetStatePictureIn(uint32_t task) {
  FrontSetFadeWork& w = FadeWorkOf(task);
  w.fade = w.fade + widgets::kAnimSpriteFadeStep;
  FadeShow(w.fade, w.row_in);
  if (w.fade < 1.0f) return;
  // Takes back a last step that went past 1.0.
  SpriteSetRgba(resource_set::kPictureElement, 1.0f, 1.0f, 1.0f, 1.0f);
  FadeInstall(task, kTaskIdle);
}

REX_FUNC(FrontSetStatePictureSwap);
REX_FUNC(FrontSetStatePictureOut);
REX_FUNC(FrontSetStatePictureIn);
