/*
 * Checks GpuMatrixInverse on 4x4 float matrices kept row by row in guest memory. Each test gets a
 * fresh 256-byte guest block, and Store and Load move sixteen floats between it and host arrays.
 * Results are compared exactly, without a tolerance, so new cases need inverses that floats hold
 * exactly, such as halves.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_matrix.h"
#include "sdk/sys/memory.h"
#include "tests/support/guest/guest_test.h"

namespace {

using Matrix = std::array<float, 16>;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class GpuMatrixTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    memory_ = sdk::sys::SysMemAllocDefault(256, 0);
  }
  void TearDown() override {
    sdk::sys::SysMemFreeDefault(memory_, 0);
    GuestTest::TearDown();
  }
  uint32_t Store(uint32_t at, const Matrix& m) {
    for (uint32_t k = 0; k < 16; ++k) rex::Store<float>(at + 4 * k, m[k]);
    return at;
  }
  Matrix Load(uint32_t at) {
    Matrix m;
    for (uint32_t k = 0; k < 16; ++k) m[k] = rex::Load<float>(at + 4 * k);
    return m;
  }
  uint32_t memory_ = 0;
};

// A determinant of 0 marks a matrix without an inverse: the call must then return 0 instead of the
// output address.
struct InverseCase {
  const char* what;
  Matrix m;
  float determinant;
  Matrix inverse;
};

// In the third case the determinant is 2 * 2 * 2 = 8, and the inverse's last row is (1, 2, 3) put
// through the inverted rotation and scale, (1, -0.5, 1.5), negated.
TEST_F(GpuMatrixTest, InverseOfRowVectorMatrices) {
  // A quarter turn about z (x goes to y) scaled by 2, then moved by (1, 2, 3).
  const InverseCase cases[] = {
      {"identity", kIdentity, 1.0f, kIdentity},
      {"translation: the inverse moves back",
       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1},
       1.0f,
       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -10, -20, -30, 1}},
      {"rotation and scale with a translation",
       {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1},
       8.0f,
       {0, -0.5f, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0.5f, 0, -1, 0.5f, -1.5f, 1}},
      {"singular: the identity and no inverse", {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.0f, kIdentity},
  };
  // A matrix takes 64 bytes, so input, output and determinant do not overlap.
  const uint32_t m = memory_;
  const uint32_t out = memory_ + 64;
  const uint32_t determinant = memory_ + 128;
  for (const InverseCase& c : cases) {
    SCOPED_TRACE(c.what);
    Store(m, c.m);
    const uint32_t result = sdk::gpu::GpuMatrixInverse(out, determinant, m);
    EXPECT_EQ(result, c.determinant == 0.0f ? 0u : out);
    EXPECT_EQ(rex::Load<float>(determinant), c.determinant);
    EXPECT_EQ(Load(out), c.inverse);
  }
}

// Output and input share one address, so results must not overwrite entries still to be read.
TEST_F(GpuMatrixTest, InvertsInPlaceWithoutADeterminant) {
  const Matrix m = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
  Store(memory_, m);
  EXPECT_EQ(sdk::gpu::GpuMatrixInverse(memory_, 0, memory_), memory_);
  EXPECT_EQ(Load(memory_), (Matrix{0, -0.5f, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0.5f, 0, -1, 0.5f, -1.5f, 1}));
}

TEST_F(GpuMatrixTest, ANonFiniteMatrixHasNoInverse) {
  Matrix m = kIdentity;
  m[0] = std::numeric_limits<float>::infinity();
  Store(memory_, m);
  EXPECT_EQ(sdk::gpu::GpuMatrixInverse(memory_ + 64, 0, memory_), 0u);
  // The output is still written, with the identity, as for a singular matrix.
  EXPECT_EQ(Load(memory_ + 64), kIdentity);
}

}  // namespace
