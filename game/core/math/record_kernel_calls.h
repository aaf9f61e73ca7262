// Calls of the record kernels through the build that suits the host. Only
// baseline code includes this (never the AVX build of the kernels).
#pragma once

#include "game/core/math/record_kernels.h"

namespace qvr1::core {

inline void MultiplyMatrixRecords(const uint8_t* a, const uint8_t* b, uint8_t* out) {
  if (g_host_runs_avx_kernels) return MultiplyMatrixRecords<KernelIsa::kAvx>(a, b, out);
  MultiplyMatrixRecords<KernelIsa::kBaseline>(a, b, out);
}

inline void TransformPointRecord(const uint8_t* matrix, const uint8_t* point, uint8_t* out) {
  if (g_host_runs_avx_kernels) return TransformPointRecord<KernelIsa::kAvx>(matrix, point, out);
  TransformPointRecord<KernelIsa::kBaseline>(matrix, point, out);
}

inline void NlerpQuatRecords(const uint8_t* a, const uint8_t* b, float t, float zero, float one, uint8_t* out) {
  if (g_host_runs_avx_kernels) return NlerpQuatRecords<KernelIsa::kAvx>(a, b, t, zero, one, out);
  NlerpQuatRecords<KernelIsa::kBaseline>(a, b, t, zero, one, out);
}

}  // namespace qvr1::core
