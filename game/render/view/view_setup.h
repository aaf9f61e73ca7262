// The view set-up of the model and scene code: the projection of a camera
// lens record (ViewParams), the view matrix and the viewport, and the pool of
// scene lights (its set-up only: it makes no light).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

// The projection description in use.
REX_DECLARE_GLOBAL(ViewParams, gViewCurrent);
// The frame's view matrix.
REX_DECLARE_GLOBAL(Matrix44, gViewMatrix);
// The game's projection: x and y scaled by zoom / extent, z from -1 at the
// near plane to +1 at the far plane, w = z.
REX_DECLARE_GLOBAL(Matrix44, gProjMatrix);
// From normalised device coordinates to output pixels and depth values.
REX_DECLARE_GLOBAL(Matrix44, gScreenMapMatrix);
// The renderer's projection, built by the renderer (or the orthographic builder).
REX_DECLARE_GLOBAL(Matrix44, gPlatformProjMatrix);
// gProjMatrix x view and gPlatformProjMatrix x view.
REX_DECLARE_GLOBAL(Matrix44, gViewProj);
REX_DECLARE_GLOBAL(Matrix44, gViewProjPlatform);

// The game projection's depth scale: the near plane maps to -1, the far plane to +1.
inline constexpr float kProjDepthScale = -2.0f;

// Completes the record (null: the default lens) with its culling and depth
// factors, builds the projection matrices, has the renderer build and set its
// perspective projection for the frustum at the near plane, stores the
// frustum's cull planes in the work block and makes the record the current
// view. span_x > 0 asks for culling extents of span_x by span_y pixels.
void ViewSetProjection(uint32_t view, float span_x, float span_y);
// The same with an orthographic platform projection over the virtual screen.
void ViewSetProjectionOrtho(uint32_t view, float span_x, float span_y);
// Makes the matrix (null: the current matrix) the view matrix, hands it to
// the renderer and forms the two view-projection products.
void ViewSetMatrix(uint32_t matrix);
// Sets the renderer's viewport from a rectangle of two corners x0, y0, x1, y1
// in virtual units, moved by the screen offset and scaled to output pixels
// (raw non-zero: output pixels as given); null returns to the default viewport.
void ViewSetViewport(uint32_t rectangle, int32_t raw);
