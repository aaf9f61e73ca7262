/*
 * Hands out fixed blocks by guest address through a ring of free addresses, while a flag per block
 * records which ones are held. Allocation advances take and freeing advances put, and count tells
 * a full ring from an exhausted one when the two indices meet. NodePoolInit has to run first,
 * because it fills the ring.
 */
#include "game/battle/state/node_pool.h"

#include <cstring>

#include "game/battle/battle_log.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(NodePool, gNodePool);
REX_GLOBAL(NodePoolState, gNodePoolState);

namespace {

// No block out, the ring's counters at its start, the pool open or closed.
void ResetNodePoolCounters(uint32_t closed) {
  NodePool& pool = *gNodePool;
  pool.count = 0;
  pool.take = 0;
  pool.put = 0;
  std::memset(gNodePoolState->out, 0, sizeof(gNodePoolState->out));
  gNodePoolState->closed = closed;
}

}  // namespace

void NodePoolInit() {
  NodePool& pool = *gNodePool;
  std::memset(pool.blocks, 0, sizeof(pool.blocks));
  const uint32_t first = gNodePool.address();
  for (int32_t i = 0; i < kNodePoolBlocks; ++i) pool.ring[i] = first + kNodePoolBlockSize * i;
  ResetNodePoolCounters(0);
}

void NodePoolReset() { NodePoolInit(); }

uint32_t NodePoolAlloc() {
  NodePool& pool = *gNodePool;
  // With all 128 blocks out, the ring entry at take is a leftover address of a held block, so
  // count is tested before the ring is read.
  if (gNodePoolState->closed != 0 || pool.count >= kNodePoolBlocks) return 0;
  const int32_t take = pool.take;
  const uint32_t block = pool.ring[take];
  pool.count = pool.count + 1;
  // Wraps at the end of the ring: after index 127 comes 128 % 128 = 0.
  pool.take = (take + 1) % kNodePoolBlocks;
  gNodePoolState->out[(block - gNodePool.address()) / kNodePoolBlockSize] = 1;
  return block;
}

void NodePoolFree(uint32_t block) {
  NodePool& pool = *gNodePool;
  const uint32_t offset = block - gNodePool.address();
  // An offset of 512 is block 2; an offset of 300 leaves a remainder of 44 and is refused.
  if (block < gNodePool.address() || offset >= sizeof(pool.blocks) || offset % kNodePoolBlockSize != 0) {
    BattleLog().error("node pool: block {:08X} is not one of its blocks", block);
    return;
  }
  uint8_t& out = gNodePoolState->out[offset / kNodePoolBlockSize];
  if (out == 0 || pool.count <= 0) {
    BattleLog().error("node pool: block {:08X} is not out", block);
    return;
  }
  out = 0;
  const int32_t put = pool.put;
  pool.ring[put] = block;
  pool.put = (put + 1) % kNodePoolBlocks;
  pool.count = pool.count - 1;
}

// This also clears the out flags, so a block taken before the close is refused if freed
// afterwards.
void NodePoolClose() { ResetNodePoolCounters(1); }

REX_FUNC(NodePoolInit);
REX_FUNC(NodePoolReset);
REX_FUNC(NodePoolAlloc);
REX_FUNC(NodePoolFree);
REX_FUNC(NodePoolClose);
