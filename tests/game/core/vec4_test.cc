/*
 * Checks the vector routines on four-float vectors in guest memory, where V(n) gives a vector's
 * address and SetVec and GetVec write and read it. The tests look at what happens to w, at zero,
 * tiny and overflowing lengths, and at outputs that are also inputs. NaN and signed zero are
 * compared by their bits where a float compare could not tell.
 */
#include "game/core/math/vec4.h"

#include <cmath>
#include <limits>

#include "tests/game/core/math_test_fixture.h"

namespace qvr1::testing {
namespace {

using ::testing::ElementsAre;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class VecTest : public MathTest {};

TEST_F(VecTest, SetZeroMakesTheOriginPointAndTouchesNothingElse) {
  SetVec(V(0), {7, 7, 7, 7});
  SetVec(V(1), {9, 9, 9, 9});
  VecSetZero(V(0));
  EXPECT_THAT(GetVec(V(0)), ElementsAre(0, 0, 0, 1));
  EXPECT_THAT(GetVec(V(1)), ElementsAre(9, 9, 9, 9));
}

// 0x7FA12345 is a signalling NaN: a copy through float arithmetic could set its quiet bit and give
// 0x7FE12345, so the words are stored and read as integers.
TEST_F(VecTest, CopyKeepsNaNPayloadsBitForBit) {
  rex::Store<uint32_t>(V(0), 0x7FA12345);
  rex::Store<uint32_t>(V(0) + 12, 0xFFC00001);
  VecCopy(V(1), V(0));
  EXPECT_EQ(rex::Load<uint32_t>(V(1)), 0x7FA12345u);
  EXPECT_EQ(rex::Load<uint32_t>(V(1) + 12), 0xFFC00001u);
}

TEST_F(VecTest, ZeroLengthVectorsAreLeftAloneOrCopied) {
  // Components of magnitude 2^-75 square to 0 in single precision.
  const float tiny = std::ldexp(1.0f, -75);
  // The square, 2^-150, is half the smallest subnormal and rounds to 0, so the length is 0
  // although the components are not.
  for (const Floats4 zero : {Floats4{0, 0, 0, 5}, Floats4{tiny, -tiny, tiny, 5}}) {
    SetVec(V(0), zero);
    EXPECT_EQ(VecNormalize(V(0)), 0.0f);
    EXPECT_EQ(GetVec(V(0)), zero);
    SetVec(V(1), {8, 8, 8, 8});
    EXPECT_EQ(VecNormalizeTo(V(1), V(0)), 0.0f);
    EXPECT_THAT(GetVec(V(1)), ElementsAre(8, 8, 8, 8));
    // Unlike VecNormalizeTo, which leaves its output as it was, this writes the input there at
    // length 0, w included.
    EXPECT_EQ(VecSetLengthTo(V(1), V(0), 3.0f), 0.0f);
    EXPECT_EQ(GetVec(V(1)), zero);
  }
}

TEST_F(VecTest, NormalisingAndRelengtheningWorkedExamples) {
  SetVec(V(0), {3, 4, 0, 7});
  EXPECT_EQ(VecNormalize(V(0)), 5.0f);
  EXPECT_THAT(GetVec(V(0)), ElementsAre(0.6f, 0.8f, 0.0f, 7.0f));

  SetVec(V(0), {0, 2, 0, 9});
  // The scale is 5 / 2 = 2.5, so y becomes 2 x 2.5 = 5, and the old length is returned.
  EXPECT_EQ(VecSetLengthTo(V(1), V(0), 5.0f), 2.0f);
  EXPECT_THAT(GetVec(V(1)), ElementsAre(0, 5, 0, 9));

  // A subnormal square still gives a non-zero length, and the vector is scaled.
  SetVec(V(0), {1e-20f, 0, 0, 1});
  EXPECT_GT(VecNormalize(V(0)), 0.0f);
  // The square 1e-40 is held as 71362 steps of 2^-149 instead of about 71362.4, so the length is
  // slightly short and the result slightly over 1.
  EXPECT_NEAR(GetVec(V(0))[0], 1.0000026f, 2e-6f);

  // An overflowing squared length: finite components become 0, infinite ones NaN.
  SetVec(V(0), {3e38f, std::numeric_limits<float>::infinity(), 1, 1});
  // The scale is 1 / infinity = 0, and infinity times 0 is NaN.
  EXPECT_EQ(VecNormalize(V(0)), std::numeric_limits<float>::infinity());
  const Floats4 scaled = GetVec(V(0));
  EXPECT_EQ(scaled[0], 0.0f);
  EXPECT_TRUE(std::isnan(scaled[1]));
  EXPECT_EQ(scaled[2], 0.0f);
}

TEST_F(VecTest, LerpEndsGiveTheInputsAndKeepTheFirstW) {
  SetVec(V(0), {1, 2, 3, 4});
  SetVec(V(1), {-5, 6.5f, 1e-3f, 99});
  VecLerp(V(2), V(0), V(1), 0.0f);
  EXPECT_THAT(GetVec(V(2)), ElementsAre(1, 2, 3, 4));
  VecLerp(V(2), V(0), V(1), 1.0f);
  EXPECT_THAT(GetVec(V(2)), ElementsAre(-5, 6.5f, 1e-3f, 4));
}

TEST_F(VecTest, OutputMayBeAnInput) {
  SetVec(V(0), {1, 2, 3, 4});
  SetVec(V(1), {-2, 0.5f, 7, 8});
  VecCross(V(2), V(0), V(1));
  const Floats4 separate = GetVec(V(2));
  VecCross(V(0), V(0), V(1));
  EXPECT_EQ(GetVec(V(0)), separate);
  // Put back because the call before wrote its result over V(0).
  SetVec(V(0), {1, 2, 3, 4});
  VecCross(V(1), V(0), V(1));
  EXPECT_EQ(GetVec(V(1)), separate);

  SetVec(V(0), {1, 2, 3, 4});
  SetVec(V(1), {10, 20, 30, 40});
  VecAddTo(V(1), V(0), V(1));
  EXPECT_THAT(GetVec(V(1)), ElementsAre(11, 22, 33, 4));
}

TEST_F(VecTest, CrossOfParallelVectorsIsZeroWithTheFirstW) {
  SetVec(V(0), {1, 2, 3, 4});
  SetVec(V(1), {2, 4, 6, 8});
  VecCross(V(2), V(0), V(1));
  EXPECT_THAT(GetVec(V(2)), ElementsAre(0, 0, 0, 4));
}

TEST_F(VecTest, ClampMaxLimitsEveryComponentAndSendsNaNToTheLimit) {
  SetVec(V(0), {0.5f, 1.0f, 2.0f, kNaN});
  Vec4ClampMaxTo(V(1), V(0), 1.0f);
  EXPECT_THAT(GetVec(V(1)), ElementsAre(0.5f, 1.0f, 1.0f, 1.0f));
  SetVec(V(0), {-5, 7, -0.0f, 1});
  Vec4ClampMaxTo(V(0), V(0), 1.0f);
  EXPECT_THAT(GetVec(V(0)), ElementsAre(-5, 1, 0, 1));
  // -0.0 equals 0 as a float, so only the bits show that the sign was kept.
  EXPECT_EQ(Bits(GetVec(V(0))[2]), 0x80000000u);
}

// Flipping the sign bit turns 0 into -0.0, which computing 0 - x would not do.
TEST_F(VecTest, NegateFlipsSignBitsOfXyzOnly) {
  SetVec(V(0), {0, -1, kNaN, 3});
  VecNegate(V(0));
  const Floats4 v = GetVec(V(0));
  EXPECT_EQ(Bits(v[0]), 0x80000000u);
  EXPECT_EQ(v[1], 1.0f);
  EXPECT_EQ(Bits(v[2]), Bits(kNaN) ^ 0x80000000u);
  EXPECT_EQ(v[3], 3.0f);
}

TEST_F(VecTest, ZeroAndOneComeFromTheImage) {
  // With other values in the image the routines follow them.
  TestImage().Float(core::kImageZeroAddress, 0.25f).Float(core::kImageOneAddress, 2.0f);
  VecSetZero(V(0));
  EXPECT_THAT(GetVec(V(0)), ElementsAre(0.25f, 0.25f, 0.25f, 2.0f));
  SetVec(V(0), {2, 2, 2, 0});
  SetVec(V(1), {4, 4, 4, 0});
  VecLerp(V(2), V(0), V(1), 0.5f);  // u = 2 - 0.5
  // The weights are 1.5 and 0.5: 2 x 1.5 + 4 x 0.5 = 5, where a one of 1.0 would give 3.
  EXPECT_THAT(GetVec(V(2)), ElementsAre(5, 5, 5, 0));
}

}  // namespace
}  // namespace qvr1::testing
