// The media system module: a registry of directory-scan objects. An object is
// made for one directory: it walks the directory to a depth, opens a handle
// to every sub-directory it meets and holds them open until it is destroyed,
// and it answers whether a path lies in its directory within that depth (the
// platform file device asks before it opens a file). The registry is
// reference-counted and has a lock of its own; the last release frees every
// object still registered.
#pragma once

#include <cstdint>

#include "media/os/media_lock.h"
#include "media/paths/media_path.h"

inline constexpr uint32_t kMediaDirScanHeaderBytes = 304;
inline constexpr uint32_t kMediaDirScanSmallestBuffer = 308;

// Placed at the start of its buffer moved up to a multiple of 4; the handle
// slots follow the 304-byte header.
struct MediaDirScan {
  rex::be<uint32_t> previous;     // +0, toward the list head
  rex::be<uint32_t> next;         // +4
  rex::be<uint32_t> buffer;       // +8, what is freed
  rex::be<uint32_t> allocated;    // +12, 1: the buffer came from the heap
  rex::be<int32_t> capacity;      // +16, bytes from the object to the buffer's end
  rex::be<int32_t> used;          // +20, the next free handle slot's offset
  rex::be<uint32_t> state;        // +24, 1 while walking, 2 ready
  rex::be<uint32_t> unused_28;    // +28
  char path[kMediaPathSize];      // +32, no trailing backslash
  rex::be<int32_t> path_length;   // +292
  rex::be<int32_t> depth;         // +296, separators a covered path may have after the directory; -1: any
  rex::be<int32_t> handle_count;  // +300
};
REX_CHECK_OFFSET(MediaDirScan, next, 4);
REX_CHECK_OFFSET(MediaDirScan, buffer, 8);
REX_CHECK_OFFSET(MediaDirScan, allocated, 12);
REX_CHECK_OFFSET(MediaDirScan, capacity, 16);
REX_CHECK_OFFSET(MediaDirScan, used, 20);
REX_CHECK_OFFSET(MediaDirScan, state, 24);
REX_CHECK_OFFSET(MediaDirScan, unused_28, 28);
REX_CHECK_OFFSET(MediaDirScan, path, 32);
REX_CHECK_OFFSET(MediaDirScan, path_length, 292);
REX_CHECK_OFFSET(MediaDirScan, depth, 296);
REX_CHECK_OFFSET(MediaDirScan, handle_count, 300);
REX_CHECK_SIZE(MediaDirScan, kMediaDirScanHeaderBytes);

struct MediaDirScanRegistry {
  MediaLockSlot lock;
  rex::be<int32_t> use_count;  // changed atomically
  rex::be<uint32_t> head;      // the most recently registered object
};
REX_DECLARE_GLOBAL(MediaDirScanRegistry, gMediaDirScanRegistry);  // [gMediaSysModule]

int32_t MediaSysModuleInit();
int32_t MediaSysModuleFinish();
int32_t MediaDirScanCreate(uint32_t path, int32_t depth, uint32_t buffer, uint32_t size, uint32_t out);
int32_t MediaDirScanDestroy(uint32_t object);
int32_t MediaDirScanMeasure(uint32_t path, int32_t depth, uint32_t out);
// out = 1 when a registered object covers the path. [MediaDirScanLookup]
int32_t MediaDirScanContains(uint32_t path, uint32_t out);
int32_t MediaDirScanFree(uint32_t object);
int32_t MediaDirScanMatch(uint32_t object, uint32_t full_path, uint32_t out);
// The walk's callbacks.
int32_t MediaDirScanCountEntry(uint32_t counter, uint32_t path);
int32_t MediaDirScanOpenEntry(uint32_t object, uint32_t path);
