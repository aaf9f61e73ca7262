/*
 * Answers visibility and depth questions from a lens record without changing it. Both queries rely
 * on the cull scales, radius factor and depth factors that the projection set-up derives, so the
 * record must have been through it first.
 */
#include "game/render/view/view_frustum_queries.h"

#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {
const ViewParams& ViewOrCurrent(uint32_t view) { return view != 0 ? *rex::GuestPtr<ViewParams>(view) : *gViewCurrent; }
}  // namespace

int32_t ViewSphereCulled(uint32_t view, uint32_t centre, float radius) {
  const ViewParams& v = ViewOrCurrent(view);
  const Vec4& c = *rex::GuestPtr<Vec4>(centre);
  const float widened = v.radius_factor * radius;
  // The centre's distance in front of the eye (which looks along -z), pushed out by the widening.
  const float distance = widened - c.z;
  // The absolute value lets a sphere behind the eye pass the side tests; the depth test below
  // drops it.
  const float limit = std::fabs(distance);
  if (std::fabs(v.cull_scale_x * c.x) > limit) return 1;
  if (std::fabs(v.cull_scale_y * c.y) > limit) return 1;
  const float a = (v.near_distance + widened) - radius;
  const float b = (v.far_distance + widened) + radius;
  const float ab = (a * b) * kViewDepthTestConstant;
  // With near 1, far 10 and radius 0, distance 20 gives 200 / 9 = 22.2 > 20, culled, while
  // distance 5 gives 35 / 9 = 3.9, kept.
  const float q = std::fabs(qvr1::gf::Fms(a + b, distance, ab) / (b - a));
  return q > limit ? 1 : 0;
}

float ViewProjectDepth(uint32_t view, float z) {
  const ViewParams& v = ViewOrCurrent(view);
  if (!(z > 0.0f)) return v.near_depth;
  return v.depth_factor_a / z + v.depth_factor_b;
}

REX_FUNC(ViewSphereCulled);
REX_FUNC(ViewProjectDepth);
