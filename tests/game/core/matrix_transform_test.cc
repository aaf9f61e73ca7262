#include "game/core/math/matrix_transform.h"

#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "game/core/math/vec4.h"
#include "tests/game/core/math_test_fixture.h"

namespace qvr1::testing {
namespace {

using ::testing::ElementsAre;

constexpr float kQuarter = std::numbers::pi_v<float> / 2;

// A rotation about a tilted axis with a translation, and arbitrary values in column 3.
constexpr Floats16 kRigid = {0.36f, 0.48f, -0.8f, 0.0f, -0.8f, 0.6f,  0.0f, 0.0f,
                             0.48f, 0.64f, 0.6f,  0.0f, 3.0f,  -2.0f, 5.0f, 1.0f};

class MatrixTransformTest : public MathTest {};

// Every element the same bits, or NaN where the expected one is NaN.
void ExpectSameBits(const Floats16& ours, const Floats16& expected, size_t case_index) {
  for (int k = 0; k < 16; ++k) {
    if (std::isnan(expected[k])) {
      EXPECT_TRUE(std::isnan(ours[k])) << "case " << case_index << " element " << k;
    } else {
      EXPECT_EQ(std::bit_cast<uint32_t>(ours[k]), std::bit_cast<uint32_t>(expected[k]))
          << "case " << case_index << " element " << k;
    }
  }
}

TEST_F(MatrixTransformTest, RotationsByZeroChangeNothing) {
  MatrixSetCurrent(SetMat(M(0), kRigid));
  MatrixRotateX(0.0f);
  MatrixRotateY(0.0f);
  MatrixRotateZ(0.0f);
  EXPECT_EQ(Current(), kRigid);
}

TEST_F(MatrixTransformTest, PreRotationTurnsLocalAxesAndPostRotationTurnsTheTranslation) {
  MatrixRotateZ(kQuarter);
  EXPECT_THAT(Current(), FloatsNear(Floats16{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-7f));

  MatrixIdentity(0);
  MatrixSetTranslationXYZ(1, 0, 0);
  MatrixRotateY(kQuarter);
  EXPECT_THAT(Current(), FloatsNear(Floats16{0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1}, 1e-7f));
  MatrixIdentity(0);
  MatrixSetTranslationXYZ(1, 0, 0);
  MatrixRotateYPost(kQuarter);
  const Floats16 m = Current();
  EXPECT_THAT((Floats4{m[12], m[13], m[14], m[15]}), FloatsNear(Floats4{0, 0, -1, 1}, 1e-7f));

  MatrixSetCurrent(SetMat(M(0), kRigid));
  MatrixLoadRotateX(0.3f);
  const Floats16 loaded = Current();
  EXPECT_THAT((Floats4{loaded[12], loaded[13], loaded[14], loaded[15]}), ElementsAre(0, 0, 0, 1));
  EXPECT_EQ(loaded[5], static_cast<float>(std::cos(0.3)));
  EXPECT_EQ(loaded[9], -static_cast<float>(std::sin(0.3)));
}

TEST_F(MatrixTransformTest, EulerRotationAppliesZThenYThenX) {
  MatrixRotateXYZ(0.4f, -1.1f, 0.7f);
  const Floats16 combined = Current();
  MatrixIdentity(0);
  MatrixRotateZ(0.7f);
  MatrixRotateY(-1.1f);
  MatrixRotateX(0.4f);
  EXPECT_EQ(Current(), combined);
  MatrixIdentity(0);
  MatrixRotateX(0.4f);
  MatrixRotateY(-1.1f);
  MatrixRotateZ(0.7f);
  EXPECT_NE(Current(), combined);
  SetVec(V(0), {0.4f, -1.1f, 0.7f, 123});
  MatrixIdentity(0);
  MatrixRotateXYZV(V(0));
  EXPECT_EQ(Current(), combined);
}

// The three turns at once leave out the rotation matrices' zeros while every
// value is finite; each case must give the bits of the three full products,
// signed zeros included, and where a value is not finite the full products'
// NaN and infinities.
TEST_F(MatrixTransformTest, EulerRotationGivesTheBitsOfTheThreeFullProducts) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Floats16 signed_zeros = {-0.0f, 0.0f,  -0.0f, -0.0f, 0.0f,  -0.0f, 1.0f,  0.0f,
                                 -0.0f, -1.0f, 0.0f,  -0.0f, -0.0f, -0.0f, -0.0f, 1.0f};
  Floats16 infinite = kRigid;
  infinite[12] = inf;
  Floats16 not_a_number = kRigid;
  not_a_number[6] = nan;
  Floats16 huge = kRigid;
  huge[4] = 3e38f, huge[5] = 3e38f;
  const struct {
    Floats16 current;
    Floats4 angles;
  } cases[] = {
      {kRigid, {0.4f, -1.1f, 0.7f, 0}},
      {signed_zeros, {0.0f, -0.0f, 0.0f, 0}},
      {signed_zeros, {kQuarter, 0.0f, -kQuarter, 0}},
      {infinite, {0.4f, -1.1f, 0.7f, 0}},
      {not_a_number, {0.0f, 0.0f, 0.0f, 0}},
      {huge, {0.9f, 0.2f, -2.0f, 0}},
      {kRigid, {nan, 0.0f, 0.0f, 0}},
      {kRigid, {0.0f, inf, 0.0f, 0}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    MatrixSetCurrent(SetMat(M(0), c.current));
    MatrixRotateZ(c.angles[2]);
    MatrixRotateY(c.angles[1]);
    MatrixRotateX(c.angles[0]);
    const Floats16 expected = Current();
    MatrixSetCurrent(SetMat(M(0), c.current));
    SetVec(V(0), c.angles);
    MatrixRotateXYZV(V(0));
    const Floats16 ours = Current();
    ExpectSameBits(ours, expected, i);
  }
}

TEST_F(MatrixTransformTest, MultiplyIntoAnOperandAndPreMultiplyForcesElement15) {
  SetMat(M(0), kRigid);
  SetMat(M(1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  MatrixMultiply(M(0), M(1), M(2));
  const Floats16 product = GetMat(M(2));
  MatrixMultiply(M(0), M(1), M(0));
  EXPECT_EQ(GetMat(M(0)), product);
  SetMat(M(0), kRigid);
  MatrixMultiply(M(0), M(1), M(1));
  EXPECT_EQ(GetMat(M(1)), product);
  SetMat(M(1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  SetMat(M(0), kRigid);
  MatrixMultiplyTo(M(3), M(1), M(0));
  EXPECT_EQ(GetMat(M(3)), product);

  Floats16 heavy = kRigid;
  heavy[15] = 7;
  MatrixPreMultiply(SetMat(M(4), heavy));
  EXPECT_EQ(GetMat(M(4))[15], 1.0f);
  EXPECT_EQ(Current(), kRigid);
  // The same with another matrix in the place of the current one, which stays; a -0 is not the one.
  heavy[15] = -0.0f;
  MatrixPreMultiplyTo(M(5), SetMat(M(4), heavy), M(1));
  EXPECT_EQ(std::bit_cast<uint32_t>(GetMat(M(4))[15]), std::bit_cast<uint32_t>(1.0f));
  EXPECT_EQ(GetMat(M(5)), product);
  EXPECT_EQ(Current(), kRigid);
}

// The inverse's row 3 by its definition, against a double-precision
// evaluation: element j = -t.x * a[j][0] in single precision, then -t.y *
// a[j][1] and -t.z * a[j][2] fused in; w = t.w with -t.x * a[0][3], -t.y *
// a[1][3] and -t.z * a[2][3] fused in; the 3x3 part transposed, column 3 and
// t.w kept. Cases: odd values in column 3 and a row 3 element whose second
// step rounds to -0.5960999 fused and -0.59609997 unfused, the
// double-rounding tie of 1 + 2^-23 plus (1 + 2^-23) * (1 - 2^-23) * 2^-24,
// and signed zeros.
TEST_F(MatrixTransformTest, InvertOrthoFusesTheTranslationsSteps) {
  const float p = std::bit_cast<float>(0x3F800001u);  // 1 + 2^-23
  const float q = std::bit_cast<float>(0x337FFFFEu);  // (1 - 2^-23) * 2^-24
  const auto fused = [](float a, float b, float c) {
    return static_cast<float>(static_cast<double>(a) * static_cast<double>(b) + static_cast<double>(c));
  };
  const Floats16 cases[] = {
      {-0.81f, -0.57f, 0.0f, 0.25f, -0.8f, 0.6f, 0.0f, -3.0f, 0.48f, 0.64f, 0.6f, 7.0f, -2.27f, 2.18f, 5.0f, 1.5f},
      {p, q, 0, q, 0, 1, 0, 0, 0, 0, 1, 0, -1, -p, 0, p},
      {-0.0f, 0, 0, -0.0f, 0, -0.0f, 0, 0, 0, 0, 1, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Floats16& a = cases[i];
    const float tx = -a[12], ty = -a[13], tz = -a[14];
    Floats16 expected{};
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) expected[4 * j + k] = a[4 * k + j];
      expected[4 * j + 3] = a[4 * j + 3];
      expected[12 + j] = fused(tz, a[4 * j + 2], fused(ty, a[4 * j + 1], tx * a[4 * j]));
    }
    expected[15] = fused(tz, a[11], fused(ty, a[7], fused(tx, a[3], a[15])));
    if (i == 1) {
      ASSERT_EQ(std::bit_cast<uint32_t>(expected[12]), 0x3F800002u);
    }
    MatrixInvertOrtho(SetMat(M(0), a));
    const Floats16 ours = GetMat(M(0));
    ExpectSameBits(ours, expected, i);
  }
}

TEST_F(MatrixTransformTest, InvertOrthoUndoesARigidTransform) {
  SetMat(M(0), kRigid);
  MatrixInvertOrtho(M(0));
  EXPECT_EQ(Current(), kIdentity) << "a record's inverse leaves the current matrix alone";
  MatrixMultiply(SetMat(M(1), kRigid), M(0), M(2));
  EXPECT_THAT(GetMat(M(2)), FloatsNear(kIdentity, 1e-6f));
  MatrixSetCurrent(M(0));
  MatrixInvertOrtho(0);
  EXPECT_THAT(Current(), FloatsNear(kRigid, 1e-6f));
}

// The three rows at once give each row's bits of VecNormalize: ordinary
// rows, a -0 row (left alone), tiny and huge rows, a row with a NaN and one
// whose squared length (5.3501878 fused) would round to 5.3501873 unfused.
TEST_F(MatrixTransformTest, OrthonormalizeGivesEachRowsNormalizedBits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Floats16 cases[] = {
      {0.36f, 0.48f, -0.8f, 3, 1.1f, 2.2f, -3.3f, 4, 1e-3f, 7e-4f, 2e-4f, 5, 9, 9, 9, 9},
      {-0.0f, -0.0f, 0.0f, 1, 1e-30f, 3e-31f, 0, 2, 3e18f, -4e18f, 1e17f, 3, 0, 0, 0, 1},
      {nan, 1, 1, 0, 0.1f, 0.2f, 0.3f, 0, 2.310612201690674f, 0.10610755532979965f, 0, 0, 0, 0, 0, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Floats16 expected = cases[i];
    for (int row = 0; row < 3; ++row) {
      VecNormalize(
          SetVec(V(row), {expected[4 * row], expected[4 * row + 1], expected[4 * row + 2], expected[4 * row + 3]}));
      const Floats4 v = GetVec(V(row));
      for (int j = 0; j < 4; ++j) expected[4 * row + j] = v[j];
    }
    MatrixOrthonormalize(SetMat(M(0), cases[i]));
    const Floats16 ours = GetMat(M(0));
    ExpectSameBits(ours, expected, i);
  }
}

TEST_F(MatrixTransformTest, OrthonormalizeScalesTheAxisRowsOnly) {
  // Rows of length 5, 2 and 0 (left alone), with column 3 and the translation row kept.
  const Floats16 m = {3.0f, 0.0f, 4.0f, 0.5f, 0.0f, -2.0f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 2.0f, 7.0f, 8.0f, 9.0f, 1.0f};
  const Floats16 unit = {0.6f, 0.0f, 0.8f, 0.5f, 0.0f, -1.0f, 0.0f, 0.25f,
                         0.0f, 0.0f, 0.0f, 2.0f, 7.0f, 8.0f,  9.0f, 1.0f};
  MatrixOrthonormalize(SetMat(M(0), m));
  EXPECT_THAT(GetMat(M(0)), FloatsNear(unit, 1e-7f));
  EXPECT_EQ(Current(), kIdentity) << "a record's rows leave the current matrix alone";
  MatrixSetCurrent(SetMat(M(1), m));
  MatrixOrthonormalize(0);
  EXPECT_THAT(Current(), FloatsNear(unit, 1e-7f));
}

TEST_F(MatrixTransformTest, TranslationAndScaleTouchOnlyTheirElements) {
  Floats16 m = kRigid;
  m[3] = 0.5f, m[7] = 0.25f, m[11] = 2.0f, m[15] = 3.0f;
  MatrixSetCurrent(SetMat(M(0), m));
  MatrixTranslateXYZ(1, 2, 3);
  Floats16 moved = Current();
  EXPECT_EQ(moved[15], 3.0f);
  EXPECT_THAT((Floats4{moved[12], moved[13], moved[14], 0}),
              FloatsNear(Floats4{3 + 0.36f - 1.6f + 1.44f, -2 + 0.48f + 1.2f + 1.92f, 5 - 0.8f + 1.8f, 0}, 1e-6f));
  SetVec(V(0), {1, 2, 3, 99});
  MatrixTranslateNeg(V(0));
  EXPECT_THAT(Current(), FloatsNear(m, 1e-6f));

  MatrixSetCurrent(M(0));
  MatrixScaleXYZ(2, 3, 4);
  const Floats16 scaled = Current();
  for (int i : {3, 7, 11, 12, 13, 14, 15}) EXPECT_EQ(scaled[i], m[i]) << i;
  EXPECT_EQ(scaled[4], m[4] * 3);
  MatrixSetCurrent(M(0));
  MatrixScaleYFixed();
  EXPECT_THAT((Floats4{Current()[4], Current()[5], Current()[6], Current()[7]}),
              ElementsAre(-m[4], -m[5], -m[6], -m[7]));

  MatrixSetCurrent(M(0));
  MatrixMultiplyRotTrans(SetMat(M(1), kIdentity), SetVec(V(1), {1, 0, 0, 0}));
  EXPECT_EQ(Current()[15], m[15] + m[3]) << "the offset reaches element 15";
}

// A direction through the current matrix, and the translation by a local
// offset, form x * r0 in single precision and then fuse in y * r1 and z * r2
// each: the exact product added in double and the sum rounded to single. The
// tie case: 1 + 2^-23 plus (1 + 2^-23) * (1 - 2^-23) * 2^-24 lands on a
// point halfway between two singles in double and goes to the even one,
// 1 + 2^-22, where a single rounding of the exact sum gives 1 + 2^-23.
TEST_F(MatrixTransformTest, DirectionAndLocalOffsetFuseTheirSecondAndThirdSteps) {
  const float p = std::bit_cast<float>(0x3F800001u);  // 1 + 2^-23
  const float q = std::bit_cast<float>(0x337FFFFEu);  // (1 - 2^-23) * 2^-24
  const auto fused = [](float a, float b, float c) {
    return static_cast<float>(static_cast<double>(a) * static_cast<double>(b) + static_cast<double>(c));
  };
  const struct {
    Floats16 current;
    Floats4 v;
  } cases[] = {
      {{p, 0, 0, 0, q, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, p, 0, 7}},
      {kRigid, {0.3f, -1.7f, 2.9f, -1}},
      {{-0.0f, 0, 0, 9, -0.0f, -0.0f, 0, 9, 0, 0, -0.0f, 9, 1, 2, 3, 4}, {1, 1, -0.0f, 5}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Floats16& m = cases[i].current;
    const Floats4& v = cases[i].v;
    Floats4 direction{0, 0, 0, v[3]}, translated{m[12], m[13], m[14], m[15]};
    for (int j = 0; j < 3; ++j) {
      direction[j] = fused(v[2], m[8 + j], fused(v[1], m[4 + j], v[0] * m[j]));
      translated[j] = m[12 + j] + direction[j];
    }
    if (i == 0) {
      ASSERT_EQ(std::bit_cast<uint32_t>(direction[0]), 0x3F800002u);
    }
    MatrixSetCurrent(SetMat(M(0), m));
    MatrixTransformVector(V(1), SetVec(V(0), v));
    MatrixTranslateXYZ(v[0], v[1], v[2]);
    const Floats4 ours = GetVec(V(1));
    const Floats16 moved = Current();
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(std::bit_cast<uint32_t>(ours[j]), std::bit_cast<uint32_t>(direction[j])) << i << " " << j;
      EXPECT_EQ(std::bit_cast<uint32_t>(moved[12 + j]), std::bit_cast<uint32_t>(translated[j])) << i << " " << j;
    }
  }
}

TEST_F(MatrixTransformTest, PointAndDirectionTransforms) {
  MatrixSetCurrent(SetMat(M(0), kRigid));
  SetVec(V(0), {0, 0, 0, 42});
  MatrixTransformPoint(V(1), V(0));
  EXPECT_THAT(GetVec(V(1)), ElementsAre(3, -2, 5, 1));
  SetVec(V(0), {1, 0, 0, 42});
  MatrixTransformVector(V(0), V(0));
  EXPECT_THAT(GetVec(V(0)), ElementsAre(0.36f, 0.48f, -0.8f, 42));
  MatrixGetTranslation(V(2));
  EXPECT_THAT(GetVec(V(2)), ElementsAre(3, -2, 5, 1));
  MatrixSetTranslation(SetVec(V(3), {7, 8, 9, 10}));
  EXPECT_EQ(Current()[15], 10.0f);
}

}  // namespace
}  // namespace qvr1::testing
