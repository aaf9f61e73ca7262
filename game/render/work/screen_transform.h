// Where batch vertices land on the screen: x * scale_x + offset_x,
// y * scale_y + offset_y. The system work block keeps the one transform,
// whose offset pair is the 2D screen offset (screen_offset.h).
#pragma once

#include "rex/base/byte_order.h"

struct ScreenTransform {
  rex::be<float> offset_x;  // [screen offset pair]
  rex::be<float> offset_y;
  rex::be<float> scale_x;
  rex::be<float> scale_y;
};
REX_CHECK_SIZE(ScreenTransform, 16);
