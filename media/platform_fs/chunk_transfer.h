// The chunks of a platform file transfer: one chunk through an overlapped
// block, and a large read whose chunks the worker shares with helper threads.
#pragma once

#include <cstdint>
#include <optional>

#include "media/platform_fs/platform_requests.h"

namespace media {

enum class TransferDirection { kRead, kWrite };

// A read of this many chunks or more is shared with the helper threads.
inline constexpr int32_t kSharedReadChunks = 16;

// The chunks of a transfer of `bytes`, a partial last one counted as a whole one.
inline int32_t ChunksOf(int32_t bytes) { return bytes / kMediaChunkSize + (bytes % kMediaChunkSize != 0 ? 1 : 0); }

// Moves one chunk of `bytes` at the overlapped block's offset; `transferred`
// is a guest word for the system's count. An end of file while reading
// zero-fills the rest of the chunk and is no failure. Nothing when the chunk
// moved, else the platform error code.
std::optional<uint32_t> TransferChunk(TransferDirection direction, uint32_t file, uint32_t buffer, uint32_t bytes,
                                      uint32_t overlapped, uint32_t transferred);

// The read request's chunks taken in order by the calling thread and up to
// two helper threads (fewer on a host of fewer processors), each chunk
// through an overlapped block of its taker. Each taker looks at the cancel
// flag before it takes a chunk and stops after a failure; every chunk taken
// is finished before the call returns. The request ends as the one-by-one
// read would leave it: its offset, buffer, bytes and overlapped offset past
// the chunks done, up to the first failing chunk, whose error it keeps.
void ReadChunksShared(MediaPlatformTransferRequest& request);

}  // namespace media
