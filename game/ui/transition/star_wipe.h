// The star wipe: stars (or one 16-cornered shape), a glow ring and a white
// disc shrink onto a centre as the cover rises, over a full-screen black
// rectangle (white for the types from 12 on, whose centre spirals in). The
// stars turn a little about the centre at every call (gTransition's spin
// angle, never reset).
#pragma once

#include <cstdint>

// The layout that shows one 16-cornered shape instead of stars.
inline constexpr int32_t kStarWipeShapeLayout = 8;
// The first type of the white variant; type t from it shows layout t - 11.
inline constexpr int32_t kStarWipeFirstWhiteType = 12;

// Draws one frame of the wipe for the current transition type.
void TransitionDrawB(float progress);
