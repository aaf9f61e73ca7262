// The per-frame draw set-up of the model code: the draw scratch area, the
// table of draw hooks and the reset of the shared draw state.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kDrawHookCount = 10;
inline constexpr uint32_t kDrawHookDefaultSlot = 3;

struct DrawHookTable {
  rex::be<uint32_t> hooks[kDrawHookCount];  // guest functions, 0 = no hook
};

REX_DECLARE_GLOBAL(DrawHookTable, gDrawHookTable);
// The per-frame draw scratch area: the draw state's reset empties it (cursor
// back to start, limit = end) and allocations stay below the limit.
struct DrawScratchArea {
  rex::be<uint32_t> start;
  rex::be<uint32_t> end;
  rex::be<uint32_t> cursor;
  rex::be<uint32_t> limit;
};
REX_CHECK_SIZE(DrawScratchArea, 16);
// The size of the scratch block the start-up commits.
inline constexpr uint32_t kDrawScratchBytes = 0x80000;

REX_DECLARE_GLOBAL(DrawScratchArea, gDrawScratch);

// Makes the block (kDrawScratchBytes long) the per-frame draw scratch area, clears the hook table and
// puts the default hook in its slot.
void DrawInit(uint32_t scratch, uint32_t size);
// Called before the tasks draw; resets nothing.
void DrawFrameReset();
// The hook installed in the default slot; it does nothing.
void DrawHookDefault();
