/*
 * Wraps the model builder for drawing tests: an id becomes a mesh of one batch, placed in a tree's
 * only node or in one alternative of a switch.
 */
#include "tests/game/model/support/drawn_models.h"

#include "game/model/instance/model_instance.h"

namespace qvr1::testing {

MeshPlan DrawnMesh(uint32_t geometry, uint32_t id) { return MeshPlan{.batches = {{.id = id}}, .geometry = geometry}; }

uint32_t WriteDrawnTree(GuestFile& file, uint32_t geometry, uint32_t id) {
  return WriteNodeTree(file, {{.name = "drawn", .mesh = DrawnMesh(geometry, id)}});
}

uint32_t WriteDrawnSelection(GuestFile& file, uint32_t geometry, const std::vector<uint32_t>& ids) {
  SwitchPlan drawn;
  for (uint32_t id : ids) drawn.alternatives.push_back(NodePlan{.name = "drawn", .mesh = DrawnMesh(geometry, id)});
  // The nested model's root has no mesh, so the switch holds all there is to draw.
  return SwitchSelectionCreate(WriteModelFile(file, {{.name = "root"}}, {drawn}, static_cast<int32_t>(ids.size())), 0);
}

}  // namespace qvr1::testing
