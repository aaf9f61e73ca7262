// The texture loader: makes a texture from an image file held in guest memory.
// DDS files (32-bit and 24-bit uncompressed with any channel masks, and the
// BC1, BC2 and BC3 block formats) keep every level they carry (a file whose
// level count is more than its size has is refused); PNG, JPEG, TGA, BMP and
// the other formats stb_image reads become 32-bit colour. Colour texels are
// stored as big-endian words 0xAARRGGBB.
#pragma once

#include <cstdint>

namespace sdk::gpu {

inline constexpr int32_t kGpuInvalidData = static_cast<int32_t>(0x88760B59);

// Stores the new texture through `texture_out` and returns 0, or returns a
// negative code (nothing stored) for data that is no image the loader reads.
int32_t GpuCreateTextureFromFileInMemory(uint32_t device, uint32_t image, uint32_t size, uint32_t texture_out);

}  // namespace sdk::gpu
