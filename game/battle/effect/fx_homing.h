// Homing shots: up to 16 of a fighter's points, each moved by a task of its
// own: it flies straight for its time, holds its place until the shots are
// released, then turns toward the opponent's reference point 1 more sharply
// the older it is, and ends once close enough.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFxHomingShots = 16;

struct FxHomingShotTasks {
  rex::be<uint32_t> task[kFxHomingShots];  // 0 = free; taken lowest first
};
// [gFxShotTasks]
REX_DECLARE_GLOBAL(FxHomingShotTasks, gFxHomingShotTasks);

// The shot task's work area.
struct FxHomingShotWork {
  rex::be<uint32_t> point;     // +48 the fighter's point record
  rex::be<float> duration;     // +52 straight flight, in battle time
  rex::be<uint32_t> released;  // +56 1: home on the opponent
};

// Starts a shot of the fighter at the position (Vec4) along the velocity (Vec4).
void FxHomingShotStart(uint32_t fighter, uint32_t position, uint32_t velocity, float duration);
void FxHomingShotReleaseAll();
// Ends every listed shot, then empties the table.
void FxHomingShotKillAll();
void FxHomingShotTableClear();
void FxHomingShotEnd(uint32_t task);
void FxHomingShotTask(uint32_t task);
