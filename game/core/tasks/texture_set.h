// The header of a texture set: the data block that the tasks select as their
// current data (TaskSetCurrentData) and whose table of entry offsets the
// texture binding and the resource packages read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint32_t kTextureSetHeaderSize = 32;

struct TextureSetHeader {
  char tag[4];
  uint8_t kind;
  uint8_t unused_5[11];
  rex::be<uint32_t> count;         // +16 entries in the table
  rex::be<uint32_t> table_offset;  // +20 from the set to its table of entry offsets [section table]
  rex::be<uint32_t> first_index;   // +24 the index of the table's first entry
  rex::be<uint32_t> set_mark;      // +28 the picture reader knows the set whose image 11 is shifted by it
};
REX_CHECK_SIZE(TextureSetHeader, kTextureSetHeaderSize);
REX_CHECK_OFFSET(TextureSetHeader, count, 16);
REX_CHECK_OFFSET(TextureSetHeader, table_offset, 20);
REX_CHECK_OFFSET(TextureSetHeader, first_index, 24);
