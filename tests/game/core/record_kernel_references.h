// What the record kernels must give: the scalar definitions of the matrix
// product, the point transform and the quaternion blend, and a table of point
// transforms and blends with their results to the bit on inputs at the edges
// of the arithmetic: a fused step whose rounding to double before single
// decides the last bit, subnormals, infinities, overflow, NaN (payloads
// included), signed zeros, cancellation, terms far apart in size, and blends
// whose dot product is too near zero for anything but the exact chain to tell
// its sign. The record kernel tests run them through every build; the maths
// bench runs them through the guest routines before it times them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "game/core/math/guest_float.h"

namespace qvr1::testing::kernel_cases {

// A matrix, or a vector in the first four elements.
using Floats = std::array<float, 16>;

// Matrix product: each element starts at +0 and adds a[i][k] * b[k][j] for
// k = 0..3 in single precision.
inline Floats ReferenceMultiply(const Floats& a, const Floats& b) {
  Floats out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum = sum + a[4 * i + k] * b[4 * k + j];
      out[4 * i + j] = sum;
    }
  }
  return out;
}

// Point transform: row 3, then x, y and z fused in.
inline Floats ReferenceTransformPoint(const Floats& m, const Floats& p) {
  using qvr1::gf::Fma;
  Floats out{};
  for (int j = 0; j < 4; ++j) out[j] = Fma(p[2], m[8 + j], Fma(p[1], m[4 + j], Fma(p[0], m[j], m[12 + j])));
  return out;
}

// Blend: b negated when the dot (z product, then w, y, x fused in) is below 0.
inline Floats ReferenceNlerp(const Floats& a, Floats b, float t) {
  using qvr1::gf::Fma;
  const float d = Fma(b[0], a[0], Fma(b[1], a[1], Fma(b[3], a[3], b[2] * a[2])));
  if (d < 0.0f) {
    for (int i = 0; i < 4; ++i) b[i] = -b[i];
  }
  const float u = 1.0f - t;
  Floats out{};
  for (int i = 0; i < 4; ++i) out[i] = Fma(u, a[i], b[i] * t);
  return out;
}

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::bit_cast<float>(0x7FC12345u);
inline constexpr float kNegativeNaN = std::bit_cast<float>(0xFF812345u);  // signalling
inline constexpr float kMin = std::numeric_limits<float>::denorm_min();
// 1 + 2^-23 and (1 - 2^-23) * 2^-24: their product plus 1 + 2^-23 lies just off a
// point halfway between two singles.
inline constexpr float kOneUp = std::bit_cast<float>(0x3F800001u);
inline constexpr float kHalfUlpDown = std::bit_cast<float>(0x337FFFFEu);

// out = (p.x, p.y, p.z, 1) times the matrix.
struct PointTransformCase {
  const char* name;
  float matrix[16];
  float point[4];
  uint32_t expected[4];
};

inline constexpr PointTransformCase kPointTransformCases[] = {
    {"rotation and translation",
     {0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1, 0, 10.5f, -3.25f, 7, 1},
     {1.5f, -2.0f, 0.75f, 1},
     {0x414E6666u, 0xC07CCCCCu, 0x40F80000u, 0x3F800000u}},
    {"double rounding",
     {kHalfUlpDown, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kOneUp, -kOneUp, 0, 1},
     {kOneUp, 0, 0, 1},
     {0x3F800002u, 0xBF800001u, 0x00000000u, 0x3F800000u}},
    {"subnormals",
     {kMin, 1e-40f, -1e-39f, 1, 1e-38f, kMin, 0, 0, 3e-39f, 0, -kMin, 0, -1e-45f, 2e-39f, 0, kMin},
     {0.5f, -3.0f, 1e-3f, 7},
     {0x812351B7u, 0x0016528Eu, 0x800571CCu, 0x3F000000u}},
    {"infinities",
     {1, 0, 0, 0, 0, 1, 0, kInf, 0, 0, 1, 0, kInf, 0, -kInf, 1},
     {2, 3, 0, 1},
     {0x7F800000u, 0x40400000u, 0xFF800000u, 0x7F800000u}},
    {"overflow",
     {3e38f, -3e38f, 1, 0, 3e38f, 0, 1, 0, 0, 0, 1, 0, 3e38f, 3e38f, 0, 1},
     {1.5f, 1.5f, 1, 1},
     {0x7F800000u, 0xFEE1B1E6u, 0x40800000u, 0x3F800000u}},
    {"NaN in the point",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     {kNaN, 1, 2, 1},
     {0x7FC12345u, 0x7FC12345u, 0x7FC12345u, 0x7FC12345u}},
    {"NaN in the matrix",
     {1, kNegativeNaN, 3, 4, 5, 6, kNaN, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     {1, 1, 1, 1},
     {0x41E00000u, 0xFFC12345u, 0x7FC12345u, 0x42200000u}},
    {"signed zeros",
     {-0.0f, 0, 1, 0, 0, -0.0f, 1, 0, 0, 0, -1, 0, -0.0f, -0.0f, -0.0f, 1},
     {0.0f, -0.0f, -0.0f, 1},
     {0x80000000u, 0x00000000u, 0x00000000u, 0x3F800000u}},
    {"cancellation",
     {1, 0.1f, 0, 0, 3, 0.3f, 0, 0, -1, -0.7f, 0, 0, -5, 0.1f, 0, 1},
     {1, 1, 1, 1},
     {0xC0000000u, 0xBE4CCCCCu, 0x00000000u, 0x3F800000u}},
    {"large translation, small terms",
     {1.1e-7f, 3.3e-9f, -2.7e-8f, 0, 1, 1e-30f, 0, 0, 0, 0, 1, 0, 1e6f, -4096.0078f, 65536.0f, 1},
     {1.0000001f, 3.0e-8f, 1e-3f, 0},
     {0x49742400u, 0xC5800010u, 0x47800000u, 0x3F800000u}},
};

// out = (1 - t) * a + t * b', b' = -b when the dot product of b and a is below 0.
struct BlendCase {
  const char* name;
  float a[4];
  float b[4];
  float t;
  uint32_t expected[4];
};

inline constexpr BlendCase kBlendCases[] = {
    {"same hemisphere",
     {0.1f, 0.2f, 0.3f, 0.9f},
     {-0.5f, 0.1f, 0.7f, 0.5f},
     0.375f,
     {0xBE000000u, 0x3E266667u, 0x3EE66666u, 0x3F400000u}},
    {"opposite hemisphere",
     {0.1f, 0.2f, 0.3f, 0.9f},
     {0.5f, -0.1f, -0.7f, -0.5f},
     0.625f,
     {0xBE8CCCCDu, 0x3E0CCCCDu, 0x3F0CCCCDu, 0x3F266666u}},
    {"orthogonal", {1, 0, 0, 0}, {0, 1, 0, 0}, 0.5f, {0x3F000000u, 0x3F000000u, 0x00000000u, 0x00000000u}},
    {"negative zero dot",
     {-0.0f, 1, 0, 0},
     {1, -0.0f, 0, 0},
     0.25f,
     {0x3E800000u, 0x3F400000u, 0x00000000u, 0x00000000u}},
    {"nearly orthogonal",
     {0.70710677f, 0.70710677f, 1e-7f, 0},
     {0.70710677f, -0.70710683f, 0.3f, 0},
     0.5f,
     {0x00000000u, 0x3F3504F4u, 0xBE199997u, 0x00000000u}},
    // The dot's products are 1, -1 and -2^-30: the exact sum is below 0, the chain's is +0.
    {"cancellation the sums round away",
     {1, 1, 0x1p-15f, 0},
     {1, -1, -0x1p-15f, 0},
     0.25f,
     {0x3F800000u, 0x3F000000u, 0x37800000u, 0x00000000u}},
    {"double rounding",
     {kHalfUlpDown, kHalfUlpDown, kHalfUlpDown, kHalfUlpDown},
     {-8388609.0f, -8388609.0f, -8388609.0f, -8388609.0f},
     -0x1p-23f,
     {0xBF800000u, 0xBF800000u, 0xBF800000u, 0xBF800000u}},
    {"subnormals",
     {kMin, -1e-40f, 1e-39f, 1},
     {1e-38f, kMin, -kMin, 1e-44f},
     0.3f,
     {0x0020AAC8u, 0x8000C321u, 0x00079F51u, 0x3F333333u}},
    {"infinity", {kInf, 0, 0, 1}, {1, 0, 0, 0}, 0.5f, {0x7F800000u, 0x00000000u, 0x00000000u, 0x3F000000u}},
    {"NaN component",
     {0.5f, kNaN, 0.5f, 0.5f},
     {0.5f, 0.5f, 0.5f, 0.5f},
     0.5f,
     {0x3F000000u, 0x7FC12345u, 0x3F000000u, 0x3F000000u}},
    {"NaN t",
     {0.5f, 0.5f, 0.5f, 0.5f},
     {0.5f, 0.5f, 0.5f, 0.5f},
     kNaN,
     {0x7FC12345u, 0x7FC12345u, 0x7FC12345u, 0x7FC12345u}},
    {"t at the end",
     {0.3f, -0.4f, 0.5f, 0.7f},
     {-0.2f, 0.6f, 0.1f, 0.76f},
     1.0f,
     {0xBE4CCCCDu, 0x3F19999Au, 0x3DCCCCCDu, 0x3F428F5Cu}},
    {"overflowing products",
     {3e38f, 1, 0, 0},
     {-3e38f, 1, 0, 0},
     0.5f,
     {0x7F61B1E6u, 0x00000000u, 0x00000000u, 0x00000000u}},
};

}  // namespace qvr1::testing::kernel_cases
