// Addresses of the game image that the trail and mirror views use: the method
// tables of their draw objects (the deleting destructor, then the run method),
// what the image writes into them, and the trail's colour and factors.
#pragma once

#include <cstdint>

#include "game/script/draw_objects/constants.h"

inline constexpr uint32_t kTrailViewMethods = 0x82024E74;
inline constexpr uint32_t kMirrorViewMethods = 0x82024E7C;

// Slot 0 of both is kEventObjectDeleteAddress.
inline constexpr DrawObjectMethodTable kTrailMethodTables[] = {
    {kTrailViewMethods, 0x82154C28},   // EventObjTrailViewDraw
    {kMirrorViewMethods, 0x82154FC8},  // EventObjMirrorViewDraw
};

// The ribbon's colour (four floats), the factor its half width shrinks by from
// one pair to the next, and the factor its alpha shrinks by.
inline constexpr uint32_t kTrailColourAddress = 0x8230A240;
inline constexpr uint32_t kTrailWidthFactorAddress = 0x820240B8;
inline constexpr uint32_t kTrailAlphaFactorAddress = 0x8201B774;
