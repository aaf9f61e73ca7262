// The camera fit over model hierarchies: a set of models is measured in a
// view along one direction (each mesh's bounding sphere, or a default radius
// around a node without one in the posed walks, widens a 2D box in view
// space), and the view is recentred on the box and scaled so that the box
// fills the virtual screen less a margin of one unit on each side. The first
// call of a set (accumulate 0) builds the view and resets the box; later calls
// add to it. Every call leaves `fitted` ready for ViewSetMatrix.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct FitBox {
  rex::be<float> min_x, min_y, max_x, max_y;
};
REX_CHECK_SIZE(FitBox, 16);

struct FitView {
  Matrix44 fitted;             // `view` recentred on the box and scaled to the screen
  Matrix44 view;               // looking along the set's direction
  FitBox box;                  // +128 extent of the measured meshes in `view` coordinates
  rex::be<float> fit_scale_x;  // +144 virtual width over the box's width
  rex::be<float> fit_scale_y;
  rex::be<float> virtual_width;  // +152 the screen's at the time of the call
  rex::be<float> virtual_height;
};
REX_CHECK_OFFSET(FitView, view, 64);
REX_CHECK_OFFSET(FitView, box, 128);
REX_CHECK_OFFSET(FitView, fit_scale_x, 144);
REX_CHECK_OFFSET(FitView, virtual_width, 152);
REX_CHECK_SIZE(FitView, 160);

// Bit of HierNode::flags: the node's mesh is not measured.
inline constexpr uint32_t kNodeFitExcluded = 0x20000000;

// How far behind the target point the fit camera stands.
REX_DECLARE_GLOBAL(rex::be<float>, gFitDistance);
// The radius the posed walks give a node without a (usable) bounding sphere
// that has no children, and one that has children.
REX_DECLARE_GLOBAL(rex::be<float>, gFitLeafRadius);
REX_DECLARE_GLOBAL(rex::be<float>, gFitInnerRadius);
// Gives the three their first values; one of the global initialisers.
void HierFitDataInit();

// The fit entry points over a bare node tree, a switch selection's model
// file and a posed instance. The current matrix (the model's world matrix)
// and the stack depth are as before on return.
void HierFitA(uint32_t fit, uint32_t direction, uint32_t root, int32_t accumulate);
void HierFitB(uint32_t fit, uint32_t direction, uint32_t selection, int32_t accumulate);
void HierFitC(uint32_t fit, uint32_t direction, uint32_t instance, int32_t accumulate);
void FitSetDistance(float distance);

// The view looking along `direction` from gFitDistance behind the current
// matrix's origin; a zero direction (or one without a length) looks along -z.
void FitViewFromDirection(uint32_t out, uint32_t direction);
// `fitted`, the scales and the screen size from the fit's box; a box without
// width (or height) leaves that axis of `fitted` unscaled, and its fit scale
// is the quotient as it falls (infinite for a size of 0).
void FitViewFromBounds(uint32_t fit);

// The bounds walkers of one sibling chain, widening the box at `box` (a FitBox).
void HierBoundsNodes(uint32_t first, uint32_t box);
void HierBoundsSwitch(uint32_t first, uint32_t selection_cursor, uint32_t box);
void HierBoundsNodesPosed(uint32_t first, uint32_t pose_cursor, uint32_t box);
void HierBoundsSwitchPosed(uint32_t first, uint32_t selection_cursor, uint32_t pose_cursor, uint32_t box);
