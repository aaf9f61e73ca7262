// The effect script commands that place sub-effects by hand: one model at a
// fighter's reference point or on the ground under it, bursts of sprites,
// streak pairs, spinning streaks or models at a point, and the large burst,
// every value from the script's words. Float words go into the block
// unchanged; a life word is a whole number of frames. None opens the spawn
// window, and every one goes on with the next opcode in the same frame.
#pragma once

#include <cstdint>

// Models (E: words 0-10 on the ground, 0-11 at a point; F: 0-15, and 0-18 with a colour fade).
uint32_t FxCmdSpawnEGround(uint32_t work, uint32_t thread);
uint32_t FxCmdSpawnEPoint(uint32_t work, uint32_t thread);
uint32_t FxCmdSpawnFPoint(uint32_t work, uint32_t thread);
uint32_t FxCmdSpawnFPointFade(uint32_t work, uint32_t thread);
// Bursts at (x, y, z): streak pairs (words 0-23, with a flags word 0-24), models (0-22), sprites (0-21)
// and spinning streaks (0-22); the large burst (words 0-4: colour set, scale, z, y, x).
uint32_t FxCmdSpawnB(uint32_t work, uint32_t thread);
uint32_t FxCmdSpawnBFlags(uint32_t work, uint32_t thread);
uint32_t FxCmdSpawnD(uint32_t work, uint32_t thread);
uint32_t FxCmdSpawnA(uint32_t work, uint32_t thread);
uint32_t FxCmdSpawnC(uint32_t work, uint32_t thread);
uint32_t FxCmdTimelineBig(uint32_t work, uint32_t thread);
