// A full-screen rectangle of one colour, drawn at once in a 2D (kind-4) batch.
#pragma once

#include <cstdint>

// The draw flags of the rectangle's batch.
inline constexpr uint32_t kScreenFillDrawFlags = 0x900;

// Draws the rectangle from (0, 0) to the active frame size in the colour at
// `colour` (a Vec4) at `depth`. The first, third and fifth arguments are not used.
void ScreenFillQuad(uint32_t unused_a, uint32_t colour, uint32_t unused_b, uint32_t state_b, uint32_t unused_c,
                    float depth);
