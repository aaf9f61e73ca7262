// The stage's fog preset as the battle's view task and the fighters' drawing
// read it: a colour and the near and far distances.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

struct FogPreset {
  uint8_t colour[4];             // +0 byte 0 kept, bytes 1 to 3 dimmed
  rex::be<float> near_distance;  // +4
  rex::be<float> far_distance;   // +8
  rex::be<uint32_t> unused_12;   // +12
  rex::be<uint32_t> unused_16;   // +16
};
REX_CHECK_OFFSET(FogPreset, near_distance, 4);
REX_CHECK_OFFSET(FogPreset, unused_12, 12);
REX_CHECK_SIZE(FogPreset, 20);
