#include "rex/runtime/kernel_state.h"

#include "rex/runtime/runtime.h"

namespace rex::kernel {

void InitializeKernel(Runtime& runtime) { runtime.set_kernel_state(std::make_unique<system::KernelState>()); }

}  // namespace rex::kernel
