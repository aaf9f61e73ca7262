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

#include "media/file_read/afs_toc.h"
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
  rex::be<uint32_t> reserved;
  rex::be<uint32_t> recordSize;
  rex::be<int32_t> entryCount;
  rex::be<uint16_t> entryCount16;
  uint8_t reservedByte;
  uint8_t sizeForm;  // 1 = 32-bit byte sizes, else 16-bit sector counts
  char name[kMediaFsArchiveNameSize];
  rex::be<uint32_t> openMode;
  rex::be<int32_t> baseSector;
  // The size table follows.
};
REX_CHECK_SIZE(MediaFsArchive, kAfsRecordFixedBytes);

struct MediaFsArchiveOpenState {
  rex::be<int32_t> archiveId;
  rex::be<int32_t> status;
  rex::be<uint32_t> readingHandle;
  rex::be<int32_t> entriesParsed;
  rex::be<uint32_t> buffer;
  rex::be<int32_t> bufferSectors;
  rex::be<uint32_t> recordCapacity;
};

struct MediaFsArchives {
  rex::be<uint32_t> records[kMediaFsArchiveCount];
  MediaFsArchiveOpenState open;
  uint8_t tocStorage[kMediaFsTocBufferSize + 32];  // the 32-byte aligned buffer lies inside
};
REX_DECLARE_GLOBAL(MediaFsArchives, gMediaFsArchives);

// What an archive open reads and where it keeps the table.
struct MediaFsArchiveOpenArgs {
  int32_t archiveId;
  int32_t parentArchiveId;  // with a null path: the archive that holds this one as an entry
  int32_t parentEntry;
  uint32_t path;  // the archive file, or 0 for an archive stored as an entry
  uint32_t mode;
  int32_t baseSector;   // the archive's first sector within its file (path form)
  int32_t sectorLimit;  // the archive's sectors (path form); 0x7FFFFFFF for the whole file
  uint32_t record;
  uint32_t recordBytes;  // the record's room, at least 284 bytes
  uint32_t buffer;       // the table buffer: a multiple of 4, read in whole sectors
  int32_t bufferBytes;
  AfsSizeForm sizeForm;
};

// Starts opening an archive, from its own file or from an entry of an archive
// already open; the caller holds the player lock. 0, or -1 / -3 on failure.
int32_t MediaFsArchiveOpenCore(const MediaFsArchiveOpenArgs& args);
// Starts opening the archive at `path` as `archive_id` into `record`, which holds
// `record_bytes` bytes (at least 284), with the 16-bit size form; 0, or -1 / -3 on failure.
int32_t MediaFsArchiveOpen(int32_t archive_id, uint32_t path, uint32_t mode, uint32_t record, uint32_t record_bytes);
int32_t MediaFsArchiveStatus(int32_t archive_id);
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
