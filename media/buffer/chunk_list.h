// The chunk-list buffer: for each of four lanes an ordered list of chunks
// that live anywhere in memory, kept in nodes of an array the creator
// supplies. In split mode a get may cut the first chunk and a put or unget
// merges with an adjacent chunk. 96 handles in a fixed table.
#pragma once

#include <cstdint>

#include "media/buffer/media_chunk.h"
#include "rex/memory/guest_access.h"

inline constexpr int32_t kMediaChunkListCount = 96;
inline constexpr int32_t kMediaChunkListLanes = 4;

struct MediaChunkNode {
  rex::gptr<MediaChunkNode> next;
  rex::be<uint32_t> unused_4;
  MediaChunk chunk;
};
REX_CHECK_SIZE(MediaChunkNode, 16);

struct MediaChunkList {
  rex::be<uint32_t> function_table;
  uint8_t in_use;
  uint8_t split_mode;
  uint8_t unused_6[2];
  rex::be<uint32_t> identifier;
  rex::gptr<MediaChunkNode> nodes;
  rex::be<int32_t> node_count;
  rex::gptr<MediaChunkNode> free_nodes;
  rex::gptr<MediaChunkNode> lane_heads[kMediaChunkListLanes];
  rex::be<uint32_t> error_function;
  rex::be<uint32_t> error_object;
};
REX_CHECK_SIZE(MediaChunkList, 48);

struct MediaChunkListTable {
  MediaChunkList handles[kMediaChunkListCount];
  rex::be<int32_t> use_count;
  MediaBufferOps ops;
  char identifier[16];
};
REX_DECLARE_GLOBAL(MediaChunkListTable, gMediaChunkListTable);

// Takes a free record over `count` (at least 1) nodes and resets it; 0 when none is free or the arguments are bad.
uint32_t MediaChunkListCreate(uint32_t nodes, int32_t count, int32_t split_mode);
void MediaChunkListDestroy(uint32_t handle);
uint32_t MediaChunkListGetIdentifier(uint32_t handle);
void MediaChunkListReset(uint32_t handle);
void MediaChunkListGetChunk(uint32_t handle, int32_t lane, int32_t maximum, uint32_t chunk);
void MediaChunkListUngetChunk(uint32_t handle, int32_t lane, uint32_t chunk);
void MediaChunkListPutChunk(uint32_t handle, int32_t lane, uint32_t chunk);
int32_t MediaChunkListGetAmount(uint32_t handle, int32_t lane);
int32_t MediaChunkListCheckChunk(uint32_t handle, int32_t lane, int32_t wanted, uint32_t result);
void MediaChunkListSetErrorCallback(uint32_t handle, uint32_t function, uint32_t object);
void MediaChunkListTableInit();
void MediaChunkListTableFinish();
// The error callback that creation installs: posts one fixed message.
void MediaChunkListDefaultErrorCallback(uint32_t object, int32_t code);
