#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_presentation.h"

namespace sdk::gpu {

// The back end carries out what it holds; the stand-in's GPU is then idle.
void GpuBlockUntilIdle(uint32_t device) {
  GpuBackendFinishHeldWork(0);
  RecordCommand(device, {.kind = GpuCommand::Kind::kIdle});
}

}  // namespace sdk::gpu
