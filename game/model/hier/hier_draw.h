// Hierarchy drawing: a model's node tree walked depth first on the matrix
// stack, each node's local transform multiplied into the current matrix,
// billboard nodes turned towards the camera, each mesh tested against the view
// volume and handed to MeshDraw. The caller has made the model's world matrix
// current and set the frame's view; the current matrix and the stack depth are
// as before on return, and the save slot holds the view matrix.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Non-zero: switch trees are culled like plain trees.
REX_DECLARE_GLOBAL(uint8_t, gSwitchCullEnable);
// The alternatives of each switch node of the model file being drawn; the
// switch walkers take a selection at or beyond it as hidden. HierDrawB and
// HierDrawC set it.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gSwitchAlternativeCount);
// Sets gSwitchCullEnable to its first value and the default node pose of the
// attachment walk; one of the global initialisers.
void HierDrawDataInit();

// A bare tree of nodes in its rest pose: root, its later siblings and
// everything below them; a tree that is not well formed is refused (logged).
void HierDrawA(uint32_t root);
// The switch tree of the selection's model file in its rest pose (the file
// was checked when SwitchSelectionCreate made the selection).
void HierDrawB(uint32_t selection);
// A model instance with its current pose: the switch tree of its file when it
// has a selection, else the node tree of its model data.
void HierDrawC(uint32_t instance);

// The walkers of one sibling chain. A cursor is the address of a word holding
// the read position in the instance's pose table or in the selection's
// entries; every walker of one walk reads and advances the same word.
void HierDrawNodes(uint32_t first);
void HierDrawNodesPosed(uint32_t first, uint32_t pose_cursor);
void HierDrawSwitch(uint32_t first, uint32_t selection_cursor);
void HierDrawSwitchPosed(uint32_t first, uint32_t selection_cursor, uint32_t pose_cursor);
