// Guest records of the game's mathematics: four-float vectors and quaternions,
// and 4x4 matrices (row-major, row vectors multiplied from the left).
#pragma once

#include <cstddef>

#include "rex/base/byte_order.h"

struct Vec4 {
  rex::be<float> x;
  rex::be<float> y;
  rex::be<float> z;
  rex::be<float> w;
};
REX_CHECK_SIZE(Vec4, 16);
REX_CHECK_OFFSET(Vec4, w, 12);

// A quaternion (x, y, z the vector part, w the scalar part) has the layout of a Vec4.
using Quat = Vec4;

struct Matrix44 {
  rex::be<float> m[16];  // element 4 * row + column
};
REX_CHECK_SIZE(Matrix44, 64);
