// The smallest models a drawing test hands to the hierarchy drawers: one mesh
// of one batch drawn as a given id (the batch's first draw range word) on a
// drawing test's geometry record, as a bare node tree (HierDrawA), as the
// switch selection of a model file (HierDrawB), whose switch picks one of
// several such meshes, and as an instance of that file (HierDrawC).
#pragma once

#include <cstdint>
#include <vector>

#include "tests/game/model/support/model_builder.h"

namespace qvr1::testing {

// A mesh of one batch drawn as `id`, never culled.
MeshPlan DrawnMesh(uint32_t geometry, uint32_t id);
// A tree of one node carrying the mesh; returns the node.
uint32_t WriteDrawnTree(GuestFile& file, uint32_t geometry, uint32_t id);
// A model file of one switch node whose alternative a carries the mesh drawn
// as ids[a]; returns the file's switch selection, alternative 0 selected
// (the selection's entry 0, at +8, holds the selected alternative).
uint32_t WriteDrawnSelection(GuestFile& file, uint32_t geometry, const std::vector<uint32_t>& ids);

}  // namespace qvr1::testing
