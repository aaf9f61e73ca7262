// AFS archives: the resource loader numbers each archive 0 to 255 and opens
// it once; its table of contents is read step by step through a file-read
// handle while the loader polls MediaFsArchiveStatus, into an archive record
// the loader supplies. Entries follow each other in index order, each on a
// 2048-byte boundary, and are opened by (archive id, entry number).
//
// An archive may itself be stored as an entry of an open archive; its table
// and entries are then read from the parent's file, from that entry's sector.
//
// The open takes the record's room in bytes as well: a table that would not
// fit in it is refused instead of being written past its end.
#pragma once

#include <cstdint>
#include <string>

#include "media/file_handle/afs_toc.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaFsArchiveCount = 256;
inline constexpr uint32_t kMediaFsArchiveNameSize = 256;
inline constexpr uint32_t kMediaFsTocBufferSize = 2048;

enum MediaFsArchiveStatusCode : int32_t {
  kMediaArchiveIdle = 1,
  kMediaArchiveReading = 2,
  kMediaArchiveOpen = 3,
  kMediaArchiveFailed = 4,
};

struct MediaFsArchive {
  rex::be<uint32_t> unused_0;
  rex::be<uint32_t> record_size;
  rex::be<int32_t> entry_count;
  rex::be<uint16_t> entry_count16;
  uint8_t unused_14;
  uint8_t size_form;  // 1 = 32-bit byte sizes, else 16-bit sector counts
  char name[kMediaFsArchiveNameSize];
  rex::be<uint32_t> open_mode;
  rex::be<int32_t> base_sector;
  // The size table follows.
};
REX_CHECK_SIZE(MediaFsArchive, kAfsRecordFixedBytes);

struct MediaFsArchiveOpenState {
  rex::be<int32_t> archive_id;
  rex::be<int32_t> status;
  rex::be<uint32_t> reading_handle;
  rex::be<int32_t> entries_parsed;
  rex::be<uint32_t> buffer;
  rex::be<int32_t> buffer_sectors;
  rex::be<uint32_t> record_capacity;
};

struct MediaFsArchives {
  rex::be<uint32_t> records[kMediaFsArchiveCount];
  MediaFsArchiveOpenState open;
  uint8_t toc_storage[kMediaFsTocBufferSize + 32];  // the 32-byte aligned buffer lies inside
};
REX_DECLARE_GLOBAL(MediaFsArchives, gMediaFsArchives);

// What an archive open reads and where it keeps the table.
struct MediaFsArchiveOpenArgs {
  int32_t archive_id;
  int32_t parent_archive_id;  // with a null path: the archive that holds this one as an entry
  int32_t parent_entry;
  uint32_t path;  // the archive file, or 0 for an archive stored as an entry
  uint32_t mode;
  int32_t base_sector;   // the archive's first sector within its file (path form)
  int32_t sector_limit;  // the archive's sectors (path form); 0x7FFFFFFF for the whole file
  uint32_t record;
  uint32_t record_bytes;  // the record's room, at least 284 bytes
  uint32_t buffer;        // the table buffer: a multiple of 4, read in whole sectors
  int32_t buffer_bytes;
  AfsSizeForm size_form;
};

// Starts opening an archive, from its own file or from an entry of an archive
// already open; the caller holds the player lock. 0, or -1 / -3 on failure.
int32_t MediaFsArchiveOpenCore(const MediaFsArchiveOpenArgs& args);
// Starts opening the archive at `path` as `archive_id` into `record`, which holds
// `record_bytes` bytes (at least 284), with the 16-bit size form; 0, or -1 / -3 on failure.
int32_t MediaFsArchiveOpen(int32_t archive_id, uint32_t path, uint32_t mode, uint32_t record, uint32_t record_bytes);
int32_t MediaFsArchiveStatus(int32_t archive_id);
// Why the last archive open (or its start, or a poll) that failed did, as it was
// reported ("an entry is larger than 65,535 sectors"); empty when none has failed
// since the last open began. Host side.
std::string MediaFsArchiveOpenFault();
uint32_t MediaFsOpenEntry(int32_t archive_id, int32_t entry);
int32_t MediaFsArchiveGetEntry(int32_t archive_id, int32_t entry, uint32_t name, uint32_t mode_out, uint32_t start_out,
                               uint32_t sectors_out);
int32_t MediaFsArchiveLookup(int32_t archive_id, int32_t entry, uint32_t name, uint32_t mode_out, uint32_t start_out,
                             uint32_t sectors_out, uint32_t bytes_out);
int32_t MediaFsHandleOpenEntryWait(uint32_t handle, int32_t archive_id, int32_t entry);
int32_t MediaFsHandleOpenEntry(uint32_t handle, int32_t archive_id, int32_t entry);
int32_t MediaFsCheckEntry(int32_t archive_id, int32_t entry);
int32_t MediaFsCheckArchiveArgs(int32_t archive_id, uint32_t record);
// Clears the archive table and the open state (the file-read tables' set-up does this).
void MediaFsArchivesReset();
