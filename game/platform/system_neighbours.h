// What the system object's entry points call of the pieces built beside them:
// the graphics device set-up and end of frame and the GPU's idle wait. Declared weak so
// that a program without them still links; callers reach them through
// QVR1_NEIGHBOUR, which stops with an error naming a missing one.
#pragma once

#include <cstdint>

[[gnu::weak]] uint32_t RenderDeviceInit(uint32_t renderer, uint32_t value);
[[gnu::weak]] void RenderEndFrame(uint32_t renderer);

namespace sdk::gpu {
[[gnu::weak]] void GpuBlockUntilIdle(uint32_t device);
}  // namespace sdk::gpu
