// The computer opponent's think step: the action state a computer fighter
// enters next. An action chosen with a hold time is kept while the hold runs;
// otherwise six candidates are weighed by the level's percentages and factors
// in the situation, one is drawn by weight and turned into an action state.
#pragma once

#include <cstdint>

// The gate and the think step with its turn by facing and distance: 0, 1, 2,
// 4, 5, 6, 7, 8, 9 or 11. 0 for a fighter the computer does not steer, and 0
// while the fighter's record has no data (it waits).
int32_t ComAiThink(uint32_t fighter);
// The think step before the facing and distance turn.
int32_t ComAiThinkStep(uint32_t fighter);
