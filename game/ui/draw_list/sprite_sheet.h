// Relocation of sprite sheets, the loaded 2D image files laid out in
// game/scene/flow_screen/sprite_sheet_records.h, whose images are shape
// entries (game/render/shapes/shape_data.h).
#pragma once

#include <cstdint>

#include "game/scene/flow_screen/sprite_sheet_records.h"

// Relocates a stored sheet in place: the marker becomes '!', the image table
// and each image's frame and part tables become addresses, and the sheet is
// recorded as prepared. A sheet this run relocated is left alone; one that
// arrives with another marker than '#' is refused (logged). The sheet is outside data:
// it must lie in a loaded file, and its image table, every offset followed
// and each image's key tables (their key counts) inside that file; a
// sheet that does not is refused (logged) and left unchanged.
void SpriteSheetRelocate(uint32_t sheet);
