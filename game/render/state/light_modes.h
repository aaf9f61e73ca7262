// The light matrices of model and primitive drawing, kept in the draw context
// (gDrawContext). Light mode 0 lights from one directional light plus an
// ambient term; mode 1 from up to four directional lights, each with its own
// colour and enable byte. The draw code multiplies a normal (row vector, w = 1)
// by the live direction matrix and, in mode 1, combines the four products with
// the rows of the live colour matrix.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/state/draw_context.h"

// Scales the directions of the four-light table. Negative, so that both modes
// compute -(n . d): the single light negates its direction itself.
inline constexpr float kLightDirectionScale = -1.0f;

// Sets the light mode and loads the live matrices from the mode's sources.
void LightSelectMode(uint32_t mode);
// Sets one slot of the four-light tables (enable -1 keeps the stored byte; a
// null direction or colour keeps the stored one) and, in a non-zero mode, the
// slot's part of the live matrices.
void LightSetSlot(int32_t index, int32_t enable, uint32_t dir, uint32_t colour);
// Builds the single-light matrix from a direction, a colour and an ambient colour.
void LightBuildSingle(uint32_t dir, uint32_t colour, uint32_t ambient);
// True while at least one of the four slots is enabled.
bool LightAnyEnabled();
