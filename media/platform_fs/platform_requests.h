// Requests that the platform file device's worker threads execute: open,
// create, chunked read and write (overlapped, unbuffered, at most 128 KiB per
// chunk, whole sectors; a read of many chunks is shared with helper threads,
// chunk_transfer.h), size change, commit and rename. A body touches only its
// record, its file and its data buffer, takes none of the device's locks, and
// tells its outcome through the record's status and error words.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "sdk/sys/files.h"

inline constexpr uint32_t kMediaSectorSize = 2048;
inline constexpr int32_t kMediaChunkSize = 0x20000;

struct MediaPlatformOpenRequest {
  rex::be<uint32_t> path;
  rex::be<uint32_t> file;
  rex::be<uint64_t> size;
  rex::be<uint32_t> sectors;
  rex::be<int32_t> status;  // 0 success, -1 failure
  rex::be<uint32_t> error;
};
REX_CHECK_SIZE(MediaPlatformOpenRequest, 28);

struct MediaPlatformTransferRequest {
  rex::be<uint32_t> file;
  sdk::sys::Overlapped overlapped;
  rex::be<uint64_t> offset;
  rex::be<uint32_t> buffer;
  rex::be<int32_t> bytes;  // still to move
  rex::be<int32_t> status;
  rex::be<uint32_t> error;
  rex::be<uint32_t> cancel;  // non-zero ends the transfer before its next chunk
};
REX_CHECK_SIZE(MediaPlatformTransferRequest, 52);

struct MediaPlatformSizeRequest {
  rex::be<uint32_t> file;
  rex::be<int64_t> size;
  rex::be<uint32_t> sectors;
  rex::be<int32_t> status;
  rex::be<uint32_t> error;
};
REX_CHECK_SIZE(MediaPlatformSizeRequest, 24);

struct MediaPlatformCommitRequest {
  rex::be<uint32_t> file;
  rex::be<uint32_t> time;  // address of a 64-bit last-write time, or 0
  rex::be<int32_t> done;   // read as the status: 0 success, -1 failure
  rex::be<uint32_t> error;
};
REX_CHECK_SIZE(MediaPlatformCommitRequest, 16);

struct MediaPlatformRenameRequest {
  rex::be<uint32_t> old_name;
  rex::be<uint32_t> new_name;
  rex::be<uint32_t> done;  // 1 once the device has collected the rename
  rex::be<int32_t> status;
  rex::be<uint32_t> error;
};
REX_CHECK_SIZE(MediaPlatformRenameRequest, 20);

void MediaPlatformReqOpen(uint32_t request);
void MediaPlatformReqCreate(uint32_t request);
void MediaPlatformReqRead(uint32_t request);
void MediaPlatformReqWrite(uint32_t request);
void MediaPlatformReqSetSize(uint32_t request);
void MediaPlatformReqCommit(uint32_t request);
void MediaPlatformReqRename(uint32_t request);

// 1 on success, 0 on failure.
int32_t MediaPlatformGetSize64(uint32_t file, uint32_t result_address);
int32_t MediaPlatformSetPointer64(uint32_t file, int64_t distance, uint32_t position_address, uint32_t method);

namespace media {

// Sectors of a byte size, a partial last sector counted as a whole one.
inline uint32_t SectorsOf(uint64_t bytes) {
  return static_cast<uint32_t>((bytes + kMediaSectorSize - 1) / kMediaSectorSize);
}

}  // namespace media
