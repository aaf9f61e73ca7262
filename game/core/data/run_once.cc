/*
 * Finds a file's preparation function by type tag and supplies the steps around its call.
 * RunOnceAdmit comes before the call and RunOnceRecord after it; between them the function itself
 * must record the file, which is how acceptance is told from refusal.
 */
#include "game/core/data/run_once.h"

#include "game/core/data/prepared_blocks.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/text.h"

// The table and its count lie together, as in the image's writable data.
REX_GLOBAL(RunOnceTable, gRunOnceTable);

namespace {

void CountEntries(RunOnceTable& table) {
  table.count = 0;
  if (table.entries[0].function == 0) return;
  int32_t count = 0;
  // The bound covers a full table, which has no zero function to end it.
  while (count < static_cast<int32_t>(kRunOnceEntries) && table.entries[count].function != 0) {
    table.count = ++count;
  }
}

}  // namespace

uint32_t RunOnceTagFunction(uint32_t file) {
  RunOnceTable& table = *gRunOnceTable;
  // Only the first lookup counts; the search below stops by itself at a zero function or after 32
  // entries.
  if (table.count == -1) CountEntries(table);
  for (uint32_t i = 0; i < kRunOnceEntries && table.entries[i].function != 0; ++i) {
    const uint32_t tag = rex::GuestAddressOf(table.entries[i].tag);
    // The tag follows the mark in byte 0, hence file + 1. Only the tag's own length is compared,
    // so the file's tag needs no terminator.
    if (sdk::crt::strncmp(tag, file + 1, sdk::crt::strnlen(tag, 4)) == 0) return table.entries[i].function;
  }
  return 0;
}

uint32_t RunOncePreparer(uint32_t file) { return PreparedBlockAwaited(file) ? RunOnceTagFunction(file) : 0; }

bool RunOnceAdmit(const char* caller, uint32_t file, uint32_t preparer) {
  if (!PreparedBlockAdmit(caller, file)) return false;
  if (preparer == 0) {
    rex::log::Cpu().error("{}: no preparation function for the type tag of the file at 0x{:08X}", caller, file);
    return false;
  }
  return true;
}

uint32_t RunOnceRecord(uint32_t file) {
  if (!PreparedBlockKnown(file)) return 0;  // refused, and logged, by the preparation function
  rex::Store<uint8_t>(file, kFilePrepared);
  return 1;
}

// The tag lookup runs even for a file already prepared; RunOnceAdmit then turns it away before any
// call.
uint32_t RunOnce(uint32_t file) { return RunOnceWith("RunOnce", file, RunOnceTagFunction(file)); }

REX_FUNC(RunOnce);
