/*
 * Clears pad input player by player, from 0 to kPadCount - 1.
 */
#include "game/frontend/options_module.h"

#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"

void PadsClearAll() {
  for (uint32_t player = 0; player < kPadCount; ++player) PadClearInput(player);
}

REX_FUNC(PadsClearAll);
