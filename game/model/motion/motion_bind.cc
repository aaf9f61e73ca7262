/*
 * Attaches a motion set to one slot of an instance and fills that slot's node map by matching
 * names, so that evaluation can go from node index to track index without comparing strings. The
 * checks all come before the first write, so a refused call leaves the slot's old binding intact.
 */
#include "game/core/motion/track_keys.h"
#include "game/model/data/motion_check.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "game/model/motion/motion_playback.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::model::kNameBytes;

// The lowest track whose name matches the node's, -1 for none.
int16_t TrackOf(uint32_t node_name, const MotionSet& set) {
  // The search goes upwards and stops at the first match, so of several matching tracks the lowest
  // wins.
  for (int32_t k = 0; k < set.track_count; ++k) {
    if (NameEndsWith(node_name, set.track_names + static_cast<uint32_t>(k) * kNameBytes) != 0) {
      return static_cast<int16_t>(k);
    }
  }
  // Stored in the node map, where the evaluators read -1 as a node without a track.
  return -1;
}

}  // namespace

void MotionBind(uint32_t instance_address, int32_t slot, uint32_t set_address) {
  if (slot < 0 || slot >= qvr1::model::kMotionSlots) {
    qvr1::model::Log().error("MotionBind: slot {} lies outside 0 to {}", slot, qvr1::model::kMotionSlots - 1);
    return;
  }
  if (!MotionSetAccepted(set_address, "MotionBind")) return;
  ModelInstance& instance = InstanceAt(instance_address);
  const ModelData& model = *instance.model;
  if (model.names == 0) {
    qvr1::model::Log().error("MotionBind: the model data at 0x{:08X} has no node names to bind tracks to",
                             instance.model.address());
    return;
  }
  instance.motions[slot] = set_address;
  const MotionSet& set = *rex::GuestPtr<MotionSet>(set_address);
  for (int32_t i = 0; i < instance.node_count; ++i) {
    instance.node_map[slot][i] = TrackOf(model.names + static_cast<uint32_t>(i) * kNameBytes, set);
  }
}

REX_FUNC(MotionBind);
