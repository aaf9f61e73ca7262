// Host copies of guest vectors, for routines that load all inputs before they store.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/memory/guest_access.h"

namespace qvr1::core {

struct Float4 {
  float x, y, z, w;
};

inline Float4 LoadVec(uint32_t address) {
  const Vec4& v = *rex::GuestPtr<Vec4>(address);
  return {v.x, v.y, v.z, v.w};
}

inline void StoreVec(uint32_t address, const Float4& value) {
  Vec4& v = *rex::GuestPtr<Vec4>(address);
  v.x = value.x;
  v.y = value.y;
  v.z = value.z;
  v.w = value.w;
}

inline void StoreXYZ(uint32_t address, float x, float y, float z) {
  Vec4& v = *rex::GuestPtr<Vec4>(address);
  v.x = x;
  v.y = y;
  v.z = z;
}

}  // namespace qvr1::core
