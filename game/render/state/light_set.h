// Applying a view and light description (96 bytes: near distance +32, far
// distance +36, projection scale +60), or the default one for 0, to the 3D
// drawing that follows.
#pragma once

#include <cstdint>

// Sets up the projection of the description; the two floats go to the
// projection set-up as its culling extents.
void LightSetApply(uint32_t description, float span_x, float span_y);
