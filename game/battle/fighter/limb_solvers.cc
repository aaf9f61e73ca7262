/*
 * Turns one joint of a posed model and brings the world matrices that depend on it up to date. The
 * aim works on the joint's pose entry, then hands over to the recompute, which sets two global
 * cursors and walks the hierarchy on the shared matrix stack. As the cursors are global, one
 * recompute has to finish before another starts.
 */
#include "game/battle/fighter/limb_solvers.h"

#include "game/battle/battle_log.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// The recompute walk's cursors: the next world matrix slot to write and the
// next pose pointer to read (apart from the full walk's).
REX_GLOBAL_AT(rex::be<uint32_t>, gPoseOutCursor, 0x8235F080);
REX_GLOBAL_AT(rex::be<uint32_t>, gPoseRecCursor, 0x8235F084);

namespace {

const HierNode& SolverNode(const ModelInstance& model, int32_t node) { return model.model->nodes.get()[node]; }

uint32_t WorldOf(const ModelInstance& model, int32_t node) {
  return model.world.address() + static_cast<uint32_t>(node) * sizeof(Matrix44);
}

// The translation row of a world matrix.
void WorldPoint(uint32_t matrix, uint32_t out) {
  MatrixSaveCurrent(matrix);
  MatrixGetTranslation(out);
  MatrixRestoreSaved();
}

// The walk over `node` and its following siblings; false once the matrix stack was full.
bool PoseRecomputeWalk(uint32_t node) {
  // The new level starts as a copy of the parent's matrix, which stays intact below it for the
  // siblings.
  if (MatrixPush(0) == 0) {
    BattleLog().error("battle: the matrix stack is full; the limb's world matrices are not recomputed");
    return false;
  }
  // The cursors advance one slot per visited node, children before siblings, so node indices must
  // follow that same order: node 5 with child 6 and sibling 7 fills slots 5, 6, 7.
  for (uint32_t n = node; n != 0u; n = rex::GuestPtr<HierNode>(n)->sibling.address()) {
    const HierNode& h = *rex::GuestPtr<HierNode>(n);
    MatrixTranslate(rex::GuestAddressOf(&h.translation));
    const uint32_t pose = rex::Load<uint32_t>(*gPoseRecCursor);
    // A node without a pose entry falls back to the rotation stored in the model's hierarchy.
    if (pose == 0u) {
      MatrixRotateQuat(rex::GuestAddressOf(&h.rotation), 0);
    } else {
      MatrixPreMultiply(pose);
    }
    MatrixGetCurrent(*gPoseOutCursor);
    *gPoseRecCursor = *gPoseRecCursor + 4u;
    *gPoseOutCursor = *gPoseOutCursor + static_cast<uint32_t>(sizeof(Matrix44));
    // Each level pops its own push on failure, so the stack stays balanced; matrices written
    // before that point keep their new values.
    if (h.child.address() != 0u && !PoseRecomputeWalk(h.child.address())) {
      MatrixPop(1);
      return false;
    }
    // Restores the parent's matrix on top; otherwise the next sibling would inherit this node's
    // transform.
    MatrixCopyTop(0);
  }
  MatrixPop(1);
  return true;
}

}  // namespace

void PoseRecomputeSubtree(uint32_t instance, int32_t node) {
  const ModelInstance& model = InstanceAt(instance);
  const HierNode& n = SolverNode(model, node);
  const uint32_t parent = n.parent.address();
  *gPoseRecCursor =
      instance + static_cast<uint32_t>(offsetof(ModelInstance, pose_ptr)) + 4u * static_cast<uint32_t>(node);
  *gPoseOutCursor = WorldOf(model, node);
  // A root node has no parent matrix and starts from identity.
  const uint32_t base =
      parent == 0u ? gMatrixIdentity.address() : WorldOf(model, rex::GuestPtr<HierNode>(parent)->index);
  if (MatrixPush(base) == 0) {
    BattleLog().error("battle: the matrix stack is full; the limb's world matrices are not recomputed");
    return;
  }
  PoseRecomputeWalk(rex::GuestAddressOf(&n));
  MatrixPop(1);
}

// Only the upper joint turns, so the bend at the middle joint stays and the node reaches the
// target only if the distances match. With the node at (0, -2, 0) and the target at (3, 0, 0) from
// the joint, the directions are (0, -1, 0) and (1, 0, 0): a quarter turn. The world matrices must
// be current on entry, because both directions are measured from them.
void PoseAimGrandparent(uint32_t instance, int32_t node, uint32_t target) {
  const ModelInstance& model = InstanceAt(instance);
  const HierNode& n = SolverNode(model, node);
  const uint32_t parent = n.parent.address();
  const uint32_t grand = parent == 0u ? 0u : rex::GuestPtr<HierNode>(parent)->parent.address();
  if (grand == 0u) {
    BattleLog().error("battle: node {} has no joint two levels up to aim", node);
    return;
  }
  const int32_t g = rex::GuestPtr<HierNode>(grand)->index;
  PoseEntry* pose = model.pose_ptr[g].get();
  if (pose == nullptr) {
    BattleLog().error("battle: joint {} has no pose to aim", g);
    return;
  }
  rex::GuestLocal<Vec4> pg;
  rex::GuestLocal<Vec4> dn;
  rex::GuestLocal<Vec4> dt;
  WorldPoint(WorldOf(model, g), pg.address());
  WorldPoint(WorldOf(model, node), dn.address());
  VecSubTo(dn.address(), dn.address(), pg.address());
  VecSubTo(dt.address(), target, pg.address());
  VecNormalize(dn.address());
  VecNormalize(dt.address());
  // Both directions move into the joint's own frame, since the turn is applied to its local pose.
  MatrixSaveCurrent(WorldOf(model, g));
  MatrixInvertOrtho(0);
  MatrixTransformVector(dn.address(), dn.address());
  MatrixTransformVector(dt.address(), dt.address());
  MatrixRestoreSaved();
  rex::GuestLocal<Quat> q;
  QuatFromTwoVectors(q.address(), dn.address(), dt.address());
  // Opposite directions give the zero quaternion, which would collapse the joint.
  if (float{q->x} == 0.0f && float{q->y} == 0.0f && float{q->z} == 0.0f && float{q->w} == 0.0f) return;
  const uint32_t rotation = rex::GuestAddressOf(&pose->rotation);
  // The entry holds the rotation twice, as quaternion and as matrix; both take the same turn to
  // stay in step, and the recompute reads only the matrix.
  QuatMultiply(rotation, rotation, q.address());
  const uint32_t matrix = rex::GuestAddressOf(&pose->matrix);
  MatrixSaveCurrent(matrix);
  MatrixRotateQuat(q.address(), 0);
  MatrixGetCurrent(matrix);
  MatrixRestoreSaved();
  PoseRecomputeSubtree(instance, g);
}

REX_FUNC(PoseRecomputeSubtree);
REX_FUNC(PoseAimGrandparent);
