// Words of the game image that the event clock and the held commands read.
#pragma once

#include <cstdint>

#include "game/script/engine/constants.h"

// Added to the event clock wherever a clock value is compared or read out as
// frames (the same image float as the pictures' placement factor).
inline constexpr uint32_t kEventClockBiasAddress = kPictureFactorAddress;
// The name of the clock tasks.
inline constexpr uint32_t kEventClockTaskNameAddress = 0x82024E98;
// A clock task runs after the interpreter tasks of its context.
inline constexpr uint32_t kEventClockPriorityOffset = 0x100;
