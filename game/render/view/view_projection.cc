// The projection set-up of a camera lens record: its culling and depth
// factors, the game's projection and screen map, the renderer's projection and
// the frustum's cull planes. Every step is single precision.
#include <cmath>

#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_frustum.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work_address.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"

namespace {

// The window at the near distance in view space. The platform projection and the cull planes are
// built from the same one, so that drawing and culling agree.
struct Frustum {
  float left, right, bottom, top;
};

// The larger of a record's extent and the extent the output needs; the record's on equality.
float CullExtent(float record_extent, float needed) { return needed > record_extent ? needed : record_extent; }

// √(p² + near²) / p with p = extent x near / zoom: √(1 + (zoom / extent)²).
float RadiusScale(float extent, float near, float zoom) {
  // For a sphere of radius r, the side plane x * zoom / extent = distance must move out by this
  // factor times r, which is the widening ViewSphereCulled applies. The near distance cancels on
  // paper but not in the arithmetic: near 0 gives 0 / 0, a NaN.
  const float p = (extent * near) / zoom;
  return std::sqrt(p * p + near * near) / p;
}

// Steps shared by both set-ups: the record's derived fields, the two game
// matrices and the current view. Returns the effective vertical focal length.
float DeriveView(ViewParams& v, float span_x, float span_y) {
  const float focal_x = v.extent_x;
  // The halving applies to the local value; the record keeps its full extent_y.
  const float focal_y = gScreenState->reduced_height != 0 ? v.extent_y * 0.5f : static_cast<float>(v.extent_y);
  const float n = v.near_distance;
  const float f = v.far_distance;
  const float depth_far = v.far_depth;
  const float depth_near = v.near_depth;
  const float zoom = v.projection_scale;
  const float depth = f - n;
  // Near 1 and far 10 with depths 0 and 1 give a = -10/9 and b = 10/9, so z = 1 maps to 0 and z =
  // 10 to 1. Equal near and far distances would divide by zero.
  v.depth_factor_a = (((depth_near - depth_far) * f) * n) / depth;
  v.depth_factor_b = (f * depth_far - n * depth_near) / depth;

  const float centre_x = v.inputs_b[0];
  const float centre_y = v.inputs_b[1];
  float ex = 0.0f;
  float ey = 0.0f;
  // span_x alone picks the branch, so a caller that sets it must pass a positive span_y too, or
  // the vertical cull scale divides by zero.
  if (span_x > 0.0f) {
    ex = span_x / focal_x;
    ey = span_y / focal_y;
  } else {
    const float half_w = static_cast<float>(static_cast<int32_t>(gScreenState->width_int)) * 0.5f;
    const float half_h = static_cast<float>(static_cast<int32_t>(gScreenState->height_int)) * 0.5f;
    // A principal point off the centre leaves more of the screen on one side, so the offset widens
    // the needed extent. For a width of 1280, a centre of 100 and a focal length of 2, (640 + 100)
    // / 2 = 370 replaces a record extent of 320.
    ex = CullExtent(v.inputs[0], (half_w + std::fabs(centre_x - kViewCentre)) / focal_x);
    ey = CullExtent(v.inputs[1], (half_h + std::fabs(centre_y - kViewCentre)) / focal_y);
  }
  v.cull_scale_x = zoom / ex;
  v.cull_scale_y = zoom / ey;
  const float radius_y = RadiusScale(ey, n, zoom);
  const float radius_x = RadiusScale(ex, n, zoom);
  // One factor serves both axes, so the larger is kept: it may let through a sphere just outside
  // one side, but does not drop one that touches the view.
  v.radius_factor = radius_y > radius_x ? radius_y : radius_x;
  v.half_focal_x = (focal_x * zoom) * 0.5f;
  v.half_focal_y = (focal_y * zoom) * 0.5f;

  Matrix44& p = *gProjMatrix;
  p = {};
  // Uses the record's own extents, not ex and ey, so a different culling span leaves the picture
  // unchanged.
  p.m[0] = zoom / v.inputs[0];
  p.m[5] = zoom / v.inputs[1];
  p.m[10] = (n + f) / depth;
  p.m[11] = 1.0f;
  p.m[14] = ((kProjDepthScale * f) * n) / depth;
  Matrix44& s = *gScreenMapMatrix;
  s = {};
  // Multiplying by the extent undoes the division in gProjMatrix, so on screen x comes to zoom x
  // focal_x x (x / z) whatever the extent is.
  s.m[0] = v.inputs[0] * focal_x;
  s.m[5] = v.inputs[1] * focal_y;
  s.m[10] = (depth_far - depth_near) * 0.5f;
  s.m[12] = centre_x;
  s.m[13] = centre_y;
  // Together with m[10] this takes -1 to depth_near and +1 to depth_far.
  s.m[14] = (depth_far + depth_near) * 0.5f;
  s.m[15] = 1.0f;
  *gViewCurrent = v;
  return focal_y;
}

// The record to work on: the caller's, or the default lens in `local`.
ViewParams& RecordOrDefault(uint32_t view, rex::GuestLocal<ViewParams>& local) {
  // The caller's record is completed in place. The default one lives in the caller's `local`,
  // which must outlast the returned reference.
  if (view != 0) return *rex::GuestPtr<ViewParams>(view);
  ViewParamsMakeDefault(local.address());
  return *local;
}

void BuildPlanes(const Frustum& frustum, const ViewParams& v) {
  ViewFrustumPlanesBuild(SystemWorkBlock(), frustum.left, frustum.right, frustum.bottom, frustum.top, v.near_distance,
                         v.far_distance);
}

void SetPlatformProjection(uint32_t renderer) {
  rex::GuestVirtualCall(renderer, kRenderSlotSetProjection, gPlatformProjMatrix.address());
}

}  // namespace

void ViewSetProjection(uint32_t view, float span_x, float span_y) {
  rex::GuestLocal<ViewParams> local;
  ViewParams& v = RecordOrDefault(view, local);
  // Must come first: it fills the record's derived fields and the game matrices; what follows
  // concerns the platform projection and the planes.
  DeriveView(v, span_x, span_y);
  const float w = static_cast<float>(static_cast<int32_t>(gScreenState->width_int));
  const float h = static_cast<float>(static_cast<int32_t>(gScreenState->height_int));
  const float n = v.near_distance;
  const float zoom = v.projection_scale;
  // Half the output width carried back to the near plane: near 1, width 1280, focal length 2 and
  // zoom 541 give 640 / 1082, about 0.59.
  const float hx = (n * (w * 0.5f)) / (v.extent_x * zoom);
  const float hy = (n * (h * 0.5f)) / (v.extent_y * zoom);
  // Zero for a centred view, which leaves the window symmetric; otherwise the window slides
  // sideways without changing size.
  const float cx = (*gFrameWidth * ((n * (v.inputs_b[0] - kViewCentre)) / zoom)) * (kLayoutShiftB / w);
  const float cy = (n * (v.inputs_b[1] - kViewCentre)) / zoom;
  const Frustum frustum{cx - hx, cx + hx, cy - hy, cy + hy};
  const uint32_t renderer = PlatformRenderer();
  // The renderer writes its matrix to gPlatformProjMatrix, so this has to precede
  // SetPlatformProjection, which passes that same address back.
  rex::GuestVirtualCall(renderer, kRenderSlotBuildProjection, gPlatformProjMatrix.address(), frustum.left,
                        frustum.right, frustum.bottom, frustum.top, n, static_cast<float>(v.far_distance));
  SetPlatformProjection(renderer);
  BuildPlanes(frustum, v);
}

void ViewSetProjectionOrtho(uint32_t view, float span_x, float span_y) {
  rex::GuestLocal<ViewParams> local;
  ViewParams& v = RecordOrDefault(view, local);
  // The game's own projection and screen map stay perspective here; the orthographic matrix goes
  // to gPlatformProjMatrix alone.
  DeriveView(v, span_x, span_y);
  const float x = (v.inputs_b[0] - kViewCentre) * kLayoutShiftB;
  const float y = (v.inputs_b[1] - kViewCentre) * kReducedHeightRatio;
  const float s = static_cast<float>(static_cast<int8_t>(gScreenState->use_virtual_size));
  const float half_x = (s * *gFrameHeight) * 0.5f;
  const float half_y = (s * *gFrameWidth) * 0.5f;
  const Frustum frustum{x - half_x, x + half_x, y - half_y, y + half_y};
  // Fills the matrix directly instead of asking the renderer to build it, so the renderer is
  // needed just for the hand-over below.
  sdk::gpu::GpuOrthoOffCenterRH(gPlatformProjMatrix.address(), frustum.left, frustum.right, frustum.bottom, frustum.top,
                                v.near_distance, v.far_distance);
  SetPlatformProjection(PlatformRenderer());
  BuildPlanes(frustum, v);
}

REX_FUNC(ViewSetProjection);
REX_FUNC(ViewSetProjectionOrtho);
