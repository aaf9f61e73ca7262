// The run-once registry: every relocatable file is prepared by the function
// registered for its type tag, once; byte 0 of the file becomes '!' after the
// preparation function returns.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint8_t kFilePrepared = '!';
inline constexpr uint8_t kFileStored = '#';
inline constexpr uint32_t kRunOnceEntries = 32;

struct RunOnceEntry {
  rex::be<uint32_t> function;  // 0 ends the table
  char tag[4];                 // NUL-terminated
};
REX_CHECK_SIZE(RunOnceEntry, 8);

// The table as the game image holds it, followed by the entry count (-1 until counted).
struct RunOnceTable {
  RunOnceEntry entries[kRunOnceEntries];
  rex::be<int32_t> count;
};
REX_CHECK_SIZE(RunOnceTable, 260);

REX_DECLARE_GLOBAL(RunOnceTable, gRunOnceTable);

// 1 when a preparation function was called, 0 when the file was already prepared
// or its tag names no entry (then it is logged and left unmarked).
uint32_t RunOnce(uint32_t file);
