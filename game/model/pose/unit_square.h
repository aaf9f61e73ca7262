// The matrix of the UI's 3D view set-up that maps its x and y around 0.5 in
// units of the view's extents.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The record of the UI services' 3D view set-up, as far as this code reads it
// [owned by the UI services].
struct View3DRecord {
  Matrix44 matrix;  // +0
  uint8_t unused_64[88];
  rex::be<float> extent_x;  // +152 (word 38)
  rex::be<float> extent_y;  // +156 (word 39)
};
REX_CHECK_OFFSET(View3DRecord, extent_x, 152);
REX_CHECK_OFFSET(View3DRecord, extent_y, 156);

// destination: columns 0 and 1 of the view's matrix divided by the extents
// (column 1 times kUnitSquareScaleY), translations moved by 0.5; columns 2 and
// 3 zero but for elements 14 and 15, which are 1.
void MatrixToUnitSquare(uint32_t destination, uint32_t view);
