/*
 * Finds images, records and keys in a sprite sheet and gives their addresses, checking each step
 * against the bytes of the loaded file. Every look-up wraps the sheet in a SheetBytes, reads the
 * header through it and tests each computed address with Holds before using it. The look-ups by
 * image table share ImageEntryIn, which also demands that the sheet was relocated;
 * SpriteSheetImageRecordOf does without, as its offsets stay relative to the sheet.
 */
#include "game/scene/flow_screen/sprite_sheet_lookup.h"

#include <algorithm>
#include <cstdint>

#include "game/core/data/prepared_blocks.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/memory/guest_access.h"

namespace {

// The bytes of the sheet's loaded file from the sheet on: where a look-up may read.
class SheetBytes {
 public:
  explicit SheetBytes(uint32_t sheet) : sheet_(sheet), size_(FileBytesFrom(sheet)) {}

  uint32_t sheet() const { return sheet_; }

  // `length` bytes at `at` lie inside them.
  bool Holds(uint64_t at, uint64_t length) const {
    // Subtracting in this order cannot wrap below zero. With 100 bytes, a length of 20 at offset
    // 90 passes the second test and fails the third, as 10 bytes are left.
    return at >= sheet_ && at - sheet_ <= size_ && length <= size_ - (at - sheet_);
  }
  const SpriteSheet* Header() const {
    return Holds(sheet_, sizeof(SpriteSheet)) ? rex::GuestPtr<SpriteSheet>(sheet_) : nullptr;
  }

 private:
  uint32_t sheet_;
  uint32_t size_;
};

// Image `index` of the relocated sheet's image table, or 0.
uint32_t ImageEntryIn(const SheetBytes& bytes, int32_t index) {
  const SpriteSheet* header = bytes.Header();
  // Before relocation image_table is an offset, so using it as an address below would point to the
  // wrong place.
  if (header == nullptr || !PreparedBlockKnown(bytes.sheet()) || index < 0 || index >= header->image_count) {
    return 0;
  }
  // The sum is made in 64 bits so that a huge table address or index fails Holds instead of
  // wrapping round to a low address.
  const uint64_t entry = uint64_t{header->image_table} + sizeof(ShapeEntry) * static_cast<uint64_t>(index);
  if (!bytes.Holds(entry, sizeof(ShapeEntry))) return 0;
  return static_cast<uint32_t>(entry);
}

// Key `key` of `length` bytes each of a key table at `table`, or 0 when it would leave the sheet's bytes.
uint32_t KeyIn(const SheetBytes& bytes, uint32_t table, int32_t key, uint32_t length) {
  if (key < 0) return 0;
  const uint64_t at = uint64_t{table} + uint64_t{length} * static_cast<uint64_t>(key);
  return bytes.Holds(at, length) ? static_cast<uint32_t>(at) : 0;
}

}  // namespace

uint32_t SpriteSheetImageRecordOf(uint32_t sheet, int32_t index) {
  const SheetBytes bytes(sheet);
  const SpriteSheet* header = bytes.Header();
  if (header == nullptr || index < 0 || index >= header->image_offset_count) return 0;
  const uint64_t slot = uint64_t{sheet} + header->image_offsets + 4 * static_cast<uint64_t>(index);
  if (!bytes.Holds(slot, 4)) return 0;
  const uint32_t offset = rex::Load<uint32_t>(static_cast<uint32_t>(slot));
  const uint64_t record = uint64_t{sheet} + offset;
  if (offset == 0 || !bytes.Holds(record, sizeof(SpriteImageRecord))) return 0;
  return static_cast<uint32_t>(record);
}

uint32_t SpriteSheetImageEntryOf(uint32_t sheet, int32_t index) { return ImageEntryIn(SheetBytes(sheet), index); }

// Works backwards from an address: the distance from the table's start gives a candidate number,
// which counts once ImageEntryIn leads from it back to the same address.
int32_t SpriteSheetImageIndexOf(uint32_t sheet, uint32_t entry) {
  const SheetBytes bytes(sheet);
  const SpriteSheet* header = bytes.Header();
  if (header == nullptr || entry < header->image_table) return -1;
  const uint32_t offset = entry - header->image_table;
  // An address in the middle of an entry would otherwise be rounded down to that entry's number.
  if (offset % sizeof(ShapeEntry) != 0) return -1;
  const auto index = static_cast<int32_t>(std::min<uint32_t>(offset / sizeof(ShapeEntry), INT32_MAX));
  return ImageEntryIn(bytes, index) == entry ? index : -1;
}

uint32_t SpriteSheetFrameKeyOf(uint32_t sheet, int32_t index, int32_t key) {
  const SheetBytes bytes(sheet);
  const uint32_t entry = ImageEntryIn(bytes, index);
  if (entry == 0) return 0;
  return KeyIn(bytes, rex::GuestPtr<ShapeEntry>(entry)->frame_keys, key, sizeof(ShapeFrameKey));
}

uint32_t SpriteSheetPartKeyOf(uint32_t sheet, int32_t index, int32_t key) {
  const SheetBytes bytes(sheet);
  const uint32_t entry = ImageEntryIn(bytes, index);
  if (entry == 0) return 0;
  return KeyIn(bytes, rex::GuestPtr<ShapeEntry>(entry)->part_keys, key, sizeof(ShapePartKey));
}
