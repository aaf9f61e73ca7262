// Host copies of guest vectors, for routines that load all inputs before they store.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order_simd.h"
#include "rex/memory/guest_access.h"

namespace qvr1::core {

struct Float4 {
  float x, y, z, w;
};
static_assert(sizeof(Float4) == 16, "Float4 is read and written as four consecutive floats");

inline Float4 LoadVec(uint32_t address) {
  Float4 result;
  rex::LoadBigEndianFloat4(rex::GuestPtr(address), &result);
  return result;
}

inline void StoreVec(uint32_t address, const Float4& value) {
  rex::StoreBigEndianFloat4(rex::GuestPtr(address), &value);
}

inline void StoreXYZ(uint32_t address, float x, float y, float z) {
  Vec4& v = *rex::GuestPtr<Vec4>(address);
  v.x = x;
  v.y = y;
  v.z = z;
}

}  // namespace qvr1::core
