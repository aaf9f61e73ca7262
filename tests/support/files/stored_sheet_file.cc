/*
 * Turns image plans into the bytes of a stored sheet: a header, the image table, every image's
 * frame keys, then every image's part keys. Key tracks are settled first, because their total
 * fixes where the part keys start and how large the buffer is. The records are then written in
 * place, with offsets from the file's start as references.
 */
#include "tests/support/files/stored_sheet_file.h"

#include <stdexcept>

#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"

namespace qvr1::testing {
namespace {

// The reference points into the vector's storage, so the vector must be at full size before the
// first call and not grow while one is held.
template <typename Record>
Record& PlannedSheetRecordAt(std::vector<uint8_t>& bytes, uint32_t offset) {
  return *reinterpret_cast<Record*>(bytes.data() + offset);
}

}  // namespace

std::vector<uint8_t> PlannedSheetBytes(const std::vector<SheetImagePlan>& images) {
  constexpr uint32_t kTable = 64;
  uint32_t keys = 0;
  std::vector<SheetKeys> tracks;
  for (const SheetImagePlan& image : images) {
    // An image without keys still counts two, so the totals below come from `tracks`, not from the
    // plans.
    tracks.push_back(image.keys.empty() ? SheetKeys{{0, 0.0f}, {image.length, 0.0f}} : image.keys);
    keys += static_cast<uint32_t>(tracks.back().size());
  }
  const uint32_t frames = kTable + static_cast<uint32_t>(images.size()) * sizeof(ShapeEntry);
  const uint32_t parts = frames + keys * sizeof(ShapeFrameKey);
  std::vector<uint8_t> bytes(parts + keys * sizeof(ShapePartKey), 0);
  SpriteSheet& header = PlannedSheetRecordAt<SpriteSheet>(bytes, 0);
  header.marker = kSpriteSheetStored;
  header.image_count = static_cast<int32_t>(images.size());
  header.image_table = kTable;
  // Runs on across images and indexes both key arrays: if image 0 has two keys, image 1's begin at
  // index 2 in each.
  uint32_t key = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    ShapeEntry& entry = PlannedSheetRecordAt<ShapeEntry>(bytes, kTable + static_cast<uint32_t>(i) * sizeof(ShapeEntry));
    const auto count = static_cast<int32_t>(tracks[i].size());
    entry.corner0 = images[i].corner0;
    entry.corner1 = images[i].corner1;
    const auto texture = static_cast<uint32_t>(images[i].texture < 0 ? static_cast<int32_t>(i) : images[i].texture);
    const std::array<float, 4>& rect = images[i].tex_rect;
    entry.frame_period = images[i].length;
    entry.part_period = images[i].length;
    entry.frame_key_count = count;
    entry.frame_keys = frames + key * sizeof(ShapeFrameKey);
    entry.part_key_count = count;
    entry.part_keys = parts + key * sizeof(ShapePartKey);
    const std::vector<SheetKeyPlace>& places = images[i].key_places;
    // Checked before the loop indexes `places` by key; an empty list is allowed and means the
    // image's own position and colour at scale 1.
    if (!places.empty() && places.size() != tracks[i].size())
      throw std::invalid_argument("a sheet image's key places must be one per frame key");
    for (size_t k = 0; k < tracks[i].size(); ++k) {
      const auto& [frame, angle] = tracks[i][k];
      const SheetKeyPlace place =
          places.empty() ? SheetKeyPlace{images[i].position, 1.0f, 1.0f, images[i].colour} : places[k];
      PlannedSheetRecordAt<ShapeFrameKey>(bytes, frames + key * sizeof(ShapeFrameKey)) =
          ShapeFrameKey{frame, place.scale_x, place.scale_y, angle, place.position};
      // Shares the frame key's index and frame, which keeps the two tracks paired.
      PlannedSheetRecordAt<ShapePartKey>(bytes, parts + key * sizeof(ShapePartKey)) =
          ShapePartKey{frame, texture, images[i].batch_state, place.colour, {rect[0], rect[1], rect[2], rect[3]}};
      ++key;
    }
  }
  return bytes;
}

}  // namespace qvr1::testing
