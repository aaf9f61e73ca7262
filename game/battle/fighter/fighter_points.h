// The fighter's sixteen points (trails and shots): taking a free one.
#pragma once

#include <cstdint>

// The first free point of the fighter, marked in use (live 1, age 0, word +8
// 0, the player index), or 0 when all sixteen are in use [CommandStateResetLimits].
uint32_t FighterPointSlotAlloc(uint32_t fighter);
