// The buffer family's operations called through a handle's own table, so that
// stream buffers, memory buffers and chunk lists serve the same callers. Chunks
// are guest records (MediaChunk); side 0 is free space, side 1 data.
#pragma once

#include <cstdint>

#include "media/buffer/media_chunk.h"
#include "rex/cpu/guest_call.h"

namespace media {

inline void BufferRelease(uint32_t buffer) { rex::GuestVirtualCall(buffer, kMediaBufDestroy); }
inline void BufferReset(uint32_t buffer) { rex::GuestVirtualCall(buffer, kMediaBufReset); }
// The `most` that takes the whole contiguous stretch.
inline constexpr int32_t kWholeSide = 0x7FFFFFFF;
// The first contiguous stretch at the head of the side, at most `most` bytes.
inline void BufferTake(uint32_t buffer, int32_t side, int32_t most, uint32_t chunk) {
  rex::GuestVirtualCall(buffer, kMediaBufGetChunk, side, most, chunk);
}
// Gives a taken chunk (or its unconsumed rest) back to the head of its side.
inline void BufferReturn(uint32_t buffer, int32_t side, uint32_t chunk) {
  rex::GuestVirtualCall(buffer, kMediaBufUngetChunk, side, chunk);
}
// Appends the chunk's bytes to the tail of the side.
inline void BufferAdd(uint32_t buffer, int32_t side, uint32_t chunk) {
  rex::GuestVirtualCall(buffer, kMediaBufPutChunk, side, chunk);
}
inline int32_t BufferBytes(uint32_t buffer, int32_t side) {
  return rex::GuestVirtualCall<int32_t>(buffer, kMediaBufGetAmount, side);
}

}  // namespace media
