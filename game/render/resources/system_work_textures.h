// Run-time texture sets: a set laid out like a loaded texture set (so that the
// current-data selection and the texture binding use it) and entries that own
// a platform texture. A set is registered in the work block's list B, an
// entry's texture in the platform's vector of render resources. When the game
// pool has no room, nothing is made: the result is 0 and an error is logged.
#pragma once

#include <cstdint>

#include "game/core/tasks/texture_set.h"
#include "game/render/resources/texture_entry.h"

// The tag and kind byte that mark a run-time set.
inline constexpr char kTextureSetTag[4] = {'!', 'T', 'E', 'X'};
inline constexpr uint8_t kTextureSetKind = 0;

// A set of `count` empty entries in `buffer`, or in a new pool block when buffer is 0.
uint32_t TextureSetCreate(uint32_t buffer, uint32_t count);
// Stores the entry's offset from the set at `index` (refused with a logged error past the set's count).
void TextureSetPut(uint32_t set, uint32_t index, uint32_t entry);
// An entry with a new platform texture of the size and format, in `buffer` or a new pool block.
uint32_t TextureEntryCreate(uint32_t buffer, uint32_t tag, uint32_t format, uint32_t width, uint32_t height);
