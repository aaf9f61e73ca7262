// The battle's frame tasks. The flash task lays the white flash over the
// finished picture while the flash level lies in (0, 1] and lets it decay by
// the time step.
#pragma once

#include <cstdint>

#include "game/battle/control/battle_work.h"

// The flash level after this frame's decay (one fused step, clamped to
// 0..1); a level outside (0, 1] is kept and not drawn.
bool BattleFlashShown(float level);
float BattleFlashDecayed(const BattleWork& work);
// Task update: draws the flash and decays it.
void BattleFlashTask(uint32_t task);
