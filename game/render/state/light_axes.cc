/*
 * Normalises three matrix rows with VecNormalize, either in place or on a local copy of the
 * current matrix.
 */
#include "game/render/state/light_axes.h"

#include "game/core/math/math_types.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {
void NormalizeRows(uint32_t m) {
  for (uint32_t row = 0; row < 3; ++row) VecNormalize(m + row * sizeof(Vec4));
}
}  // namespace

void MatrixNormalizeAxes(uint32_t m) {
  if (m != 0) {
    NormalizeRows(m);
    return;
  }
  rex::GuestLocal<Matrix44> local;
  MatrixGetCurrent(local.address());
  NormalizeRows(local.address());
  // The rows were changed in the local copy only, so it must be set back.
  MatrixSetCurrent(local.address());
}

REX_FUNC(MatrixNormalizeAxes);
