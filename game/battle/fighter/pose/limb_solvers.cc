#include "game/battle/fighter/pose/limb_solvers.h"

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/constants.h"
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

using qvr1::fighter::ImageFloat;

// The solver's step budget and the passes without an accepted step that end it.
constexpr int32_t kLimbSteps = 33;
constexpr int32_t kLimbQuietPasses = 3;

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

// The index of the node record at `address` in the model's node array; -1
// for any other address. The file's parent links are not checked on loading,
// so a link is taken only when it names one of the model's nodes.
int32_t NodeIndexAt(const ModelInstance& model, uint32_t address) {
  const uint32_t first = model.model->nodes.address();
  if (address < first || (address - first) % sizeof(HierNode) != 0u) return -1;
  const uint32_t index = (address - first) / static_cast<uint32_t>(sizeof(HierNode));
  return index < static_cast<uint32_t>(int32_t{model.node_count}) ? static_cast<int32_t>(index) : -1;
}

// The node `levels` parents above node `node` (itself for 0), or -1 when the
// hierarchy ends first or a link leaves the model.
int32_t AncestorOf(const ModelInstance& model, int32_t node, int32_t levels) {
  if (node < 0 || node >= model.node_count) return -1;
  for (int32_t k = 0; k < levels && node >= 0; ++k) node = NodeIndexAt(model, SolverNode(model, node).parent.address());
  return node;
}

// The shortest-arc turn `q`, in joint `joint`'s own frame, that points the
// direction from the joint toward node `end` at `target` (model space).
void JointTurnToward(const ModelInstance& model, int32_t joint, int32_t end, uint32_t target, uint32_t q) {
  rex::GuestLocal<Vec4> pj;
  rex::GuestLocal<Vec4> dn;
  rex::GuestLocal<Vec4> dt;
  WorldPoint(WorldOf(model, joint), pj.address());
  WorldPoint(WorldOf(model, end), dn.address());
  VecSubTo(dn.address(), dn.address(), pj.address());
  VecSubTo(dt.address(), target, pj.address());
  VecNormalize(dn.address());
  VecNormalize(dt.address());
  MatrixSaveCurrent(WorldOf(model, joint));
  MatrixInvertOrtho(0);
  MatrixTransformVector(dn.address(), dn.address());
  MatrixTransformVector(dt.address(), dt.address());
  MatrixRestoreSaved();
  QuatFromTwoVectors(q, dn.address(), dt.address());
}

// A joint's pose turned by `q`: its rotation times q, its matrix rotation(q) times the matrix.
void PoseTurn(PoseEntry& pose, uint32_t q) {
  const uint32_t rotation = rex::GuestAddressOf(&pose.rotation);
  QuatMultiply(rotation, rotation, q);
  const uint32_t matrix = rex::GuestAddressOf(&pose.matrix);
  MatrixSaveCurrent(matrix);
  MatrixRotateQuat(q, 0);
  MatrixGetCurrent(matrix);
  MatrixRestoreSaved();
}

// The walk over `node` and its following siblings; false once the matrix stack was full.
bool PoseRecomputeWalk(uint32_t node) {
  if (MatrixPush(0) == 0) {
    BattleLog().error("battle: the matrix stack is full; the limb's world matrices are not recomputed");
    return false;
  }
  for (uint32_t n = node; n != 0u; n = rex::GuestPtr<HierNode>(n)->sibling.address()) {
    const HierNode& h = *rex::GuestPtr<HierNode>(n);
    MatrixTranslate(rex::GuestAddressOf(&h.translation));
    const uint32_t pose = rex::Load<uint32_t>(*gPoseRecCursor);
    if (pose == 0u) {
      MatrixRotateQuat(rex::GuestAddressOf(&h.rotation), 0);
    } else {
      MatrixPreMultiply(pose);
    }
    MatrixGetCurrent(*gPoseOutCursor);
    *gPoseRecCursor = *gPoseRecCursor + 4u;
    *gPoseOutCursor = *gPoseOutCursor + static_cast<uint32_t>(sizeof(Matrix44));
    if (h.child.address() != 0u && !PoseRecomputeWalk(h.child.address())) {
      MatrixPop(1);
      return false;
    }
    MatrixCopyTop(0);
  }
  MatrixPop(1);
  return true;
}

}  // namespace

void PoseRecomputeSubtree(uint32_t instance, int32_t node) {
  const ModelInstance& model = InstanceAt(instance);
  const int32_t parent = AncestorOf(model, node, 1);
  const uint32_t parent_link = node < 0 || node >= model.node_count ? 1u : SolverNode(model, node).parent.address();
  if (parent < 0 && parent_link != 0u) {
    BattleLog().error("battle: node {} or its parent link is not in its model; no world matrices are recomputed", node);
    return;
  }
  const HierNode& n = SolverNode(model, node);
  *gPoseRecCursor =
      instance + static_cast<uint32_t>(offsetof(ModelInstance, pose_ptr)) + 4u * static_cast<uint32_t>(node);
  *gPoseOutCursor = WorldOf(model, node);
  const uint32_t base = parent < 0 ? gMatrixIdentity.address() : WorldOf(model, parent);
  if (MatrixPush(base) == 0) {
    BattleLog().error("battle: the matrix stack is full; the limb's world matrices are not recomputed");
    return;
  }
  PoseRecomputeWalk(rex::GuestAddressOf(&n));
  MatrixPop(1);
}

void PoseAimGrandparent(uint32_t instance, int32_t node, uint32_t target) {
  const ModelInstance& model = InstanceAt(instance);
  const int32_t g = AncestorOf(model, node, 2);
  if (g < 0) {
    BattleLog().error("battle: node {} has no joint two levels up in its model to aim", node);
    return;
  }
  PoseEntry* pose = model.pose_ptr[g].get();
  if (pose == nullptr) {
    BattleLog().error("battle: joint {} has no pose to aim", g);
    return;
  }
  rex::GuestLocal<Quat> q;
  JointTurnToward(model, g, node, target, q.address());
  // Opposite directions give the zero quaternion, which would collapse the joint.
  if (float{q->x} == 0.0f && float{q->y} == 0.0f && float{q->z} == 0.0f && float{q->w} == 0.0f) return;
  PoseTurn(*pose, q.address());
  PoseRecomputeSubtree(instance, g);
}

void PoseSolveLimb(uint32_t instance, int32_t node, uint32_t target, int32_t keep_upper_rotation) {
  const ModelInstance& model = InstanceAt(instance);
  const int32_t lower = AncestorOf(model, node, 2);
  const int32_t middle = AncestorOf(model, node, 3);
  const int32_t upper = AncestorOf(model, node, 4);
  if (upper < 0) {
    BattleLog().error("battle: node {} has no joint four levels up in its model; its limb is not solved", node);
    return;
  }
  PoseEntry* upper_pose = model.pose_ptr[upper].get();
  PoseEntry* middle_pose = model.pose_ptr[middle].get();
  if (model.pose_ptr[lower].get() == nullptr || upper_pose == nullptr ||
      (keep_upper_rotation == 0 && middle_pose == nullptr)) {
    BattleLog().error("battle: the limb of node {} has a joint without a pose; it is not solved", node);
    return;
  }
  const PoseEntry middle_kept = middle_pose == nullptr ? PoseEntry{} : *middle_pose;
  const PoseEntry upper_kept = *upper_pose;
  rex::GuestLocal<Quat> acc;
  rex::GuestLocal<Quat> q;
  VecSetZero(acc.address());
  const float threshold = ImageFloat(qvr1::fighter::kLimbStepThreshold);
  // The first pass turns the upper joint alone; every later pass the lower
  // joint, then the upper. A pass without an accepted step counts toward the
  // three quiet passes that end the solve; 33 steps end it in any case.
  int32_t quiet = -1;
  int32_t steps = 0;
  bool first_pass = true;
  while (true) {
    bool changed = false;
    for (const int32_t joint : {lower, upper}) {
      if (first_pass && joint == lower) continue;
      JointTurnToward(model, joint, node, target, q.address());
      const float w = q->w;
      if (!(w >= 1.0f) && !(w < threshold)) {
        if (joint == upper) QuatMultiply(acc.address(), acc.address(), q.address());
        PoseTurn(*model.pose_ptr[joint], q.address());
        PoseRecomputeSubtree(instance, joint);
        changed = true;
      }
      if (joint == lower && ++steps >= kLimbSteps) break;
    }
    if (steps >= kLimbSteps) break;
    first_pass = false;
    quiet = changed ? 0 : quiet + 1;
    if (quiet >= kLimbQuietPasses || ++steps >= kLimbSteps) break;
  }
  if (keep_upper_rotation != 0) return;
  // The upper joint's total turn moves into the joint below it (its first
  // angle, negated) and the upper joint itself (the other two).
  *middle_pose = middle_kept;
  *upper_pose = upper_kept;
  rex::GuestLocal<float[3]> angles;
  const uint32_t a = angles.address();
  QuatToEuler(a, a + 4u, a + 8u, acc.address());
  QuatFromEuler(q.address(), -rex::Load<float>(a), 0.0f, 0.0f);
  PoseTurn(*middle_pose, q.address());
  QuatFromEuler(q.address(), 0.0f, rex::Load<float>(a + 4u), rex::Load<float>(a + 8u));
  PoseTurn(*upper_pose, q.address());
}

REX_FUNC(PoseRecomputeSubtree);
REX_FUNC(PoseAimGrandparent);
REX_FUNC(PoseSolveLimb);
