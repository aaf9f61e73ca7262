// Sub-screen E's frame: its file slots (a request and, once taken over, a
// loaded-data handle under the same slot index) and its load, start, release
// and reset (declared with the other sub-screens' in game/frontend/hub_screens.h).
#pragma once

#include <cstdint>

// Requests file `id` into request slot `slot`; a refused request leaves the slot 0, logged.
void ScreenEFileRequest(int32_t slot, int32_t id);
// Closes the request and releases the handle of `slot`; both become 0.
void ScreenEFileDrop(int32_t slot);
