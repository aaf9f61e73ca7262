// Calls of the record kernels through the build that suits the host. Only
// baseline code includes this (never the AVX builds of the kernels).
#pragma once

#include "game/core/math/record_kernels.h"

namespace qvr1::core {

// Calls kernel.template operator()<isa>() with the host's build as a constant,
// testing for the widest build first (one compare on current hosts).
template <typename Kernel>
inline void WithHostBuild(Kernel&& kernel) {
  if (g_host_kernel_isa == KernelIsa::kAvx2Fma) return kernel.template operator()<KernelIsa::kAvx2Fma>();
  if (g_host_kernel_isa == KernelIsa::kAvx) return kernel.template operator()<KernelIsa::kAvx>();
  kernel.template operator()<KernelIsa::kBaseline>();
}

inline void MultiplyMatrixRecords(const uint8_t* a, const uint8_t* b, uint8_t* out) {
  WithHostBuild([&]<KernelIsa isa>() { MultiplyMatrixRecords<isa>(a, b, out); });
}

inline void TransformPointRecord(const uint8_t* matrix, const uint8_t* point, uint8_t* out) {
  WithHostBuild([&]<KernelIsa isa>() { TransformPointRecord<isa>(matrix, point, out); });
}

inline void NlerpQuatRecords(const uint8_t* a, const uint8_t* b, float t, float zero, float one, uint8_t* out) {
  WithHostBuild([&]<KernelIsa isa>() { NlerpQuatRecords<isa>(a, b, t, zero, one, out); });
}

inline bool WalkProductRecords(const uint8_t* const* rotations, const uint8_t* const* offsets, int count,
                               uint8_t* out) {
  bool finite = false;
  WithHostBuild([&]<KernelIsa isa>() { finite = WalkProductRecords<isa>(rotations, offsets, count, out); });
  return finite;
}

inline bool WalkProductRecordsWithChild(const uint8_t* const* rotations, const uint8_t* const* offsets, int count,
                                        uint8_t* out, uint8_t* child_out) {
  bool finite = false;
  WithHostBuild(
      [&]<KernelIsa isa>() { finite = WalkProductRecordsWithChild<isa>(rotations, offsets, count, out, child_out); });
  return finite;
}

}  // namespace qvr1::core
