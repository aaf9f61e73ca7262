// The world walks over a node tree on the matrix stack: one model-space
// matrix per node, written in depth-first pre-order (the order of the node
// array), from the pose entries (ModelComputeWorld) or from the nodes' rest
// transforms (HierBindWalk, for the inverse bind matrices).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Where a walk writes the next world matrix; advanced by one matrix per node.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gWorldMatrixCursor);
// The next entry of the instance's pose table; advanced by one entry per node.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gPoseCursor);

// Writes the instance's world matrices; the caller's current matrix and stack
// depth are unchanged on return.
void ModelComputeWorld(uint32_t instance);
// The walks from `node` and its later siblings. A level the matrix stack
// cannot take is refused (logged): its matrices are not written and the
// cursors move past its nodes.
void HierWorldWalk(uint32_t node);
void HierBindWalk(uint32_t node);
