// A command that needs a loaded model slot and meets an empty one abandons the
// context's script: the screen is covered at once and every thread of the
// context ends, a new one starting at the game image's recovery script.
#pragma once

#include <cstdint>

#include "game/script/resources/slot_tables.h"

// The script position the context restarts at, in the game image.
inline constexpr uint32_t kEmptySlotRestartAddress = 0x8230A1EC;

// Whether a tracked or a plain model is loaded in the slot.
inline bool EventModelSlotLoaded(const EventModelSlot& slot) {
  return slot.tracked_handle != 0 || slot.plain_handle != 0;
}

// v0 = the recovery script, v1 = priority offset 0, covers the screen with the
// current transition type (sound silenced) and returns result 5, which
// restarts the context at v0.
uint32_t EventSlotEmptyRestart(uint32_t thread);
