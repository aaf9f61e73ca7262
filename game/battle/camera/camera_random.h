// The random directions of the camera effects, drawn from the C runtime's
// rand in a fixed number of draws per call.
#pragma once

#include <cstdint>

// A direction of unit length (w 1.0) from three draws, uniform in a box before normalising.
void VecRandomDirection(uint32_t out);
// `dir` (0: (0, 0, 1, 1)) turned by three random Euler angles of whole tilt
// steps below |limit|, each with its own random sign: six draws, none for a
// limit of 0. A limit whose magnitude is below 1 turns nothing.
void VecRandomTilt(uint32_t out, uint32_t dir, float limit);
