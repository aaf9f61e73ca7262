// The description of a texture object: 28 bytes that the object's table hands
// out (operation kTextureGetDesc) and that the render core copies when it
// binds a texture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

struct TextureDescription {
  uint8_t byte;  // +0
  uint8_t unused_1;
  rex::be<uint16_t> width;   // +2
  rex::be<uint16_t> height;  // +4
  uint8_t unused_6[2];
  rex::be<uint32_t> word_a;  // +8
  rex::be<uint32_t> word_b;  // +12
  uint8_t flag;              // +16
  uint8_t unused_17[3];
  rex::be<uint32_t> word_c;  // +20
  rex::be<uint32_t> word_d;  // +24
};
REX_CHECK_SIZE(TextureDescription, 28);
REX_CHECK_OFFSET(TextureDescription, width, 2);
REX_CHECK_OFFSET(TextureDescription, height, 4);
REX_CHECK_OFFSET(TextureDescription, flag, 16);
REX_CHECK_OFFSET(TextureDescription, word_d, 24);

// The description of a texture through operation kTextureGetDesc of the object's table.
uint32_t TextureGetDesc(uint32_t texture);
