// The view frustum's cull planes as the system work block keeps them [view
// planes]: the projection set-up stores them, the model sphere test reads them.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint32_t kCullPlaneCount = 6;

// A cull plane a x + b y + c z + d.
struct CullPlane {
  rex::be<double> a;
  rex::be<double> b;
  rex::be<double> c;
  rex::be<double> d;
};
REX_CHECK_SIZE(CullPlane, 32);
