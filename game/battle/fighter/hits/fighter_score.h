// A fighter's score with its log of labelled awards, and the count of the
// fighter's events that battle event 18 announces.
#pragma once

#include <cstdint>

inline constexpr int32_t kScoreLabelSize = 16;

// Adds `points` to the fighter's score during the fight phase (never below 0)
// and, with a label (guest address of a string, 0 for none), logs the award.
void FighterAddScore(uint32_t fighter, int32_t points, uint32_t label);
// Counts one more event for the fighter and announces it (event 18) with its
// opponent's player index and the fighter's two counts summed.
void FighterRaiseCountEvent(uint32_t fighter);
