/*
 * Steps a shift register held in one global word, so each draw moves the sequence on for every
 * later caller.
 */
#include "game/scene/flow/services/random_bits.h"

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(rex::be<uint32_t>, gRandomSeed);

void RandomSeedInit() { *gRandomSeed = kRandomSeedStart; }

uint32_t RandomBits(int32_t n) {
  uint32_t seed = *gRandomSeed;
  // Returns before the store and the zero check: a register of 0 stays 0 and yields 0xFFFFFFFF.
  if (n <= 0) return seed - 1;
  if (seed == 0) {
    rex::log::Get("scene").warn("the random generator's register is 0; it restarts from 0x{:08X}", kRandomSeedStart);
    seed = kRandomSeedStart;
  }
  for (int32_t step = 0; step < n; ++step) {
    // From 0x2545F491, bit 31 is 0 and bit 4 is 1, so 1 is shifted in: 0x4A8BE923.
    const uint32_t bit = ((seed >> 31) ^ (seed >> 4)) & 1;
    seed = (seed << 1) | bit;
  }
  *gRandomSeed = seed;
  return seed - 1;
}

REX_FUNC(RandomSeedInit);
REX_FUNC(RandomBits);
