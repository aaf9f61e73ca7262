// Relocation of the files that hold shape entries (shape files, sprite
// sheets): the header's entry table and each entry's two key tables.
#include <cstddef>

#include "game/render/resources/reloc_file.h"
#include "game/render/shapes/shape_data.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

// The caller passes the header size and field offsets, so file kinds with different headers share
// this walk. Each count is read only after the block holding it has been checked.
void RelocateShapeEntryFile(const RelocFile& file, uint32_t header_size, uint32_t table_offset, uint32_t count_offset) {
  const uint32_t at = file.address();
  file.Require(at, header_size);
  // The marker byte is written only in the real pass, so a file refused during the dry run keeps
  // its old one.
  if (!file.dry_run()) rex::Store<uint8_t>(at, kShapeTagRelocated);
  // The returned address is used from here on, because in a dry run the field itself still holds
  // the offset.
  const uint32_t table = file.Relocate(at + table_offset);
  const uint32_t count_at = at + count_offset;
  // This must precede the loop: with a count of 3, three whole entries have to fit before any is
  // read.
  file.RequireRecords(table, file.Count(count_at), sizeof(ShapeEntry));
  for (int32_t i = 0; i < file.Count(count_at); ++i) {
    const uint32_t entry = table + static_cast<uint32_t>(i) * sizeof(ShapeEntry);
    const uint32_t frame_keys = file.Relocate(entry + offsetof(ShapeEntry, frame_keys));
    file.RequireRecords(frame_keys, file.Count(entry + offsetof(ShapeEntry, frame_key_count)), sizeof(ShapeFrameKey));
    const uint32_t part_keys = file.Relocate(entry + offsetof(ShapeEntry, part_keys));
    file.RequireRecords(part_keys, file.Count(entry + offsetof(ShapeEntry, part_key_count)), sizeof(ShapePartKey));
  }
}

namespace {

void RelocateShapeFile(const RelocFile& file) {
  RelocateShapeEntryFile(file, sizeof(ShapeDataHeader), offsetof(ShapeDataHeader, entries),
                         offsetof(ShapeDataHeader, entry_count));
}

}  // namespace

void ShapeDataRelocate(uint32_t file) {
  // Address 0 is turned away before RelocRun could read a header there.
  if (file == 0) {
    rex::log::Get("render").error("ShapeDataRelocate: no file was given (a failed load?); nothing relocated");
    return;
  }
  RelocRun("ShapeDataRelocate", file, &RelocateShapeFile);
}
REX_FUNC(ShapeDataRelocate);
