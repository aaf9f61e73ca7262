/*
 * Tests a segment against one sphere, upright cylinder, cone or triangle and stores the contact
 * and normal of a hit. The three round shapes turn the problem into a quadratic along the
 * normalized direction and let StageHitRootRule pick the root, so the parameter is a distance from
 * the start and not a fraction. The triangle test instead meets the plane first and then checks
 * the corners. A cone hit also draws marker lines, each begun and flushed as its own batch.
 */
#include "game/stage/hits/stage_hit_segments.h"

#include <algorithm>
#include <cmath>

#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_hits.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kConeMarkerFlags = 256;

// The draw call takes guest addresses, so both points are first copied into guest locals.
void ConeMarkerLine(uint32_t colour, HitVec from, HitVec to) {
  rex::GuestLocal<Vec4> a;
  rex::GuestLocal<Vec4> b;
  HitVecStore(*a, from, 1.0f);
  HitVecStore(*b, to, 1.0f);
  StageConeMarkerDraw(colour, a.address(), b.address());
}

void StoreHit(uint32_t contact, uint32_t normal, HitVec at, HitVec n) {
  HitVecStore(*rex::GuestPtr<Vec4>(contact), at, 1.0f);
  HitVecStore(*rex::GuestPtr<Vec4>(normal), n, 1.0f);
}

}  // namespace

void StageConeMarkerDraw(uint32_t colour, uint32_t from, uint32_t to) {
  PrimBeginKind3(1, kConeMarkerFlags, colour, 0);
  PrimVertex2(from, to);
  PrimFlush();
}

// Solves for the two roots and picks one. Roots 3 and 5 give 3 if the length is at least 3,
// otherwise no hit. Roots on both sides of the start, such as -1 and 6, give 6, the one ahead, and
// the length is not compared in that case.
bool StageHitRootRule(float a, float b, float c, float length, float& t) {
  const float disc = b * b - st::ImageFloat(st::kRootDiscFactor) * (a * c);
  if (disc < 0.0f) return false;
  // Giving the square root the sign of b makes the two terms add up and never cancel, which keeps
  // q exact; the other root then follows from c / q.
  const float sign = b >= 0.0f ? st::ImageFloat(st::kOne) : st::ImageFloat(st::kMinusOne);
  const float q = st::ImageFloat(st::kRootFactor) * (b + sign * qvr1::gf::Sqrt(disc));
  const float r1 = q / a;
  const float r2 = c / q;
  // Written as a negated comparison so that a NaN in r2 selects r1. With b and c both 0, q is 0
  // and r2 is 0 / 0, yet r1 is 0 and the start itself becomes the hit.
  const bool first_smaller = !(std::fabs(r2) < std::fabs(r1));
  const float s = first_smaller ? r1 : r2;
  const float g = first_smaller ? r2 : r1;
  if ((s >= 0.0f) == (g >= 0.0f)) {
    // Both roots on one side: the nearer, even when both lie behind the start (kept as it always was).
    if (std::fabs(s) > length) return false;
    t = s;
    return true;
  }
  t = s < 0.0f ? s : g;
  return true;
}

int32_t StageHitSphereSegment(uint32_t contact, uint32_t normal, uint32_t start, uint32_t end,
                              uint32_t sphere_address) {
  if (!StageHitTestsOn()) return 0;
  const StageHitSphere& sphere = *rex::GuestPtr<StageHitSphere>(sphere_address);
  const HitVec s = HitVecAt(start);
  HitVec d = HitVecAt(end) - s;
  const float length = HitLength(d);
  d = HitNormalized(d);
  const HitVec centre = HitVecOf(sphere.centre);
  const HitVec m = s - centre;
  float t = 0.0f;
  if (!StageHitRootRule(HitDot(d, d), st::ImageFloat(st::kRootLinearFactor) * HitDot(d, m),
                        HitLengthSq(m) - sphere.reach, length, t)) {
    return 0;
  }
  const HitVec at = s + d * t;
  StoreHit(contact, normal, at, HitNormalized(at - centre));
  return 1;
}

int32_t StageHitCylinderSegment(uint32_t contact, uint32_t normal, uint32_t start, uint32_t end,
                                uint32_t capsule_address) {
  if (!StageHitTestsOn()) return 0;
  const StageHitCapsule& capsule = *rex::GuestPtr<StageHitCapsule>(capsule_address);
  const HitVec s = HitVecAt(start);
  const HitVec e = HitVecAt(end);
  // End a must be the lower one and b the upper. With a at height 0 and b at 2, a segment between
  // heights 3 and 5 is rejected, while one between 1 and 5 goes on.
  if (capsule.a.y > std::max(s.y, e.y) || capsule.b.y < std::min(s.y, e.y)) return 0;
  HitVec d = HitGround(e) - HitGround(s);
  const float length = HitLength(d);
  d = HitNormalized(d);
  const float mx = s.x - capsule.a.x;
  const float mz = s.z - capsule.a.z;
  const float a = d.x * d.x + d.z * d.z;
  const float b = st::ImageFloat(st::kRootLinearFactor) * (d.x * mx + d.z * mz);
  const float c = (mx * mx + mz * mz) - capsule.reach;
  float t = 0.0f;
  if (!StageHitRootRule(a, b, c, length, t)) return 0;
  // The root was found on the ground plane, so it is turned into a fraction of the ground length
  // and applied to the full segment. From (0, 4, 0) to (8, 0, 0) a root of 2 is a quarter of the
  // way, at (2, 3, 0).
  const HitVec at = s + (e - s) * (t / length);
  HitVec n = at - HitVecOf(capsule.a);
  // Dropping the height makes the normal point straight out from the vertical axis through a.
  n.y = 0.0f;
  StoreHit(contact, normal, at, HitNormalized(n));
  return 1;
}

int32_t StageHitConeSegment(uint32_t contact, uint32_t normal, uint32_t start, uint32_t end, uint32_t cone_address) {
  if (!StageHitTestsOn()) return 0;
  const StageHitCone& cone = *rex::GuestPtr<StageHitCone>(cone_address);
  const HitVec s = HitVecAt(start);
  const HitVec e = HitVecAt(end);
  if (cone.base.y > std::max(s.y, e.y) || cone.base.y + cone.height < std::min(s.y, e.y)) return 0;
  const float k = cone.radius / cone.height;
  HitVec d = e - s;
  const float length = HitLength(d);
  d = HitNormalized(d);
  const float mx = s.x - cone.apex.x;
  const float mz = s.z - cone.apex.z;
  const float kk = k * k;
  const float ay = cone.apex.y;
  // The coefficients of (x - ax)^2 + (z - az)^2 = k^2 (ay^2 - y^2) with absolute heights, as the cone test always had
  // them.
  const float a = (d.x * d.x + d.z * d.z) + kk * (d.y * d.y);
  const float b = st::ImageFloat(st::kRootLinearFactor) * ((d.x * mx + d.z * mz) + kk * (d.y * s.y));
  const float c = (mx * mx + mz * mz) + kk * (s.y * s.y - ay * ay);
  float t = 0.0f;
  if (!StageHitRootRule(a, b, c, length, t)) return 0;
  const HitVec at = s + d * t;
  // The axis point takes the contact's own height, so the normal is horizontal and does not lean
  // with the cone's side.
  const HitVec n = HitNormalized(at - HitVec{cone.base.x, at.y, cone.base.z});
  StoreHit(contact, normal, at, n);
  rex::GuestLocal<Vec4> colour;
  *colour =
      Vec4{st::ImageFloat(st::kOne), st::ImageFloat(st::kOne), st::ImageFloat(st::kZero), st::ImageFloat(st::kOne)};
  const float marker = st::ImageFloat(st::kConeMarkerLength);
  ConeMarkerLine(colour.address(), at, at + n * marker);
  ConeMarkerLine(colour.address(), at, at + HitVec{0.0f, marker, 0.0f});
  ConeMarkerLine(colour.address(), at, s);
  return 1;
}

int32_t StageHitTriangleSegment(uint32_t contact, uint32_t normal, uint32_t start, uint32_t end, uint32_t vertices,
                                uint32_t triangle_address) {
  if (!StageHitTestsOn()) return 0;
  const StageHitTriangle& triangle = *rex::GuestPtr<StageHitTriangle>(triangle_address);
  const HitTriangleVertices corners = HitTriangleVerticesOf(vertices, triangle);
  const HitVec n = HitVecOf(triangle.normal);
  const HitVec s = HitVecAt(start);
  HitVec d = HitVecAt(end) - s;
  const float along = HitDot(d, n);
  // A segment almost parallel to the plane must leave here, before the division by the same dot
  // product below. The direction is not normalized yet, so a very short segment can be rejected
  // too.
  if (along > st::ImageFloat(st::kParallelLow) && along < st::ImageFloat(st::kHitTolerance)) return 0;
  const float length = HitLength(d);
  d = HitNormalized(d);
  // The distance to the plane along the direction. With an upward normal, a corner at height 0 and
  // a start at height 3 going straight down, it is -(3 - 0) / -1 = 3; a segment of length 2 then
  // misses.
  const float t = -(HitDot(n, s) - HitDot(n, corners.v0)) / HitDot(n, d);
  if (t > length || t < 0.0f) return 0;
  const HitVec p = s + d * t;
  if (!HitInsideTriangle(corners, p)) return 0;
  HitVecStore(*rex::GuestPtr<Vec4>(contact), p, 1.0f);
  *rex::GuestPtr<Vec4>(normal) = triangle.normal;
  return 1;
}

REX_FUNC(StageConeMarkerDraw);
REX_FUNC(StageHitSphereSegment);
REX_FUNC(StageHitCylinderSegment);
REX_FUNC(StageHitConeSegment);
REX_FUNC(StageHitTriangleSegment);
