#include "game/battle/parts/attach_parts_ops.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>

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

// A copy of a matrix to multiply by: the products set the multiplier's last
// element, which must not touch the model's buffers or the records.
struct Scratch {
  Matrix44 m;
  Vec4 a;
  Vec4 b;
  Quat q;
  rex::be<float> e[3];
};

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

// The levels a node's model-space matrix is formed from in one pass; a
// deeper hierarchy (a checked model has at most 24) is walked level by level.
constexpr int32_t kWalkLevels = 32;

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

// The walk in one pass (the record kernel); false when the hierarchy is too
// deep for it, the identity is not exact or a value is not finite.
bool WalkOnePass(const ModelInstance& model, int32_t node, uint32_t out) {
  const uint8_t* rotations[kWalkLevels];
  const uint8_t* offsets[kWalkLevels];
  alignas(16) uint8_t rest_copies[kWalkLevels][sizeof(Matrix44)];
  std::optional<rex::GuestLocal<Matrix44>> rest;
  int32_t count = 0;
  for (uint32_t n = AttachAddress(HierAt(model, node)); n != 0u; ++count) {
    if (count == kWalkLevels) return false;
    const HierNode& h = *rex::GuestPtr<HierNode>(n);
    const uint32_t pose = model.pose_ptr[h.index];
    if (pose != 0u) {
      rotations[count] = rex::GuestPtr<uint8_t>(pose);
    } else {
      if (!rest) rest.emplace();
      std::memcpy(rest_copies[count], rex::GuestPtr<uint8_t>(WalkRotation(model, h, rest->address())),
                  sizeof(Matrix44));
      rotations[count] = rest_copies[count];
    }
    offsets[count] = reinterpret_cast<const uint8_t*>(&h.translation);
    n = h.parent;
  }
  return IdentityExact() && qvr1::core::WalkProductRecords(rotations, offsets, count, rex::GuestPtr<uint8_t>(out));
}

}  // namespace

void AttachPartNodeModelMatrix(uint32_t out, uint32_t instance, int32_t node) {
  const ModelInstance& model = InstanceAt(instance);
  if (WalkOnePass(model, node, out)) return;
  lanes::StoreMatrixRecord(rex::GuestPtr<uint8_t>(out), WalkProducts(model, node));
}
REX_FUNC(AttachPartNodeModelMatrix);

void AttachPartTipDelta(uint32_t out, uint32_t record, uint32_t instance, uint32_t parent_world, uint32_t tip) {
  const AttachPartNode& r = AttachNodeAt(record);
  const uint32_t offset = AttachAddress(HierAt(InstanceAt(instance), r.node).translation);
  rex::GuestLocal<Scratch> s;
  MatrixSaveCurrent(parent_world);
  MatrixTranslate(offset);
  // The parent's frame moved to the node serves both tips.
  MatrixGetCurrent(AttachAddress(s->m));
  MatrixRotateQuat(AttachAddress(r.reference), 0u);
  MatrixTransformVector(AttachAddress(s->a), tip);
  MatrixSetCurrent(AttachAddress(s->m));
  MatrixCopy(AttachAddress(s->m), AttachAddress(r.rotation));
  MatrixPreMultiply(AttachAddress(s->m));
  MatrixTransformVector(AttachAddress(s->b), tip);
  MatrixRestoreSaved();
  VecSubTo(out, AttachAddress(s->a), AttachAddress(s->b));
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

// The guest records a turn works in, taken once for the whole turn: the
// arc's and the limits' scratch, the turn's angles, the node's model-space
// matrix and the turned rotation's quaternion. Every field is written before
// it is read.
struct TurnScratch {
  Scratch arc;
  Scratch limits;
  Vec4 angles;
  Matrix44 model;
  Quat q;
};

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
    const auto bits = std::bit_cast<uint32_t>(unit);
    uint32_t expected = 0u;
    if (bits == 0u ||
        (!unit_bits_.compare_exchange_strong(expected, bits, std::memory_order_relaxed) && expected != bits)) {
      return qvr1::gf::SinCosOf(static_cast<float>(n) * unit);
    }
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
  std::atomic<uint32_t> unit_bits_{0u};
  std::array<std::atomic<uint64_t>, 65536> turns_{};
};

AngleTurns& TurnsOfAngles() {
  static AngleTurns turns;
  return turns;
}

void RotateNodeIn(Scratch& s, Quat& q, uint32_t record, uint32_t instance, uint32_t angles) {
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

void RotateNodeMoveIn(TurnScratch& t, uint32_t record, uint32_t instance, uint32_t angles, uint32_t base) {
  RotateNodeIn(t.limits, t.q, record, instance, angles);
  const AttachPartNode& r = AttachNodeAt(record);
  if (r.child == 0u) return;
  AttachPartNode& child = AttachNodeAt(r.child);
  const uint32_t m = AttachAddress(t.model);
  AttachPartNodeModelMatrix(m, instance, r.node);
  MatrixSaveCurrent(base);
  MatrixPreMultiply(m);
  MatrixTranslate(AttachAddress(HierAt(InstanceAt(instance), child.node).translation));
  CurrentTranslation(child.position);
  MatrixRestoreSaved();
}

void ArcAnglesIn(Scratch& s, uint32_t out, uint32_t from, uint32_t to, uint32_t frame, uint32_t gains) {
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
  rex::GuestLocal<TurnScratch> t;
  RotateNodeIn(t->limits, t->q, record, instance, angles);
}
REX_FUNC(AttachPartRotateNode);

void AttachPartRotateNodeMove(uint32_t record, uint32_t instance, uint32_t angles, uint32_t base) {
  rex::GuestLocal<TurnScratch> t;
  RotateNodeMoveIn(*t, record, instance, angles, base);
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
  rex::GuestLocal<Scratch> s;
  ArcAnglesIn(*s, out, from, to, frame, gains);
}

void AttachPartTurnBetween(uint32_t record, uint32_t instance, uint32_t from, uint32_t to, uint32_t frame,
                           uint32_t base, uint32_t gains) {
  rex::GuestLocal<TurnScratch> t;
  const uint32_t angles = AttachAddress(t->angles);
  ArcAnglesIn(t->arc, angles, from, to, frame, gains);
  RotateNodeMoveIn(*t, record, instance, angles, base);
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
                                AttachPartSphereCache& cache) {
  const AttachPartNode& r = AttachNodeAt(record);
  const AttachPartDef& def = AttachDefAt(r.def);
  const int32_t nodes = InstanceAt(instance).node_count;
  rex::GuestLocal<Vec4[2]> v;  // old direction, new direction
  const uint32_t d_old = v.address();
  const uint32_t d_new = d_old + 16u;
  int32_t hit = 0;
  for (int32_t i = 0; i < def.sphere_count && i < kAttachPartSphereMax; ++i) {
    const int32_t node = r.spheres[i].node;
    if (node < 0 || node >= nodes) continue;
    const float radius = rex::GuestPtr<AttachPartSphere>(r.spheres[i].sphere)->radius;
    const uint32_t centre = CachedCentre(cache, i, instance, node, r.spheres[i].sphere, base);
    if (VecDistance(centre, point) > radius) continue;
    hit = 1;
    VecSubTo(d_old, point, AttachAddress(r.position));
    VecSubTo(d_new, point, centre);
    VecSetLengthTo(d_new, d_new, radius - VecLength(d_new));
    VecAdd(d_new, d_old);
    AttachPartTurnBetween(record, instance, d_old, d_new, frame, base, 0u);
  }
  return hit;
}

int32_t AttachPartCollide(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame) {
  rex::GuestLocal<AttachPartSphereCache> cache;
  AttachPartSphereCacheClear(*cache);
  return AttachPartCollideCached(instance, record, point, base, frame, *cache);
}
REX_FUNC(AttachPartCollide);

int32_t AttachPartCollideAverageCached(uint32_t instance, uint32_t record, uint32_t point, uint32_t base,
                                       uint32_t frame, AttachPartSphereCache& cache) {
  const AttachPartNode& r = AttachNodeAt(record);
  const AttachPartDef& def = AttachDefAt(r.def);
  const int32_t nodes = InstanceAt(instance).node_count;
  const float gate = rex::GuestPtr<Matrix44>(base)->m[13] + gAttachPartTuning->sphere_height_offset;
  const Vec4& p = *rex::GuestPtr<Vec4>(point);
  rex::GuestLocal<Vec4[3]> v;  // push, arm, target
  const uint32_t push = v.address();
  const uint32_t arm = push + 16u;
  const uint32_t target = push + 32u;
  float sum[3] = {0.0f, 0.0f, 0.0f};
  int32_t hits = 0;
  for (int32_t i = 0; i < def.sphere_count && i < kAttachPartSphereMax; ++i) {
    const int32_t node = r.spheres[i].node;
    if (node < 0 || node >= nodes || gate > p.y) continue;
    const float radius = rex::GuestPtr<AttachPartSphere>(r.spheres[i].sphere)->radius;
    const uint32_t centre = CachedCentre(cache, i, instance, node, r.spheres[i].sphere, base);
    const float d = VecDistance(centre, point);
    if (d > radius) continue;
    VecSubTo(push, point, centre);
    VecSetLengthTo(push, push, radius - d);
    const Vec4& n = *rex::GuestPtr<Vec4>(push);
    sum[0] += n.x, sum[1] += n.y, sum[2] += n.z;
    ++hits;
  }
  if (hits == 0) return 0;
  const float share = 1.0f / static_cast<float>(hits);
  VecSubTo(arm, point, AttachAddress(r.position));
  const Vec4& a = *rex::GuestPtr<Vec4>(arm);
  *rex::GuestPtr<Vec4>(target) = Vec4{a.x + sum[0] * share, a.y + sum[1] * share, a.z + sum[2] * share, a.w};
  AttachPartTurnBetween(record, instance, arm, target, frame, base, 0u);
  return hits;
}

int32_t AttachPartCollideAverage(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame) {
  rex::GuestLocal<AttachPartSphereCache> cache;
  AttachPartSphereCacheClear(*cache);
  return AttachPartCollideAverageCached(instance, record, point, base, frame, *cache);
}
REX_FUNC(AttachPartCollideAverage);
