// What the parts of the graphics stand-in share behind the device's interface:
// the device record, the frames' command records and the screen-pass copy.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sdk/gpu/gpu_device.h"

namespace sdk::gpu {

GpuDevice& DeviceRecord(uint32_t device);
// Appends a command to this frame's record, with the shaders, textures, streams
// and target in force, and a draw's user vertices as the guest gave them.
void RecordCommand(uint32_t device, GpuCommand command, std::span<const uint8_t> vertices = {});
// At a present: the frame's record becomes the last presented one, and the next
// frame's starts (in the storage of the one before, so it allocates nothing).
void EndFrameRecord(uint32_t device);
// The last presented frame's commands, with their vertices.
std::vector<GpuCommand> PresentedFrameCommands(uint32_t device);
// Copies the texture of sampler 0 onto render target 0 over the rectangle of three
// screen vertices {x, y, u, v} (top-left, top-right, bottom-left), nearest texel.
void DrawScreenRectangle(const GpuDevice& device, uint32_t vertices, uint32_t stride);

}  // namespace sdk::gpu
