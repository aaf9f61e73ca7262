/*
 * Rescales the x and y columns of a view's matrix in a local that is stored only at the end, so
 * the destination may overlap the view.
 */
#include "game/model/pose/unit_square.h"

#include "game/model/constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void MatrixToUnitSquare(uint32_t destination, uint32_t view_address) {
  const View3DRecord& view = *rex::GuestPtr<View3DRecord>(view_address);
  // Both extents are divisors and have to be non-zero.
  const float sx = 1.0f / view.extent_x;
  const float sy = qvr1::model::kUnitSquareScaleY / view.extent_y;
  const auto& m = view.matrix.m;
  Matrix44 out{};
  for (uint32_t row = 0; row < 3; ++row) {
    out.m[4 * row] = m[4 * row] * sx;
    out.m[4 * row + 1] = m[4 * row + 1] * sy;
  }
  // With an extent of 640, an x translation of 160 becomes 0.25 + 0.5 = 0.75.
  out.m[12] = m[12] * sx + 0.5f;
  out.m[13] = m[13] * sy + 0.5f;
  out.m[14] = 1.0f;
  out.m[15] = 1.0f;
  *rex::GuestPtr<Matrix44>(destination) = out;
}

REX_FUNC(MatrixToUnitSquare);
