// The launch into the air (the entry of control state 18): the hit's launch
// vector, the flight path followed against the stage's contact parts with up
// to four corrections of its aim, and the free flight (state 18) or the
// flight toward a stage contact (state 19) it ends in.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// How a fighter is launched: by its state's entry, by a battle slot's touch, by a hit's reaction.
inline constexpr int32_t kLaunchByState = 0;
inline constexpr int32_t kLaunchBySlot = 1;
inline constexpr int32_t kLaunchByHit = 2;

// What the stage's contact query gives of the first part met on a segment.
struct LaunchContact {
  rex::be<int32_t> kind;  // +0 kLaunchContactPart: a part whose numbers the fighter keeps
  uint8_t unused_4[12];
  Vec4 point;                  // +16
  Vec4 normal;                 // +32
  rex::be<int32_t> part;       // +48 its low 16 bits are kept
  rex::be<int32_t> part_data;  // +52
  uint8_t unused_56[8];
};
static_assert(sizeof(LaunchContact) == 64);
inline constexpr int32_t kLaunchContactPart = 2;

// Launches the fighter in `mode` (kLaunchBy*): sets its launch velocity (and
// its stage contact) and enters state 18 or 19 through the entry table.
void FighterEnterLaunch(uint32_t fighter, int32_t mode);
