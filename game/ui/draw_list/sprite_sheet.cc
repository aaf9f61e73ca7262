/*
 * Prepares a loaded sprite sheet for use by checking its marker and then handing its image table
 * to the shared shape-entry relocation.
 */
#include "game/ui/draw_list/sprite_sheet.h"

#include <cstddef>

#include "game/render/resources/reloc_file.h"
#include "game/render/shapes/shape_data.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

void RelocateSheet(const RelocFile& file) {
  // The marker byte must be known to lie inside the file before it is read.
  file.Require(file.address(), 1);
  const uint8_t marker = rex::Load<uint8_t>(file.address());
  if (marker != kSpriteSheetStored) {
    // Thrown before the relocation starts, so a sheet with a wrong marker is not changed.
    throw RelocRefused(fmt::format("it arrives with the marker 0x{:02X}, not '#'", marker));
  }
  RelocateShapeEntryFile(file, sizeof(SpriteSheet), offsetof(SpriteSheet, image_table),
                         offsetof(SpriteSheet, image_count));
}

}  // namespace

void SpriteSheetRelocate(uint32_t sheet) {
  if (sheet == 0) {
    rex::log::Get("ui").error("SpriteSheetRelocate: no sheet was given (a failed load?); nothing relocated");
    return;
  }
  RelocRun("SpriteSheetRelocate", sheet, &RelocateSheet);
}

REX_FUNC(SpriteSheetRelocate);
