// The entries of a texture set as the texture binding reads them. A set is
// read only when this run made its textures: a resource package it prepared
// and the run-time sets (the work block's list B), the bound built-in package
// and the side bar's copy. Anything else, a refused or unprepared package
// above all, still holds image offsets where textures would be.
#pragma once

#include <cstdint>

// Whether `index` lies in [first_index, first_index + count) of the set's
// header, in 64-bit arithmetic: any first index and any index. The count is
// signed, as the package's preparation reads it: a count of 0 or below holds
// no entry.
bool TextureSetHoldsIndex(uint32_t set, int32_t index);
// The entry that `index` names in `set`, whose table of entry offsets is at
// `table`; 0 when there is none to bind: a set whose textures this run did not
// make, an index outside the set or an empty slot (0). A set refused for
// either of the first two reasons is logged once.
uint32_t TextureSetEntryFor(uint32_t work, uint32_t set, uint32_t table, int32_t index);
