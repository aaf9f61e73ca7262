// The record kernels for every x86-64 host, and the choice of build for this host.
#include "game/core/math/record_kernels.inc"

namespace qvr1::core {

const bool g_host_runs_avx_kernels = [] {
  __builtin_cpu_init();  // may run before the constructor that sets up the CPU model
  return __builtin_cpu_supports("avx") != 0;
}();

}  // namespace qvr1::core
