// The blocks of the game memory pool: the 32-byte header and trailer that frame
// each block in the address-ordered chain, the pool's state, and the reads of
// the chain that change nothing (whether a header frames a block in use, the
// block around an address). The pool's hand-out and free (pool.h) build on them.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kPoolGuard = 0xD2ACD2AC;
inline constexpr uint32_t kPoolFlagEndMode = 0x01000000;
// The bytes of a block's header, and of its trailer.
inline constexpr uint32_t kPoolFrameBytes = 32;

struct PoolHeader {
  rex::be<int32_t> area;  // free: size of the user area; in use: minus that size
  char source_file[16];
  rex::be<uint32_t> previous_trailer;
  rex::be<uint32_t> own_trailer;
  rex::be<uint32_t> guard;
};
REX_CHECK_SIZE(PoolHeader, kPoolFrameBytes);

struct PoolTrailer {
  rex::be<uint32_t> guard;
  rex::be<uint32_t> source_line;
  rex::be<uint32_t> own_header;
  rex::be<uint32_t> next_header;
  rex::be<uint32_t> flags;
  rex::be<uint32_t> unused_20[3];
};
REX_CHECK_SIZE(PoolTrailer, kPoolFrameBytes);

struct PoolState {
  rex::be<uint32_t> first_header;
  rex::be<uint32_t> last_trailer;
  rex::be<int32_t> live_blocks;
  rex::be<int32_t> statistic;
  rex::be<uint32_t> bytes_in_use;
  rex::be<uint32_t> buffer;
  rex::be<uint32_t> initial_free_area;
  rex::be<uint32_t> end_swap;
  rex::be<uint32_t> unused_32;
  rex::be<uint32_t> out_of_memory;
};
REX_CHECK_SIZE(PoolState, 40);

REX_DECLARE_GLOBAL(PoolState, gPoolState);

inline PoolHeader* PoolHeaderAt(uint32_t address) { return rex::GuestPtr<PoolHeader>(address); }
inline PoolTrailer* PoolTrailerAt(uint32_t address) { return rex::GuestPtr<PoolTrailer>(address); }

// Whether `header` frames a block in use with intact guards.
bool PoolIsBlockInUse(uint32_t header);

// The user area of the block in use whose user pointer is `pointer`, or 0 when it is none.
uint32_t PoolBlockSize(uint32_t pointer);

// The user area of a block in use: its first byte and its size.
struct PoolExtent {
  uint32_t start = 0;
  uint32_t size = 0;
};
// The user area of the block in use that holds `address`; empty when the
// address lies in no block in use (a free block, a frame, outside the pool).
PoolExtent PoolBlockAround(uint32_t address);
