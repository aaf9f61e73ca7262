// The game's random generator: a 32-bit shift register fed back from bits 31
// and 4, advanced one step per bit drawn. The frame loop advances it by 32
// steps every frame.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The generator's whole state.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gRandomSeed);

// The seed a run starts from; a register of 0 restarts from it.
inline constexpr uint32_t kRandomSeedStart = 0x2545F491;

// Sets the seed to its start value.
void RandomSeedInit();
// Advances the generator n steps (none for n <= 0) and returns the new state
// minus 1. A register of 0 (which would never move) restarts from
// kRandomSeedStart before it steps (logged).
uint32_t RandomBits(int32_t n);
