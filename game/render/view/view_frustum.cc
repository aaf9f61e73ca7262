/*
 * Turns the near window of a view into six cull planes, and fills a default lens record from the
 * frame globals. ViewFrustumPlanesBuild carries the window to the far distance, lays out the eight
 * corners in guest memory and hands triples of them to PlaneFromPoints by address. The order of
 * the points in a triple fixes the sign of its plane, and the triples are ordered so that the
 * planes are positive outside the volume.
 */
#include "game/render/view/view_frustum.h"

#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_params.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The far corners must directly follow the near ones: f(i) below reaches far_corner[i] as vector 4
// + i from the base.
struct FrustumCorners {
  Vec4 near_corner[4];
  Vec4 far_corner[4];
};

// The bound u of the window at the near plane carried to the far plane about the window centre.
float FarBound(float u, float centre, float inverse_near, float far) {
  // Atan and tan cancel but for rounding: with u 3, centre 1, near 2 and far 10, t is 1 and the
  // bound comes to about 11.
  const float t = (u - centre) * inverse_near;
  const float angle = qvr1::gf::Single(std::atan(static_cast<double>(t)));
  const float slope = qvr1::gf::Single(std::tan(static_cast<double>(angle)));
  return qvr1::gf::Fma(slope, far, centre);
}

// The product of two floats fits a double's 53-bit significand exactly, so a cross-product term
// made of Fms and Product rounds once, at the subtraction.
double Fms(float p, float q, double r) { return std::fma(static_cast<double>(p), static_cast<double>(q), -r); }
double Product(float p, float q) { return static_cast<double>(p) * static_cast<double>(q); }

}  // namespace

void PlaneFromPoints(uint32_t out, uint32_t a, uint32_t b, uint32_t c) {
  const auto* pa = rex::GuestPtr<rex::be<float>>(a);
  const auto* pb = rex::GuestPtr<rex::be<float>>(b);
  const auto* pc = rex::GuestPtr<rex::be<float>>(c);
  float u[3];
  float v[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = pa[i] - pb[i];
    v[i] = pc[i] - pb[i];
  }
  const double nx = Fms(u[1], v[2], Product(u[2], v[1]));
  const double ny = Fms(u[2], v[0], Product(u[0], v[2]));
  const double nz = Fms(u[0], v[1], Product(u[1], v[0]));
  const double bx = pb[0], by = pb[1], bz = pb[2];
  // Chosen so that the plane is zero at b. A near plane through z = -2 with nz = 4 gets d = 8, so
  // the eye at z = 0 lies on its positive side. Points on one line give a zero normal.
  const double d = -std::fma(bz, nz, std::fma(by, ny, bx * nx));
  CullPlane& plane = *rex::GuestPtr<CullPlane>(out);
  plane.a = nx;
  plane.b = ny;
  plane.c = nz;
  plane.d = d;
}

void ViewFrustumPlanesBuild(uint32_t work, float x1, float x2, float y1, float y2, float near, float far) {
  const float cx = kFrustumHalf * (x1 + x2);
  const float cy = kFrustumHalf * (y1 + y2);
  const float inverse_near = 1.0f / near;
  const float fx1 = FarBound(x1, cx, inverse_near, far);
  const float fx2 = FarBound(x2, cx, inverse_near, far);
  const float fy2 = FarBound(y2, cy, inverse_near, far);
  const float fy1 = FarBound(y1, cy, inverse_near, far);
  rex::GuestLocal<FrustumCorners> corners;
  *corners = {{{x2, y1, -near, 1.0f}, {x1, y1, -near, 1.0f}, {x2, y2, -near, 1.0f}, {x1, y2, -near, 1.0f}},
              {{fx2, fy1, -far, 1.0f}, {fx1, fy1, -far, 1.0f}, {fx2, fy2, -far, 1.0f}, {fx1, fy2, -far, 1.0f}}};
  const uint32_t base = corners.address();
  const auto n = [base](uint32_t i) { return base + i * static_cast<uint32_t>(sizeof(Vec4)); };
  const auto f = [base](uint32_t i) { return base + (4 + i) * static_cast<uint32_t>(sizeof(Vec4)); };
  CullPlane* planes = SystemWorkAt(work).cull_planes;
  const auto plane = [planes](uint32_t i) { return rex::GuestAddressOf(&planes[i]); };
  // These signs hold for x1 < x2, y1 < y2 and 0 < near < far; swapping two points of a triple
  // would turn its plane inside out.
  PlaneFromPoints(plane(0), n(2), n(0), n(1));  // near
  PlaneFromPoints(plane(1), f(1), f(0), f(2));  // far
  PlaneFromPoints(plane(2), n(1), f(1), f(3));  // x1 side
  PlaneFromPoints(plane(3), f(2), f(0), n(0));  // x2 side
  PlaneFromPoints(plane(4), n(1), n(0), f(0));  // y1 side
  PlaneFromPoints(plane(5), f(2), n(2), n(3));  // y2 side
}

void ViewParamsMakeDefault(uint32_t buf) {
  const float near_depth = *gFrameNearDepth;
  rex::GuestLocal<ViewParams> view;
  ViewParams& v = *view;
  // The derived fields, such as the depth factors and half focal lengths, stay zero until
  // DeriveView fills them in.
  v = {};
  v.inputs[0] = kViewExtentUnits / *gFrameExtentX;
  v.inputs[1] = kViewExtentUnits / *gFrameExtentY;
  v.inputs[2] = kFixedUnitsX;
  v.inputs[3] = near_depth;
  v.extent_x = *gFrameExtentX;
  v.extent_y = *gFrameExtentY;
  v.inputs_b[0] = kViewCentre;
  v.inputs_b[1] = kViewCentre;
  // Read before the global is reset below, so a near distance placed there serves one default
  // record and then lapses.
  v.near_distance = *gDefaultNearDistance;
  v.far_distance = kViewDefaultFar;
  v.far_depth = 1.0f;
  v.near_depth = near_depth;
  v.cull_scale_x = kViewDefaultCullX;
  v.cull_scale_y = kViewDefaultCullY;
  v.radius_factor = 0.0f;
  v.projection_scale = kViewDefaultZoom;
  *rex::GuestPtr<ViewParams>(buf) = v;
  *gDefaultNearDistance = kDefaultNearDistance;
}

REX_FUNC(ViewParamsMakeDefault);
REX_FUNC(ViewFrustumPlanesBuild);
REX_FUNC(PlaneFromPoints);
