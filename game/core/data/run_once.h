// The run-once registry: every relocatable file is prepared by the function
// registered for its type tag, once. A preparation function records the files
// it accepts (game/core/data/prepared_blocks.h); byte 0 of an accepted file
// becomes '!' after the function returns, and a refused file keeps its '#'.
#pragma once

#include <cstdint>

#include "game/core/data/prepared_blocks.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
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
// RunOnce's steps for a registry of the caller's own: its preparation function
// for the file, `preparer` (0 when its tag names none), is called with the file
// and `arguments`. `caller` names the log lines.
template <typename... Arguments>
uint32_t RunOnceWith(const char* caller, uint32_t file, uint32_t preparer, Arguments... arguments);
// The steps before and after the call: whether the file is to be prepared now
// (refusals logged), and 1 with the file marked when its function accepted it.
bool RunOnceAdmit(const char* caller, uint32_t file, uint32_t preparer);
uint32_t RunOnceRecord(uint32_t file);
// The preparation function that RunOnce would call for the file now; 0 when
// RunOnce would call none.
uint32_t RunOncePreparer(uint32_t file);
// The preparation function registered for the file's type tag, whether or not
// the file is prepared; 0 for none.
uint32_t RunOnceTagFunction(uint32_t file);

template <typename... Arguments>
uint32_t RunOnceWith(const char* caller, uint32_t file, uint32_t preparer, Arguments... arguments) {
  if (!RunOnceAdmit(caller, file, preparer)) return 0;
  rex::GuestCall(preparer, file, arguments...);
  return RunOnceRecord(file);
}
