#include "game/frontend/options_module.h"

#include <algorithm>

#include "game/scene/flow/game_state.h"
#include "game/scene/flow/game_state_defaults.h"
#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"

void PadsClearAll() {
  for (uint32_t player = 0; player < kPadCount; ++player) PadStopVibration(player);
}

void SettingsApply(uint32_t block) {
  GameSettingsWriteDefaults(block, false);
  if (block != gGameState.address()) std::ranges::fill(gGameState->settings.volumes, kDefaultVolume);
}

// Starts nothing: screen file M is not there yet.
void ScreenMPageAStart() {}
// Starts nothing, like ScreenMPageAStart.
void ScreenMPageDStart() {}
// Clears nothing, like ScreenMPageAStart.
void ScreenMReset() {}

REX_FUNC(PadsClearAll);
REX_FUNC(SettingsApply);
REX_FUNC(ScreenMPageAStart);
REX_FUNC(ScreenMPageDStart);
REX_FUNC(ScreenMReset);
