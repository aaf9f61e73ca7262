// The sprite sheet: a loaded, relocatable data file of 2D images. Its image
// table and each image's frame and part tables are offsets from the sheet's
// start until the sheet is relocated (marker '#'), addresses afterwards
// (marker '!'; only the run's own record of the relocation says that it took
// place, game/core/data/prepared_blocks.h); its image offset table and the offsets in it stay relative to
// the sheet's start, and readers add the sheet's address themselves.
// Declared here, below the UI services that draw and relocate sheets, because
// the flow screen reads its sheets' images too.
#pragma once

#include <cstdint>

#include "game/render/shapes/shape_data.h"
#include "rex/base/byte_order.h"

// A sheet is relocated as a shape file is, and has its tags.
inline constexpr uint8_t kSpriteSheetStored = kShapeTagStored;
inline constexpr uint8_t kSpriteSheetRelocated = kShapeTagRelocated;

struct SpriteSheet {
  uint8_t marker;  // +0
  uint8_t unused_1[7];
  rex::be<int32_t> image_count;         // +8 entries of the image table
  rex::be<uint32_t> image_table;        // +12 ShapeEntry records
  rex::be<int32_t> image_offset_count;  // +16 entries of the image offset table
  rex::be<uint32_t> image_offsets;      // +20 offset of the table, never relocated
  rex::be<int32_t> first_image;         // +24 image i is entry i minus this of the offset table
};
REX_CHECK_OFFSET(SpriteSheet, image_count, 8);
REX_CHECK_OFFSET(SpriteSheet, image_table, 12);
REX_CHECK_OFFSET(SpriteSheet, image_offsets, 20);
REX_CHECK_OFFSET(SpriteSheet, first_image, 24);
REX_CHECK_SIZE(SpriteSheet, 28);

// An image record that the image offset table points to.
struct SpriteImageRecord {
  uint8_t unused_0[8];
  rex::be<int16_t> second_width;   // +8
  rex::be<int16_t> second_height;  // +10
  uint8_t unused_12[4];
  rex::be<int16_t> width;   // +16
  rex::be<int16_t> height;  // +18
};
REX_CHECK_OFFSET(SpriteImageRecord, second_width, 8);
REX_CHECK_OFFSET(SpriteImageRecord, width, 16);
REX_CHECK_SIZE(SpriteImageRecord, 20);
