// The description of a texture object through its table of operations.
#pragma once

#include <cstdint>

// The 28-byte description of a texture object (u16 width at +2, u16 height at
// +4): operation kTextureGetDesc of the object's table.
uint32_t TextureGetDesc(uint32_t texture);
