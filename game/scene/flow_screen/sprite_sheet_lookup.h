// Bounded look-ups of a loaded sprite sheet's images, for every reader of
// sheets (the flow screen, the system dialog, the UI services' sheet functions
// and the screens). A sheet is outside data: it must lie in a loaded file (a
// file of its own or a chunk inside one; game/render/resources/loaded_file.h),
// and each table entry, record and key a look-up reads must lie inside that
// file from the sheet on; a look-up that would leave it finds nothing, and so
// does every look-up of a sheet whose load has not finished.
#pragma once

#include <cstdint>

// The image record that entry `index` of the sheet's image offset table
// names; 0 when there is no such entry, the entry is 0 (no image) or the
// record would leave the sheet.
uint32_t SpriteSheetImageRecordOf(uint32_t sheet, int32_t index);
// Image `index` of a relocated sheet's image table; 0 when this run did not
// relocate the sheet (whatever its marker says), it holds no such image or the
// entry would leave the sheet.
uint32_t SpriteSheetImageEntryOf(uint32_t sheet, int32_t index);
// The number of the image whose entry lies at `entry` of a relocated sheet's
// image table; -1 when `entry` is not one of the sheet's image entries.
int32_t SpriteSheetImageIndexOf(uint32_t sheet, uint32_t entry);
// Key `key` of the frame (32-byte) or part (48-byte) key table of image
// `index` of a relocated sheet; 0 when the sheet holds no such image, the key
// is negative or the key would leave the sheet.
uint32_t SpriteSheetFrameKeyOf(uint32_t sheet, int32_t index, int32_t key);
uint32_t SpriteSheetPartKeyOf(uint32_t sheet, int32_t index, int32_t key);
