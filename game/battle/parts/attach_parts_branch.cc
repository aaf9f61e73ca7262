/*
 * Turns each direct child of a part's root record, then hands it to AttachPartChainStep for the
 * links below. AttachPartPrologue decides whether the frame runs and on which instance. The
 * fighter's base and the root's model matrix are taken once, before the loop over the children.
 * For each child, acceleration and tip offset make a world-space vector, which is carried into the
 * child's frame, scaled and used as angles.
 */
#include "game/battle/parts/attach_parts_branch.h"

#include "game/battle/parts/attach_parts_chain.h"
#include "game/battle/parts/attach_parts_life.h"
#include "game/battle/parts/attach_parts_ops.h"
#include "game/battle/parts/attach_parts_records.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

struct BranchFrames {
  Matrix44 base;
  Matrix44 root_model;
  Matrix44 child_world;
  Matrix44 root_world;
  Vec4 position;
  Vec4 v;
  Vec4 angles;
};

// out = m x base.
void UnderBase(uint32_t out, uint32_t m, uint32_t base) {
  // out is written only after m has been read, so both may be the same matrix, as in the calls
  // below.
  MatrixSaveCurrent(base);
  MatrixPreMultiply(m);
  MatrixGetCurrent(out);
  MatrixRestoreSaved();
}

}  // namespace

void AttachPartBranchState(uint32_t task) {
  const uint32_t instance = AttachPartPrologue(task);
  if (instance == 0u) return;
  AttachPartWork& block = AttachBlockAt(AttachPartTaskWorkOf(task).block);
  const AttachPartNode& root = block.nodes[0];
  const AttachPartDef& def = AttachDefAt(root.def);
  if (rex::GuestPtr<ModelData>(InstanceAt(instance).model)->nodes.get()[root.node].child == 0u) return;
  rex::GuestLocal<BranchFrames> f;
  const uint32_t base = AttachAddress(f->base);
  AttachPartFighterBase(base, block.fighter);
  AttachPartNodeModelMatrix(AttachAddress(f->root_model), instance, root.node);
  for (uint32_t child = root.child; child != 0u; child = AttachNodeAt(child).sibling) {
    AttachPartNode& c = AttachNodeAt(child);
    AttachPartNodeModelMatrix(AttachAddress(f->child_world), instance, c.node);
    UnderBase(AttachAddress(f->child_world), AttachAddress(f->child_world), base);
    MatrixSaveCurrent(AttachAddress(f->child_world));
    MatrixGetTranslation(AttachAddress(f->position));
    MatrixRestoreSaved();
    AttachPartPointPush(child, AttachAddress(f->position));
    // root_model stays without the base: each pass copies it afresh, so the base is never applied
    // twice.
    MatrixCopy(AttachAddress(f->root_world), AttachAddress(f->root_model));
    UnderBase(AttachAddress(f->root_world), AttachAddress(f->root_world), base);
    AttachPartTipDelta(AttachAddress(f->v), child, instance, AttachAddress(f->root_world), AttachAddress(def.tip));
    const float restoring = def.restoring;
    // With acceleration.x 2, a tip offset of 0.5 and restoring 3, x becomes -2 + 0.5 * 3 = -0.5.
    f->v = Vec4{-c.acceleration.x + f->v.x * restoring, -c.acceleration.y + f->v.y * restoring,
                -c.acceleration.z + f->v.z * restoring, f->v.w};
    // The gains work per axis of the child, so the vector must leave world space before they are
    // applied.
    MatrixSaveCurrent(AttachAddress(f->child_world));
    MatrixInvertOrtho(0u);
    MatrixTransformVector(AttachAddress(f->v), AttachAddress(f->v));
    MatrixRestoreSaved();
    Vec4Mul(AttachAddress(f->v), AttachAddress(def.gains));
    // The child's turn is the vector itself as three angles, not limited.
    f->angles = Vec4{};
    AttachPartTurnedAngles(AttachAddress(f->angles), child, AttachAddress(f->v));
    AttachPartSetRotation(child, instance, AttachAddress(f->angles));
    // The links below hang from the child's pose, so its new rotation has to be set first.
    AttachPartChainStep(block.fighter, instance, child);
  }
}
REX_FUNC(AttachPartBranchState);
