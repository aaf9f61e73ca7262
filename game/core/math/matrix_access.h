// Host copies of guest matrices and the full single-precision matrix product.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/math/record_lanes.h"
#include "rex/base/byte_order_simd.h"
#include "rex/memory/guest_access.h"

namespace qvr1::core {

struct Float16 {
  float m[16];
};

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

// a x b: each result row starts at +0 and adds row k of b scaled by a[i][k]
// for k = 0..3, every product and every partial sum rounded to single.
inline Float16 Multiply(const Float16& a, const Float16& b) {
  const auto rows = [](const Float16& m) {
    return lanes::Rows{{_mm_loadu_ps(m.m), _mm_loadu_ps(m.m + 4), _mm_loadu_ps(m.m + 8), _mm_loadu_ps(m.m + 12)}};
  };
  const lanes::Rows product = lanes::Multiply(rows(a), rows(b));
  Float16 out;
  for (int row = 0; row < 4; ++row) _mm_storeu_ps(out.m + 4 * row, product.row[row]);
  return out;
}

}  // namespace qvr1::core
