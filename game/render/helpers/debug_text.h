// The debug text grid: 28 rows of 64 characters, each cell with a colour
// word, that debug pages print into during a frame. The frame loop empties the
// characters once per frame; nothing draws the grid.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/cpu/ppc_context.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kDebugTextColumns = 64;
inline constexpr int32_t kDebugTextRows = 28;
inline constexpr int32_t kDebugTextCells = kDebugTextColumns * kDebugTextRows;  // 1,792
// The formatting buffer of DebugTextPrintf: at most 255 characters and a terminator.
inline constexpr uint32_t kDebugTextFormatBytes = 256;

// Row-major: cell = row x 64 + column.
struct DebugTextCharGrid {
  uint8_t cell[kDebugTextCells];
};
struct DebugTextColorGrid {
  rex::be<uint32_t> cell[kDebugTextCells];
};

REX_DECLARE_GLOBAL(DebugTextCharGrid, gDebugTextChars);
REX_DECLARE_GLOBAL(DebugTextColorGrid, gDebugTextColors);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDebugTextColor);  // stored into every cell written

// Sets every character to 0; the colour cells keep their colours.
void DebugTextClear();
void DebugTextSetColor(uint32_t colour);
// Writes a zero-terminated guest string from cell row x 64 + column on, each
// character with the current colour; a text longer than its row goes on at the
// start of the next. A null text writes nothing. A start outside the grid
// writes nothing and a text running past the last cell is cut there (both
// logged).
void DebugTextPut(int32_t column, int32_t row, uint32_t text);
// DebugTextPrintf(column, row, format, arguments...) from guest code: formats
// into a 256-byte buffer (a longer text is cut to 255 characters, logged) and
// writes it with DebugTextPut. The arguments come in r6 to r10.
void DebugTextPrintf(rex::PPCContext& context);
