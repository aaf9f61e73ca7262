// The state of the open primitive batch, kept in the system work block.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

struct PrimBatchState {
  rex::be<uint32_t> texture_mode;
  rex::be<uint32_t> argument;  // the colour term's input, 0 = white
  rex::be<uint32_t> vertex_format;
  rex::be<uint32_t> vertex_count;
  Vec4 rect_corner;     // the pending rectangle corner
  Vec4 rect_corner_uv;  // and its texture coordinates
};
REX_CHECK_SIZE(PrimBatchState, 48);
