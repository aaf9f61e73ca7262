// Matrix services of the graphics library: 4x4 matrices of sixteen big-endian
// floats in guest memory, row-major, for row vectors (the translation is row 3).
#pragma once

#include <cstdint>

namespace sdk::gpu {

// Writes the full inverse of the matrix at `m` to `out` (which may be `m`) and
// returns `out`. When `determinant` is not 0 the determinant is stored there.
// A singular matrix (determinant 0 or not finite) has no inverse: `out` gets
// the identity and the result is 0.
uint32_t GpuMatrixInverse(uint32_t out, uint32_t determinant, uint32_t m);

}  // namespace sdk::gpu
