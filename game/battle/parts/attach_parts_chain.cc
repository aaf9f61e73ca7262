#include "game/battle/parts/attach_parts_chain.h"

#include "game/battle/parts/attach_parts_life.h"
#include "game/battle/parts/attach_parts_ops.h"
#include "game/battle/parts/attach_parts_records.h"
#include "game/battle/parts/constants.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/rotation_values.h"
#include "game/core/math/vec4_access.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<int32_t>, gAttachPartTaperLevel);

namespace {

enum class Kind { kPlain, kContact, kFloor, kFloorTaper };

float Gravity(Kind kind) {
  return kind == Kind::kContact ? gAttachPartTuning->contact_gravity : gAttachPartTuning->gravity;
}
bool FloorKind(Kind kind) { return kind == Kind::kFloor || kind == Kind::kFloorTaper; }

// The lag factor of a link, which the floor kinds also give the child's speed
// after a frame without contact; level 0 is the root link.
float LagFactor(Kind kind, int32_t level) {
  if (!FloorKind(kind)) return 1.0f;
  if (level == 0) return gAttachPartTuning->root_inertia;
  return kind == Kind::kFloor ? float{gAttachPartTuning->link_inertia} : 1.0f / static_cast<float>(level);
}

const HierNode& HierOf(uint32_t instance, int32_t node) {
  return rex::GuestPtr<ModelData>(InstanceAt(instance).model)->nodes.get()[node];
}

// The matrices of one link: the base, the upper node's world matrix and its parent's.
struct LinkFrames {
  Matrix44 base;
  Matrix44 world;
  Matrix44 parent;
};

// The frames of a chain update: the fighter's base, and no sphere centres yet.
void StartFrames(LinkFrames& f, AttachPartChainShare& share, uint32_t fighter) {
  AttachPartFighterBase(AttachAddress(f.base), fighter);
  AttachPartSphereCacheClear(share.spheres());
}

// World = the node's model-space matrix (from its pose) under the base;
// parent = the parent's model-space matrix of the current pose under the base.
// The base is the fighter's, which a chain's links all share, so it is taken
// once per chain, before the first link.
void Frames(LinkFrames& f, AttachPartChainShare& share, uint32_t instance, int32_t node) {
  const uint32_t world = AttachAddress(f.world);
  AttachPartNodeModelMatrixOn(share.path(), world, instance, node);
  MatrixPreMultiplyTo(world, world, AttachAddress(f.base));
  const uint32_t parent = HierOf(instance, node).parent;
  if (parent == 0u) {
    f.parent = f.base;
    return;
  }
  const int32_t index = rex::GuestPtr<HierNode>(parent)->index;
  const uint32_t parent_world = AttachAddress(f.parent);
  MatrixCopy(parent_world, InstanceAt(instance).world.address() + 64u * static_cast<uint32_t>(index));
  MatrixPreMultiplyTo(parent_world, parent_world, AttachAddress(f.base));
}

// One link from record r to its child c: the lagging, falling, restoring turn,
// the sphere test, the floor, then the child's motion history.
void Link(Kind kind, int32_t level, uint32_t fighter, uint32_t instance, AttachPartNode& r, LinkFrames& f,
          AttachPartChainShare& share) {
  using qvr1::core::Difference;
  using qvr1::core::Float4;
  using qvr1::core::LoadVec;
  AttachPartNode& c = AttachNodeAt(r.child);
  const AttachPartDef& def = AttachDefAt(c.def);
  const uint32_t record = AttachAddress(r);
  const Float4 delta = AttachPartTipDeltaOf(record, instance, AttachAddress(f.parent), AttachAddress(def.tip));
  const float restoring = def.restoring;
  const float factor = LagFactor(kind, level);
  const float g = Gravity(kind);
  const Float4 acceleration = LoadVec(AttachAddress(r.acceleration));
  const Float4 velocity = LoadVec(AttachAddress(c.velocity));
  const Float4 old = Difference(LoadVec(AttachAddress(c.position)), LoadVec(AttachAddress(r.previous)));
  const float force[3] = {-acceleration.x + delta.x * restoring, -acceleration.y + delta.y * restoring + g,
                          -acceleration.z + delta.z * restoring};
  const Float4 lagged{old.x + (-velocity.x + force[0]) * factor, old.y + (-velocity.y + force[1]) * factor,
                      old.z + (-velocity.z + force[2]) * factor, old.w};
  c.previous = c.position;
  AttachPartTurnBetween(share, record, instance, old, lagged, AttachAddress(f.world), AttachAddress(f.base),
                        AttachAddress(def.gains));

  const uint32_t child = AttachAddress(c.position);
  int32_t contact = 0;
  if (FloorKind(kind)) {
    contact =
        AttachPartCollideAverageCached(instance, record, child, AttachAddress(f.base), AttachAddress(f.world), share);
    const float floor = rex::GuestPtr<FighterWork>(fighter)->floor_height;
    const Float4 p = LoadVec(child);
    if (floor > p.y) {
      const Float4 at = LoadVec(AttachAddress(r.position));
      AttachPartTurnBetween(share, record, instance, Difference(p, at), Difference(Float4{p.x, floor, p.z, p.w}, at),
                            AttachAddress(f.world), AttachAddress(f.base), 0u);
      contact = 1;
    }
  } else {
    contact = AttachPartCollideCached(instance, record, child, AttachAddress(f.base), AttachAddress(f.world), share);
  }

  const Float4 velocity_prev = LoadVec(AttachAddress(c.velocity));
  c.velocity_prev = c.velocity;
  Float4 moved = Difference(LoadVec(child), LoadVec(AttachAddress(c.previous)));
  if (FloorKind(kind)) {
    moved = qvr1::core::WithLength(moved, contact != 0 ? float{gAttachPartTuning->contact_speed} : factor);
  } else if (kind == Kind::kContact && contact != 0) {
    moved = qvr1::core::WithLength(moved, gAttachPartTuning->contact_speed);
  }
  qvr1::core::StoreVec(AttachAddress(c.velocity), moved);
  qvr1::core::StoreVec(AttachAddress(c.acceleration), Difference(moved, velocity_prev));
}

// The links below record r, down the line of first children, in the frames
// of a chain update already started (StartFrames).
void Step(Kind kind, uint32_t fighter, uint32_t instance, uint32_t record, LinkFrames& f, AttachPartChainShare& share) {
  for (;;) {
    int32_t level = 1;
    if (kind == Kind::kFloorTaper) {
      level = *gAttachPartTaperLevel + 1;
      *gAttachPartTaperLevel = level;
    }
    AttachPartNode& r = AttachNodeAt(record);
    if (HierOf(instance, r.node).child == 0u || r.child == 0u) return;
    Frames(f, share, instance, r.node);
    Link(kind, level, fighter, instance, r, f, share);
    record = r.child;
  }
}

// Step as a chain update of its own.
void StepAlone(Kind kind, uint32_t fighter, uint32_t instance, uint32_t record) {
  rex::GuestLocal<LinkFrames> f;
  AttachPartChainShare share;
  StartFrames(*f, share, fighter);
  Step(kind, fighter, instance, record, *f, share);
}

void State(Kind kind, uint32_t task) {
  if (kind == Kind::kFloorTaper) {
    // The level count starts again with every part (after the pause test, before the restart test).
    if (AttachPartPaused()) return;
    *gAttachPartTaperLevel = 0;
  }
  const uint32_t instance = AttachPartPrologue(task);
  if (instance == 0u) return;
  AttachPartWork& block = AttachBlockAt(AttachPartTaskWorkOf(task).block);
  AttachPartNode& root = block.nodes[0];
  if (HierOf(instance, root.node).child == 0u || root.child == 0u) return;
  rex::GuestLocal<LinkFrames> f;
  AttachPartChainShare share;
  StartFrames(*f, share, block.fighter);
  Frames(*f, share, instance, root.node);
  rex::GuestLocal<Vec4> position;
  MatrixSaveCurrent(AttachAddress(f->world));
  MatrixGetTranslation(position.address());
  MatrixRestoreSaved();
  AttachPartPointPush(AttachAddress(root), position.address());
  Link(kind, 0, block.fighter, instance, root, *f, share);
  // The root's child goes on in the same frames: the base and the body's spheres have not moved.
  Step(kind, block.fighter, instance, root.child, *f, share);
}

}  // namespace

void AttachPartChainState(uint32_t task) { State(Kind::kPlain, task); }
void AttachPartChainContactState(uint32_t task) { State(Kind::kContact, task); }
void AttachPartChainFloorState(uint32_t task) { State(Kind::kFloor, task); }
void AttachPartChainFloorTaperState(uint32_t task) { State(Kind::kFloorTaper, task); }
void AttachPartChainStep(uint32_t fighter, uint32_t instance, uint32_t record) {
  StepAlone(Kind::kPlain, fighter, instance, record);
}
void AttachPartChainContactStep(uint32_t fighter, uint32_t instance, uint32_t record) {
  StepAlone(Kind::kContact, fighter, instance, record);
}
void AttachPartChainFloorStep(uint32_t fighter, uint32_t instance, uint32_t record) {
  StepAlone(Kind::kFloor, fighter, instance, record);
}
void AttachPartChainFloorTaperStep(uint32_t fighter, uint32_t instance, uint32_t record) {
  StepAlone(Kind::kFloorTaper, fighter, instance, record);
}

REX_FUNC(AttachPartChainState);
REX_FUNC(AttachPartChainContactState);
REX_FUNC(AttachPartChainFloorState);
REX_FUNC(AttachPartChainFloorTaperState);
REX_FUNC(AttachPartChainStep);
REX_FUNC(AttachPartChainContactStep);
REX_FUNC(AttachPartChainFloorStep);
REX_FUNC(AttachPartChainFloorTaperStep);
