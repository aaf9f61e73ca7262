// Small helpers of the render core over the platform object.
#pragma once

#include <cstdint>

// Hands a pair of values to the renderer; nothing is read back. Called directly
// only (not registered), so that test programs can put a stand-in in its place.
uint32_t RenderSetPlatformPair(uint32_t a, uint32_t b);
