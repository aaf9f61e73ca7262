// Host copies of guest matrices.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order_simd.h"
#include "rex/memory/guest_access.h"

namespace qvr1::core {

// A matrix in host byte order, with the element order of Matrix44.
struct Float16 {
  float m[16];
};

// Each row is 16 bytes, so element 13 (row 3, column 1) comes from byte 52. The result is a copy:
// later guest writes do not change it.
inline Float16 LoadMatrix(uint32_t address) {
  const uint8_t* source = rex::GuestPtr(address);
  Float16 result;
  for (int row = 0; row < 4; ++row) rex::LoadBigEndianFloat4(source + 16 * row, result.m + 4 * row);
  return result;
}

inline void StoreMatrix(uint32_t address, const Float16& value) {
  uint8_t* target = rex::GuestPtr(address);
  for (int row = 0; row < 4; ++row) rex::StoreBigEndianFloat4(target + 16 * row, value.m + 4 * row);
}

}  // namespace qvr1::core
