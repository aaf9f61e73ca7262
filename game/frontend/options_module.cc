#include "game/frontend/options_module.h"

#include <algorithm>

#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/game_state_defaults.h"
#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"

void PadsClearAll() {
  for (uint32_t player = 0; player < kPadCount; ++player) PadStopVibration(player);
}

void SettingsApply(uint32_t block) {
  GameSettingsWriteDefaults(block, false);
  if (block != gGameState.address()) std::ranges::fill(gGameState->settings.volumes, kDefaultVolume);
}

// The large menu and screen file M are not there yet: each of these finds
// nothing to load, start, release or reset.
void BigMenuLoad() {}
void BigMenuStart() {}
void BigMenuRelease() {}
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
REX_FUNC(SettingsApply);
REX_FUNC(BigMenuLoad);
REX_FUNC(BigMenuStart);
REX_FUNC(BigMenuRelease);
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
