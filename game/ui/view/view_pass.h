// The view silhouette pass: a few model objects drawn black into the
// off-screen view target through a view fitted around them, once per frame.
// Callers, each frame: ViewSetTarget with their own light set and view
// matrix, ViewTargetReset, one parameter block per object, ViewRender3D. The
// target takes one pass between two resets; the fitted view's matrices stay
// in the target record for the rest of the frame.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// One object of the pass, in the frame's draw scratch.
struct ViewBlock {
  Matrix44 placement;          // +0 the current matrix when the block was made
  Vec4 shade;                  // +64 (0, 0, 0, C)
  rex::be<uint32_t> object_c;  // +80 drawn with HierDrawC
  rex::be<uint32_t> object_b;  // +84 drawn with HierDrawB
  rex::be<uint32_t> object_a;  // +88 drawn with HierDrawA
  uint8_t unused_92[4];
  Vec4 fit_point;    // +96 the point the view is fitted from (the first block's)
  uint8_t attached;  // +112 non-zero: the object at +80 also draws its attached objects
  uint8_t unused_113[15];
};
REX_CHECK_OFFSET(ViewBlock, shade, 64);
REX_CHECK_OFFSET(ViewBlock, object_c, 80);
REX_CHECK_OFFSET(ViewBlock, object_b, 84);
REX_CHECK_OFFSET(ViewBlock, object_a, 88);
REX_CHECK_OFFSET(ViewBlock, fit_point, 96);
REX_CHECK_OFFSET(ViewBlock, attached, 112);
REX_CHECK_SIZE(ViewBlock, 128);

// The light set and view matrix the pass restores when it ends.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gViewTargetLight);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gViewTargetView);

// A block for an object drawn with HierDrawC (B, A): 0 without an object or
// when the draw scratch is full.
uint32_t ViewParamBlockCreate(uint32_t object, uint32_t point);
uint32_t ViewParamBlockCreateB(uint32_t object, uint32_t point);
uint32_t ViewParamBlockCreateA(uint32_t object, uint32_t point);
void ViewSetTarget(uint32_t light_set, uint32_t view_matrix);
// Frees the target for the next pass of the frame.
void ViewTargetReset();
// Runs the pass over `count` (at least 1) blocks; nothing for a null array.
void ViewRender3D(uint32_t blocks, int32_t count);
void ViewSilhouettePass(uint32_t blocks, int32_t count);
