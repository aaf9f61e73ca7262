// The stack and register words a test hands to script commands: a float's
// bits and a signed value's two's-complement word.
#pragma once

#include <bit>
#include <cstdint>

namespace qvr1::testing {

inline uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }
inline uint32_t Word(int32_t value) { return static_cast<uint32_t>(value); }

}  // namespace qvr1::testing
