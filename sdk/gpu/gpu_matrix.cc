/*
 * Inverts a 4x4 guest matrix by loading it into doubles, computing adjugate over determinant, and
 * storing the result as floats. The result starts as the identity and Invert overwrites it just
 * when an inverse exists, so a singular input needs no separate path for its output. Invertible
 * decides this both inside Invert and in GpuMatrixInverse, which keeps the matrix written and the
 * value returned in agreement.
 */
#include "sdk/gpu/gpu_matrix.h"

#include <array>
#include <cmath>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace sdk::gpu {
namespace {

using Matrix = std::array<double, 16>;

// The comparison with 0 is exact, with no tolerance, so a tiny determinant still counts as
// invertible. The finite test also catches NaN, which compares unequal to 0.
bool Invertible(double determinant) { return determinant != 0.0 && std::isfinite(determinant); }

// The inverse by cofactors in double precision: adjugate / determinant, left
// unwritten when there is none. The 2x2 minors of the upper and of the lower two
// rows are shared by every cofactor. Returns the determinant.
double Invert(const Matrix& a, Matrix& inverse) {
  // s0 to s5 are the minors of rows 0 and 1, c0 to c5 those of rows 2 and 3, over the same column
  // pairs.
  const double s0 = a[0] * a[5] - a[4] * a[1];
  const double s1 = a[0] * a[6] - a[4] * a[2];
  const double s2 = a[0] * a[7] - a[4] * a[3];
  const double s3 = a[1] * a[6] - a[5] * a[2];
  const double s4 = a[1] * a[7] - a[5] * a[3];
  const double s5 = a[2] * a[7] - a[6] * a[3];
  const double c5 = a[10] * a[15] - a[14] * a[11];
  const double c4 = a[9] * a[15] - a[13] * a[11];
  const double c3 = a[9] * a[14] - a[13] * a[10];
  const double c2 = a[8] * a[15] - a[12] * a[11];
  const double c1 = a[8] * a[14] - a[12] * a[10];
  const double c0 = a[8] * a[13] - a[12] * a[9];
  // Each upper minor meets the lower one of the other two columns. For the diagonal 2, 4, 5, 1, s0
  // is 8 and c5 is 5, so the determinant is 40 and the first inverse element 4 * 5 / 40 = 0.5.
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (!Invertible(det)) return det;
  const double r = 1.0 / det;
  inverse = {(a[5] * c5 - a[6] * c4 + a[7] * c3) * r,     (-a[1] * c5 + a[2] * c4 - a[3] * c3) * r,
             (a[13] * s5 - a[14] * s4 + a[15] * s3) * r,  (-a[9] * s5 + a[10] * s4 - a[11] * s3) * r,
             (-a[4] * c5 + a[6] * c2 - a[7] * c1) * r,    (a[0] * c5 - a[2] * c2 + a[3] * c1) * r,
             (-a[12] * s5 + a[14] * s2 - a[15] * s1) * r, (a[8] * s5 - a[10] * s2 + a[11] * s1) * r,
             (a[4] * c4 - a[5] * c2 + a[7] * c0) * r,     (-a[0] * c4 + a[1] * c2 - a[3] * c0) * r,
             (a[12] * s4 - a[13] * s2 + a[15] * s0) * r,  (-a[8] * s4 + a[9] * s2 - a[11] * s0) * r,
             (-a[4] * c3 + a[5] * c1 - a[6] * c0) * r,    (a[0] * c3 - a[1] * c1 + a[2] * c0) * r,
             (-a[12] * s3 + a[13] * s1 - a[14] * s0) * r, (a[8] * s3 - a[9] * s1 + a[10] * s0) * r};
  return det;
}

}  // namespace

uint32_t GpuMatrixInverse(uint32_t out, uint32_t determinant, uint32_t m) {
  Matrix source;
  // All sixteen values are read before anything is stored, which is what allows `out` to be `m`.
  for (uint32_t k = 0; k < 16; ++k) source[k] = rex::Load<float>(m + 4 * k);
  Matrix inverse;
  // Multiples of 5 (0, 5, 10, 15) are the diagonal.
  for (uint32_t k = 0; k < 16; ++k) inverse[k] = k % 5 == 0 ? 1.0 : 0.0;
  const double det = Invert(source, inverse);
  const bool singular = !Invertible(det);
  if (determinant != 0) rex::Store<float>(determinant, singular ? 0.0f : static_cast<float>(det));
  for (uint32_t k = 0; k < 16; ++k) rex::Store<float>(out + 4 * k, static_cast<float>(inverse[k]));
  return singular ? 0 : out;
}

}  // namespace sdk::gpu

using namespace sdk::gpu;
REX_FUNC(GpuMatrixInverse);
