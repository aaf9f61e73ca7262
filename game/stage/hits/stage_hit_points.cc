/*
 * Holds the checked view of the installed stage's hit data and the geometric tests made against
 * its shapes. StageData takes the file's start and size, and its lookups reject addresses outside
 * that file, so bad offsets end as null, 0 or false. The tests take guest addresses and first ask
 * StageHitTestsOn; when it says no they answer 0. The four point tests write the normal and the
 * contact only on a hit, so a caller must look at the return value before reading either.
 */
#include "game/stage/hits/stage_hit_points.h"

#include <cmath>
#include <cstddef>

#include "game/render/resources/loaded_file.h"
#include "game/services/loader/loader.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "game/stage/records/stage_hits.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(StageHitBuffer, gStageHitBuffer, 0x8233A000);

namespace {

namespace st = qvr1::stage;

constexpr int32_t kStageWithoutHits = 6;

}  // namespace

StageData::StageData() {
  const StageDataBlock& block = gEffectWork->installed;
  // Without both a file and a handle in slot 0, start_ and size_ are left unset here and no extent
  // is looked up.
  if (block.files[0] == 0 || block.handles[0] == 0) return;
  start_ = block.files[0];
  size_ = FileExtentAround(start_).size;
}

bool StageData::Active() const {
  // Stage 6 is ruled out by number, even when its file is loaded and has a size.
  return gEffectWork->stage_active != 0 && gEffectWork->installed.stage != kStageWithoutHits && size_ != 0;
}

uint32_t StageData::VariantRecord() const {
  const StageVariant* variant = CurrentStageVariant();
  // The whole record must lie inside the file, not just its first byte; 0 stands for no usable
  // record.
  if (variant == nullptr || !Holds(variant->record, st::kVariantRecordSize)) return 0;
  return variant->record;
}

bool StageData::GatePasses(uint32_t gate_address, uint32_t table, uint32_t expected) const {
  const StageHitGate* gate = Record<StageHitGate>(gate_address);
  if (gate == nullptr) return false;
  // Rows are 8 bytes apart after one leading 8-byte entry: row 2 is read at table + 24. The sum is
  // made in 64 bits so that a large row can't wrap back into the file.
  const uint64_t row = uint64_t{table} + 8 * (static_cast<uint64_t>(static_cast<int64_t>(gate->row)) + 1);
  if (gate->row < 0 || !Holds(static_cast<uint32_t>(row), 4) || row > UINT32_MAX) return false;
  const auto slot = rex::Load<int32_t>(static_cast<uint32_t>(row));
  // A negative slot means the gate fails, whatever state is expected.
  if (slot < 0) return false;
  const auto state_at = [this, gate](uint64_t n) -> const rex::be<uint32_t>* {
    const uint64_t at = uint64_t{gate->slots} + sizeof(StageHitGateSlot) * n + offsetof(StageHitGateSlot, state);
    return at <= UINT32_MAX ? Record<rex::be<uint32_t>>(static_cast<uint32_t>(at)) : nullptr;
  };
  const rex::be<uint32_t>* state = state_at(static_cast<uint64_t>(slot));
  if (state == nullptr) return false;
  uint32_t value = *state;
  // A state of 0 defers to slot 0: if slot 3 holds 0 and slot 0 holds 2, the gate passes for an
  // expected 2. If slot 0 holds 0 as well, 0 is what gets compared.
  if (value == 0) {
    const rex::be<uint32_t>* first = state_at(0);
    if (first == nullptr) return false;
    value = *first;
  }
  return value == expected;
}

const Vec4* StageData::Vertex(uint32_t mesh_address, uint32_t index) const {
  const auto* mesh = Record<StageHitMesh>(mesh_address);
  if (mesh == nullptr) return nullptr;
  // The mask drops the index bits outside the vertex number before scaling; the 64-bit sum is then
  // checked against the guest address range.
  const uint64_t at = uint64_t{mesh->vertices} + offsetof(StageHitVertexBlock, vertices) +
                      sizeof(Vec4) * uint64_t{index & kStageHitVertexMask};
  return at <= UINT32_MAX ? Record<Vec4>(static_cast<uint32_t>(at)) : nullptr;
}

float StageHitSegmentDistance(uint32_t point, uint32_t start, uint32_t end) {
  if (!StageHitTestsOn()) return 0.0f;
  const HitVec p = HitGround(HitVecAt(point));
  const HitVec a = HitGround(HitVecAt(start));
  const HitVec b = HitGround(HitVecAt(end));
  const HitVec d = b - a;
  const HitVec e = p - a;
  // Foot of the perpendicular from p on the line through a and b: for a = (0, 0), b = (4, 0) and p
  // = (1, 3) in x and z, the factor is 4 / 16 = 0.25 and q = (1, 0).
  const HitVec q = a + d * (HitDot(e, d) / HitDot(d, d));
  // A foot within the segment gives the perpendicular distance, 3 in that example. Otherwise the
  // nearer end counts: p = (6, 0) gives 2.
  if (HitBetween(a.x, b.x, q.x) && HitBetween(a.z, b.z, q.z)) return HitLength(HitGround(p - q));
  return std::fmin(HitLength(p - a), HitLength(p - b));
}

int32_t StageHitAreaOverlap(uint32_t a, uint32_t b) {
  if (!StageHitTestsOn()) return 0;
  const HitVec pa = HitGround(HitVecAt(a));
  const HitVec pb = HitGround(HitVecAt(b));
  const float reach = rex::GuestPtr<HitCircle>(a)->reach + rex::GuestPtr<HitCircle>(b)->reach;
  // Compares the squared distance with the summed `reach` fields, so no square root is taken; an
  // exact tie counts as overlap.
  return !(HitLengthSq(pa - pb) > reach) ? 1 : 0;
}

int32_t StageHitAreaSegment(uint32_t start, uint32_t end, uint32_t circle) {
  // This check must come first: with the tests off the distance function returns 0, which would
  // pass for a hit below.
  if (!StageHitTestsOn()) return 0;
  const float radius = rex::GuestPtr<HitCircle>(circle)->radius;
  return !(radius < StageHitSegmentDistance(circle, start, end)) ? 1 : 0;
}

int32_t StageHitSpherePoint(uint32_t contact, uint32_t normal, uint32_t probe_address, uint32_t /*unused*/,
                            uint32_t sphere_address) {
  // The unnamed fourth parameter gives the point tests one common signature; only the triangle
  // test uses it, for its vertices.
  if (!StageHitTestsOn()) return 0;
  const StageHitProbe& probe = *rex::GuestPtr<StageHitProbe>(probe_address);
  const StageHitSphere& sphere = *rex::GuestPtr<StageHitSphere>(sphere_address);
  const HitVec centre = HitVecOf(sphere.centre);
  const HitVec d = HitVecOf(probe.position) - centre;
  if (HitLengthSq(d) > probe.reach + sphere.reach) return 0;
  const HitVec n = HitNormalized(d);
  HitVecStore(*rex::GuestPtr<Vec4>(normal), n, 1.0f);
  // The contact lies on the sphere's surface towards the probe: centre (0, 0, 0), radius 2 and a
  // probe at (5, 0, 0) give (2, 0, 0).
  HitVecStore(*rex::GuestPtr<Vec4>(contact), centre + n * sphere.radius, 1.0f);
  return 1;
}

int32_t StageHitCapsulePoint(uint32_t contact, uint32_t normal, uint32_t probe_address, uint32_t /*unused*/,
                             uint32_t capsule_address) {
  if (!StageHitTestsOn()) return 0;
  const StageHitProbe& probe = *rex::GuestPtr<StageHitProbe>(probe_address);
  const StageHitCapsule& capsule = *rex::GuestPtr<StageHitCapsule>(capsule_address);
  const HitVec a = HitVecOf(capsule.a);
  const HitVec b = HitVecOf(capsule.b);
  const HitVec p = HitVecOf(probe.position);
  const HitVec axis = b - a;
  const float length = capsule.length;
  // The stored length must match the distance from a to b, as its square stands in for the axis's
  // own dot product. With a 4-long axis and a dot product of 8, the factor is 8 / 16 = 0.5, the
  // middle.
  const HitVec q = a + axis * (HitDot(p - a, axis) / (length * length));
  if (probe.radius + capsule.radius < HitLength(q - p)) return 0;
  // The foot must lie between a and b on all three axes, so a probe past an end is no hit even
  // when it is within the radii.
  if (!HitBetween(a.x, b.x, q.x) || !HitBetween(a.y, b.y, q.y) || !HitBetween(a.z, b.z, q.z)) return 0;
  const HitVec n = HitNormalized(p - q);
  HitVecStore(*rex::GuestPtr<Vec4>(normal), n, 1.0f);
  HitVecStore(*rex::GuestPtr<Vec4>(contact), q + n * capsule.radius, 1.0f);
  return 1;
}

int32_t StageHitConePoint(uint32_t contact, uint32_t normal, uint32_t probe_address, uint32_t /*unused*/,
                          uint32_t cone_address) {
  if (!StageHitTestsOn()) return 0;
  const StageHitProbe& probe = *rex::GuestPtr<StageHitProbe>(probe_address);
  const StageHitCone& cone = *rex::GuestPtr<StageHitCone>(cone_address);
  const HitVec p = HitVecOf(probe.position);
  // The cone stands upright with its apex on top; a probe centre above the apex or below the base
  // misses, whatever its radius.
  if (cone.apex.y < p.y || cone.base.y > p.y) return 0;
  const float depth = cone.apex.y - p.y;
  // The cone's radius at the probe's height: radius 5, height 10 and a depth of 4 below the apex
  // give 2.
  const float r = (cone.radius / cone.height) * depth;
  // Measured level from the axis, so the normal has no y part and does not follow the slope.
  const HitVec h = {p.x - cone.apex.x, 0.0f, p.z - cone.apex.z};
  if (probe.radius + r < HitLength(h)) return 0;
  const HitVec n = HitNormalized(h);
  HitVecStore(*rex::GuestPtr<Vec4>(normal), n, st::ImageFloat(st::kOne));
  HitVec at = HitVecOf(cone.base) + n * r;
  // The contact's y is the height above the base, as the cone test always gave it.
  at.y = cone.height - depth;
  HitVecStore(*rex::GuestPtr<Vec4>(contact), at, 1.0f);
  return 1;
}

int32_t StageHitTrianglePoint(uint32_t contact, uint32_t normal, uint32_t probe_address, uint32_t vertices,
                              uint32_t triangle_address) {
  if (!StageHitTestsOn()) return 0;
  const StageHitProbe& probe = *rex::GuestPtr<StageHitProbe>(probe_address);
  const StageHitTriangle& triangle = *rex::GuestPtr<StageHitTriangle>(triangle_address);
  const HitTriangleVertices corners = HitTriangleVerticesOf(vertices, triangle);
  const HitVec n = HitVecOf(triangle.normal);
  const HitVec p = HitVecOf(probe.position);
  // Signed distance from the plane: normal (0, 1, 0), v0 at y = 2 and a probe at y = 5 give 3. The
  // absolute value is tested, so both sides of the triangle can be hit.
  const float s = (HitDot(n, p) - HitDot(n, corners.v0)) / HitLength(n);
  if (std::fabs(s) > probe.radius) return 0;
  const HitVec q = p - n * s;
  // Being near the plane is not enough; the point moved onto it must also fall inside the three
  // corners. The stored normal is then passed on unchanged, whichever side the probe is on.
  if (!HitInsideTriangle(corners, q)) return 0;
  *rex::GuestPtr<Vec4>(normal) = triangle.normal;
  HitVecStore(*rex::GuestPtr<Vec4>(contact), q, 1.0f);
  return 1;
}

REX_FUNC(StageHitSegmentDistance);
REX_FUNC(StageHitAreaOverlap);
REX_FUNC(StageHitAreaSegment);
REX_FUNC(StageHitSpherePoint);
REX_FUNC(StageHitCapsulePoint);
REX_FUNC(StageHitConePoint);
REX_FUNC(StageHitTrianglePoint);
