// Node lookup by name and the pose buffer copies of an instance.
#include <cstring>

#include "game/core/motion/track_keys.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::model::kNameBytes;

// Names lie in fixed slots of kNameBytes, so the index alone gives the address. Callers check
// first that the model has names.
uint32_t NodeName(const ModelData& model, int32_t index) {
  return model.names + static_cast<uint32_t>(index) * kNameBytes;
}

// The saved pose of an instance, or 0 (logged) when it was made without one.
uint32_t SavedPose(const ModelInstance& instance, const char* user) {
  // The error is logged here, so callers only have to skip their copy on 0.
  if (instance.pose_prev == 0) qvr1::model::Log().error("{}: the instance keeps no saved pose", user);
  return instance.pose_prev;
}

// Copies whole entries as raw bytes, so matrix, rotation, translation and scale stay consistent
// with each other. The ranges may overlap, as when an instance is copied onto itself.
void CopyPose(uint32_t to, uint32_t from, int32_t nodes) {
  std::memmove(rex::GuestPtr(to), rex::GuestPtr(from), static_cast<size_t>(nodes) * sizeof(PoseEntry));
}

// Only the first byte counts, and only a capital X excludes the node.
bool TakesPartInCopy(uint32_t name) { return rex::Load<uint8_t>(name) != 'X'; }

}  // namespace

int32_t ModelFindNode(uint32_t model_address, uint32_t name) {
  const ModelData& model = *rex::GuestPtr<ModelData>(model_address);
  if (model.names == 0) return -1;
  for (int32_t i = 0; i < model.node_count; ++i) {
    // The node's name may be longer than the one asked for: a search for "hand" also matches
    // "l_hand", and the lowest index wins.
    if (NameEndsWith(NodeName(model, i), name) != 0) return i;
  }
  return -1;
}

int32_t ModelFindNodeNamed(uint32_t model, const char* name) {
  // ModelFindNode reads the name through a guest address, so the host string needs a copy on the
  // guest stack, which lasts until this call returns.
  rex::GuestLocal<char[kNameBytes]> text;
  rex::WriteGuestString(text.address(), name, kNameBytes);
  return ModelFindNode(model, text.address());
}

void ModelSavePose(uint32_t address) {
  const ModelInstance& instance = InstanceAt(address);
  if (const uint32_t saved = SavedPose(instance, "ModelSavePose"); saved != 0) {
    CopyPose(saved, instance.pose, instance.node_count);
  }
}

void ModelRestorePose(uint32_t address) {
  const ModelInstance& instance = InstanceAt(address);
  if (const uint32_t saved = SavedPose(instance, "ModelRestorePose"); saved != 0) {
    // Overwrites each node's current pose; the saved pose stays as it was and can be restored
    // again.
    CopyPose(instance.pose, saved, instance.node_count);
  }
}

void ModelCopyPoseByName(uint32_t destination_address, uint32_t source_address) {
  const ModelInstance& destination = InstanceAt(destination_address);
  const ModelInstance& source = InstanceAt(source_address);
  const ModelData& to = *destination.model;
  const ModelData& from = *source.model;
  // Either name table missing means no node can be matched, so the destination keeps its pose.
  if (to.names == 0 || from.names == 0) return;
  // The source is the outer loop, so when several source nodes match the same destination node,
  // the last of them wins.
  for (int32_t j = 0; j < source.node_count; ++j) {
    const uint32_t source_name = NodeName(from, j);
    if (!TakesPartInCopy(source_name)) continue;
    for (int32_t k = 0; k < destination.node_count; ++k) {
      const uint32_t name = NodeName(to, k);
      // The test runs one way: source "l_arm" matches destination "arm", but source "arm" does not
      // match destination "l_arm".
      if (TakesPartInCopy(name) && NameEndsWith(source_name, name) != 0) {
        CopyPose(destination.pose + static_cast<uint32_t>(k) * sizeof(PoseEntry),
                 source.pose + static_cast<uint32_t>(j) * sizeof(PoseEntry), 1);
        // One source node fills at most one destination node; later nodes with a matching name are
        // left alone.
        break;
      }
    }
  }
}

REX_FUNC(ModelFindNode);
REX_FUNC(ModelSavePose);
REX_FUNC(ModelRestorePose);
REX_FUNC(ModelCopyPoseByName);
