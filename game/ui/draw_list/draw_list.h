// The draw list: the frame's depth-sorted queue of 2D draw requests. Tasks
// append requests (a draw function, two arguments for it and a depth) during
// the task pass; once per frame the list is sorted, deepest first, each
// request's function is called, and the list is emptied.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kDrawListCapacity = 128;

struct DrawListEntry {
  rex::be<int32_t> key;        // +0 depth key; the larger key is drawn first
  rex::be<uint32_t> callback;  // +4 guest function, called as callback(arg_a, arg_b)
  rex::be<uint32_t> arg_a;     // +8
  rex::be<uint32_t> arg_b;     // +12
};
REX_CHECK_SIZE(DrawListEntry, 16);

// The entries, then the count of those in use right behind them.
struct DrawList {
  DrawListEntry entries[kDrawListCapacity];  // [gDrawList]
  rex::be<int32_t> count;                    // [gDrawListCount] 0 to 128
};
REX_CHECK_OFFSET(DrawList, count, 2048);
REX_CHECK_SIZE(DrawList, 2052);

REX_DECLARE_GLOBAL(DrawList, gDrawList);

// Appends a request whose key is depth x kDrawListDepthScale rounded to a
// float, truncated towards zero and saturated (NaN gives the smallest key).
// A request beyond the 128th of a frame is refused (logged).
void DrawListAdd(uint32_t callback, uint32_t arg_a, uint32_t arg_b, float depth);
// Sorts the entries by key, largest first (a selection sort: among equal keys
// the lowest index is taken at each position), calls each entry's function,
// restores the current data block and empties the list. An empty list does
// nothing. Requests added while drawing are dropped with the rest.
void DrawListSortAndDraw();
// The same as DrawListSortAndDraw, for the screens that draw from their own task.
void DrawListDraw();
// Empties the list without drawing.
void DrawListClear();
