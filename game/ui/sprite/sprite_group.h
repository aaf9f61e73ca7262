// Element groups and the sprite-sheet lookups. A group is one memory pool
// block: the header, then slot_count slots of 272 bytes. Operations without a
// group argument work on gSpriteGroupCurrent, which a screen selects once.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A new group whose slots are all empty, or 0 (logged) when the pool has no
// block for it. Only the low 16 bits of the count and the priority are kept.
// The group does not become current.
uint32_t SpriteGroupCreate(uint32_t texture_set, uint32_t sheet, uint32_t texture_param, uint32_t slot_count,
                           uint32_t base_priority);
// Ends every element of the group and frees it; no group is current after
// destroying the current one.
void SpriteGroupDestroy(uint32_t group);
uint32_t SpriteGroupSetCurrent(uint32_t group);

// A sheet is outside data: these read only inside the sheet's loaded file
// (game/scene/flow_screen/sprite_sheet_lookup.h) and find nothing for an image
// or key the sheet does not hold. They run every frame, so a refusal is not
// logged: the caller leaves the image out.
//
// Addresses of key `key` of image `image`'s first (32-byte) and second
// (48-byte) channel of a relocated sheet; 0 when the sheet holds no such image
// or key.
uint32_t SpriteSheetGetFrame(uint32_t sheet, int32_t image, int32_t key);
uint32_t SpriteSheetGetPart(uint32_t sheet, int32_t image, int32_t key);
// The width and height of image `image` of a texture set, which its image
// offset table names; none when the set holds no such image.
struct SpriteImageSize {
  float width = 0.0f;
  float height = 0.0f;
};
std::optional<SpriteImageSize> SpriteSheetImageSizeOf(uint32_t sheet, int32_t image);
// The same as two floats at `out`: 0 x 0 for an image the set does not hold.
void SpriteSheetGetImageSize(uint32_t out, uint32_t texture_set, int32_t image);

// The address of slot `slot` of `group`, or 0 (logged, naming `operation`)
// when there is no group or the group has no such slot.
uint32_t SpriteSlotOf(uint32_t group, int32_t slot, std::string_view operation);
// The address of image entry `image` of the group's sheet, or 0 (logged) when
// the sheet holds no such image or is no sheet this run relocated (the bounded
// look-up of game/scene/flow_screen/sprite_sheet_lookup.h).
uint32_t SpriteImageEntryOf(uint32_t group, int32_t image, std::string_view operation);
