#include "game/render/resources/pool_blocks.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(PoolState, gPoolState);

bool PoolIsBlockInUse(uint32_t header) {
  const PoolState& pool = *gPoolState;
  if (header < pool.first_header || header >= pool.last_trailer || (header & 31) != 0) return false;
  const PoolHeader& head = *PoolHeaderAt(header);
  if (head.guard != kPoolGuard || head.area >= 0) return false;
  const uint32_t trailer = header + kPoolFrameBytes + static_cast<uint32_t>(-head.area);
  if (head.own_trailer != trailer || trailer > pool.last_trailer) return false;
  const PoolTrailer& tail = *PoolTrailerAt(trailer);
  return tail.guard == kPoolGuard && tail.own_header == header;
}

uint32_t PoolBlockSize(uint32_t pointer) {
  if (pointer < kPoolFrameBytes || gPoolState->first_header == 0 || !PoolIsBlockInUse(pointer - kPoolFrameBytes))
    return 0;
  return static_cast<uint32_t>(-PoolHeaderAt(pointer - kPoolFrameBytes)->area);
}

PoolExtent PoolBlockAround(uint32_t address) {
  const PoolState& pool = *gPoolState;
  if (pool.first_header == 0 || address < pool.first_header || address >= pool.last_trailer) return {};
  // The chain runs in address order: walk it to the block whose frames enclose
  // the address. Only blocks handed out carry guards (the free rest of a split
  // has none), so the walk trusts the links alone, each one forward.
  uint32_t header = pool.first_header;
  while (header != 0 && header < pool.last_trailer) {
    const uint32_t trailer = PoolHeaderAt(header)->own_trailer;
    if (trailer <= header) return {};
    if (address < trailer + kPoolFrameBytes) {
      if (address < header + kPoolFrameBytes || address >= trailer || !PoolIsBlockInUse(header)) return {};
      return {header + kPoolFrameBytes, trailer - (header + kPoolFrameBytes)};
    }
    const uint32_t next = PoolTrailerAt(trailer)->next_header;
    if (next <= header) return {};
    header = next;
  }
  return {};
}
