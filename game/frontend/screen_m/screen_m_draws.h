// The two immediate-mode draws of screen file M: page D's panel (a black
// backdrop, a textured square turned about x and moved to a position, and a
// band fading to black at the bottom) and page C's picture pair (two images of
// file 669, each centred on its own point at its own size).
#pragma once

#include <cstdint>

// `position`: the guest address of the square's translation (x, y, z, w).
void ScreenMDrawPanel(uint32_t position);
// A draw-list callback; both arguments are unused. Draws gScreenMRes's pair.
void ScreenMDrawPair(uint32_t unused_a, uint32_t unused_b);
