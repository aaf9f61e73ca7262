// Addresses of the game image that the model views and the other per-frame
// draw objects use: the method tables of their kinds (two slots each: the
// deleting destructor, then the run method), what the image writes into them,
// and the trail's colour and factors.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSnapshotObjectMethods = 0x82024DAC;
inline constexpr uint32_t kInstanceViewMethods = 0x82024DB4;
inline constexpr uint32_t kTrackedViewMethods = 0x82024DBC;
inline constexpr uint32_t kPlainViewMethods = 0x82024DC4;
inline constexpr uint32_t kPictureObjectMethods = 0x82024DF0;
inline constexpr uint32_t kTrailViewMethods = 0x82024E74;
inline constexpr uint32_t kMirrorViewMethods = 0x82024E7C;

// Slot 0 of every table above.
inline constexpr uint32_t kEventObjectDeleteAddress = 0x8214DEC0;
// Slot 1 of the picture kind's table: EventObjPictureDraw.
inline constexpr uint32_t kPictureDrawAddress = 0x8214DC00;

// The run methods of the tables the draw objects own: the snapshot kind (a
// place of our choosing beside its create function) and the three model views.
struct DrawObjectMethodTable {
  uint32_t table;
  uint32_t run;
};
inline constexpr DrawObjectMethodTable kDrawObjectMethodTables[] = {
    {kSnapshotObjectMethods, 0x82151B40},  // EventObjSnapshotRun
    {kInstanceViewMethods, 0x82151D40},    // EventObjInstanceViewDraw
    {kTrackedViewMethods, 0x821521F8},     // EventObjTrackedViewDraw
    {kPlainViewMethods, 0x82152568},       // EventObjPlainViewDraw
};
// The run methods of the trail and mirror views.
inline constexpr DrawObjectMethodTable kTrailMethodTables[] = {
    {kTrailViewMethods, 0x82154C28},   // EventObjTrailViewDraw
    {kMirrorViewMethods, 0x82154FC8},  // EventObjMirrorViewDraw
};

// The ribbon's colour (four floats), the factor its half width shrinks by from
// one pair to the next, and the factor its alpha shrinks by.
inline constexpr uint32_t kTrailColourAddress = 0x8230A240;
inline constexpr uint32_t kTrailWidthFactorAddress = 0x820240B8;
inline constexpr uint32_t kTrailAlphaFactorAddress = 0x8201B774;
