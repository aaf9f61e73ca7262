// Sprite sheets for the UI tests: a memory pool block whose image offset
// table lists the given images with their sizes (every other entry is 0).
// The sheet is also the texture set its images are drawn from, so each image
// record has the room of a whole texture entry, with no texture: binding an
// image reads only the sheet's own zeroed memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "game/render/resources/pool.h"
#include "game/render/resources/system_work_textures.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

struct SheetImage {
  int32_t index;
  int16_t width, height;
};

inline uint32_t PoolSheet(std::span<const SheetImage> images) {
  const int32_t count = std::max_element(images.begin(), images.end(),
                                         [](const SheetImage& a, const SheetImage& b) { return a.index < b.index; })
                            ->index +
                        1;
  constexpr uint32_t kTable = 32;
  const uint32_t records = kTable + 4 * static_cast<uint32_t>(count);
  static_assert(sizeof(TextureEntry) >= sizeof(SpriteImageRecord));
  const uint32_t size = records + sizeof(TextureEntry) * static_cast<uint32_t>(images.size());
  const uint32_t sheet = PoolAlloc(size, 0, 0, 0);
  std::fill_n(rex::GuestPtr<uint8_t>(sheet), size, uint8_t{0});
  SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet);
  header.image_offset_count = count;
  header.image_offsets = kTable;
  uint32_t record = records;
  for (const SheetImage& image : images) {
    rex::Store<uint32_t>(sheet + kTable + 4 * static_cast<uint32_t>(image.index), record);
    SpriteImageRecord& r = *rex::GuestPtr<SpriteImageRecord>(sheet + record);
    r.second_width = image.width;
    r.second_height = image.height;
    r.width = image.width;
    r.height = image.height;
    record += sizeof(TextureEntry);
  }
  return sheet;
}
inline uint32_t PoolSheet(std::initializer_list<SheetImage> images) {
  return PoolSheet(std::span<const SheetImage>(images.begin(), images.size()));
}

}  // namespace qvr1::testing
