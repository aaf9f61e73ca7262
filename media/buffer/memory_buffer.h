// The memory buffer: a block of data already complete in memory, read once
// through the buffer interface (lane 1 only; lane 0 is always empty). 48
// handles in a fixed table.
#pragma once

#include <cstdint>

#include "media/buffer/media_chunk.h"

inline constexpr int32_t kMediaMemBufCount = 48;

// `read_pos` and `data_count` change together, so that their sum stays equal to `size`: after 30
// of 100 bytes are read they hold 30 and 70.
struct MediaMemBuf {
  rex::be<uint32_t> function_table;
  // A whole word here but a single byte in the chunk list; the pool's code fits both, as it stores
  // 1 and compares with 0.
  rex::be<uint32_t> in_use;
  rex::be<uint32_t> identifier;
  rex::be<int32_t> data_count;
  rex::be<int32_t> read_pos;
  // Guest address of the caller's block, which destroying the handle does not free.
  rex::be<uint32_t> buffer;
  rex::be<int32_t> size;
  rex::be<uint32_t> error_function;
  rex::be<uint32_t> error_object;
};
REX_CHECK_SIZE(MediaMemBuf, 36);

// Clearing at set-up and shutdown covers `handles` only; the identifier and the operation table
// are written again by each set-up.
struct MediaMemBufTable {
  MediaMemBuf handles[kMediaMemBufCount];
  rex::be<int32_t> use_count;
  MediaBufferOps ops;
  char identifier[16];
};
REX_DECLARE_GLOBAL(MediaMemBufTable, gMediaMemBufTable);

uint32_t MediaMemBufCreate(uint32_t data, int32_t size);
void MediaMemBufDestroy(uint32_t handle);
uint32_t MediaMemBufGetIdentifier(uint32_t handle);
void MediaMemBufReset(uint32_t handle);
void MediaMemBufGetChunk(uint32_t handle, int32_t lane, int32_t maximum, uint32_t chunk);
void MediaMemBufUngetChunk(uint32_t handle, int32_t lane, uint32_t chunk);
void MediaMemBufPutChunk(uint32_t handle, int32_t lane, uint32_t chunk);
int32_t MediaMemBufGetAmount(uint32_t handle, int32_t lane);
int32_t MediaMemBufCheckChunk(uint32_t handle, int32_t lane, int32_t wanted, uint32_t result);
void MediaMemBufSetErrorCallback(uint32_t handle, uint32_t function, uint32_t object);
int32_t MediaMemBufGetSize(uint32_t handle);
void MediaMemBufTableInit();
void MediaMemBufTableFinish();
void MediaMemBufDefaultErrorCallback(uint32_t object, int32_t code);
