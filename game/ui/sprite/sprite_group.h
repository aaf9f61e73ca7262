// Element groups and the sprite-sheet lookups. A group is one memory pool
// block: the header, then slot_count slots of 272 bytes. Operations without a
// group argument work on gSpriteGroupCurrent, which a screen selects once.
#pragma once

#include <cstdint>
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

// Addresses of key `key` of image `image`'s first (32-byte) and second
// (48-byte) channel; neither the image nor the key is checked.
uint32_t SpriteSheetGetFrame(uint32_t sheet, int32_t image, int32_t key);
uint32_t SpriteSheetGetPart(uint32_t sheet, int32_t image, int32_t key);
// Writes the width and height of image `image` of a texture set as two floats to `out`.
void SpriteSheetGetImageSize(uint32_t out, uint32_t texture_set, int32_t image);

// The address of slot `slot` of `group`, or 0 (logged, naming `operation`)
// when there is no group or the group has no such slot.
uint32_t SpriteSlotOf(uint32_t group, int32_t slot, std::string_view operation);
// The address of image entry `image` of the group's sheet, or 0 (logged) when the sheet has no such image.
uint32_t SpriteImageEntryOf(uint32_t group, int32_t image, std::string_view operation);
