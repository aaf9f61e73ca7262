// The game memory pool: one large buffer as an address-ordered chain of
// blocks, each framed by a 32-byte header and a 32-byte trailer, handed out
// first-fit from either end in steps of 64 bytes with every user area on a
// 64-byte boundary. Each block in use records the source file and line that
// allocated it; freeing drops the block's registrations in the system work
// block first, forgets what was prepared in it and merges it with free
// neighbours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kPoolGuard = 0xD2ACD2AC;
inline constexpr uint32_t kPoolFlagEndMode = 0x01000000;
inline constexpr uint32_t kPoolLargestRequest = 0x7FFFFFC0;
// The smallest user area a block hands out (areas are multiples of it).
inline constexpr uint32_t kPoolSmallestArea = 64;

struct PoolHeader {
  rex::be<int32_t> area;  // free: size of the user area; in use: minus that size
  char source_file[16];
  rex::be<uint32_t> previous_trailer;
  rex::be<uint32_t> own_trailer;
  rex::be<uint32_t> guard;
};
REX_CHECK_SIZE(PoolHeader, 32);

struct PoolTrailer {
  rex::be<uint32_t> guard;
  rex::be<uint32_t> source_line;
  rex::be<uint32_t> own_header;
  rex::be<uint32_t> next_header;
  rex::be<uint32_t> flags;
  rex::be<uint32_t> unused_20[3];
};
REX_CHECK_SIZE(PoolTrailer, 32);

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

void PoolCreate(uint32_t size);
void PoolReset();
// mode 1 and 3 take the end of the buffer, any other the start (modes 0 and 1 swap while the end-swap switch is set).
uint32_t PoolAlloc(uint32_t size, int32_t mode, uint32_t source_file, uint32_t source_line);
// A pointer that is not a block in use (freed twice, foreign, overwritten
// guards) is refused with a logged error and the pool is left as it was.
void PoolFree(uint32_t pointer);
// Frees the block a record's word holds, if any, and clears the word.
void PoolFreeWord(rex::be<uint32_t>& word);
// PoolAlloc with the source tag given as host text (cut to the header's 16 bytes).
uint32_t PoolAllocTagged(uint32_t size, int32_t mode, const char* source_file, uint32_t source_line);
uint32_t PoolFindFree(uint32_t size, uint32_t from_end);
uint32_t PoolCarve(uint32_t header, uint32_t size, uint32_t from_end);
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
