// The sliding banners beside a player's HUD: the combo banner (the hit count
// in digits followed by its label) and the plain slide banners A and B (a
// label each). Each slides in over 12 frames, stays, then fades out while it
// stretches and ends at frame 48; one task per player and kind, held in the
// kind's banner slot. A slide banner raised again restarts from frame 0; the
// combo banner holds at frame 12 until the combo's end releases it, and a
// further count updates its number and brings it back to the hold.
#pragma once

#include <cstdint>

#include "game/battle/events/banner_constants.h"
#include "game/core/math/math_types.h"
#include "rex/memory/guest_globals.h"

// Where each kind slides from and to per HUD side: rows combo, A, B, each
// start[2] then end[2]; a project table filled the first time a banner starts.
struct SlideBannerLayout {
  Vec4 rows[banner_constants::kSlideKinds][4];
};
REX_CHECK_SIZE(SlideBannerLayout, 192);
REX_DECLARE_GLOBAL(SlideBannerLayout, gSlideBannerLayout);

void ComboBannerTask(uint32_t task);
void SlideBannerTaskA(uint32_t task);
void SlideBannerTaskB(uint32_t task);
