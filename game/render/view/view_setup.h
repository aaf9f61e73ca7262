// The projection, view matrix and viewport set-up of the model code, and the
// pool of scene lights. Only the projection description is kept: the matrix,
// viewport and light calls set nothing.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

// The projection description in use.
REX_DECLARE_GLOBAL(ViewParams, gViewCurrent);
// The view matrix of the model code (ViewSetMatrix leaves it as it is).
REX_DECLARE_GLOBAL(Matrix44, gViewMatrix);

// Makes the record (null: the current one) the projection in use.
void ViewSetProjection(uint32_t view, float a, float b);
// Takes a view matrix (null: identity); sets nothing.
void ViewSetMatrix(uint32_t matrix);
// Takes a viewport, four floats x, y, width, height (null: the full frame); sets nothing.
void ViewSetViewport(uint32_t rectangle, uint32_t b);
// The set-up of the pool of 32 scene lights; makes no light.
void SceneLightPoolInit();
