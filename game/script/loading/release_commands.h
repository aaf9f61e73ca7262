// The release commands of the event resource tables: script commands
// (work, thread) whose stack word 0 is the slot number, or -1 for every slot
// of the calling context. A slot number outside the table is refused with a
// logged error. Each returns 1 (the script continues in the same frame).
#pragma once

#include <cstdint>

// Also unbinds the context's model view of the slot.
uint32_t EventCmdModelSlotRelease(uint32_t work, uint32_t thread);
uint32_t EventCmdPictureRelease(uint32_t work, uint32_t thread);
uint32_t EventCmdCameraSlotRelease(uint32_t work, uint32_t thread);
// Light n is entry n + 1; -1 releases all 16 entries, the camera light of entry 0 included.
uint32_t EventCmdLightRelease(uint32_t work, uint32_t thread);
uint32_t EventCmdDataSlotRelease(uint32_t work, uint32_t thread);
