/*
 * Does the blocking file work behind the device's handles. Each request body receives the guest
 * address of a request, makes its system calls and leaves the outcome there, where the device
 * collects it later; an open may also run directly on the opening thread. Open and create supply
 * the system file that the transfers, size change and commit then use, and the commit closes it,
 * so it has to be the last request for that file. The two 64-bit helpers join and split the halves
 * that the system calls handle as 32-bit words.
 */
#include "media/platform_fs/platform_requests.h"

#include <algorithm>
#include <optional>

#include "media/platform_fs/chunk_transfer.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/files.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/threads.h"

namespace {

using namespace sdk::sys;

constexpr uint32_t kShareReadWrite = 3;
constexpr uint32_t kOpenExisting = 3;
constexpr uint32_t kOpenAlways = 4;
constexpr uint32_t kOverlappedNoBuffering = 0x60000000;

// Moves the request's bytes chunk by chunk.
void Transfer(uint32_t address, media::TransferDirection direction) {
  auto* request = rex::GuestPtr<MediaPlatformTransferRequest>(address);
  // Fixed before the loop because bytes is counted down inside it.
  const int32_t chunks = media::ChunksOf(request->bytes);
  rex::GuestStackAllocation transferred(4);
  const uint32_t overlapped = address + offsetof(MediaPlatformTransferRequest, overlapped);
  for (int32_t chunk = 0; chunk < chunks; ++chunk) {
    // Leaving here still sets status 0; bytes then holds what was not moved.
    if (request->cancel != 0) break;
    const int32_t wanted = std::min<int32_t>(request->bytes, kMediaChunkSize);
    // Unbuffered files take whole sectors only, so a last piece is rounded up: 5000 bytes become
    // 6144. The buffer must have room for the rounded amount.
    const uint32_t n = (static_cast<uint32_t>(wanted) + kMediaSectorSize - 1) & ~(kMediaSectorSize - 1);
    if (const std::optional<uint32_t> error =
            media::TransferChunk(direction, request->file, request->buffer, n, overlapped, transferred.address())) {
      request->error = *error;
      request->status = -1;
      return;
    }
    request->offset = request->offset + n;
    request->buffer = request->buffer + n;
    // Rounding can take this below zero, as 5000 - 6144 = -1144, which is why the loop runs on the
    // chunk count and not on bytes.
    request->bytes = request->bytes - static_cast<int32_t>(n);
    // The next chunk takes its file position from these two words, so they must follow offset each
    // time.
    request->overlapped.offset_low = static_cast<uint32_t>(request->offset);
    request->overlapped.offset_high = static_cast<uint32_t>(request->offset >> 32);
  }
  request->status = 0;
}

// Stores 0 rather than the invalid handle value, because the device treats file 0 as no file.
void FailOpen(MediaPlatformOpenRequest* request) {
  request->file = 0;
  request->error = SysGetLastError();
  request->status = -1;
}

}  // namespace

void MediaPlatformReqOpen(uint32_t address) {
  auto* request = rex::GuestPtr<MediaPlatformOpenRequest>(address);
  const uint32_t file =
      SysCreateFile(request->path, kGenericRead, kShareReadWrite, 0, kOpenExisting, kOverlappedNoBuffering, 0);
  if (file == kInvalidHandleValue) return FailOpen(request);
  request->file = file;
  rex::GuestStackAllocation size(8);
  if (MediaPlatformGetSize64(file, size.address()) == 0) {
    SysCloseHandle(file);
    return FailOpen(request);
  }
  request->size = rex::Load<uint64_t>(size.address());
  request->sectors = media::SectorsOf(request->size);
  request->status = 0;
}

// An existing file is opened as it is and not truncated, while the request reports size 0, so the
// record's length counts from the start.
void MediaPlatformReqCreate(uint32_t address) {
  auto* request = rex::GuestPtr<MediaPlatformOpenRequest>(address);
  const uint32_t file =
      SysCreateFile(request->path, kGenericWrite, kShareReadWrite, 0, kOpenAlways, kOverlappedNoBuffering, 0);
  if (file == kInvalidHandleValue) return FailOpen(request);
  request->file = file;
  SysSetFilePointer(file, 0, 0, 0);
  request->size = 0;
  request->sectors = 0;
  request->status = 0;
}

// A read of many chunks is shared with helper threads; the others move one chunk after the other.
void MediaPlatformReqRead(uint32_t address) {
  auto& request = *rex::GuestPtr<MediaPlatformTransferRequest>(address);
  if (media::ChunksOf(request.bytes) >= media::kSharedReadChunks) return media::ReadChunksShared(request);
  Transfer(address, media::TransferDirection::kRead);
}
void MediaPlatformReqWrite(uint32_t request) { Transfer(request, media::TransferDirection::kWrite); }

void MediaPlatformReqSetSize(uint32_t address) {
  auto* request = rex::GuestPtr<MediaPlatformSizeRequest>(address);
  const int64_t size = request->size;
  // The file is cut or extended at its pointer, so the pointer has to be moved first; if that
  // fails, the end is left alone.
  if (MediaPlatformSetPointer64(request->file, size, 0, 0) != 0 && SysSetEndOfFile(request->file) != 0) {
    SysSetLastErrorFromStatus();
    request->sectors = media::SectorsOf(static_cast<uint64_t>(size));
    request->status = 0;
    return;
  }
  request->error = SysGetLastError();
  request->status = -1;
}

void MediaPlatformReqCommit(uint32_t address) {
  auto* request = rex::GuestPtr<MediaPlatformCommitRequest>(address);
  const uint32_t file = request->file;
  // Every step runs (the file is closed either way); the first failure is the request's outcome.
  uint32_t error = 0;
  if (SysFlushFileBuffers(file) == 0) error = SysGetLastError();
  // The call stands before the error test so that it runs even after a failed flush. The close
  // below is written the same way; testing error first there would leave the file open.
  if (request->time != 0 && SysSetFileTime(file, 0, 0, request->time) == 0 && error == 0) error = SysGetLastError();
  if (SysCloseHandle(file) == 0 && error == 0) error = SysGetLastError();
  if (error == 0) SysSetLastErrorFromStatus();
  request->error = error;
  request->done = error == 0 ? 0 : -1;
}

// Leaves done alone; CollectRename sets it once the outcome has been taken.
void MediaPlatformReqRename(uint32_t address) {
  auto* request = rex::GuestPtr<MediaPlatformRenameRequest>(address);
  if (SysMoveFile(request->old_name, request->new_name) != 0) {
    SysSetLastErrorFromStatus();
    request->status = 0;
  } else {
    request->error = SysGetLastError();
    request->status = -1;
  }
}

int32_t MediaPlatformGetSize64(uint32_t file, uint32_t result_address) {
  if (file == 0 || result_address == 0) return 0;
  rex::GuestStackAllocation high(4);
  const uint32_t low = SysGetFileSize(file, high.address());
  // 0xFFFFFFFF is also a valid low half, for instance of a file of 4,294,967,295 bytes, so only
  // the last error tells a failure apart.
  if (low == 0xFFFFFFFF && SysGetLastError() != 0) return 0;
  rex::Store<uint64_t>(result_address, (uint64_t{rex::Load<uint32_t>(high.address())} << 32) | low);
  return 1;
}

int32_t MediaPlatformSetPointer64(uint32_t file, int64_t distance, uint32_t position_address, uint32_t method) {
  if (file == 0) return 0;
  rex::GuestStackAllocation high(4);
  // The high word is both input and output: a distance of 0x180000000 passes high 1 and low
  // 0x80000000, and the call replaces the high word with that of the new position.
  rex::Store<uint32_t>(high.address(), static_cast<uint32_t>(static_cast<uint64_t>(distance) >> 32));
  const uint32_t low = SysSetFilePointer(file, static_cast<int32_t>(distance), high.address(), method);
  if (low == 0xFFFFFFFF && SysGetLastError() != 0) return 0;
  if (position_address != 0) {
    rex::Store<uint64_t>(position_address, (uint64_t{rex::Load<uint32_t>(high.address())} << 32) | low);
  }
  return 1;
}

REX_FUNC(MediaPlatformReqOpen);
REX_FUNC(MediaPlatformReqCreate);
REX_FUNC(MediaPlatformReqRead);
REX_FUNC(MediaPlatformReqWrite);
REX_FUNC(MediaPlatformReqSetSize);
REX_FUNC(MediaPlatformReqCommit);
REX_FUNC(MediaPlatformReqRename);
REX_FUNC(MediaPlatformGetSize64);
REX_FUNC(MediaPlatformSetPointer64);
