// Script commands (work, thread) that reach the main loop's services: a pad
// vibration from a loaded vibration block, a player port reset, the start of
// a file load by a path in the script's own data, and the release of a
// loaded data handle. Each returns 1 (the script continues in the same frame).
#pragma once

#include <cstdint>

// Words 0 duration (-1: the pattern's own), 1 pattern, 2 data slot, 3 player port.
uint32_t EventCmdPadVibrate(uint32_t work, uint32_t thread);
// Word 0 the player port (4: all four).
uint32_t EventCmdPortReset(uint32_t work, uint32_t thread);
// Word 0 the offset of a zero-terminated path in the script's data. Closes the
// requests the work area still holds, then stores the new request at work +28
// (0 when the path is refused or the loader has no free request).
uint32_t EventCmdFileRequest(uint32_t work, uint32_t thread);
// Word 0 a loaded data handle; drops one reference of it (0, no handle: nothing, logged).
uint32_t EventCmdDataRelease(uint32_t work, uint32_t thread);
