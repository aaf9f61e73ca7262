// Addresses of the game image that the per-frame draw objects use: the method
// tables of their kinds (two slots each: the deleting destructor, then the run
// method) and what the image writes into them.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSnapshotObjectMethods = 0x82024DAC;
inline constexpr uint32_t kInstanceViewMethods = 0x82024DB4;
inline constexpr uint32_t kTrackedViewMethods = 0x82024DBC;
inline constexpr uint32_t kPlainViewMethods = 0x82024DC4;
inline constexpr uint32_t kPictureObjectMethods = 0x82024DF0;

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
