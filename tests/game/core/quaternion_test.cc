#include "game/core/math/quaternion.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <random>

#include "game/core/math/matrix_transform.h"
#include "tests/game/core/math_test_fixture.h"

namespace qvr1::testing {
namespace {

using ::testing::ElementsAre;

constexpr float kPi = std::numbers::pi_v<float>;

class QuatTest : public MathTest {
 protected:
  static Floats4 Rows3Of(const Floats16& m, int row) {
    return {m[4 * row], m[4 * row + 1], m[4 * row + 2], m[4 * row + 3]};
  }
};

TEST_F(QuatTest, ToMatrixIgnoresLengthAndTurnsZeroIntoIdentity) {
  for (const Floats4 q : {Floats4{0, 0, 0, 1}, Floats4{0, 0, 0, 2}, Floats4{0, 0, 0, 0}}) {
    QuatToMatrix(M(0), SetVec(V(0), q), 0);
    EXPECT_EQ(GetMat(M(0)), kIdentity);
  }
  QuatToMatrix(M(0), V(0), SetVec(V(1), {5, 6, 7, 9}));
  EXPECT_THAT(Rows3Of(GetMat(M(0)), 3), ElementsAre(5, 6, 7, 9));

  MatrixRotateQuat(V(0), V(1));
  EXPECT_THAT(Rows3Of(Current(), 3), ElementsAre(5, 6, 7, 1)) << "pos.w is not used";

  MatrixSetCurrent(SetMat(M(1), Floats16{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
  MatrixFromQuat(0, V(0), 0);
  EXPECT_EQ(Current(), kIdentity);
}

// The turn by a quaternion before the current matrix: rows 0 to 2 of R x
// current start with r[i][0] times row 0 in single precision and fuse in the
// other three (the exact product added in double, the sum rounded to single);
// with a position, row 3 is row 3 plus r[3][0..2] times rows 0 to 2, each
// fused in. Random currents and turns against that definition, to the bit.
TEST_F(QuatTest, RotateByQuaternionFusesEachRowsSteps) {
  std::mt19937 engine(20261219);
  std::uniform_real_distribution<float> value(-3.0f, 3.0f);
  const auto fused = [](float a, float b, float c) {
    return static_cast<float>(static_cast<double>(a) * static_cast<double>(b) + static_cast<double>(c));
  };
  for (int i = 0; i < 200; ++i) {
    Floats16 current;
    for (float& x : current) x = value(engine);
    const Floats4 q{value(engine), value(engine), value(engine), value(engine)};
    const Floats4 pos{value(engine), value(engine), value(engine), value(engine)};
    const bool with_pos = i % 2 == 1;
    QuatToMatrix(M(1), SetVec(V(0), q), with_pos ? SetVec(V(1), pos) : 0u);
    const Floats16 r = GetMat(M(1));
    Floats16 expected = current;
    for (int row = 0; row < 3; ++row) {
      for (int j = 0; j < 4; ++j) {
        float sum = r[4 * row] * current[j];
        for (int k = 1; k < 4; ++k) sum = fused(r[4 * row + k], current[4 * k + j], sum);
        expected[4 * row + j] = sum;
      }
    }
    for (int j = 0; j < 4 && with_pos; ++j) {
      float sum = current[12 + j];
      for (int k = 0; k < 3; ++k) sum = fused(r[12 + k], current[4 * k + j], sum);
      expected[12 + j] = sum;
    }
    MatrixSetCurrent(SetMat(M(0), current));
    MatrixRotateQuat(V(0), with_pos ? V(1) : 0u);
    const Floats16 ours = Current();
    for (int k = 0; k < 16; ++k) {
      ASSERT_EQ(std::bit_cast<uint32_t>(ours[k]), std::bit_cast<uint32_t>(expected[k])) << "case " << i << " " << k;
    }
  }
}

TEST_F(QuatTest, ProductsFollowTheHamiltonRule) {
  struct Case {
    Floats4 a, b, expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 1}, {0.1f, -0.2f, 0.3f, 0.9f}, {0.1f, -0.2f, 0.3f, 0.9f}},
      {{0.1f, -0.2f, 0.3f, 0.9f}, {0, 0, 0, 1}, {0.1f, -0.2f, 0.3f, 0.9f}},
      {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},
      {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}},
  };
  for (const Case& c : cases) {
    QuatMultiply(V(2), SetVec(V(0), c.a), SetVec(V(1), c.b));
    EXPECT_EQ(GetVec(V(2)), c.expected);
    QuatMultiply(V(0), V(0), V(1));
    EXPECT_EQ(GetVec(V(0)), c.expected) << "output equal to an input";
  }
}

TEST_F(QuatTest, RotateVecScalesByTheSquaredLengthAndAddsTheOffset) {
  QuatRotateVec(V(2), SetVec(V(0), {1, -2, 3, 4}), SetVec(V(1), {0, 0, 0, 2}), SetVec(V(3), {10, 20, 30, 40}));
  EXPECT_THAT(GetVec(V(2)), ElementsAre(14, 12, 42, 56));
  QuatRotateVec(V(2), V(0), V(1), 0);
  EXPECT_THAT(GetVec(V(2)), ElementsAre(4, -8, 12, 16));

  VecNegateTo(V(4), SetVec(V(0), {0, 1, -2, 3}));
  EXPECT_EQ(Bits(GetVec(V(4))[0]), 0x80000000u);
  EXPECT_THAT(GetVec(V(4)), ElementsAre(0, -1, 2, 3));
}

TEST_F(QuatTest, EulerConstruction) {
  QuatFromEuler(V(0), 0, 0, 0);
  EXPECT_THAT(GetVec(V(0)), ElementsAre(0, 0, 0, 1));

  // Only the low 16 bits of an angle count, read as signed.
  QuatFromEulerV(V(0), 0xFFFF, 0, 0);
  QuatFromEuler(V(1), -core::kAngleUnit, 0, 0);
  EXPECT_EQ(GetVec(V(0)), GetVec(V(1)));
  QuatFromEulerV(V(0), 0, 0x18000, 0);
  QuatFromEuler(V(1), 0, -32768 * core::kAngleUnit, 0);
  EXPECT_EQ(GetVec(V(0)), GetVec(V(1)));

  // Its matrix is Rx(a) x Ry(b) x Rz(c).
  QuatFromEuler(V(0), 0.3f, -0.7f, 1.2f);
  MatrixFromQuat(M(0), V(0), 0);
  MatrixRotateXYZ(0.3f, -0.7f, 1.2f);
  EXPECT_THAT(GetMat(M(0)), FloatsNear(Current(), 1e-6f));

  QuatFromAxisAngle(V(1), SetVec(V(2), {0, 0, 1, 77}), kPi / 2);
  MatrixFromQuat(M(1), V(1), 0);
  MatrixIdentity(0);
  MatrixRotateZ(kPi / 2);
  EXPECT_THAT(GetMat(M(1)), FloatsNear(Current(), 1e-6f));
}

TEST_F(QuatTest, FromMatrixCasesAndTies) {
  QuatFromMatrix(V(0), 0);
  EXPECT_THAT(GetVec(V(0)), ElementsAre(0, 0, 0, 1));
  EXPECT_EQ(Current(), kIdentity);
  // A half turn about an axis in the x-y plane takes the x case (x positive).
  const float c = std::sqrt(0.5f);
  SetMat(M(0), {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
  QuatFromMatrix(V(0), M(0));
  EXPECT_THAT(GetVec(V(0)), FloatsNear(Floats4{c, c, 0, 0}, 1e-7f));
}

TEST_F(QuatTest, TwoVectorsGiveTheShortestArc) {
  QuatFromTwoVectors(V(2), SetVec(V(0), {1, 0, 0, 1}), SetVec(V(1), {1, 0, 0, 1}));
  EXPECT_THAT(GetVec(V(2)), ElementsAre(0, 0, 0, 1));
  QuatFromTwoVectors(V(2), V(0), SetVec(V(1), {-1, 0, 0, 1}));
  EXPECT_THAT(GetVec(V(2)), ElementsAre(0, 0, 0, 0));
  // x onto y: a quarter turn about z, and its matrix maps x to y.
  QuatFromTwoVectors(V(1), V(0), SetVec(V(1), {0, 1, 0, 1}));
  SetVec(V(3), {1, 0, 0, 0});
  MatrixFromQuat(0, V(1), 0);
  MatrixTransformVector(V(3), V(3));
  EXPECT_THAT(GetVec(V(3)), FloatsNear(Floats4{0, 1, 0, 0}, 1e-7f));
}

TEST_F(QuatTest, NlerpEndsSignAndNullOutput) {
  SetVec(V(0), {0.1f, 0.2f, 0.3f, 0.9f});
  SetVec(V(1), {-0.5f, 0.1f, 0.2f, -0.8f});  // a . b < 0
  QuatNlerp(V(2), V(0), V(1), 0.0f);
  EXPECT_EQ(GetVec(V(2)), GetVec(V(0)));
  QuatNlerp(V(2), V(0), V(1), 1.0f);
  EXPECT_THAT(GetVec(V(2)), ElementsAre(0.5f, -0.1f, -0.2f, 0.8f));
  SetVec(V(1), {0.9f, 0, 0, -0.1f});  // a . b == 0 keeps b
  QuatNlerp(V(2), V(0), V(1), 1.0f);
  EXPECT_THAT(GetVec(V(2)), ElementsAre(0.9f, 0, 0, -0.1f));

  // With no output the normalised blend multiplies the current matrix.
  SetVec(V(3), {0, 0, 0, 3});
  SetVec(V(4), {0, 0, 0, 3});
  const Floats4 before = GetVec(V(3));
  MatrixSetCurrent(SetMat(M(0), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}));
  QuatNlerp(0, V(3), V(4), 0.5f);
  EXPECT_EQ(Current(), GetMat(M(0)));
  EXPECT_EQ(GetVec(V(3)), before);
  QuatNormalize(V(5), V(3));
  EXPECT_THAT(GetVec(V(5)), ElementsAre(0, 0, 0, 1));
}

TEST_F(QuatTest, ToEulerResolvesTheGimbalCase) {
  SetVec(V(0), {0.5f, 0.5f, -0.5f, 0.5f});
  QuatToEuler(V(1), V(1) + 4, V(1) + 8, V(0));
  EXPECT_THAT(GetVec(V(1)), FloatsNear(Floats4{kPi / 2, kPi / 2, 0, 0}, 1e-6f));
}

TEST_F(QuatTest, RoundTripsThroughMatricesAndEulerAngles) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> component(-1.0f, 1.0f);
  std::uniform_real_distribution<float> angle(-1.5f, 1.5f);
  for (int i = 0; i < 200; ++i) {
    // Quaternion -> matrix -> quaternion gives the unit quaternion back up to sign.
    SetVec(V(0), {component(random), component(random), component(random), component(random)});
    QuatNormalize(V(0), V(0));
    MatrixFromQuat(M(0), V(0), 0);
    QuatFromMatrix(V(1), M(0));
    const Floats4 q = GetVec(V(0));
    Floats4 back = GetVec(V(1));
    const float sign = (q[0] * back[0] + q[1] * back[1] + q[2] * back[2] + q[3] * back[3]) < 0 ? -1.0f : 1.0f;
    for (float& v : back) v *= sign;
    EXPECT_THAT(back, FloatsNear(q, 2e-6f)) << "case " << i;

    // Euler -> quaternion -> Euler gives the angles back away from the gimbal pole.
    const Floats4 angles = {angle(random), angle(random) * 0.9f, angle(random) * 2, 0};
    QuatFromEuler(V(2), angles[0], angles[1], angles[2]);
    QuatToEuler(V(3), V(3) + 4, V(3) + 8, V(2));
    rex::Store(V(3) + 12, 0.0f);
    EXPECT_THAT(GetVec(V(3)), FloatsNear(angles, 2e-5f)) << "case " << i;
  }
}

}  // namespace
}  // namespace qvr1::testing
