// The stream buffer: the ring-buffer member of the buffer family. Chunks of
// free space (lane 0) and data (lane 1) are handed out contiguously; a chunk
// near the ring's end may run into the overflow area after the ring, which
// mirrors the ring's first `extra_size` bytes. 384 handles in a fixed table.
#pragma once

#include <cstdint>

#include "media/buffer/media_chunk.h"

inline constexpr int32_t kMediaSbufCount = 384;

struct MediaSbuf {
  rex::be<uint32_t> function_table;
  rex::be<uint32_t> in_use;
  rex::be<uint32_t> identifier;
  rex::be<int32_t> data_count;
  rex::be<int32_t> free_count;
  rex::be<int32_t> write_pos;
  rex::be<int32_t> read_pos;
  rex::be<uint32_t> buffer;
  rex::be<int32_t> size;
  rex::be<int32_t> extra_size;
  rex::be<int32_t> counters[2][2];  // [lane][0 taken, 1 returned]
  rex::be<uint32_t> error_function;
  rex::be<uint32_t> error_object;
  rex::be<uint32_t> data_function;
  rex::be<uint32_t> data_object;
};
REX_CHECK_SIZE(MediaSbuf, 72);

struct MediaSbufTable {
  MediaSbuf handles[kMediaSbufCount];
  rex::be<int32_t> use_count;
  rex::be<uint32_t> version_text;
  rex::be<uint32_t> version_text_b;
  MediaBufferOps ops;
  char identifier[16];
  char version[32];
  char version_b[32];
};
REX_DECLARE_GLOBAL(MediaSbufTable, gMediaSbufTable);

uint32_t MediaSbufCreate(uint32_t buffer, int32_t size, int32_t extra_size);
void MediaSbufDestroy(uint32_t handle);
uint32_t MediaSbufGetIdentifier(uint32_t handle);
void MediaSbufReset(uint32_t handle);
void MediaSbufGetChunk(uint32_t handle, int32_t lane, int32_t maximum, uint32_t chunk);
void MediaSbufUngetChunk(uint32_t handle, int32_t lane, uint32_t chunk);
void MediaSbufPutChunk(uint32_t handle, int32_t lane, uint32_t chunk);
int32_t MediaSbufGetAmount(uint32_t handle, int32_t lane);
int32_t MediaSbufCheckChunk(uint32_t handle, int32_t lane, int32_t wanted, uint32_t result);
void MediaSbufSetErrorCallback(uint32_t handle, uint32_t function, uint32_t object);
uint32_t MediaSbufGetBuffer(uint32_t handle);
int32_t MediaSbufGetSize(uint32_t handle);
int32_t MediaSbufGetExtraSize(uint32_t handle);
int32_t MediaSbufGetChunkWord(uint32_t handle, int32_t lane, int32_t kind);

// A lane seen without taking it: the chunks a take of the whole lane and a take of the rest hand out (the
// second {0, 0} when the first holds the whole lane), the lane's bytes and its taken total (counters[lane][0]).
struct MediaSbufLaneView {
  uint32_t first_data;
  int32_t first_length;
  uint32_t second_data;
  int32_t second_length;
  int32_t count;
  int32_t taken_total;
};
// The direct forms of a peek through get and unget and of a move through get and put, each under one hold
// of the global lock. They serve a usable ring (lane 0 or 1) whose operation table holds this family's own
// functions; for any other handle, and for a move that the data callback would see, they return false and
// leave everything as it was, so that the caller goes through the operation table.
bool MediaSbufPeekLane(uint32_t handle, int32_t lane, MediaSbufLaneView& view);
// `moved`: the chunk's length, as a get of at most `most` bytes hands it out.
bool MediaSbufMoveChunk(uint32_t handle, int32_t lane, int32_t most, int32_t& moved);
void MediaSbufTableInit();
void MediaSbufTableFinish();
uint32_t MediaSbufGetVersion();
void MediaSbufDefaultErrorCallback(uint32_t object, int32_t code);
