// The battle script's camera commands: a camera mode requested at a fighter's
// point, aimed from the opponent's point or along the fighter's facing, and
// the fighter marker, a small view-facing square that rises above the acting
// fighter over a number of frames and then ends.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The marker task's work area: from the task record's work words on, into its user area.
struct FighterMarker {
  Vec4 start;               // +0 the fighter's position, raised by the start rise
  Vec4 end;                 // +16 raised by the end rise
  rex::be<float> counter;   // +32 frames counted
  rex::be<float> duration;  // +36 frames to count
};
REX_CHECK_OFFSET(FighterMarker, counter, 32);
REX_CHECK_SIZE(FighterMarker, 40);

// Script words: 0 the opponent's point (-1 none), 1 the own point, 2 the mode,
// 3 the fighter (0 the acting one, 1 the other). Returns 1.
uint32_t ScriptCameraModeAtFighter(uint32_t work, uint32_t thread);
// Script word 0: the duration in frames (a float). Returns 1.
uint32_t ScriptFighterMarker(uint32_t work, uint32_t thread);
// The marker task's update function.
void FighterMarkerTask(uint32_t task);
