// A texture set's entry: one image of a loaded package, or an entry made at run
// time that owns a platform texture (system_work_textures.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint32_t kTextureEntryKind = 97;

struct TextureEntry {
  rex::be<uint32_t> tag;
  rex::be<uint32_t> kind;  // 97
  rex::be<uint16_t> width;
  rex::be<uint16_t> height;
  rex::be<uint16_t> width_log2;   // rounded up; 0xFFFF for 0
  rex::be<uint16_t> height_log2;  // rounded up; 0xFFFF for 0
  rex::be<uint16_t> draw_width;
  rex::be<uint16_t> draw_height;
  // The platform texture object; in a loaded package, the image's offset from
  // the package until its texture is made.
  rex::be<uint32_t> texture;
  rex::be<uint32_t> data_size;      // width x height x 4
  rex::be<uint32_t> data_words[4];  // +28 and +36 are kept by TextureSetPut
  rex::be<uint16_t> tail[2];
};
REX_CHECK_SIZE(TextureEntry, 48);
REX_CHECK_OFFSET(TextureEntry, width, 8);
REX_CHECK_OFFSET(TextureEntry, draw_width, 16);
REX_CHECK_OFFSET(TextureEntry, texture, 20);
REX_CHECK_OFFSET(TextureEntry, data_size, 24);
