/*
 * Turns the players' node states into pose matrices, node by node: index i names the same node in
 * both players' states and in the pose. The players are chosen or mixed first, then the result is
 * folded into the pose entry, whose old contents are the starting point of that second blend.
 * Weights of exactly 0 and 1 avoid the interpolation. The states have to be evaluated beforehand,
 * which MotionUpdateAndPose does.
 */
#include "game/model/pose/pose_blend.h"

#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The entry's scale is blended with the rest but does not enter the matrix.
void BuildMatrix(PoseEntry& entry) {
  MatrixFromQuat(rex::GuestAddressOf(&entry.matrix), rex::GuestAddressOf(&entry.rotation),
                 rex::GuestAddressOf(&entry.translation));
}

// The A/B mix of one node in `mix`.
void MixPlayers(NodeMotionState& mix, const NodeMotionState& a, const NodeMotionState& b, float weight) {
  QuatNlerp(rex::GuestAddressOf(&mix.rotation), rex::GuestAddressOf(&a.rotation), rex::GuestAddressOf(&b.rotation),
            weight);
  VecLerp(rex::GuestAddressOf(&mix.translation), rex::GuestAddressOf(&a.translation),
          rex::GuestAddressOf(&b.translation), weight);
  // Set after the interpolation, so the mix has a w of 1 whatever the two states hold there.
  mix.translation.w = 1.0f;
  VecLerp(rex::GuestAddressOf(&mix.scale), rex::GuestAddressOf(&a.scale), rex::GuestAddressOf(&b.scale), weight);
  mix.scale.w = 1.0f;
}

void BlendInto(PoseEntry& entry, const NodeMotionState& source, float weight) {
  // A full weight copies the state, so nothing of the entry's earlier contents remains.
  if (weight == 1.0f) {
    entry.rotation = source.rotation;
    entry.translation = source.translation;
    entry.scale = source.scale;
    return;
  }
  // The entry is both start and destination, so repeated calls close in on the source step by
  // step: at weight 0.25 a translation of 0 moves towards 8 as 2, then 3.5.
  QuatNlerp(rex::GuestAddressOf(&entry.rotation), rex::GuestAddressOf(&entry.rotation),
            rex::GuestAddressOf(&source.rotation), weight);
  VecLerp(rex::GuestAddressOf(&entry.translation), rex::GuestAddressOf(&entry.translation),
          rex::GuestAddressOf(&source.translation), weight);
  VecLerp(rex::GuestAddressOf(&entry.scale), rex::GuestAddressOf(&entry.scale), rex::GuestAddressOf(&source.scale),
          weight);
}

}  // namespace

void MotionBlendPose(uint32_t instance_address, float a, float b) {
  const ModelInstance& instance = InstanceAt(instance_address);
  PoseEntry* pose = instance.pose.get();
  const int32_t nodes = instance.node_count;
  if (b == 0.0f) {
    for (int32_t i = 0; i < nodes; ++i) BuildMatrix(pose[i]);
    return;
  }
  const NodeMotionState* states_a = instance.players[kPlayerA].nodes.get();
  const NodeMotionState* states_b = instance.players[kPlayerB].nodes.get();
  // This has to come before the loop, where any other weight than 0 would read player B's states.
  // Player A's states are needed whenever the weight is not 1.
  if (instance.players[kPlayerB].nodes == 0) a = 0.0f;
  rex::GuestLocal<NodeMotionState> mix;
  for (int32_t i = 0; i < nodes; ++i) {
    const NodeMotionState* source = &states_a[i];
    if (a == 1.0f) {
      source = &states_b[i];
    } else if (a != 0.0f) {
      MixPlayers(*mix, states_a[i], states_b[i], a);
      source = mix.get();
    }
    BlendInto(pose[i], *source, b);
    // Has to precede BuildMatrix, which takes the rotation as it stands in the entry.
    QuatNormalize(rex::GuestAddressOf(&pose[i].rotation), rex::GuestAddressOf(&pose[i].rotation));
    BuildMatrix(pose[i]);
  }
}

void MotionUpdateAndPose(uint32_t instance, float a, float b) {
  // Unlike MotionBlendPose with the same weight, this leaves the matrices alone too. The players'
  // evaluated times also stay behind, so a later call with some weight still evaluates them.
  if (b == 0.0f) return;
  MotionUpdate(instance, kMotionUpdateFull);
  MotionBlendPose(instance, a, b);
}

REX_FUNC(MotionBlendPose);
REX_FUNC(MotionUpdateAndPose);
