// Timelines L, M and N, in the colour their spawner kept (x, y and z of the
// work area's vector; its w is never used). L and M: every fourth frame
// twelve streaks at the reference point their spawner kept, white at one end
// and of the colour at the other; L's are the fighter's player's, M's the
// node's player's. N: every second frame two sprites at reference point 20,
// sized by the value its spawner kept, one fading into the colour and one
// starting in it, the node's player's.
#pragma once

#include <cstdint>

void FxTimelineL(uint32_t node);
void FxTimelineM(uint32_t node);
void FxTimelineN(uint32_t node);
