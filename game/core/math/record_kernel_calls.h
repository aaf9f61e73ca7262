// Calls of the record kernels through the build that suits the host. Only
// baseline code includes this (never the AVX builds of the kernels).
#pragma once

#include "game/core/math/record_kernels.h"

namespace qvr1::core {

inline void MultiplyMatrixRecords(const uint8_t* a, const uint8_t* b, uint8_t* out) {
  g_host_kernels.multiply(a, b, out);
}

inline void TransformPointRecord(const uint8_t* matrix, const uint8_t* point, uint8_t* out) {
  g_host_kernels.transform_point(matrix, point, out);
}

inline void NlerpQuatRecords(const uint8_t* a, const uint8_t* b, float t, float zero, float one, uint8_t* out) {
  g_host_kernels.nlerp(a, b, t, zero, one, out);
}

inline bool WalkProductRecords(const uint8_t* const* rotations, const uint8_t* const* offsets, int count,
                               uint8_t* out) {
  return g_host_kernels.walk(rotations, offsets, count, out);
}

inline bool WalkProductRecordsWithChild(const uint8_t* const* rotations, const uint8_t* const* offsets, int count,
                                        uint8_t* out, uint8_t* child_out) {
  return g_host_kernels.walk_with_child(rotations, offsets, count, out, child_out);
}

inline void TwoTurnsDifferenceRecords(const uint8_t* m, const uint8_t* p, const uint8_t* q, const uint8_t* r,
                                      const uint8_t* t, float zero, float one, float* out) {
  g_host_kernels.two_turns_difference(m, p, q, r, t, zero, one, out);
}

}  // namespace qvr1::core
