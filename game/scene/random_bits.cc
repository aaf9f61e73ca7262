/*
 * Shifts feedback bits into one shared 32-bit seed, so each result depends on the calls made
 * before it.
 */
#include "game/scene/random_bits.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<uint32_t>, gRandomSeed);

void RandomSeedInit() { *gRandomSeed = kRandomSeedStart; }

uint32_t RandomBits(int32_t n) {
  uint32_t seed = *gRandomSeed;
  for (int32_t step = 0; step < n; ++step) {
    // From seed 0x10, bit 4 is set and bit 31 is not: one step stores 0x21 and the call returns
    // 0x20.
    const uint32_t bit = ((seed >> 31) ^ (seed >> 4)) & 1;
    seed = (seed << 1) | bit;
  }
  *gRandomSeed = seed;
  return seed - 1;
}

REX_FUNC(RandomSeedInit);
REX_FUNC(RandomBits);
