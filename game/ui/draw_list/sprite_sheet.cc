#include "game/ui/draw_list/sprite_sheet.h"

#include <cstddef>

#include "game/render/resources/reloc_file.h"
#include "game/render/shapes/shape_data.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

void RelocateSheet(const RelocFile& file) {
  const uint32_t sheet = file.address();
  file.Require(sheet, sizeof(SpriteSheet));
  if (!file.dry_run()) rex::Store<uint8_t>(sheet, kSpriteSheetRelocated);
  const uint32_t table = file.Relocate(sheet + offsetof(SpriteSheet, image_table));
  const uint32_t count_at = sheet + offsetof(SpriteSheet, image_count);
  file.RequireRecords(table, file.Count(count_at), sizeof(SpriteImageEntry));
  for (int32_t i = 0; i < file.Count(count_at); ++i) {
    const uint32_t entry = table + static_cast<uint32_t>(i) * sizeof(SpriteImageEntry);
    const uint32_t frames = file.Relocate(entry + offsetof(SpriteImageEntry, frame_table));
    file.RequireRecords(frames, file.Count(entry + offsetof(ShapeEntry, frame_key_count)), sizeof(ShapeFrameKey));
    const uint32_t parts = file.Relocate(entry + offsetof(SpriteImageEntry, part_table));
    file.RequireRecords(parts, file.Count(entry + offsetof(ShapeEntry, part_key_count)), sizeof(ShapePartKey));
  }
}

}  // namespace

void SpriteSheetRelocate(uint32_t sheet) {
  if (sheet == 0) {
    rex::log::Get("ui").error("SpriteSheetRelocate: no sheet was given (a failed load?); nothing relocated");
    return;
  }
  if (rex::Load<uint8_t>(sheet) != kSpriteSheetStored) return;
  RelocRun("SpriteSheetRelocate", sheet, &RelocateSheet);
}

REX_FUNC(SpriteSheetRelocate);
