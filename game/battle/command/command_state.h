// A fighter's command state as the fighter core resets and reads it: its
// reset between frames and rounds and the limits of its three pattern timers.
#pragma once

#include <cstdint>

// The value of the three pattern timers after a reset of the limits.
inline constexpr float kCommandPatternLimit = 1000.0f;

// Back to the root of the command table (0 without one or with a refused
// tree), nothing pending, the queue emptied with its write index at 1 (entry 0
// an end-of-chain marker), recognition resumed.
void CommandStateReset(uint32_t command);
// The three pattern timers at kCommandPatternLimit.
void CommandStateSetLimits(uint32_t command);
// Both of the above, after checking the command table's tree again.
void CommandStateResetAll(uint32_t command);
