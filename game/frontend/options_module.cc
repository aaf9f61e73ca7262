#include "game/frontend/options_module.h"

#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"

void PadsClearAll() {
  for (uint32_t player = 0; player < kPadCount; ++player) PadClearInput(player);
}

// Screen file M's pages are not there yet: each start finds nothing to do.
void ScreenMPageAStart() {}
void ScreenMPageBStart() {}
void ScreenMPageCStart() {}
void ScreenMPageDStart() {}

REX_FUNC(PadsClearAll);
REX_FUNC(ScreenMPageAStart);
REX_FUNC(ScreenMPageBStart);
REX_FUNC(ScreenMPageCStart);
REX_FUNC(ScreenMPageDStart);
