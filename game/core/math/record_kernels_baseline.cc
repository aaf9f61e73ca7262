// The record kernels for every x86-64 host, and the choice of build for this host.
#include "game/core/math/record_kernels.inc"

namespace qvr1::core {

constinit RecordKernelTable g_host_kernels = kRecordKernels<KernelIsa::kBaseline>;

const KernelIsa g_host_kernel_isa = [] {
  __builtin_cpu_init();  // may run before the constructor that sets up the CPU model
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
    g_host_kernels = kRecordKernels<KernelIsa::kAvx2Fma>;
    return KernelIsa::kAvx2Fma;
  }
  if (__builtin_cpu_supports("avx")) {
    g_host_kernels = kRecordKernels<KernelIsa::kAvx>;
    return KernelIsa::kAvx;
  }
  return KernelIsa::kBaseline;
}();

}  // namespace qvr1::core
