/*
 * Stores debug text in two parallel guest arrays, one for characters and one for colours, that
 * share a cell index. DebugTextPrintf formats into a stack buffer and hands it to DebugTextPut,
 * which does the range checks and writes with the colour last set.
 */
#include "game/render/helpers/debug_text.h"

#include <algorithm>
#include <cstring>

#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/format.h"

REX_GLOBAL(DebugTextCharGrid, gDebugTextChars);
REX_GLOBAL(DebugTextColorGrid, gDebugTextColors);
REX_GLOBAL(rex::be<uint32_t>, gDebugTextColor);

namespace {

// The variadic arguments of DebugTextPrintf: the integer registers after the format.
constexpr int kFirstArgumentRegister = 6;
constexpr int kLastArgumentRegister = 10;

}  // namespace

void DebugTextClear() { std::memset(gDebugTextChars->cell, 0, sizeof(gDebugTextChars->cell)); }

void DebugTextSetColor(uint32_t colour) { *gDebugTextColor = colour; }

void DebugTextPut(int32_t column, int32_t row, uint32_t text) {
  if (text == 0) return;
  const size_t length = rex::GuestStrlen(text);
  if (length == 0) return;
  // The 64-bit product keeps a huge row from overflowing before the range check. The check covers
  // the final cell, not the column: column 70 in row 2 gives 198, which is row 3, column 6.
  const int64_t start = int64_t{row} * kDebugTextColumns + column;
  if (start < 0 || start >= kDebugTextCells) {
    rex::log::Get("render").error("debug text at column {}, row {} lies outside the {} x {} grid; it is dropped",
                                  column, row, kDebugTextColumns, kDebugTextRows);
    return;
  }
  const auto first = static_cast<size_t>(start);
  // From row 27, column 60 the start is 1,788, so 4 of 10 characters fit.
  const size_t written = std::min(length, kDebugTextCells - first);
  if (written < length) {
    rex::log::Get("render").warn("debug text at column {}, row {} runs past the grid; {} of its {} characters are cut",
                                 column, row, length - written, length);
  }
  const uint8_t* characters = rex::GuestPtr<uint8_t>(text);
  const uint32_t colour = *gDebugTextColor;
  for (size_t i = 0; i < written; ++i) {
    gDebugTextChars->cell[first + i] = characters[i];
    gDebugTextColors->cell[first + i] = colour;
  }
}

void DebugTextPrintf(rex::PPCContext& context) {
  const auto column = static_cast<int32_t>(context.r[3]);
  const auto row = static_cast<int32_t>(context.r[4]);
  const auto format = static_cast<uint32_t>(context.r[5]);
  // The five registers are laid out as consecutive 8-byte slots, 40 bytes in all, so the formatter
  // can walk them as an argument list.
  rex::GuestStackAllocation arguments(8 * (kLastArgumentRegister - kFirstArgumentRegister + 1));
  for (int r = kFirstArgumentRegister; r <= kLastArgumentRegister; ++r) {
    rex::Store<uint64_t>(arguments.address() + 8 * (r - kFirstArgumentRegister), context.r[r]);
  }
  rex::GuestStackAllocation buffer(kDebugTextFormatBytes);
  const uint32_t limit = kDebugTextFormatBytes - 1;
  const int32_t length = sdk::crt::_vsnprintf(buffer.address(), limit, format, arguments.address());
  // _vsnprintf returns a negative value when the text does not fit, and adds no terminator when it
  // fills the limit exactly, so both cases get one at byte 255. A text of exactly 255 characters
  // is complete and is not logged.
  if (length < 0 || static_cast<uint32_t>(length) == limit) {
    rex::Store<uint8_t>(buffer.address() + limit, 0);
    if (length < 0) {
      rex::log::Get("render").warn("debug text at column {}, row {} is longer than {} characters; it is cut", column,
                                   row, limit);
    }
  }
  DebugTextPut(column, row, buffer.address());
}

REX_FUNC(DebugTextClear);
REX_FUNC(DebugTextSetColor);
REX_FUNC(DebugTextPut);
REX_FUNC(DebugTextPrintf);
