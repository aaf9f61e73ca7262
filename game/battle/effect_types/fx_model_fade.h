// The fading model: a character's own model drawn where the fighter's
// reference point 1 was when it began, growing, its texture scrolling, and
// fading until its alpha falls below 0, when the node ends in that frame
// without drawing. The node belongs to no player (id -1, every class bit), so
// only a kill of every node ends it early. Characters 17 and 18 have the
// model; for any other the node runs and draws nothing.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The fading model's work area (node +32).
struct FxModelFadeWork {
  uint8_t unknown0[16];
  Vec4 position;  // +16
  uint8_t unknown32[16];
  Vec4 scale;        // +48
  Vec4 scale_speed;  // +64
  uint8_t unknown80[32];
  rex::be<float> alpha;           // +112 at most 1
  rex::be<float> alpha_speed;     // +116
  rex::be<float> scroll_speed_u;  // +120
  rex::be<float> scroll_speed_v;  // +124
  rex::be<float> scroll_u;        // +128 within 0 to 1
  rex::be<float> scroll_v;        // +132
  uint8_t unknown136[16];
  rex::be<uint32_t> model;           // +152 0: none to draw
  rex::be<uint32_t> resource;        // +156
  rex::be<uint32_t> resource_param;  // +160
};
REX_CHECK_OFFSET(FxModelFadeWork, position, 16);
REX_CHECK_OFFSET(FxModelFadeWork, alpha, 112);
REX_CHECK_OFFSET(FxModelFadeWork, scroll_v, 132);
REX_CHECK_OFFSET(FxModelFadeWork, resource_param, 160);

// The node for `fighter`; its work area, or 0 when the node pool is empty.
uint32_t FxSpawnModelFade(uint32_t fighter);
void FxModelFadeNode(uint32_t node);
