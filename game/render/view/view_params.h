// A projection description: the 96-byte record that the projection set-up
// derives its culling and depth factors into and copies as the current view.
// Modules keep their own static records and patch the screen-dependent fields
// once at start-up.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct ViewParams {
  rex::be<float> inputs[4];       // +0 projection inputs
  rex::be<float> extent_x;        // +16
  rex::be<float> extent_y;        // +20
  rex::be<float> inputs_b[2];     // +24
  rex::be<float> near_distance;   // +32
  rex::be<float> far_distance;    // +36
  rex::be<float> far_depth;       // +40 depth value at the far plane
  rex::be<float> near_depth;      // +44 depth value at the near plane
  rex::be<float> cull_scale_x;    // +48
  rex::be<float> cull_scale_y;    // +52
  rex::be<float> radius_factor;   // +56
  rex::be<float> projection_scale;  // +60
  rex::be<float> depth_factor_a;  // +64
  rex::be<float> depth_factor_b;  // +68
  uint8_t unused[24];             // +72
};
REX_CHECK_OFFSET(ViewParams, extent_x, 16);
REX_CHECK_OFFSET(ViewParams, near_distance, 32);
REX_CHECK_OFFSET(ViewParams, cull_scale_x, 48);
REX_CHECK_OFFSET(ViewParams, projection_scale, 60);
REX_CHECK_SIZE(ViewParams, 96);
