#include "media/platform_fs/chunk_transfer.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/files.h"
#include "sdk/sys/last_error.h"

namespace media {
namespace {

using namespace sdk::sys;

constexpr int32_t kMostHelpers = 2;
constexpr uint32_t kHelperStackBytes = 0x4000;
constexpr int32_t kNoFailure = INT32_MAX;

// One read request shared by its takers: chunk i lies where the one-by-one
// read would move it (chunk 0 at the overlapped block's offset, the later
// ones after the request's offset).
class SharedRead {
 public:
  explicit SharedRead(MediaPlatformTransferRequest& request)
      : request_(request),
        file_(request.file),
        first_offset_((uint64_t{request.overlapped.offset_high} << 32) | request.overlapped.offset_low),
        offset_(request.offset),
        buffer_(request.buffer),
        bytes_(request.bytes),
        chunks_(ChunksOf(bytes_)) {}

  // Takes chunks until none is left, the request is cancelled or a chunk failed.
  void TakeChunks(uint32_t overlapped, uint32_t transferred) {
    auto* block = rex::GuestPtr<Overlapped>(overlapped);
    for (;;) {
      if (request_.cancel != 0 || failed_.load() != kNoFailure) return;
      const int32_t chunk = next_.fetch_add(1);
      if (chunk >= chunks_) return;
      const uint64_t offset = chunk == 0 ? first_offset_ : offset_ + BytesBefore(chunk);
      block->offset_low = static_cast<uint32_t>(offset);
      block->offset_high = static_cast<uint32_t>(offset >> 32);
      const std::optional<uint32_t> error =
          TransferChunk(TransferDirection::kRead, file_, buffer_ + static_cast<uint32_t>(BytesBefore(chunk)),
                        ChunkBytes(chunk), overlapped, transferred);
      if (error) {
        std::lock_guard lock(failure_mutex_);
        if (chunk < failed_.load()) {
          failed_.store(chunk);
          error_ = *error;
        }
        return;
      }
    }
  }

  // The request's words as the one-by-one read leaves them.
  void Finish() {
    const int32_t failed = failed_.load();
    const int32_t done = failed != kNoFailure ? failed : std::min(next_.load(), chunks_);
    const uint64_t moved = BytesBefore(done);
    request_.offset = offset_ + moved;
    request_.buffer = buffer_ + static_cast<uint32_t>(moved);
    request_.bytes = bytes_ - static_cast<int32_t>(moved);
    const uint64_t overlapped_offset = done == 0 ? first_offset_ : offset_ + moved;
    request_.overlapped.offset_low = static_cast<uint32_t>(overlapped_offset);
    request_.overlapped.offset_high = static_cast<uint32_t>(overlapped_offset >> 32);
    if (failed != kNoFailure) request_.error = error_;
    request_.status = failed != kNoFailure ? -1 : 0;
  }

 private:
  // Every chunk but the last is whole; the last is raised to whole sectors.
  uint32_t ChunkBytes(int32_t chunk) const {
    const int32_t wanted = std::min<int32_t>(bytes_ - chunk * kMediaChunkSize, kMediaChunkSize);
    return (static_cast<uint32_t>(wanted) + kMediaSectorSize - 1) & ~(kMediaSectorSize - 1);
  }
  uint64_t BytesBefore(int32_t chunk) const {
    if (chunk < chunks_) return uint64_t{static_cast<uint32_t>(chunk)} * kMediaChunkSize;
    return uint64_t{static_cast<uint32_t>(chunks_ - 1)} * kMediaChunkSize + ChunkBytes(chunks_ - 1);
  }

  MediaPlatformTransferRequest& request_;
  const uint32_t file_;
  const uint64_t first_offset_;
  const uint64_t offset_;
  const uint32_t buffer_;
  const int32_t bytes_;
  const int32_t chunks_;
  std::atomic<int32_t> next_{0};
  std::atomic<int32_t> failed_{kNoFailure};  // the lowest failing chunk
  std::mutex failure_mutex_;
  uint32_t error_ = 0;
};

void Help(SharedRead& read) {
  rex::GuestThreadScope guest_thread(0, kHelperStackBytes);
  rex::GuestStackAllocation overlapped(sizeof(Overlapped));  // zeroed: no event
  rex::GuestStackAllocation transferred(4);
  read.TakeChunks(overlapped.address(), transferred.address());
}

int32_t HelperCount() {
  static const int32_t count =
      std::clamp<int32_t>(static_cast<int32_t>(std::thread::hardware_concurrency()) - 1, 0, kMostHelpers);
  return count;
}

}  // namespace

std::optional<uint32_t> TransferChunk(TransferDirection direction, uint32_t file, uint32_t buffer, uint32_t bytes,
                                      uint32_t overlapped, uint32_t transferred) {
  const bool reads = direction == TransferDirection::kRead;
  // Cleared for every chunk: a platform that leaves the count alone at the end
  // of the file must not skip the zero fill.
  rex::Store<uint32_t>(transferred, 0);
  const uint32_t started =
      reads ? SysReadFile(file, buffer, bytes, 0, overlapped) : SysWriteFile(file, buffer, bytes, 0, overlapped);
  if (started == 0) {
    const uint32_t error = SysGetLastError();
    const bool goes_on = error == kErrorIoIncomplete || error == kErrorIoPending || (reads && error == kErrorHandleEof);
    if (!goes_on) return error;
  }
  if (SysGetOverlappedResult(file, overlapped, transferred, 1) == 0) {
    if (!reads || SysGetLastError() != kErrorHandleEof) return SysGetLastError();
  }
  if (reads) {
    const uint32_t moved = std::min(rex::Load<uint32_t>(transferred), bytes);
    std::memset(rex::GuestPtr(buffer + moved), 0, bytes - moved);
  } else {
    SysSetLastErrorFromStatus();
  }
  return std::nullopt;
}

void ReadChunksShared(MediaPlatformTransferRequest& request) {
  SharedRead read(request);
  std::vector<std::thread> helpers;
  for (int32_t i = 0; i < HelperCount(); ++i) {
    try {
      helpers.emplace_back(Help, std::ref(read));
    } catch (const std::system_error&) {
      break;  // a helper the host cannot start leaves its chunks to the takers there are
    }
  }
  rex::GuestStackAllocation transferred(4);
  read.TakeChunks(rex::GuestAddressOf(&request.overlapped), transferred.address());
  for (std::thread& helper : helpers) helper.join();
  read.Finish();
}

}  // namespace media
