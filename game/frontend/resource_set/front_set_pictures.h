// The resource-set screen's picture cross-fade, run by the set's holder task
// after every change of the selection: the picture of the variant shown
// before fades out while elements 2 and 4 darken from that variant's colour
// row, then the new variant's picture fades in while they brighten to its row.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

using FrontSetVariantColours = Vec4[kFrontSetVariants];
// The colour of elements 2 and 4 for each variant; its contents come with the game image.
REX_DECLARE_GLOBAL(FrontSetVariantColours, gFrontSetVariantColour);
// The colour row of `variant`; a variant outside the table (only a corrupt selection gives one) takes variant 4's.
const Vec4& FrontSetVariantColourOf(int32_t variant);

// The holder task's work area (task +48).
struct FrontSetFadeWork {
  rex::be<float> fade;  // +0 1.0 fully shown, 0.0 hidden
  uint8_t unused_4[12];
  Vec4 row_out;  // +16 the colour row of the variant shown before
  Vec4 row_in;   // +32 the colour row of the selected variant
};
REX_CHECK_OFFSET(FrontSetFadeWork, row_out, 16);
REX_CHECK_SIZE(FrontSetFadeWork, 48);

// One frame: the old picture at full strength, the colour rows chosen; then the fade-out.
void FrontSetStatePictureSwap(uint32_t task);
// The fade-out; at nothing, the new picture comes in hidden and the fade-in follows.
void FrontSetStatePictureOut(uint32_t task);
// The fade-in; at full strength the task idles until the next swap.
void FrontSetStatePictureIn(uint32_t task);
