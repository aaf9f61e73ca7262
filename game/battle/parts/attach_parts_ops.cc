#include "game/battle/parts/attach_parts_ops.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/parts/attach_parts_records.h"
#include "game/battle/parts/constants.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_access.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/record_kernel_calls.h"
#include "game/core/math/record_lanes.h"
#include "game/core/math/rotation_values.h"
#include "game/core/math/single_trig.h"
#include "game/core/math/vec4_access.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace core = qvr1::core;
using qvr1::core::Float16;
using qvr1::core::Float4;

namespace {

const HierNode& HierAt(const ModelInstance& model, int32_t node) {
  return rex::GuestPtr<ModelData>(model.model)->nodes.get()[node];
}

}  // namespace

void AttachPartFighterBase(uint32_t out, uint32_t fighter) {
  const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  MatrixSaveCurrent(gMatrixIdentity.address());
  MatrixTranslate(AttachAddress(f.position));
  MatrixRotateY(static_cast<float>(static_cast<int16_t>(f.facing & 0xFFFFu)) *
                rex::Load<float>(qvr1::fighter::kAngleToRadians));
  MatrixGetCurrent(out);
  MatrixRestoreSaved();
}
REX_FUNC(AttachPartFighterBase);

void AttachPartNodeWorldPosition(uint32_t out, uint32_t instance, int32_t node, uint32_t base) {
  rex::GuestLocal<Matrix44> m;
  MatrixCopy(m.address(), InstanceAt(instance).world.address() + 64u * static_cast<uint32_t>(node));
  MatrixSaveCurrent(base);
  MatrixPreMultiply(m.address());
  MatrixGetTranslation(out);
  MatrixRestoreSaved();
}

namespace {

namespace lanes = qvr1::core::lanes;

// The pose rotation of a hierarchy node, or its rest rotation (formed in
// `rest`) without a pose entry.
uint32_t WalkRotation(const ModelInstance& model, const HierNode& h, uint32_t rest) {
  const uint32_t pose = model.pose_ptr[h.index];
  if (pose != 0u) return pose;
  MatrixFromQuat(rest, AttachAddress(h.rotation), 0u);
  return rest;
}

// The model-space matrix by its definition: from the node up to the root,
// the product times each node's rotation, then times its offset matrix (the
// identity with the node's offset as row 3).
lanes::Rows WalkProducts(const ModelInstance& model, int32_t node) {
  const lanes::Rows identity = lanes::LoadMatrixRecord(rex::GuestPtr<uint8_t>(gMatrixIdentity.address()));
  lanes::Rows product = identity;
  rex::GuestLocal<Matrix44> rest;
  for (uint32_t n = AttachAddress(HierAt(model, node)); n != 0u;) {
    const HierNode& h = *rex::GuestPtr<HierNode>(n);
    product = lanes::Multiply(product,
                              lanes::LoadMatrixRecord(rex::GuestPtr<uint8_t>(WalkRotation(model, h, rest.address()))));
    lanes::Rows offset = identity;
    offset.row[3] = lanes::LoadRecord4(reinterpret_cast<const uint8_t*>(&h.translation));
    product = lanes::Multiply(product, offset);
    n = h.parent;
  }
  return product;
}

// Whether the identity record holds exactly the ones and zeros the one-pass
// walk leaves out.
bool IdentityExact() {
  static constexpr uint8_t kIdentityRecord[sizeof(Matrix44)] = {
      0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0,    0,    0x3F, 0x80,
      0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0x3F, 0x80, 0,    0,
      0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0,    0};
  return std::memcmp(rex::GuestPtr<uint8_t>(gMatrixIdentity.address()), kIdentityRecord, sizeof(Matrix44)) == 0;
}

// Level `level` of the path: node h's rotation and offset.
void SetLevel(AttachPartWalkPath& path, int32_t level, const ModelInstance& model, const HierNode& h) {
  const uint32_t pose = model.pose_ptr[h.index];
  if (pose != 0u) {
    path.rotations[level] = rex::GuestPtr<uint8_t>(pose);
  } else {
    rex::GuestLocal<Matrix44> rest;
    std::memcpy(path.rest[level], rex::GuestPtr<uint8_t>(WalkRotation(model, h, rest.address())), sizeof(Matrix44));
    path.rotations[level] = path.rest[level];
  }
  path.offsets[level] = reinterpret_cast<const uint8_t*>(&h.translation);
}

// The path of the node whose hierarchy record is at `hier`: kept, the kept
// one with the node put before it (its parent walked last), or formed anew;
// false (the path left empty) when the hierarchy is too deep for it.
bool PathTo(AttachPartWalkPath& path, const ModelInstance& model, uint32_t instance, uint32_t hier) {
  if (path.hier != 0u && path.instance == instance) {
    if (path.hier == hier) return true;
    const HierNode& h = *rex::GuestPtr<HierNode>(hier);
    if (h.parent == path.hier && path.first > 0) {
      SetLevel(path, --path.first, model, h);
      path.hier = hier;
      return true;
    }
  }
  path.instance = instance;
  path.hier = 0u;
  path.child_hier = 0u;
  int32_t count = 0;
  for (uint32_t n = hier; n != 0u; n = rex::GuestPtr<HierNode>(n)->parent) {
    if (++count > AttachPartWalkPath::kLevels) return false;
  }
  path.first = AttachPartWalkPath::kLevels - count;
  path.identity_exact = IdentityExact();
  int32_t level = path.first;
  for (uint32_t n = hier; n != 0u; ++level) {
    const HierNode& h = *rex::GuestPtr<HierNode>(n);
    SetLevel(path, level, model, h);
    n = h.parent;
  }
  path.hier = hier;
  return true;
}

// The walk in one pass (the record kernel) over the node's path; false when
// the hierarchy is too deep for it, the identity is not exact or a value is
// not finite.
bool WalkOnePass(AttachPartWalkPath& path, const ModelInstance& model, uint32_t instance, int32_t node, uint32_t out) {
  if (!PathTo(path, model, instance, AttachAddress(HierAt(model, node))) || !path.identity_exact) return false;
  return qvr1::core::WalkProductRecords(path.rotations + path.first, path.offsets + path.first,
                                        AttachPartWalkPath::kLevels - path.first, rex::GuestPtr<uint8_t>(out));
}

// The walk of the node into out and, in the same pass, of its child (the
// node `child` when the hierarchy puts it under the node) into the path's
// child walk; false (the child walk not formed) where the one-pass walk is not
// taken or the child is not the node's.
bool WalkOnePassWithChild(AttachPartWalkPath& path, const ModelInstance& model, uint32_t instance, int32_t node,
                          int32_t child, uint32_t out) {
  if (!PathTo(path, model, instance, AttachAddress(HierAt(model, node))) || !path.identity_exact || path.first == 0) {
    return false;
  }
  const HierNode& h = HierAt(model, child);
  if (h.parent != path.hier) return false;
  const int32_t first = path.first - 1;
  SetLevel(path, first, model, h);
  if (!qvr1::core::WalkProductRecordsWithChild(path.rotations + first, path.offsets + first,
                                               AttachPartWalkPath::kLevels - first, rex::GuestPtr<uint8_t>(out),
                                               path.child_walk)) {
    return false;
  }
  path.child_hier = AttachAddress(h);
  return true;
}

}  // namespace

void AttachPartNodeModelMatrixOn(AttachPartWalkPath& path, uint32_t out, uint32_t instance, int32_t node) {
  const ModelInstance& model = InstanceAt(instance);
  const HierNode& h = HierAt(model, node);
  if (path.child_hier != 0u && path.instance == instance && path.child_hier == AttachAddress(h)) {
    std::memcpy(rex::GuestPtr<uint8_t>(out), path.child_walk, sizeof(Matrix44));
    path.child_hier = 0u;
    // The walk formed the child's level before the path's first; while the
    // path still ends at the child's parent, it moves on to the child.
    if (h.parent == path.hier) {
      --path.first;
      path.hier = AttachAddress(h);
    }
    return;
  }
  if (WalkOnePass(path, model, instance, node, out)) return;
  lanes::StoreMatrixRecord(rex::GuestPtr<uint8_t>(out), WalkProducts(model, node));
}

void AttachPartNodeModelMatrix(uint32_t out, uint32_t instance, int32_t node) {
  AttachPartWalkPath path;
  AttachPartNodeModelMatrixOn(path, out, instance, node);
}
REX_FUNC(AttachPartNodeModelMatrix);

void AttachPartTipDelta(uint32_t out, uint32_t record, uint32_t instance, uint32_t parent_world, uint32_t tip) {
  core::StoreVec(out, AttachPartTipDeltaOf(record, instance, parent_world, tip));
}
REX_FUNC(AttachPartTipDelta);

Float4 AttachPartTipDeltaOf(uint32_t record, uint32_t instance, uint32_t parent_world, uint32_t tip) {
  const AttachPartNode& r = AttachNodeAt(record);
  // The parent's frame moved to the node serves both tips: under the
  // reference rotation, and under the current one (its element 15 of no use).
  Float4 delta;
  core::TwoTurnsDifferenceRecords(
      rex::GuestPtr<uint8_t>(parent_world),
      rex::GuestPtr<uint8_t>(AttachAddress(HierAt(InstanceAt(instance), r.node).translation)),
      rex::GuestPtr<uint8_t>(AttachAddress(r.reference)), rex::GuestPtr<uint8_t>(AttachAddress(r.rotation)),
      rex::GuestPtr<uint8_t>(tip), core::ImageZero(), core::ImageOne(), &delta.x);
  return delta;
}

void AttachPartPointPush(uint32_t record, uint32_t position) {
  AttachPartNode& r = AttachNodeAt(record);
  const auto sub = [](Vec4& out, const Vec4& a, const Vec4& b) { out = Vec4{a.x - b.x, a.y - b.y, a.z - b.z, a.w}; };
  r.previous = r.position;
  r.position = *rex::GuestPtr<Vec4>(position);
  Vec4 d;
  sub(d, r.position, r.previous);
  r.velocity_prev = r.velocity;
  r.velocity = d;
  sub(r.acceleration, r.velocity, r.velocity_prev);
}
REX_FUNC(AttachPartPointPush);

namespace {

// The angles (x, y, z) of the record's current rotation turned by `angles`.
core::EulerAngles TurnedAngles(const AttachPartNode& r, const Float4& angles) {
  const Float16 turned =
      core::MatrixTurnedXYZ(core::LoadMatrix(AttachAddress(r.rotation)), qvr1::gf::SinCosOf(angles.x),
                            qvr1::gf::SinCosOf(angles.y), qvr1::gf::SinCosOf(angles.z));
  return core::EulerOfQuat(core::QuatOfMatrix(turned));
}

// The turns of the three angles (sines and cosines, x, y, z) blended toward
// the reference rotation, written into the record and the pose entry.
void SetRotation(AttachPartNode& r, uint32_t instance, const qvr1::gf::SinCos (&turns)[3]) {
  const Float16 turned =
      core::MatrixTurnedXYZ(core::LoadMatrix(gMatrixIdentity.address()), turns[0], turns[1], turns[2]);
  const Float4 blend =
      core::QuatBlend(core::QuatOfMatrix(turned), core::LoadVec(AttachAddress(r.reference)), AttachDefAt(r.def).blend);
  const Float16 rotation = core::MatrixOrthonormalized(core::MatrixOfQuat(blend));
  core::StoreMatrix(AttachAddress(r.rotation), rotation);
  const uint32_t pose = InstanceAt(instance).pose_ptr[r.node];
  if (pose == 0u) return;
  // The pose takes the record's bytes as they are: the matrix, its row 3 as the translation.
  PoseEntry& p = *rex::GuestPtr<PoseEntry>(pose);
  p.matrix = r.rotation;
  std::memcpy(rex::GuestPtr<uint8_t>(AttachAddress(p.translation)),
              rex::GuestPtr<uint8_t>(AttachAddress(r.rotation.m[12])), sizeof(Vec4));
  core::StoreVec(AttachAddress(p.rotation), core::QuatOfMatrix(rotation));
}

// The sine and cosine of every 16-bit angle n (n times the angle unit, the
// angles the limited turn writes), each taken once on first use: the same
// values the turn would take every time. The table holds the unit it was
// first asked with (any other unit is taken directly); an entry is the two
// singles' bits in one word, 0 while not taken (no angle has a sine and a
// cosine of +0), so a reader on any thread sees either nothing or the pair.
class AngleTurns {
 public:
  qvr1::gf::SinCos Of(int16_t n, float unit) {
    if (!Holds(unit)) return qvr1::gf::SinCosOf(static_cast<float>(n) * unit);
    std::atomic<uint64_t>& entry = turns_[static_cast<uint16_t>(n)];
    uint64_t pair = entry.load(std::memory_order_relaxed);
    if (pair == 0u) {
      const qvr1::gf::SinCos t = qvr1::gf::SinCosOf(static_cast<float>(n) * unit);
      pair = uint64_t{std::bit_cast<uint32_t>(t.s)} << 32 | std::bit_cast<uint32_t>(t.c);
      entry.store(pair, std::memory_order_relaxed);
    }
    return {std::bit_cast<float>(static_cast<uint32_t>(pair >> 32)), std::bit_cast<float>(static_cast<uint32_t>(pair))};
  }

 private:
  // Whether the table holds this unit, which it takes when it has none yet;
  // the unit is read plainly first, so the usual call takes no locked step.
  bool Holds(float unit) {
    const auto bits = std::bit_cast<uint32_t>(unit);
    if (bits == 0u) return false;
    uint32_t held = unit_bits_.load(std::memory_order_relaxed);
    if (held == 0u && unit_bits_.compare_exchange_strong(held, bits, std::memory_order_relaxed)) return true;
    return held == bits;
  }

  std::atomic<uint32_t> unit_bits_{0u};
  std::array<std::atomic<uint64_t>, 65536> turns_{};
};

AngleTurns& TurnsOfAngles() {
  static AngleTurns turns;
  return turns;
}

// The limited turn by `given`, written back.
void RotateNode(AttachPartNode& r, uint32_t instance, const Float4& given) {
  const AttachPartDef& def = AttachDefAt(r.def);
  const core::EulerAngles e = TurnedAngles(r, given);
  const float turned[3] = {e.a, e.b, e.c};
  const float upper[3] = {def.upper.x, def.upper.y, def.upper.z};
  const float lower[3] = {def.lower.x, def.lower.y, def.lower.z};
  const float free_angle[3] = {given.x, given.y, given.z};
  const float units = rex::Load<float>(qvr1::fighter::kRadiansToAngle);
  const float unit = rex::Load<float>(qvr1::fighter::kAngleToRadians);
  qvr1::gf::SinCos turns[3];
  for (int axis = 0; axis < 3; ++axis) {
    float angle = turned[axis];
    const float reference = r.reference_angles[axis];
    const float u = reference + upper[axis];
    const float l = reference - lower[axis];
    if (angle > u) angle = u;
    if (l > angle) angle = l;
    if ((def.axes & (1u << axis)) != 0u) angle = free_angle[axis];
    // The angle goes through the 16-bit angle range: 40,000 units come out as -25,536.
    const float k = angle * units;
    const auto n = static_cast<int16_t>(static_cast<uint32_t>(qvr1::gf::ToInt32Saturating(k)) & 0xFFFFu);
    turns[axis] = TurnsOfAngles().Of(n, unit);
  }
  SetRotation(r, instance, turns);
}

// RotateNode, then the first child's world position under `base`.
void RotateNodeMove(AttachPartTurnScratch& t, AttachPartWalkPath& path, uint32_t record, uint32_t instance,
                    const Float4& given, uint32_t base) {
  AttachPartNode& r = AttachNodeAt(record);
  path.child_hier = 0u;  // the turn moves the child
  RotateNode(r, instance, given);
  if (r.child == 0u) return;
  AttachPartNode& child = AttachNodeAt(r.child);
  const uint32_t m = AttachAddress(t.model);
  // The child's model-space matrix comes in the same walk, for the child's own link.
  const ModelInstance& model = InstanceAt(instance);
  if (!WalkOnePassWithChild(path, model, instance, r.node, child.node, m)) {
    AttachPartNodeModelMatrixOn(path, m, instance, r.node);
  }
  // The model matrix under the base, moved by the child's offset: its translation.
  MatrixPreMultiplyTo(m, m, base);
  const __m128 offset =
      lanes::LoadRecord4(rex::GuestPtr<uint8_t>(AttachAddress(HierAt(model, child.node).translation)));
  lanes::StoreRecord4(rex::GuestPtr<uint8_t>(AttachAddress(child.position)),
                      lanes::MovedTranslation(lanes::LoadMatrixRecord(rex::GuestPtr<uint8_t>(m)), offset, false));
}

// The angles of the shortest arc from `from` to `to` in the local space of
// the frame whose inverse is `inverse`, scaled by the Vec4 `gains` unless 0
// (w is 0 before the gains).
Float4 ArcAngles(const Float4& from, const Float4& to, const Float16& inverse, uint32_t gains) {
  Float4 a = core::MatrixTimesVector(inverse, from);
  Float4 b = core::MatrixTimesVector(inverse, to);
  // The shortest arc between the two directions needs them at unit length.
  core::NormalizeXYZ(a);
  core::NormalizeXYZ(b);
  const core::EulerAngles e = core::EulerOfQuat(core::QuatBetween(a, b));
  const Float4 angles{e.a, e.b, e.c, 0.0f};
  if (gains == 0u) return angles;
  const Float4 g = core::LoadVec(gains);
  return {angles.x * g.x, angles.y * g.y, angles.z * g.z, angles.w * g.w};
}

void TurnBetween(AttachPartChainShare& share, uint32_t record, uint32_t instance, const Float4& from, const Float4& to,
                 uint32_t frame, uint32_t base, uint32_t gains) {
  const Float4 angles = ArcAngles(from, to, share.FrameInverse(frame), gains);
  RotateNodeMove(share.turn(), share.path(), record, instance, angles, base);
}

}  // namespace

void AttachPartTurnedAngles(uint32_t out, uint32_t record, uint32_t angles) {
  const core::EulerAngles e = TurnedAngles(AttachNodeAt(record), core::LoadVec(angles));
  rex::Store(out + 4u, e.b);
  rex::Store(out, e.a);
  rex::Store(out + 8u, e.c);
}

void AttachPartSetRotation(uint32_t record, uint32_t instance, uint32_t angles) {
  const Vec4& a = *rex::GuestPtr<Vec4>(angles);
  const qvr1::gf::SinCos turns[3] = {qvr1::gf::SinCosOf(a.x), qvr1::gf::SinCosOf(a.y), qvr1::gf::SinCosOf(a.z)};
  SetRotation(AttachNodeAt(record), instance, turns);
}

void AttachPartRotateNode(uint32_t record, uint32_t instance, uint32_t angles) {
  RotateNode(AttachNodeAt(record), instance, core::LoadVec(angles));
}
REX_FUNC(AttachPartRotateNode);

void AttachPartRotateNodeMove(uint32_t record, uint32_t instance, uint32_t angles, uint32_t base) {
  rex::GuestLocal<AttachPartTurnScratch> t;
  AttachPartWalkPath path;
  RotateNodeMove(*t, path, record, instance, core::LoadVec(angles), base);
}
REX_FUNC(AttachPartRotateNodeMove);

void AttachPartSphereCentre(uint32_t out, uint32_t instance, int32_t node, uint32_t sphere, uint32_t base) {
  rex::GuestLocal<Matrix44> m;
  MatrixCopy(m.address(), InstanceAt(instance).world.address() + 64u * static_cast<uint32_t>(node));
  MatrixSaveCurrent(base);
  MatrixPreMultiply(m.address());
  MatrixTransformPoint(out, AttachAddress(rex::GuestPtr<AttachPartSphere>(sphere)->centre));
  MatrixRestoreSaved();
}

void AttachPartArcAngles(uint32_t out, uint32_t from, uint32_t to, uint32_t frame, uint32_t gains) {
  const Float16 inverse = core::MatrixInvertedOrtho(core::LoadMatrix(frame));
  core::StoreVec(out, ArcAngles(core::LoadVec(from), core::LoadVec(to), inverse, gains));
}

void AttachPartTurnBetween(AttachPartChainShare& share, uint32_t record, uint32_t instance, const Float4& from,
                           const Float4& to, uint32_t frame, uint32_t base, uint32_t gains) {
  TurnBetween(share, record, instance, from, to, frame, base, gains);
}

const Float16& AttachPartChainShare::FrameInverse(uint32_t frame) {
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(frame);
  if (!inverse_formed_ || std::memcmp(inverted_frame_, bytes, sizeof(Matrix44)) != 0) {
    std::memcpy(inverted_frame_, bytes, sizeof(Matrix44));
    inverse_ = core::MatrixInvertedOrtho(core::LoadMatrix(frame));
    inverse_formed_ = true;
  }
  return inverse_;
}

void AttachPartSphereCacheClear(AttachPartSphereCache& cache) {
  for (int32_t i = 0; i < kAttachPartSphereMax; ++i) {
    cache.centre[i] = Float4{};
    cache.node[i] = -1;
  }
  cache.tested_kept = false;
}

namespace {

// Sphere i's centre under the cache's base, taken into the turn's record and kept.
Float4 TakeCentre(AttachPartChainShare& share, int32_t i, uint32_t instance, int32_t node, uint32_t sphere,
                  uint32_t base) {
  AttachPartSphereCache& cache = share.spheres();
  const uint32_t centre = AttachAddress(share.turn().centre);
  AttachPartSphereCentre(centre, instance, node, sphere, base);
  cache.centre[i] = core::LoadVec(centre);
  cache.node[i] = node;
  cache.sphere[i] = sphere;
  cache.tested_kept = false;
  return cache.centre[i];
}

// Sphere i's centre under the cache's base, taken on a miss.
inline Float4 CachedCentre(AttachPartChainShare& share, int32_t i, uint32_t instance, int32_t node, uint32_t sphere,
                           uint32_t base) {
  const AttachPartSphereCache& cache = share.spheres();
  if (cache.node[i] == node && cache.sphere[i] == sphere) return cache.centre[i];
  return TakeCentre(share, i, instance, node, sphere, base);
}

// The spheres record r tests (a bit each), their centres and radii in the
// cache: those kept when r's slots, definition and the model's node count
// are the kept ones, else resolved and kept.
int32_t TestedSpheres(AttachPartChainShare& share, const AttachPartNode& r, uint32_t instance, uint32_t base) {
  AttachPartSphereCache& cache = share.spheres();
  const int32_t nodes = InstanceAt(instance).node_count;
  const auto* slots = reinterpret_cast<const uint8_t*>(r.spheres);
  static_assert(sizeof(r.spheres) == sizeof(cache.tested_slots), "the kept slots are the record's");
  if (cache.tested_kept && cache.tested_def == r.def && cache.tested_nodes == nodes &&
      std::memcmp(cache.tested_slots, slots, sizeof(cache.tested_slots)) == 0) {
    return cache.tested;
  }
  const AttachPartDef& def = AttachDefAt(r.def);
  int32_t tested = 0;
  for (int32_t i = 0; i < def.sphere_count && i < kAttachPartSphereMax; ++i) {
    const int32_t node = r.spheres[i].node;
    if (node < 0 || node >= nodes) continue;
    cache.radius[i] = rex::GuestPtr<AttachPartSphere>(r.spheres[i].sphere)->radius;
    CachedCentre(share, i, instance, node, r.spheres[i].sphere, base);
    tested |= 1 << i;
  }
  cache.tested_kept = true;
  std::memcpy(cache.tested_slots, slots, sizeof(cache.tested_slots));
  cache.tested_def = r.def;
  cache.tested_nodes = nodes;
  cache.tested = tested;
  return tested;
}

}  // namespace

int32_t AttachPartCollideCached(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame,
                                AttachPartChainShare& share) {
  const AttachPartNode& r = AttachNodeAt(record);
  const AttachPartDef& def = AttachDefAt(r.def);
  const int32_t nodes = InstanceAt(instance).node_count;
  int32_t hit = 0;
  for (int32_t i = 0; i < def.sphere_count && i < kAttachPartSphereMax; ++i) {
    const int32_t node = r.spheres[i].node;
    if (node < 0 || node >= nodes) continue;
    const float radius = rex::GuestPtr<AttachPartSphere>(r.spheres[i].sphere)->radius;
    const Float4 centre = CachedCentre(share, i, instance, node, r.spheres[i].sphere, base);
    // Each turn moves the point, so it is read for every sphere.
    const Float4 p = core::LoadVec(point);
    if (core::Distance(centre, p) > radius) continue;
    hit = 1;
    const Float4 old_direction = core::Difference(p, core::LoadVec(AttachAddress(r.position)));
    Float4 push = core::Difference(p, centre);
    push = core::WithLength(push, radius - core::Length(push));
    const Float4 new_direction{push.x + old_direction.x, push.y + old_direction.y, push.z + old_direction.z, push.w};
    TurnBetween(share, record, instance, old_direction, new_direction, frame, base, 0u);
  }
  return hit;
}

int32_t AttachPartCollide(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame) {
  AttachPartChainShare share;
  return AttachPartCollideCached(instance, record, point, base, frame, share);
}
REX_FUNC(AttachPartCollide);

int32_t AttachPartCollideAverageCached(uint32_t instance, uint32_t record, uint32_t point, uint32_t base,
                                       uint32_t frame, AttachPartChainShare& share) {
  const AttachPartNode& r = AttachNodeAt(record);
  const float gate = rex::GuestPtr<Matrix44>(base)->m[13] + gAttachPartTuning->sphere_height_offset;
  const Float4 p = core::LoadVec(point);
  if (gate > p.y) return 0;
  // The spheres' distances from the point are taken side by side; a tested
  // sphere holds the point unless it lies beyond the radius.
  static_assert(kAttachPartSphereMax == 4, "the distances are taken four at a time");
  const int32_t tested = TestedSpheres(share, r, instance, base);
  const AttachPartSphereCache& cache = share.spheres();
  float distances[kAttachPartSphereMax];
  core::Distances(cache.centre, p, distances);
  const int32_t held = tested & _mm_movemask_ps(_mm_cmpngt_ps(_mm_loadu_ps(distances), _mm_loadu_ps(cache.radius)));
  if (held == 0) return 0;
  float sum[3] = {0.0f, 0.0f, 0.0f};
  int32_t hits = 0;
  for (int32_t i = 0; i < kAttachPartSphereMax; ++i) {
    if ((held & (1 << i)) == 0) continue;
    const Float4 push = core::WithLength(core::Difference(p, cache.centre[i]), cache.radius[i] - distances[i]);
    sum[0] += push.x, sum[1] += push.y, sum[2] += push.z;
    ++hits;
  }
  const float each = 1.0f / static_cast<float>(hits);
  const Float4 arm = core::Difference(p, core::LoadVec(AttachAddress(r.position)));
  const Float4 target{arm.x + sum[0] * each, arm.y + sum[1] * each, arm.z + sum[2] * each, arm.w};
  TurnBetween(share, record, instance, arm, target, frame, base, 0u);
  return hits;
}

int32_t AttachPartCollideAverage(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame) {
  AttachPartChainShare share;
  return AttachPartCollideAverageCached(instance, record, point, base, frame, share);
}
REX_FUNC(AttachPartCollideAverage);
