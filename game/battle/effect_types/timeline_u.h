// Timeline U, owned by the node's player: every third frame two models along
// the fighter's facing and sixteen sprites, all at reference point 22.
#pragma once

#include <cstdint>

void FxTimelineU(uint32_t node);
