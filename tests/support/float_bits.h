// Compares a float result with its reference bit for bit; any NaN matches any
// other NaN (their payloads are not compared).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace qvr1::testing {

inline bool SameFloatBits(uint32_t ours, uint32_t reference) {
  const bool ours_nan = std::isnan(std::bit_cast<float>(ours));
  const bool reference_nan = std::isnan(std::bit_cast<float>(reference));
  return ours_nan || reference_nan ? ours_nan == reference_nan : ours == reference;
}

}  // namespace qvr1::testing
