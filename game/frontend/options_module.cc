#include "game/frontend/options_module.h"

#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"

void PadsClearAll() {
  for (uint32_t player = 0; player < kPadCount; ++player) PadClearInput(player);
}

// Screen file M is not there yet: each of these finds nothing to load,
// start, release or reset.
void ScreenMLoad() {}
void ScreenMRelease() {}
void ScreenMPageAStart() {}
void ScreenMPageBStart() {}
void ScreenMPageCStart() {}
void ScreenMPageDStart() {}
void ScreenM2Load() {}
void ScreenM2Release() {}
void ScreenM3Release() {}
void ScreenMReset() {}

REX_FUNC(PadsClearAll);
REX_FUNC(ScreenMLoad);
REX_FUNC(ScreenMRelease);
REX_FUNC(ScreenMPageAStart);
REX_FUNC(ScreenMPageBStart);
REX_FUNC(ScreenMPageCStart);
REX_FUNC(ScreenMPageDStart);
REX_FUNC(ScreenM2Load);
REX_FUNC(ScreenM2Release);
REX_FUNC(ScreenM3Release);
REX_FUNC(ScreenMReset);
