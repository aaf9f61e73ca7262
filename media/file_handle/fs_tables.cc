/*
 * Counts the users of the file-read tables and runs the same reset at both ends, so each new first
 * init starts from cleared tables.
 */
#include "media/file_handle/fs_tables.h"

#include <cstring>

#include "media/base/guest_record.h"
#include "media/file_handle/archive.h"
#include "media/file_handle/fs_handle.h"
#include "rex/cpu/registration.h"

namespace {

// Leaves use_count alone, because the init has already raised it.
void ResetTables() {
  MediaFsHandleTable& table = *gMediaFsHandles;
  for (MediaFsHandle& handle : table.handles) media::ClearRecord(handle);
  std::memset(static_cast<void*>(table.trace.records), 0xFF, sizeof(table.trace.records));
  for (auto& counter : table.trace.counters) counter = 0;
  table.trace.write_index = 0;
  MediaFsArchivesReset();
}

}  // namespace

void MediaFsTablesInit() {
  MediaFsHandleTable& table = *gMediaFsHandles;
  table.use_count = table.use_count + 1;
  if (table.use_count == 1) ResetTables();
}

void MediaFsTablesFinish() {
  MediaFsHandleTable& table = *gMediaFsHandles;
  if (table.use_count <= 0 || --table.use_count != 0) return;
  // Must precede the reset, which wipes the stream addresses that closing needs.
  MediaFsCloseAll();
  ResetTables();
}

REX_FUNC(MediaFsTablesInit);
REX_FUNC(MediaFsTablesFinish);
