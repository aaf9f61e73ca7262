// The common interface of the media buffer family: chunks (spans of guest
// memory), the two lanes (0 free space, 1 data), the twelve-entry operation
// table every handle begins with, and the family's shared error conventions.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct MediaChunk {
  rex::be<uint32_t> data;   // 0 for an empty chunk
  rex::be<int32_t> length;  // 0 or less is empty
};
REX_CHECK_SIZE(MediaChunk, 8);

inline constexpr int32_t kMediaLaneFree = 0;
inline constexpr int32_t kMediaLaneData = 1;
inline constexpr int32_t kMediaLaneErrorCode = -3;

// Positions (word indexes) in a buffer family's operation table. The first
// three entries are called by nothing and hold a function that reports so.
enum MediaBufferOp : uint32_t {
  kMediaBufDestroy = 3,
  kMediaBufGetIdentifier = 4,
  kMediaBufReset = 5,
  kMediaBufGetChunk = 6,
  kMediaBufUngetChunk = 7,
  kMediaBufPutChunk = 8,
  kMediaBufGetAmount = 9,
  kMediaBufCheckChunk = 10,
  kMediaBufSetErrorCallback = 11,
  kMediaBufOpCount = 12,
};

struct MediaBufferOps {
  rex::be<uint32_t> entries[kMediaBufOpCount];
};

// Cuts a chunk: the head keeps at most `maximum` bytes, the rest the remainder
// ({0, 0} when nothing remains). The head may be the source record.
void MediaChunkSplit(uint32_t source, int32_t maximum, uint32_t head, uint32_t rest);
