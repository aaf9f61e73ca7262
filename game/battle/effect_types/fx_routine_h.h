// The two-step routine H, called with a fighter and a step. Step 0 places an
// anchored sprite at reference point 19 in one of two mirrored settings: side
// values 0 and 1 when the fighter's point 1 is drawn right of its opponent's
// (its distance left of the screen's centre the smaller), 1 and 0 otherwise,
// also when the two are level or a distance is not a number; the current
// matrix is kept. Step 1 throws three sprite bursts from the same point.
// Other steps do nothing. It opens no spawn window: its nodes are whoever's
// the window holds.
#pragma once

#include <cstdint>

void FxTimelineHelperH(uint32_t fighter, uint32_t unused, int32_t step);
