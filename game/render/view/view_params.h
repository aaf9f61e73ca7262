// A projection description [ViewDesc]: the 96-byte camera lens record that
// the projection set-up completes with its culling and depth factors and
// copies as the current view. Modules keep their own static records and patch
// the screen-dependent fields once at start-up. The model code's names of the
// fields follow in brackets.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct ViewParams {
  // +0 [extentX, extentY]: the view's extents, the projection scale is zoom / extent;
  // +8 [unitsX], +12 [depthLimit]: not read by the projection set-up.
  rex::be<float> inputs[4];
  rex::be<float> extent_x;          // +16 focal length in output pixels [focalX]
  rex::be<float> extent_y;          // +20 [focalY]
  rex::be<float> inputs_b[2];       // +24 the principal point [centreX, centreY]
  rex::be<float> near_distance;     // +32 [nearZ]
  rex::be<float> far_distance;      // +36 [farZ]
  rex::be<float> far_depth;         // +40 depth value at the far plane [depthAtFar]
  rex::be<float> near_depth;        // +44 depth value at the near plane [depthAtNear]
  rex::be<float> cull_scale_x;      // +48 zoom / horizontal culling extent
  rex::be<float> cull_scale_y;      // +52
  rex::be<float> radius_factor;     // +56 sphere radius factor of the culling test [cullRadiusScale]
  rex::be<float> projection_scale;  // +60 [zoom]
  rex::be<float> depth_factor_a;    // +64 depth(z) = a / z + b
  rex::be<float> depth_factor_b;    // +68
  rex::be<float> unused_72;         // +72
  rex::be<float> unused_76;         // +76
  rex::be<float> half_focal_x;      // +80 focal x zoom x 0.5
  rex::be<float> half_focal_y;      // +84 (the effective vertical focal length)
  rex::be<float> unused_88;         // +88
  rex::be<float> unused_92;         // +92
};
REX_CHECK_OFFSET(ViewParams, extent_x, 16);
REX_CHECK_OFFSET(ViewParams, inputs_b, 24);
REX_CHECK_OFFSET(ViewParams, near_distance, 32);
REX_CHECK_OFFSET(ViewParams, cull_scale_x, 48);
REX_CHECK_OFFSET(ViewParams, projection_scale, 60);
REX_CHECK_OFFSET(ViewParams, depth_factor_a, 64);
REX_CHECK_OFFSET(ViewParams, half_focal_x, 80);
REX_CHECK_OFFSET(ViewParams, unused_92, 92);
REX_CHECK_SIZE(ViewParams, 96);
