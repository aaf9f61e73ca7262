// Element quads: a shape element's rectangle turned by its angle, moved by its
// position and emitted into the open primitive batch, plain or textured, as a
// strip of four vertices (strip non-zero) or as two triangles of six. An
// element whose flag bit 0 is set also gets an edge pass: two more copies of
// the quad, one unit above and one unit below, with the colour's alpha scaled,
// drawn in a batch of their own under their own mode word.
#pragma once

#include <cstdint>
#include <numbers>

#include "game/render/view/view_frustum_queries.h"

// Radians per unit of an element's angle: the angle is in degrees.
inline constexpr float kElementAngleUnit = static_cast<float>(std::numbers::pi / 180.0);
// Alpha factor of the edge copies' colour.
inline constexpr float kElementEdgeAlpha = 0.5f;
// Shift from the first edge copy to the second; the image keeps one constant
// for it and the view depth test.
inline constexpr float kElementEdgeShift = kViewDepthTestConstant;

// Draw-mode word 0 of the edge pass: its alpha-test field (bits 0-11) and its
// bits 16-18 are replaced, the other bits kept.
inline constexpr uint32_t kEdgeModeKeepMask = 0xFFF8F000u;
inline constexpr uint32_t kEdgeModeBits = 0x0005020Bu;

// The caller has a primitive batch open for the main quad.
void ElementDrawPlain(uint32_t element, int32_t strip);
void ElementDrawTextured(uint32_t element, int32_t strip);
// As ElementDrawTextured, but the edge pass keeps draw-flag bit 0x1000.
void ElementDrawTexturedKeep(uint32_t element, int32_t strip);
