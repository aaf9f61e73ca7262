// Copy requests of the platform file device: a source file open for reading
// is copied into a destination open for writing under a temporary name, in
// 64-sector reads and writes through two buffers; the destination is then
// trimmed to the source's size, committed and renamed to its final name, so a
// file with the final name is complete or absent. The media server steps
// every request of the list once per pass. Lock order: player lock, list
// lock, device lock.
#pragma once

#include <cstdint>

#include "media/os/media_lock.h"
#include "media/paths/media_path.h"
#include "media/platform_fs/platform_requests.h"
#include "rex/memory/guest_access.h"

enum MediaCopyStatus : uint32_t {
  kMediaCopyRequested = 1,
  kMediaCopyRunning = 2,
  kMediaCopyDone = 3,
  kMediaCopyFailed = 4,
};

enum MediaCopyStage : uint32_t {
  kMediaCopyTransfer = 2,
  kMediaCopyTrim = 3,
  kMediaCopyCommit = 4,
  kMediaCopyRename = 5,
};

inline constexpr int32_t kMediaCopyReadSectors = 64;

struct MediaPlatformCopyRequest {
  rex::be<uint32_t> status;
  rex::be<uint32_t> stage;
  rex::be<uint32_t> hold;
  char final_name[kMediaPathSize];
  char temp_name[kMediaPathSize];
  rex::be<uint32_t> source;
  rex::be<uint32_t> destination;
  rex::be<uint64_t> source_size;
  rex::be<uint64_t> written;
  rex::be<uint32_t> total_sectors;
  rex::be<int32_t> last_read;
  rex::be<uint32_t> read_count;
  rex::be<uint32_t> buffers[2];
  MediaPlatformRenameRequest rename;
  rex::be<uint32_t> rename_posted;
  rex::gptr<MediaPlatformCopyRequest> previous;
  rex::gptr<MediaPlatformCopyRequest> next;
};
REX_CHECK_OFFSET(MediaPlatformCopyRequest, source, 532);
REX_CHECK_SIZE(MediaPlatformCopyRequest, 608);

struct MediaPlatformCopyList {
  rex::be<uint32_t> use_count;
  MediaLockSlot lock;
  rex::gptr<MediaPlatformCopyRequest> head;
};
REX_DECLARE_GLOBAL(MediaPlatformCopyList, gMediaPlatformCopyList);

void MediaPlatformCopyListStart();
void MediaPlatformCopyListFinish();
void MediaPlatformCopyListService();
void MediaPlatformCopyStep(uint32_t request);
void MediaPlatformCopyRunStage(uint32_t request);
void MediaPlatformCopyTransfer(uint32_t request);
void MediaPlatformCopyCommit(uint32_t request);
void MediaPlatformCopyRename(uint32_t request);
void MediaPlatformCopyReset(uint32_t request);

// The file layer's start and finish, counted in the device state: the first
// start sets up the player lock and the copy list, the last finish takes them
// down. The platform service pass steps the copy list under the player lock.
void MediaFsLayerStart();
void MediaFsLayerFinish();
void MediaFsPlatformService();
