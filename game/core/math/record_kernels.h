// The hot guest-record routines, built three times: for every x86-64 host,
// for hosts with AVX (the one-instruction byte shuffle, four double lanes)
// and for hosts with AVX2 and FMA (two matrix rows per register, the fused
// double-precision step). All builds give identical bits; record_kernel_calls.h calls
// the widest build the host runs. Arguments are host addresses of guest records.
#pragma once

#include <cstdint>

namespace qvr1::core {

enum class KernelIsa { kBaseline, kAvx, kAvx2Fma };

// Defined in record_kernels_baseline.cc: the widest build this host runs
// (kBaseline until static initialisation has asked the processor).
extern const KernelIsa g_host_kernel_isa;

template <KernelIsa>
void MultiplyMatrixRecords(const uint8_t* a, const uint8_t* b, uint8_t* out);
template <KernelIsa>
void TransformPointRecord(const uint8_t* matrix, const uint8_t* point, uint8_t* out);
template <KernelIsa>
void NlerpQuatRecords(const uint8_t* a, const uint8_t* b, float t, float zero, float one, uint8_t* out);
// The product of a walk of count >= 1 levels, each a rotation record and then
// the offset matrix of an offset record (the identity with the offset as row
// 3), from the identity, as MultiplyMatrixRecords rounds each product; false
// (out untouched) when a value is not finite, where the full products are
// needed.
template <KernelIsa>
bool WalkProductRecords(const uint8_t* const* rotations, const uint8_t* const* offsets, int count, uint8_t* out);
// The walks of a node and of its child at once, over count >= 2 levels: level
// 0 the child's own, levels 1 on the node's walk; out takes the node's product
// and child_out the child's, each as WalkProductRecords forms it; false (both
// untouched) when a value of either is not finite.
template <KernelIsa>
bool WalkProductRecordsWithChild(const uint8_t* const* rotations, const uint8_t* const* offsets, int count,
                                 uint8_t* out, uint8_t* child_out);
// The direction record t through the rotation of the quaternion record q
// and through the rotation record r, each in the frame of the matrix record m
// moved to the local offset record p, the first minus the second (as
// lanes::TwoTurnsDifference forms it with the quaternion scale and the zero
// and one given), into four host floats at out.
template <KernelIsa>
void TwoTurnsDifferenceRecords(const uint8_t* m, const uint8_t* p, const uint8_t* q, const uint8_t* r, const uint8_t* t,
                               float zero, float one, float* out);

// One build's kernels. A call through the host's table is one indirect jump:
// a test of the build at every call costs a taken branch more, a good part of
// a kernel as short as the point transform.
struct RecordKernelTable {
  decltype(&MultiplyMatrixRecords<KernelIsa::kBaseline>) multiply;
  decltype(&TransformPointRecord<KernelIsa::kBaseline>) transform_point;
  decltype(&NlerpQuatRecords<KernelIsa::kBaseline>) nlerp;
  decltype(&WalkProductRecords<KernelIsa::kBaseline>) walk;
  decltype(&WalkProductRecordsWithChild<KernelIsa::kBaseline>) walk_with_child;
  decltype(&TwoTurnsDifferenceRecords<KernelIsa::kBaseline>) two_turns_difference;
};

template <KernelIsa isa>
inline constexpr RecordKernelTable kRecordKernels = {
    &MultiplyMatrixRecords<isa>, &TransformPointRecord<isa>,        &NlerpQuatRecords<isa>,
    &WalkProductRecords<isa>,    &WalkProductRecordsWithChild<isa>, &TwoTurnsDifferenceRecords<isa>};

// Defined in record_kernels_baseline.cc: the kernels of g_host_kernel_isa's
// build (the baseline build's until static initialisation has asked the
// processor).
extern constinit RecordKernelTable g_host_kernels;

}  // namespace qvr1::core
