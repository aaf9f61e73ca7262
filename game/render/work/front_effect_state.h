// The state of the front-end effect module in the system work block: the
// textures and pixel constants the batch flush binds for it.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

struct FrontEffectState {
  rex::be<uint32_t> texture_stage2;  // texture object
  rex::be<uint32_t> texture_stage1;  // texture object
  Vec4 dual_constant;
  Vec4 aux_constant;
};
REX_CHECK_SIZE(FrontEffectState, 40);
