// What the parts of the graphics stand-in share behind the device's interface:
// the device record, the frame's command record and the screen-pass copy.
#pragma once

#include <cstdint>

#include "sdk/gpu/gpu_device.h"

namespace sdk::gpu {

GpuDevice& DeviceRecord(uint32_t device);
// Appends a command to this frame's record, with the shaders, textures, streams and target in force.
void RecordCommand(uint32_t device, GpuCommand command);
// Copies the texture of sampler 0 onto render target 0 over the rectangle of three
// screen vertices {x, y, u, v} (top-left, top-right, bottom-left), nearest texel.
void DrawScreenRectangle(const GpuDevice& device, uint32_t vertices, uint32_t stride);

}  // namespace sdk::gpu
