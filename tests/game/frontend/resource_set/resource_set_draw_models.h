// A model for a resource-set slot over the model drawing fixture: `nodes`
// nodes, a root and its children in front of the fixture's view, drawn
// through the switch tree (a switch a node, whose one alternative is the node
// with a one-batch mesh of batch id `first_id` + node), with a motion set of
// one clip of `frames` frames that sweeps every node, bound to the instance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/resource_set/front_resource_set.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "tests/game/model/support/model_builder.h"

namespace qvr1::testing {

// Fills the slot's model file, handle, instance and package; false when the model is refused.
inline bool MakeFrontSetModel(GuestFile& file, FrontSetModelSlot& slot, uint32_t geometry, uint32_t package, int nodes,
                              int32_t frames, uint32_t first_id) {
  std::vector<NodePlan> bare;
  std::vector<SwitchPlan> switches;
  for (int i = 0; i < nodes; ++i) {
    NodePlan node{.name = "n" + std::to_string(i),
                  .parent = i == 0 ? -1 : 0,
                  .translation = {i == 0 ? 0.0f : 0.05f, 0.0f, i == 0 ? -40.0f : 0.1f}};
    bare.push_back(node);
    node.mesh = MeshPlan{.batches = {{.id = first_id + static_cast<uint32_t>(i)}}, .geometry = geometry};
    switches.push_back(SwitchPlan{.parent = node.parent, .alternatives = {node}});
  }
  slot.model_data = WriteModelFile(file, bare, switches, 1);
  const uint32_t motion = WriteMotionSet(file, NodeSweepMotion(nodes, frames));
  slot.handle = SwitchSelectionCreate(slot.model_data, 0);
  slot.model = ModelInstanceFromFile(slot.handle, 0, 0);
  if (slot.model == 0) return false;
  MotionBind(slot.model, 0, motion);
  slot.package = package;
  return true;
}

}  // namespace qvr1::testing
