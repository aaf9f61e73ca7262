#include "game/battle/parts/attach_parts_ops.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/fighter/constants.h"
#include "game/battle/fighter/fighter_work.h"
#include "game/battle/parts/attach_parts_records.h"
#include "game/battle/parts/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/record_kernel_calls.h"
#include "game/core/math/record_lanes.h"
#include "game/core/math/single_trig.h"
#include "game/core/math/vec4.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

const HierNode& HierAt(const ModelInstance& model, int32_t node) {
  return rex::GuestPtr<ModelData>(model.model)->nodes.get()[node];
}

void CurrentTranslation(Vec4& out) { MatrixGetTranslation(AttachAddress(out)); }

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
  int32_t count = 0;
  for (uint32_t n = hier; n != 0u; n = rex::GuestPtr<HierNode>(n)->parent) {
    if (++count > AttachPartWalkPath::kLevels) return false;
  }
  path.first = AttachPartWalkPath::kLevels - count;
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
  if (!PathTo(path, model, instance, AttachAddress(HierAt(model, node))) || !IdentityExact()) return false;
  return qvr1::core::WalkProductRecords(path.rotations + path.first, path.offsets + path.first,
                                        AttachPartWalkPath::kLevels - path.first, rex::GuestPtr<uint8_t>(out));
}

}  // namespace

void AttachPartNodeModelMatrixOn(AttachPartWalkPath& path, uint32_t out, uint32_t instance, int32_t node) {
  const ModelInstance& model = InstanceAt(instance);
  if (WalkOnePass(path, model, instance, node, out)) return;
  lanes::StoreMatrixRecord(rex::GuestPtr<uint8_t>(out), WalkProducts(model, node));
}

void AttachPartNodeModelMatrix(uint32_t out, uint32_t instance, int32_t node) {
  AttachPartWalkPath path;
  AttachPartNodeModelMatrixOn(path, out, instance, node);
}
REX_FUNC(AttachPartNodeModelMatrix);

void AttachPartTipDeltaWith(AttachPartScratch& s, uint32_t out, uint32_t record, uint32_t instance,
                            uint32_t parent_world, uint32_t tip) {
  const AttachPartNode& r = AttachNodeAt(record);
  const uint32_t offset = AttachAddress(HierAt(InstanceAt(instance), r.node).translation);
  MatrixSaveCurrent(parent_world);
  MatrixTranslate(offset);
  // The parent's frame moved to the node serves both tips.
  MatrixGetCurrent(AttachAddress(s.m));
  MatrixRotateQuat(AttachAddress(r.reference), 0u);
  MatrixTransformVector(AttachAddress(s.a), tip);
  MatrixSetCurrent(AttachAddress(s.m));
  MatrixCopy(AttachAddress(s.m), AttachAddress(r.rotation));
  MatrixPreMultiply(AttachAddress(s.m));
  MatrixTransformVector(AttachAddress(s.b), tip);
  MatrixRestoreSaved();
  VecSubTo(out, AttachAddress(s.a), AttachAddress(s.b));
}

void AttachPartTipDelta(uint32_t out, uint32_t record, uint32_t instance, uint32_t parent_world, uint32_t tip) {
  rex::GuestLocal<AttachPartScratch> s;
  AttachPartTipDeltaWith(*s, out, record, instance, parent_world, tip);
}
REX_FUNC(AttachPartTipDelta);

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

void TurnedAnglesIn(Quat& q, uint32_t out, uint32_t record, uint32_t angles) {
  MatrixSaveCurrent(AttachAddress(AttachNodeAt(record).rotation));
  MatrixRotateXYZV(angles);
  QuatFromMatrix(AttachAddress(q), gMatrixCurrent.address());
  QuatToEuler(out, out + 4u, out + 8u, AttachAddress(q));
  MatrixRestoreSaved();
}

// The turns of the three angles (sines and cosines, x, y, z) blended toward
// the reference rotation, written into the record and the pose entry.
void SetRotationIn(Quat& q_record, uint32_t record, uint32_t instance, const qvr1::gf::SinCos (&turns)[3]) {
  AttachPartNode& r = AttachNodeAt(record);
  const uint32_t pose = InstanceAt(instance).pose_ptr[r.node];
  const uint32_t q = AttachAddress(q_record);
  MatrixSaveCurrent(gMatrixIdentity.address());
  MatrixRotateXYZTurns(turns[0], turns[1], turns[2]);
  QuatFromMatrix(q, gMatrixCurrent.address());
  QuatNlerp(q, q, AttachAddress(r.reference), AttachDefAt(r.def).blend);
  MatrixFromQuat(gMatrixCurrent.address(), q, 0u);
  MatrixOrthonormalize(0u);
  if (pose != 0u) {
    PoseEntry& p = *rex::GuestPtr<PoseEntry>(pose);
    MatrixGetCurrent(AttachAddress(p.matrix));
    CurrentTranslation(p.translation);
    QuatFromMatrix(AttachAddress(p.rotation), gMatrixCurrent.address());
  }
  MatrixGetCurrent(AttachAddress(r.rotation));
  MatrixRestoreSaved();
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

void RotateNodeIn(AttachPartScratch& s, Quat& q, uint32_t record, uint32_t instance, uint32_t angles) {
  const AttachPartNode& r = AttachNodeAt(record);
  const AttachPartDef& def = AttachDefAt(r.def);
  const Vec4& given = *rex::GuestPtr<Vec4>(angles);
  const uint32_t e = AttachAddress(s.e[0]);
  TurnedAnglesIn(q, e, record, angles);

  const float upper[3] = {def.upper.x, def.upper.y, def.upper.z};
  const float lower[3] = {def.lower.x, def.lower.y, def.lower.z};
  const float free_angle[3] = {given.x, given.y, given.z};
  const float units = rex::Load<float>(qvr1::fighter::kRadiansToAngle);
  const float unit = rex::Load<float>(qvr1::fighter::kAngleToRadians);
  qvr1::gf::SinCos turns[3];
  for (int axis = 0; axis < 3; ++axis) {
    float angle = s.e[axis];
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
  SetRotationIn(q, record, instance, turns);
}

void RotateNodeMoveIn(AttachPartTurnScratch& t, AttachPartWalkPath& path, uint32_t record, uint32_t instance,
                      uint32_t angles, uint32_t base) {
  RotateNodeIn(t.limits, t.q, record, instance, angles);
  const AttachPartNode& r = AttachNodeAt(record);
  if (r.child == 0u) return;
  AttachPartNode& child = AttachNodeAt(r.child);
  const uint32_t m = AttachAddress(t.model);
  AttachPartNodeModelMatrixOn(path, m, instance, r.node);
  MatrixSaveCurrent(base);
  MatrixPreMultiply(m);
  MatrixTranslate(AttachAddress(HierAt(InstanceAt(instance), child.node).translation));
  CurrentTranslation(child.position);
  MatrixRestoreSaved();
}

void ArcAnglesIn(AttachPartScratch& s, uint32_t out, uint32_t from, uint32_t to, uint32_t frame, uint32_t gains) {
  const uint32_t a = AttachAddress(s.a);
  const uint32_t b = AttachAddress(s.b);
  MatrixSaveCurrent(frame);
  MatrixInvertOrtho(0u);
  MatrixTransformVector(a, from);
  MatrixTransformVector(b, to);
  MatrixRestoreSaved();
  // The shortest arc between the two directions needs them at unit length.
  VecNormalize(a);
  VecNormalize(b);
  QuatFromTwoVectors(AttachAddress(s.q), a, b);
  *rex::GuestPtr<Vec4>(out) = Vec4{};
  QuatToEuler(out, out + 4u, out + 8u, AttachAddress(s.q));
  if (gains != 0u) Vec4Mul(out, gains);
}

}  // namespace

void AttachPartTurnedAngles(uint32_t out, uint32_t record, uint32_t angles) {
  rex::GuestLocal<Quat> q;
  TurnedAnglesIn(*q, out, record, angles);
}

void AttachPartSetRotation(uint32_t record, uint32_t instance, uint32_t angles) {
  const Vec4& a = *rex::GuestPtr<Vec4>(angles);
  const qvr1::gf::SinCos turns[3] = {qvr1::gf::SinCosOf(a.x), qvr1::gf::SinCosOf(a.y), qvr1::gf::SinCosOf(a.z)};
  rex::GuestLocal<Quat> q;
  SetRotationIn(*q, record, instance, turns);
}

void AttachPartRotateNode(uint32_t record, uint32_t instance, uint32_t angles) {
  rex::GuestLocal<AttachPartTurnScratch> t;
  RotateNodeIn(t->limits, t->q, record, instance, angles);
}
REX_FUNC(AttachPartRotateNode);

void AttachPartRotateNodeMove(uint32_t record, uint32_t instance, uint32_t angles, uint32_t base) {
  rex::GuestLocal<AttachPartTurnScratch> t;
  AttachPartWalkPath path;
  RotateNodeMoveIn(*t, path, record, instance, angles, base);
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
  rex::GuestLocal<AttachPartScratch> s;
  ArcAnglesIn(*s, out, from, to, frame, gains);
}

void AttachPartTurnBetween(AttachPartChainShare& share, uint32_t record, uint32_t instance, uint32_t from, uint32_t to,
                           uint32_t frame, uint32_t base, uint32_t gains) {
  AttachPartTurnScratch& t = share.records().turn;
  const uint32_t angles = AttachAddress(t.angles);
  ArcAnglesIn(t.arc, angles, from, to, frame, gains);
  RotateNodeMoveIn(t, share.path(), record, instance, angles, base);
}

void AttachPartSphereCacheClear(AttachPartSphereCache& cache) {
  for (int32_t i = 0; i < kAttachPartSphereMax; ++i) cache.node[i] = -1;
}

namespace {

// The address of sphere i's centre under the cache's base, taken on a miss.
uint32_t CachedCentre(AttachPartSphereCache& cache, int32_t i, uint32_t instance, int32_t node, uint32_t sphere,
                      uint32_t base) {
  const uint32_t centre = AttachAddress(cache.centre[i]);
  if (cache.node[i] != node || cache.sphere[i] != sphere) {
    AttachPartSphereCentre(centre, instance, node, sphere, base);
    cache.node[i] = node;
    cache.sphere[i] = sphere;
  }
  return centre;
}

}  // namespace

int32_t AttachPartCollideCached(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame,
                                AttachPartChainShare& share) {
  const AttachPartNode& r = AttachNodeAt(record);
  const AttachPartDef& def = AttachDefAt(r.def);
  const int32_t nodes = InstanceAt(instance).node_count;
  // The old direction, then the new one.
  const uint32_t d_old = AttachAddress(share.records().v[0]);
  const uint32_t d_new = d_old + 16u;
  int32_t hit = 0;
  for (int32_t i = 0; i < def.sphere_count && i < kAttachPartSphereMax; ++i) {
    const int32_t node = r.spheres[i].node;
    if (node < 0 || node >= nodes) continue;
    const float radius = rex::GuestPtr<AttachPartSphere>(r.spheres[i].sphere)->radius;
    const uint32_t centre = CachedCentre(share.records().spheres, i, instance, node, r.spheres[i].sphere, base);
    if (VecDistance(centre, point) > radius) continue;
    hit = 1;
    VecSubTo(d_old, point, AttachAddress(r.position));
    VecSubTo(d_new, point, centre);
    VecSetLengthTo(d_new, d_new, radius - VecLength(d_new));
    VecAdd(d_new, d_old);
    AttachPartTurnBetween(share, record, instance, d_old, d_new, frame, base, 0u);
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
  const AttachPartDef& def = AttachDefAt(r.def);
  const int32_t nodes = InstanceAt(instance).node_count;
  const float gate = rex::GuestPtr<Matrix44>(base)->m[13] + gAttachPartTuning->sphere_height_offset;
  const Vec4& p = *rex::GuestPtr<Vec4>(point);
  // The push, the arm and the target.
  const uint32_t push = AttachAddress(share.records().v[0]);
  const uint32_t arm = push + 16u;
  const uint32_t target = push + 32u;
  float sum[3] = {0.0f, 0.0f, 0.0f};
  int32_t hits = 0;
  for (int32_t i = 0; i < def.sphere_count && i < kAttachPartSphereMax; ++i) {
    const int32_t node = r.spheres[i].node;
    if (node < 0 || node >= nodes || gate > p.y) continue;
    const float radius = rex::GuestPtr<AttachPartSphere>(r.spheres[i].sphere)->radius;
    const uint32_t centre = CachedCentre(share.records().spheres, i, instance, node, r.spheres[i].sphere, base);
    const float d = VecDistance(centre, point);
    if (d > radius) continue;
    VecSubTo(push, point, centre);
    VecSetLengthTo(push, push, radius - d);
    const Vec4& n = *rex::GuestPtr<Vec4>(push);
    sum[0] += n.x, sum[1] += n.y, sum[2] += n.z;
    ++hits;
  }
  if (hits == 0) return 0;
  const float each = 1.0f / static_cast<float>(hits);
  VecSubTo(arm, point, AttachAddress(r.position));
  const Vec4& a = *rex::GuestPtr<Vec4>(arm);
  *rex::GuestPtr<Vec4>(target) = Vec4{a.x + sum[0] * each, a.y + sum[1] * each, a.z + sum[2] * each, a.w};
  AttachPartTurnBetween(share, record, instance, arm, target, frame, base, 0u);
  return hits;
}

int32_t AttachPartCollideAverage(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame) {
  AttachPartChainShare share;
  return AttachPartCollideAverageCached(instance, record, point, base, frame, share);
}
REX_FUNC(AttachPartCollideAverage);
