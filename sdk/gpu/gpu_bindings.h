// Bindings of the graphics device that its record keeps for the draws that
// follow: the viewport and the bound object.
#pragma once

#include <cstdint>

namespace sdk::gpu {

// Binds `object` (a guest object of the caller's, 0 = none) to the device; the
// device keeps it in its record until the next binding.
void GpuSetBoundObject(uint32_t device, uint32_t object);
// Sets the viewport from four floats x, y, width, height (pixels of the render
// target); a null rectangle restores the whole target.
void GpuSetViewport(uint32_t device, uint32_t rectangle);

}  // namespace sdk::gpu
