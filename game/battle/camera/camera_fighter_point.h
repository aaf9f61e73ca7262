// The fighter-point camera requests: a request in fighter terms (a player,
// the fighter's reference point, the opponent's point or -1) becomes a
// request of mode 0 or mode 3 with a position and the unit direction from
// the fighter toward the opponent.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The last request through CameraModeFighterPoint0.
struct CameraLastFocus {
  rex::be<int32_t> player;  // +0
  rex::be<int32_t> point;   // +4
  Vec4 position;            // +8
};
REX_CHECK_SIZE(CameraLastFocus, 24);

REX_DECLARE_GLOBAL(CameraLastFocus, gCameraLastFocus);

// Mode entries; `params` is a CameraFighterPointParams block.
void CameraModeFighterPoint0(uint32_t params);
void CameraModeFighterPoint3(uint32_t params);
