// Records the battle passes by value: their bytes go first byte highest into
// consecutive 64-bit argument registers, so a record of four 16-bit values
// fills one register with the first value in the top 16 bits, and a record of
// 32-bit words holds word 0 in the top half of the first register.
#pragma once

#include <cstdint>

// Four 16-bit values of one register, the first the highest.
constexpr uint64_t ByValueHalves(int16_t v0, int16_t v1 = 0, int16_t v2 = 0, int16_t v3 = 0) {
  return static_cast<uint64_t>(static_cast<uint16_t>(v0)) << 48 |
         static_cast<uint64_t>(static_cast<uint16_t>(v1)) << 32 |
         static_cast<uint64_t>(static_cast<uint16_t>(v2)) << 16 | static_cast<uint64_t>(static_cast<uint16_t>(v3));
}

// Two 32-bit words of one register, the first the highest.
constexpr uint64_t ByValueWords(uint32_t w0, uint32_t w1 = 0) { return static_cast<uint64_t>(w0) << 32 | w1; }

// The 16-bit value `index` (0 the highest) of a register.
constexpr int16_t ByValueHalf(uint64_t value, int32_t index) {
  return static_cast<int16_t>(static_cast<uint16_t>(value >> (48 - 16 * index)));
}
