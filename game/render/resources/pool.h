// The game memory pool: one large buffer as an address-ordered chain of
// blocks, each framed by a 32-byte header and a 32-byte trailer, handed out
// first-fit from either end in steps of 64 bytes with every user area on a
// 64-byte boundary. Each block in use records the source file and line that
// allocated it; freeing drops the block's registrations in the system work
// block first, forgets what was prepared in it and merges it with free
// neighbours. The blocks' frames and the reads of the chain are in pool_blocks.h.
#pragma once

#include <cstdint>

#include "game/render/resources/pool_blocks.h"
#include "rex/base/byte_order.h"

inline constexpr uint32_t kPoolLargestRequest = 0x7FFFFFC0;
// The smallest user area a block hands out (areas are multiples of it).
inline constexpr uint32_t kPoolSmallestArea = 64;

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
