/*
 * Accumulates the nodes' transforms down a tree on the matrix stack. Each sibling chain works on
 * one pushed level, and a child chain pushes its own on top of its parent's matrix. The output and
 * pose cursors are globals shared by all levels of the recursion, so they have to be set before a
 * walk and to move in step with the nodes.
 */
#include "game/model/pose/world_walk.h"

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/model/data/model_file.h"
#include "game/model/hier/node_chain.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<uint32_t>, gWorldMatrixCursor);
REX_GLOBAL(rex::be<uint32_t>, gPoseCursor);

namespace {

// The walk of one sibling chain; `posed` reads the pose entries through gPoseCursor.
template <bool posed>
void Walk(uint32_t first) {
  if (MatrixPush(0) == 0) {
    const int32_t skipped = NodeChainCount<HierNode>(first);
    qvr1::model::Log().error("world walk: no matrix stack level for the {} nodes from 0x{:08X}; not written", skipped,
                             first);
    *gWorldMatrixCursor = *gWorldMatrixCursor + static_cast<uint32_t>(skipped) * sizeof(Matrix44);
    // Both cursors skip the refused nodes, or later nodes would use the wrong slots. Three nodes
    // move the pose cursor by 12 bytes and the matrix cursor by 192.
    if (posed) *gPoseCursor = *gPoseCursor + static_cast<uint32_t>(skipped) * 4;
    return;
  }
  for (uint32_t address = first; address != 0;) {
    const HierNode& node = *rex::GuestPtr<HierNode>(address);
    const uint32_t pose = posed ? rex::Load<uint32_t>(*gPoseCursor) : 0;
    // Applied with and without a pose entry, so the translation inside a pose matrix comes on top
    // of the node's own.
    MatrixTranslate(rex::GuestAddressOf(&node.translation));
    // A node without a pose entry, and each node of the bind walk, takes its rest rotation.
    if (pose == 0) {
      MatrixRotateQuat(rex::GuestAddressOf(&node.rotation), 0);
    } else {
      MatrixPreMultiply(pose + offsetof(PoseEntry, matrix));
    }
    MatrixGetCurrent(*gWorldMatrixCursor);
    // The cursors advance before the children are walked, since the first child uses the very next
    // slot.
    if (posed) *gPoseCursor = *gPoseCursor + 4;
    *gWorldMatrixCursor = *gWorldMatrixCursor + sizeof(Matrix44);
    if (node.child != 0) Walk<posed>(node.child);
    address = node.sibling;
    // Brings back the parent's matrix, so that the next sibling does not build on this node's.
    MatrixCopyTop(0);
  }
  MatrixPop(1);
}

}  // namespace

void ModelComputeWorld(uint32_t instance_address) {
  ModelInstance& instance = InstanceAt(instance_address);
  *gWorldMatrixCursor = instance.world;
  *gPoseCursor = rex::GuestAddressOf(&instance.pose_ptr[0]);
  // Starting from identity keeps the caller's current matrix out of the results.
  if (MatrixPush(gMatrixIdentity.address()) == 0) {
    qvr1::model::Log().error("ModelComputeWorld: no matrix stack level for the instance at 0x{:08X}", instance_address);
    return;
  }
  HierWorldWalk(instance.model->nodes);
  MatrixPop(1);
}

void HierWorldWalk(uint32_t node) { Walk<true>(node); }
void HierBindWalk(uint32_t node) { Walk<false>(node); }

REX_FUNC(ModelComputeWorld);
REX_FUNC(HierWorldWalk);
REX_FUNC(HierBindWalk);
