// Two routines of the model and primitive draw paths: the colour actually sent
// to the shaders under the render state's colour mode, and the view-space
// sphere test against the six cull planes of the system work block.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

// The degenerate-normal marker and cull threshold, and the distance a
// degenerate plane gives [K1, K2 of ModelTableMagnitudes].
inline constexpr double kCullThreshold = 0.0;
inline constexpr double kDegeneratePlaneDistance = 0.0;

// Writes the colour of the render state's colour mode (flags bits 8-10) to out:
// 2 the global colour, 3 colour x global colour, 4 white, else colour.
void DrawColorSelect(uint32_t out, uint32_t render_state, uint32_t colour);
// The same colour from the render state's flags word and the colour itself.
Vec4 DrawColourOfMode(uint32_t render_flags, const Vec4& colour);
// 1 when the sphere lies wholly outside one of the six cull planes of the
// work block, else 0 [ModelTableMagnitudes]. A NaN distance never culls.
int32_t ModelSphereCulled(uint32_t work, uint32_t centre, float radius);
