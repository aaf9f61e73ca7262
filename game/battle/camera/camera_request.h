// The camera request the fighters make by words: a camera effect mode and its
// two 8-byte parameters, handed to the camera switch.
#pragma once

#include <cstdint>

// Asks the camera for effect `mode` with the parameter words {w0, w1, w2, w3}
// (two 8-byte parameters, w0 and w2 the high halves).
void FighterCameraRequest(int32_t mode, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
