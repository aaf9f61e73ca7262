// The fading model: a character's own model drawn where the fighter's
// reference point 1 was when it began, growing, its texture scrolling, and
// fading until its alpha falls below 0, when the node ends in that frame
// without drawing. The node belongs to no player (id -1, every class bit), so
// only a kill of every node ends it early. Characters 17 and 18 have the
// model; for any other the node runs and draws nothing.
#pragma once

#include <cstdint>

// The node for `fighter`; its work area, or 0 when the node pool is empty.
uint32_t FxSpawnModelFade(uint32_t fighter);
void FxModelFadeNode(uint32_t node);
