#include "game/scene/flow_screen/sprite_sheet_lookup.h"

#include <algorithm>
#include <cstdint>

#include "game/core/data/prepared_blocks.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/memory/guest_access.h"

namespace {

// The sheet's pool block: where a look-up may read.
class SheetBlock {
 public:
  explicit SheetBlock(uint32_t sheet) : sheet_(sheet), size_(sheet == 0 ? 0 : PoolBlockSize(sheet)) {}

  uint32_t sheet() const { return sheet_; }

  // `length` bytes at `at` lie inside the block.
  bool Holds(uint64_t at, uint64_t length) const {
    return at >= sheet_ && at - sheet_ <= size_ && length <= size_ - (at - sheet_);
  }
  const SpriteSheet* Header() const {
    return Holds(sheet_, sizeof(SpriteSheet)) ? rex::GuestPtr<SpriteSheet>(sheet_) : nullptr;
  }

 private:
  uint32_t sheet_;
  uint32_t size_;
};

// Image `index` of the block's relocated sheet's image table, or 0.
uint32_t ImageEntryIn(const SheetBlock& block, int32_t index) {
  const SpriteSheet* header = block.Header();
  if (header == nullptr || !PreparedBlockKnown(block.sheet()) || index < 0 || index >= header->image_count) {
    return 0;
  }
  const uint64_t entry = uint64_t{header->image_table} + sizeof(ShapeEntry) * static_cast<uint64_t>(index);
  if (!block.Holds(entry, sizeof(ShapeEntry))) return 0;
  return static_cast<uint32_t>(entry);
}

// Key `key` of `length` bytes each of a key table at `table`, or 0 when it would leave the block.
uint32_t KeyIn(const SheetBlock& block, uint32_t table, int32_t key, uint32_t length) {
  if (key < 0) return 0;
  const uint64_t at = uint64_t{table} + uint64_t{length} * static_cast<uint64_t>(key);
  return block.Holds(at, length) ? static_cast<uint32_t>(at) : 0;
}

}  // namespace

uint32_t SpriteSheetImageRecordOf(uint32_t sheet, int32_t index) {
  const SheetBlock block(sheet);
  const SpriteSheet* header = block.Header();
  if (header == nullptr || index < 0 || index >= header->image_offset_count) return 0;
  const uint64_t slot = uint64_t{sheet} + header->image_offsets + 4 * static_cast<uint64_t>(index);
  if (!block.Holds(slot, 4)) return 0;
  const uint32_t offset = rex::Load<uint32_t>(static_cast<uint32_t>(slot));
  const uint64_t record = uint64_t{sheet} + offset;
  if (offset == 0 || !block.Holds(record, sizeof(SpriteImageRecord))) return 0;
  return static_cast<uint32_t>(record);
}

uint32_t SpriteSheetImageEntryOf(uint32_t sheet, int32_t index) { return ImageEntryIn(SheetBlock(sheet), index); }

int32_t SpriteSheetImageIndexOf(uint32_t sheet, uint32_t entry) {
  const SheetBlock block(sheet);
  const SpriteSheet* header = block.Header();
  if (header == nullptr || entry < header->image_table) return -1;
  const uint32_t offset = entry - header->image_table;
  if (offset % sizeof(ShapeEntry) != 0) return -1;
  const auto index = static_cast<int32_t>(std::min<uint32_t>(offset / sizeof(ShapeEntry), INT32_MAX));
  return ImageEntryIn(block, index) == entry ? index : -1;
}

uint32_t SpriteSheetFrameKeyOf(uint32_t sheet, int32_t index, int32_t key) {
  const SheetBlock block(sheet);
  const uint32_t entry = ImageEntryIn(block, index);
  if (entry == 0) return 0;
  return KeyIn(block, rex::GuestPtr<ShapeEntry>(entry)->frame_keys, key, sizeof(ShapeFrameKey));
}

uint32_t SpriteSheetPartKeyOf(uint32_t sheet, int32_t index, int32_t key) {
  const SheetBlock block(sheet);
  const uint32_t entry = ImageEntryIn(block, index);
  if (entry == 0) return 0;
  return KeyIn(block, rex::GuestPtr<ShapeEntry>(entry)->part_keys, key, sizeof(ShapePartKey));
}
