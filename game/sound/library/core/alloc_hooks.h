// The allocation hooks through which the library takes and returns every
// block it owns: two guest function words, (size) -> block or 0 and (block).
// A word of 0 is the default, the C runtime's malloc and free.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct SoundLibAllocHooks {
  rex::be<uint32_t> allocate;
  rex::be<uint32_t> release;
};
REX_CHECK_SIZE(SoundLibAllocHooks, 8);

REX_DECLARE_GLOBAL(SoundLibAllocHooks, gSoundLibAllocHooks);

// A block of `size` bytes, or 0.
uint32_t SoundLibAlloc(uint32_t size);
// Returns a block; 0 is ignored.
void SoundLibFree(uint32_t block);
