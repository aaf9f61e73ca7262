// The projection, view matrix and viewport set-up of the model code, and the
// pool of scene lights.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

// The projection description in use.
REX_DECLARE_GLOBAL(ViewParams, gViewCurrent);
// The view matrix that ViewSetMatrix keeps.
REX_DECLARE_GLOBAL(Matrix44, gViewMatrix);

// Makes the record (null: the current one) the projection in use.
void ViewSetProjection(uint32_t view, float a, float b);
// Sets the view matrix (null: identity).
void ViewSetMatrix(uint32_t matrix);
// Sets the viewport from four floats x, y, width, height (null: the full frame).
void ViewSetViewport(uint32_t rectangle, uint32_t b);
// Initialises the pool of 32 scene lights.
void SceneLightPoolInit();
