/*
 * Turns the nodes of attached parts from their own motion. A state asks AttachPartPrologue for the
 * model instance and stops on 0, builds world matrices from the fighter's base, pushes the node's
 * world position into its record and forms a force. The force becomes angles, either directly in
 * node space or as the arc between two directions, and the angles set the node's rotation. The fan
 * states do this for the direct children of the root, the other two for the root itself.
 */
#include "game/battle/parts/attach_parts_swing.h"

#include <algorithm>

#include "game/battle/parts/attach_parts_life.h"
#include "game/battle/parts/attach_parts_ops.h"
#include "game/battle/parts/attach_parts_records.h"
#include "game/battle/parts/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

enum class Swing { kFan, kHang };

// Scratch of one state call. It lives in a GuestLocal because the matrix and vector helpers take
// guest addresses, which an ordinary local does not have. Children keeps base and root_world for
// its whole loop and reuses the working members from child to child.
struct SwingFrames {
  Matrix44 base;
  Matrix44 root_world;
  Matrix44 world;  // the moving node's world matrix
  Matrix44 frame;  // the hang's node frame
  Vec4 position;
  Vec4 force;
  Vec4 tip;
  Vec4 target;
  Vec4 angles;
};

// out = the node's model-space matrix under the base.
void NodeWorld(uint32_t out, uint32_t instance, int32_t node, uint32_t base) {
  AttachPartNodeModelMatrix(out, instance, node);
  // The save and restore pair brackets the work on the current matrix; a return between them would
  // leave the wrong matrix current for the caller.
  MatrixSaveCurrent(base);
  MatrixPreMultiply(out);
  MatrixGetCurrent(out);
  MatrixRestoreSaved();
}

void Translation(uint32_t out, uint32_t m) {
  MatrixSaveCurrent(m);
  MatrixGetTranslation(out);
  MatrixRestoreSaved();
}

// The record's history pushed to the node's world position, and its force:
// the restoring pull against `parent` (scaled) minus the node's acceleration, plus `gravity` in y.
void PushAndForce(SwingFrames& f, uint32_t record, uint32_t instance, uint32_t parent, float gravity) {
  AttachPartNode& r = AttachNodeAt(record);
  const AttachPartDef& def = AttachDefAt(r.def);
  // The push must come before the force is formed: the acceleration is read from the record below,
  // and HangAngles later reads the same record's position and velocity.
  Translation(AttachAddress(f.position), AttachAddress(f.world));
  AttachPartPointPush(record, AttachAddress(f.position));
  AttachPartTipDelta(AttachAddress(f.force), record, instance, parent, AttachAddress(def.tip));
  const float k = def.restoring;
  // Example in y: a pull of 0.5 with k 0.2, an acceleration of 0.03 and a gravity of -0.05 give
  // 0.1 - 0.03 - 0.05 = 0.02. Subtracting the acceleration makes the node lag behind its own
  // movement.
  f.force = Vec4{f.force.x * k - r.acceleration.x, f.force.y * k - r.acceleration.y + gravity,
                 f.force.z * k - r.acceleration.z, f.force.w};
}

// The force taken into the local space of `frame`, times the gains: the node's angles.
void ForceAngles(SwingFrames& f, uint32_t frame, const AttachPartDef& def) {
  MatrixSaveCurrent(frame);
  // With the frame inverted, the world-space force comes out in the node's own axes. It is
  // transformed as a vector, so the frame's translation plays no part.
  MatrixInvertOrtho(0u);
  MatrixTransformVector(AttachAddress(f.angles), AttachAddress(f.force));
  MatrixRestoreSaved();
  Vec4Mul(AttachAddress(f.angles), AttachAddress(def.gains));
}

// The angles that turn the node's X axis toward where its velocity and the
// force carry it, in its frame: its rotation, its offset, then `parent_world`.
void HangAngles(SwingFrames& f, const AttachPartNode& r, uint32_t parent_world, uint32_t offset,
                const AttachPartDef& def) {
  MatrixCopy(AttachAddress(f.frame), AttachAddress(r.rotation));
  MatrixSaveCurrent(parent_world);
  MatrixTranslate(offset);
  MatrixPreMultiply(AttachAddress(f.frame));
  MatrixGetCurrent(AttachAddress(f.frame));
  // The unit X point is carried to world space with w 1 so that the translation counts;
  // subtracting the node's position afterwards leaves the direction alone.
  f.tip = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
  MatrixTransformPoint(AttachAddress(f.tip), AttachAddress(f.tip));
  MatrixRestoreSaved();
  const Vec4 axis{f.tip.x - r.position.x, f.tip.y - r.position.y, f.tip.z - r.position.z, f.tip.w};
  f.tip = axis;
  // For an axis of (1, 0, 0), a velocity of (0.2, 0, 0) and a force of (0, -0.05, 0) the target is
  // (0.8, -0.05, 0): the axis trails the motion and dips with gravity.
  f.target = Vec4{axis.x - r.velocity.x + f.force.x, axis.y - r.velocity.y + f.force.y,
                  axis.z - r.velocity.z + f.force.z, axis.w};
  AttachPartArcAngles(AttachAddress(f.angles), AttachAddress(f.tip), AttachAddress(f.target), AttachAddress(f.frame),
                      AttachAddress(def.gains));
}

void Children(Swing kind, uint32_t task) {
  const uint32_t instance = AttachPartPrologue(task);
  if (instance == 0u) return;
  AttachPartWork& block = AttachBlockAt(AttachPartTaskWorkOf(task).block);
  const AttachPartNode& root = block.nodes[0];
  const HierNode* nodes = rex::GuestPtr<ModelData>(InstanceAt(instance).model)->nodes.get();
  // A root without child nodes in the model has nothing to swing, so the matrix work is skipped.
  if (nodes[root.node].child == 0u) return;
  rex::GuestLocal<SwingFrames> f;
  const uint32_t base = AttachAddress(f->base);
  AttachPartFighterBase(base, block.fighter);
  // The root is not turned in this function, so one world matrix of it serves the whole loop.
  NodeWorld(AttachAddress(f->root_world), instance, root.node, base);
  // Follows the chain of records, not the model's nodes, and goes no deeper than the root's direct
  // children.
  for (uint32_t child = root.child; child != 0u; child = AttachNodeAt(child).sibling) {
    AttachPartNode& c = AttachNodeAt(child);
    const AttachPartDef& def = AttachDefAt(c.def);
    NodeWorld(AttachAddress(f->world), instance, c.node, base);
    if (kind == Swing::kFan) {
      PushAndForce(*f, child, instance, AttachAddress(f->root_world), 0.0f);
      ForceAngles(*f, AttachAddress(f->world), def);
    } else {
      PushAndForce(*f, child, instance, AttachAddress(f->root_world), gAttachPartTuning->gravity);
      HangAngles(*f, c, AttachAddress(f->root_world), AttachAddress(nodes[c.node].translation), def);
    }
    AttachPartRotateNode(child, instance, AttachAddress(f->angles));
  }
}

}  // namespace

void AttachPartFanSwingState(uint32_t task) { Children(Swing::kFan, task); }
REX_FUNC(AttachPartFanSwingState);

void AttachPartFanHangState(uint32_t task) { Children(Swing::kHang, task); }
REX_FUNC(AttachPartFanHangState);

void AttachPartRootSwingState(uint32_t task) {
  const uint32_t instance = AttachPartPrologue(task);
  if (instance == 0u) return;
  AttachPartWork& block = AttachBlockAt(AttachPartTaskWorkOf(task).block);
  AttachPartNode& root = block.nodes[0];
  const AttachPartDef& def = AttachDefAt(root.def);
  const uint32_t parent = rex::GuestPtr<ModelData>(InstanceAt(instance).model)->nodes.get()[root.node].parent;
  rex::GuestLocal<SwingFrames> f;
  const uint32_t base = AttachAddress(f->base);
  AttachPartFighterBase(base, block.fighter);
  NodeWorld(AttachAddress(f->world), instance, root.node, base);
  if (parent != 0u) {
    NodeWorld(AttachAddress(f->root_world), instance, rex::GuestPtr<HierNode>(parent)->index, base);
  } else {
    // A root node without a parent hangs directly from the fighter's base, which then takes the
    // parent's place in the pull.
    f->root_world = f->base;
  }
  PushAndForce(*f, AttachAddress(root), instance, AttachAddress(f->root_world), 0.0f);
  ForceAngles(*f, AttachAddress(f->world), def);
  // Not limited: the turn is blended toward the reference and written.
  rex::GuestLocal<Vec4> e;
  AttachPartTurnedAngles(e.address(), AttachAddress(root), AttachAddress(f->angles));
  AttachPartSetRotation(AttachAddress(root), instance, e.address());
}
REX_FUNC(AttachPartRootSwingState);

void AttachPartPendulumState(uint32_t task) {
  const uint32_t instance = AttachPartPrologue(task);
  if (instance == 0u) return;
  AttachPartWork& block = AttachBlockAt(AttachPartTaskWorkOf(task).block);
  AttachPartNode& root = block.nodes[0];
  const AttachPartDef& def = AttachDefAt(root.def);
  const HierNode& node = rex::GuestPtr<ModelData>(InstanceAt(instance).model)->nodes.get()[root.node];
  rex::GuestLocal<SwingFrames> f;
  const uint32_t base = AttachAddress(f->base);
  AttachPartFighterBase(base, block.fighter);
  NodeWorld(AttachAddress(f->world), instance, root.node, base);
  if (node.parent != 0u) {
    NodeWorld(AttachAddress(f->root_world), instance, node.parent->index, base);
  } else {
    f->root_world = f->base;
  }
  PushAndForce(*f, AttachAddress(root), instance, AttachAddress(f->root_world), gAttachPartTuning->gravity);
  HangAngles(*f, root, AttachAddress(f->root_world), AttachAddress(node.translation), def);
  rex::GuestLocal<Vec4> a;
  AttachPartTurnedAngles(a.address(), AttachAddress(root), AttachAddress(f->angles));
  float angle[3] = {a->x, a->y, a->z};
  const float upper[3] = {def.upper.x, def.upper.y, def.upper.z};
  const float lower[3] = {def.lower.x, def.lower.y, def.lower.z};
  for (int axis = 0; axis < 3; ++axis) {
    const float reference = root.reference_angles[axis];
    // With a reference of 0.5, an upper of 0.3 and a lower of 0.2 the range is 0.3 to 0.8, so an
    // angle of 1.0 becomes 0.8. The limits are distances from the reference angle, not absolute
    // angles.
    angle[axis] = std::min(angle[axis], reference + upper[axis]);
    angle[axis] = std::max(angle[axis], reference - lower[axis]);  // the lower bound wins over the upper
    if ((def.axes & (1u << axis)) != 0u) angle[axis] = reference;  // a locked axis keeps its reference angle
  }
  *a = Vec4{angle[0], angle[1], angle[2], 0.0f};
  AttachPartSetRotation(AttachAddress(root), instance, a.address());
}
REX_FUNC(AttachPartPendulumState);
