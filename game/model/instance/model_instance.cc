/*
 * Resets a motion player to the model's rest pose, one state per node of the instance; the player
 * must already have its node states.
 */
#include "game/model/instance/model_instance.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void MotionPlayerInit(uint32_t instance_address, uint32_t player_address) {
  const ModelInstance& instance = InstanceAt(instance_address);
  const HierNode* nodes = instance.model->nodes.get();
  NodeMotionState* states = rex::GuestPtr<MotionPlayer>(player_address)->nodes.get();
  for (int32_t i = 0; i < instance.node_count; ++i) {
    NodeMotionState& state = states[i];
    state.rotation = nodes[i].rotation;
    // Translation is an offset from the node's own, so rest is zero, whereas the rotation is
    // copied whole.
    state.translation = {0.0f, 0.0f, 0.0f, 1.0f};
    state.scale = {1.0f, 1.0f, 1.0f, 1.0f};
    // Forgets the remembered keys, which belonged to whatever clip played before.
    state.rotation_cursor = kNoCursor;
    state.translation_cursor = kNoCursor;
    state.scale_cursor = kNoCursor;
  }
}

REX_FUNC(MotionPlayerInit);
