// Timeline K, owned by the fighter's player: every third frame four sprite
// bursts at reference point 14 and two model bursts at point 10, in the
// colours of the fighter's character (17, 18 and 19 each have their own; any
// other character's are all 0), chosen anew on each burst.
#pragma once

#include <cstdint>

void FxTimelineK(uint32_t node);
