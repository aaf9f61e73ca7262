// Compares a float result with its reference bit for bit; any NaN matches any
// other NaN (their payloads are not compared). The numpy references write a
// float as the hexadecimal bits of its float32 value.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace qvr1::testing {

inline bool SameFloatBits(uint32_t ours, uint32_t reference) {
  const bool ours_nan = std::isnan(std::bit_cast<float>(ours));
  const bool reference_nan = std::isnan(std::bit_cast<float>(reference));
  return ours_nan || reference_nan ? ours_nan == reference_nan : ours == reference;
}

inline float ReferenceBits(const std::string& hex) {
  return std::bit_cast<float>(static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)));
}

}  // namespace qvr1::testing
