// The per-frame draw set-up of the model code: the draw scratch area, the
// table of draw hooks and the reset of the shared draw state at the start of
// every frame.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The slots of the draw hook table [gDrawHooks], each a guest function or 0.
enum DrawHookSlot : uint32_t {
  kDrawHookProgramSelect = 0,  // may take over a mesh batch's programme selection
  kDrawHookBatch = 1,          // the batch hook in force (0, or the hook of slot 2 or 3)
  kDrawHookBatchA = 2,         // the batch hook of one programme class
  kDrawHookBatchB = 3,         // the batch hook of the other class; DrawInit installs DrawHookDefault
  kDrawHookQueueFlushBegin = 4,
  kDrawHookQueueFlushEnd = 5,
  kDrawHookQueueCapture = 6,  // called with each newly queued part
  kDrawHookQueueApply = 7,    // called with each queued part before it is drawn
  kDrawHookBatchFilter = 8,   // non-zero result: a mesh batch is not drawn
  kDrawHookNodeFilter = 9,    // non-zero result: a hierarchy node's mesh is not drawn [gDrawNodeFilter]
  kDrawHookCount = 10,
};
inline constexpr uint32_t kDrawHookDefaultSlot = kDrawHookBatchB;

struct DrawHookTable {
  rex::be<uint32_t> hooks[kDrawHookCount];  // guest functions, 0 = no hook
};

REX_DECLARE_GLOBAL(DrawHookTable, gDrawHookTable);  // [gDrawHooks]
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

// The word of a batch hook's buffer that the default hook clears.
inline constexpr uint32_t kDrawHookDefaultWord = 36;

// Makes the block (kDrawScratchBytes long) the per-frame draw scratch area,
// clears the hook table, puts the default hook in its slot and resets the draw
// state.
void DrawInit(uint32_t scratch, uint32_t size);
// Called before the tasks draw: resets the draw state (empty scratch area and
// part queues) and turns depth writes back on (the state-flag word 0).
void DrawFrameReset();
// The render core's copy of a texture's description into the work block.
void DrawCopyPlatformRecord(uint32_t texture);
// The hook installed in the default slot [DrawHookDefaultClear]: stores 0.0 in
// the float kDrawHookDefaultWord bytes into the batch hook's buffer.
void DrawHookDefault(uint32_t buffer);
