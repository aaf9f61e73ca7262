// The node pool: the one fixed supply of 256-byte blocks that the camera nodes
// and the battle effect nodes share. Blocks go out and come back first in,
// first out through a ring of free block addresses, in constant time; a user
// clears a block itself after taking it. A free bit per block lets a free of a
// block that is not out be refused, and a pool whose counters the camera data
// release zeroed stays closed until the next NodePoolInit.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kNodePoolBlocks = 128;
inline constexpr uint32_t kNodePoolBlockSize = 256;

struct NodePool {
  uint8_t blocks[kNodePoolBlocks][kNodePoolBlockSize];  // +0
  rex::be<uint32_t> ring[kNodePoolBlocks];              // +32768 free from take onward
  rex::be<int32_t> count;                               // +33280 blocks handed out
  rex::be<int32_t> take;                                // +33284 ring index of the next block out
  rex::be<int32_t> put;                                 // +33288 ring index of the next block back
};
REX_CHECK_OFFSET(NodePool, ring, 32768);
REX_CHECK_OFFSET(NodePool, count, 33280);
REX_CHECK_OFFSET(NodePool, put, 33288);
REX_CHECK_SIZE(NodePool, 33292);

// What the pool keeps beside its guest layout.
struct NodePoolState {
  uint8_t out[kNodePoolBlocks];  // 1 while the block is held by a user
  rex::be<uint32_t> closed;      // 1 from NodePoolClose to the next NodePoolInit
};

REX_DECLARE_GLOBAL(NodePool, gNodePool);
REX_DECLARE_GLOBAL(NodePoolState, gNodePoolState);

// Clears every block, puts them in the ring in address order, opens the pool.
void NodePoolInit();
// The same as NodePoolInit; the camera start calls it under this name.
void NodePoolReset();
// The next free block, or 0 when all are out or the pool is closed.
uint32_t NodePoolAlloc();
// Returns a block; a block outside the storage, misaligned or not out is refused, logged.
void NodePoolFree(uint32_t block);
// Zeroes the counters as the camera data release does and closes the pool.
void NodePoolClose();
