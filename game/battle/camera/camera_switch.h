// The camera switch: a request names a camera mode (0 to 14) and a 16-byte
// parameter block (camera_core.h), and the mode's entry from the mode table
// spawns its effect; an entry may request another mode inside it.
#pragma once

#include <cstdint>

#include "game/battle/camera/camera_core.h"

// Runs mode `mode`'s entry with the block {w01 >> 32, w01, w23 >> 32, w23}.
void CameraSetMode(int32_t mode, uint64_t w01, uint64_t w23);
// The mode table, filled the first time it is asked for.
CameraModeTable& CameraModes();
