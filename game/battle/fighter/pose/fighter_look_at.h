// A fighter looks at its opponent: two bones of its bone table (entries 2 and
// 3) turn toward the opponent's reference point 3, the first only tilting, the
// second tilting and turning sideways; the turns are smoothed over time and
// blended with the animated pose by a weight that fades in and out with the
// fighter's look switch.
#pragma once

#include <cstdint>

void FighterLookAt(uint32_t fighter);
