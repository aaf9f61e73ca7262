// The states of the bracket screen's state task after its load step: the
// opening of the first round and the opening of a later round.
#pragma once

#include <cstdint>

void BracketFirstRoundOpenState(uint32_t task);
// The later-round opening is not there yet: the task parks (logged once).
void BracketRoundOpenState(uint32_t task);
