// Command selection for a fighter without a pad (the computer opponent): the
// children of the fighter's current command node that it can pay for and may
// start now are offered to the computer opponent's choice, and the chosen
// node is queued as a recognised command would be, so that the move matcher
// treats both kinds of fighters alike.
#pragma once

#include <cstdint>

// Once a frame for a fighter whose command state has no pad.
void FighterComCommandStep(uint32_t command);
// Fills the accepted array, the position array and the accepted count of a
// ComAiCandidateList whose counts, fighter, follow-up flag and arrays are set.
void CommandFilterCandidates(uint32_t list);
