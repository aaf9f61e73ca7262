#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_presentation.h"

namespace sdk::gpu {

// The stand-in carries out every command when it is given, so the GPU is idle at once.
void GpuBlockUntilIdle(uint32_t device) { RecordCommand(device, {.kind = GpuCommand::Kind::kIdle}); }

}  // namespace sdk::gpu
