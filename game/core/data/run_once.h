// The run-once registry: every relocatable file is prepared by the function
// registered for its type tag, once. A preparation function records the files
// it accepts (game/core/data/prepared_blocks.h); byte 0 of an accepted file
// becomes '!' after the function returns, and a refused file keeps its '#'.
#pragma once

#include <cstdint>

#include "game/core/data/prepared_blocks.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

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

// 1 when the file was prepared now; 0 when this run prepared it before, or
// when it is refused: it arrives marked '!' though this run never prepared it,
// its tag names no entry, or its preparation function refused it (each logged).
uint32_t RunOnce(uint32_t file);
// RunOnce's steps for a registry of the caller's own, whose preparation
// function for a file `preparer_of` answers (0 when there is none). `caller`
// names the log lines.
uint32_t RunOnceWith(const char* caller, uint32_t file, uint32_t (*preparer_of)(uint32_t file));
// The preparation function that RunOnce would call for the file now; 0 when
// RunOnce would call none.
uint32_t RunOncePreparer(uint32_t file);
// The preparation function registered for the file's type tag, whether or not
// the file is prepared; 0 for none.
uint32_t RunOnceTagFunction(uint32_t file);
