/*
 * Picks the colour a draw sends from its flags word and the shared global colour, and tests a
 * sphere against the cull planes of a work block. DrawColorSelect only resolves guest addresses
 * for DrawColourOfMode; the sphere test shares no state with either.
 */
#include "game/render/state/draw_colour.h"

#include <cmath>

#include "game/core/math/math_types.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/render_state_record.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {
constexpr uint32_t kColourModeGlobal = 2;
constexpr uint32_t kColourModeModulate = 3;
constexpr uint32_t kColourModeWhite = 4;
}  // namespace

Vec4 DrawColourOfMode(uint32_t render_flags, const Vec4& in) {
  const Vec4 global = *gDrawGlobalColor;
  switch ((render_flags >> 8) & 7) {
    case kColourModeGlobal:
      return global;
    case kColourModeModulate:
      return {in.x * global.x, in.y * global.y, in.z * global.z, in.w * global.w};
    case kColourModeWhite:
      return {1.0f, 1.0f, 1.0f, 1.0f};
    default:
      return in;
  }
}

// The colour is computed in full and returned by value before the store, so out may be the same
// address as colour.
void DrawColorSelect(uint32_t out, uint32_t render_state, uint32_t colour) {
  *rex::GuestPtr<Vec4>(out) =
      DrawColourOfMode(rex::GuestPtr<RenderStateBlock>(render_state)->flags, *rex::GuestPtr<Vec4>(colour));
}

int32_t ModelSphereCulled(uint32_t work, uint32_t centre, float radius) {
  const auto* c = rex::GuestPtr<rex::be<float>>(centre);
  const double x = c[0], y = c[1], z = c[2];
  for (const CullPlane& plane : SystemWorkAt(work).cull_planes) {
    const double a = plane.a, b = plane.b, cc = plane.c, d = plane.d;
    const double q = std::fma(cc, cc, std::fma(b, b, a * a));
    double distance = kDegeneratePlaneDistance;
    // A zero normal would divide by zero, so such a plane keeps distance 0 and culls no sphere of
    // radius 0 or more.
    if (q != kCullThreshold) {
      const double length = static_cast<float>(std::sqrt(q));
      distance = std::fma(a, x, std::fma(b, y, cc * z + d)) / length;
    }
    // For plane (0, 0, 2, -10) and z = 8 the distance is (16 - 10) / 2 = 3: radius 2 is culled,
    // radius 3 just touches and is kept.
    if (distance - static_cast<double>(radius) > kCullThreshold) return 1;
  }
  return 0;
}

REX_FUNC(DrawColorSelect);
REX_FUNC(ModelSphereCulled);
