// Fixture of the core mathematics tests: a test image with the shared 0 and 1,
// the identity matrix and the origin vector; an empty matrix stack; the
// identity as the current matrix; and scratch records in guest memory.
#pragma once

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "game/core/constants.h"
#include "game/core/math/math_types.h"
#include "game/core/math/matrix_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/guest/test_image.h"

namespace qvr1::testing {

using Floats4 = std::array<float, 4>;
using Floats16 = std::array<float, 16>;

inline uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

inline constexpr Floats16 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The image constants of the core mathematics, an empty matrix stack and the
// identity as the current matrix.
inline void SetUpMathImage() {
  TestImage()
      .Float(core::kImageZeroAddress, 0.0f)
      .Float(core::kImageOneAddress, 1.0f)
      .Floats(gMatrixIdentity.address(), kIdentity)
      .Floats(gVecOrigin.address(), Floats4{0, 0, 0, 1});
  MatrixStackInit();
  MatrixIdentity(0);
}

class MathTest : public GuestTest {
 protected:
  // Scratch records: 16-byte vectors at kVec + 16 * i, 64-byte matrices at kMat + 64 * i.
  static constexpr uint32_t kVec = 0x82600000;
  static constexpr uint32_t kMat = 0x82610000;

  void SetUp() override {
    GuestTest::SetUp();
    SetUpMathImage();
  }

  static uint32_t V(int i) { return kVec + static_cast<uint32_t>(i) * 16; }
  static uint32_t M(int i) { return kMat + static_cast<uint32_t>(i) * 64; }

  static uint32_t SetVec(uint32_t address, Floats4 value) {
    for (int i = 0; i < 4; ++i) rex::Store(address + i * 4u, value[i]);
    return address;
  }
  static Floats4 GetVec(uint32_t address) {
    Floats4 value;
    for (int i = 0; i < 4; ++i) value[i] = rex::Load<float>(address + i * 4u);
    return value;
  }
  static uint32_t SetMat(uint32_t address, const Floats16& value) {
    for (int i = 0; i < 16; ++i) rex::Store(address + i * 4u, value[i]);
    return address;
  }
  static Floats16 GetMat(uint32_t address) {
    Floats16 value;
    for (int i = 0; i < 16; ++i) value[i] = rex::Load<float>(address + i * 4u);
    return value;
  }
  static Floats16 Current() { return GetMat(gMatrixCurrent.address()); }
};

// Element-wise closeness for results that the rounding of sin and cos moves off exact values.
MATCHER_P2(FloatsNear, expected, tolerance, "") {
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!(std::abs(arg[i] - expected[i]) <= tolerance)) {
      *result_listener << "element " << i << " is " << arg[i] << ", expected " << expected[i];
      return false;
    }
  }
  return true;
}

}  // namespace qvr1::testing
