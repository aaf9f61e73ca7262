// A stored sheet for screen H: 102 images, image i a 16 x 8 rectangle at
// (4i, 2i, 5), four frames long, with two frame and two part records (frames
// 0 and 100) so that both tracks can run.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/frontend/screen_h/constants.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

// Builds the sheet as a single pool block: the header, the image table at offset 64, then two
// frame keys and two part keys for each image. The table and key positions are stored as offsets
// from the sheet's start, so a reader adds the sheet's address first, as the loop does to fill the
// keys. The block is returned without being freed here.
inline uint32_t ScreenHListSheet() {
  constexpr int32_t kImages = screen_h::kSheetImages;
  constexpr uint32_t kTable = 64;
  const uint32_t frames = kTable + kImages * sizeof(ShapeEntry);
  const uint32_t parts = frames + kImages * 2 * sizeof(ShapeFrameKey);
  const uint32_t size = parts + kImages * 2 * sizeof(ShapePartKey);
  const uint32_t sheet = PoolAlloc(size, 0, 0, 0);
  // Clears the fields that the loop does not set.
  sdk::crt::memset(sheet, 0, size);
  SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet);
  header.marker = kSpriteSheetStored;
  header.image_count = kImages;
  header.image_table = kTable;
  for (uint32_t n = 0; n < kImages; ++n) {
    ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(sheet + kTable + n * sizeof(ShapeEntry));
    entry.corner0 = Vec4{-8.0f, -4.0f, 0.0f, 1.0f};
    entry.corner1 = Vec4{8.0f, 4.0f, 0.0f, 1.0f};
    entry.frame_period = 4;
    entry.part_period = 4;
    entry.frame_key_count = 2;
    // Two records belong to each image, so image 3's keys begin six records into the frame area.
    entry.frame_keys = frames + n * 2 * sizeof(ShapeFrameKey);
    entry.part_key_count = 2;
    entry.part_keys = parts + n * 2 * sizeof(ShapePartKey);
    const Vec4 at{4.0f * static_cast<float>(n), 2.0f * static_cast<float>(n), 5.0f, 1.0f};
    auto* keys = rex::GuestPtr<ShapeFrameKey>(sheet + entry.frame_keys);
    auto* looks = rex::GuestPtr<ShapePartKey>(sheet + entry.part_keys);
    keys[0] = ShapeFrameKey{0, 1.0f, 1.0f, 0.0f, at};
    // Both keys hold the same place, so the image does not move between them.
    keys[1] = ShapeFrameKey{100, 1.0f, 1.0f, 0.0f, at};
    looks[0] = ShapePartKey{0, 0, 0, Vec4{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 16.0f, 8.0f}};
    looks[1] = ShapePartKey{100, 0, 0, Vec4{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 16.0f, 8.0f}};
  }
  return sheet;
}
}  // namespace qvr1::testing
