// What a sequence does when its hit record touches something: the fighter
// core's contact passes call the callback with the slot and an event (0 the
// opposing fighter, 1 to 3 a clash with equal, weaker or stronger record, 4
// the stage floor); the answer tells whether the record is spent.
#pragma once

#include <cstdint>

// 0 leaves the record in play; 2 counts as a landed hit; any other value spends it.
int32_t FxSequenceHitCallback(uint32_t slot, int32_t event);
