// File slots of the menu hub's sub-screens: a screen keeps a file's load
// request and, once it takes the file over, the file's loaded-data handle in
// two tables under the same slot index. These steps move a slot from the one
// table to the other through the loader's file words (game/services/loader/file_words.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "rex/base/byte_order.h"

// Takes the finished request in `request` over into `data` (a handle `data`
// still holds is released first) and clears `request`. Returns the file's
// data; 0, both words cleared and the request closed (logged under `owner`),
// for a file that did not load, and 0 for an empty request word.
uint32_t HubFileSlotTake(rex::be<uint32_t>& request, rex::be<uint32_t>& data, std::string_view owner);
// Closes the request and releases the handle of a slot; both words become 0.
void HubFileSlotDrop(rex::be<uint32_t>& request, rex::be<uint32_t>& data, std::string_view owner);
// The data of the handle in `data`; 0 for an empty word.
uint32_t HubFileSlotData(uint32_t data);
