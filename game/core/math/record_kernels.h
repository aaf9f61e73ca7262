// The hot guest-record routines, built twice: for every x86-64 host and for
// hosts with AVX (which has the one-instruction byte shuffle and four double
// lanes). Both builds give identical bits; record_kernel_calls.h picks the AVX
// build when the host has it. Arguments are host addresses of guest records.
#pragma once

#include <cstdint>

namespace qvr1::core {

enum class KernelIsa { kBaseline, kAvx };

// Defined in record_kernels_baseline.cc: whether this host runs the AVX build.
extern const bool g_host_runs_avx_kernels;

template <KernelIsa>
void MultiplyMatrixRecords(const uint8_t* a, const uint8_t* b, uint8_t* out);
template <KernelIsa>
void TransformPointRecord(const uint8_t* matrix, const uint8_t* point, uint8_t* out);
template <KernelIsa>
void NlerpQuatRecords(const uint8_t* a, const uint8_t* b, float t, float zero, float one, uint8_t* out);

}  // namespace qvr1::core
