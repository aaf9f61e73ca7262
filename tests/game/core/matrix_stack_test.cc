/*
 * Exercises the matrix stack through its depth, its top pointer and the current matrix. Each test
 * fills matrices with a single number, so one comparison shows which matrix ended up where.
 * Pushing, popping and discarding return -1 when done and 0 when refused or cut short, and the
 * save slot is tested as storage apart from the stack.
 */
#include "game/core/math/matrix_stack.h"

#include "tests/game/core/math_test_fixture.h"

namespace qvr1::testing {
namespace {

class MatrixStackTest : public MathTest {
 protected:
  // A matrix whose every element names it.
  static Floats16 Filled(float value) {
    Floats16 m;
    m.fill(value);
    return m;
  }
  static int32_t Depth() { return *gMatrixStackDepth; }
  static uint32_t TopSlot() { return *gMatrixStackTop; }
  // Matrices are 64 bytes apart, so Slot(32) is the address just behind the last of the 32
  // entries.
  static uint32_t Slot(int d) { return gMatrixStack.address() + d * 64u; }
};

TEST_F(MatrixStackTest, ThirtyTwoPushesFitAndTheNextIsRefusedWithoutLoading) {
  for (int i = 0; i < 32; ++i) EXPECT_EQ(MatrixPush(0), -1);
  EXPECT_EQ(Depth(), 32);
  EXPECT_EQ(TopSlot(), Slot(32));
  MatrixSetCurrent(SetMat(M(0), Filled(3)));
  // The refused push is given a matrix of nines, yet the current matrix keeps its threes: a full
  // stack stops the load as well as the save.
  EXPECT_EQ(MatrixPush(SetMat(M(1), Filled(9))), 0);
  EXPECT_EQ(Depth(), 32);
  EXPECT_EQ(Current(), Filled(3));
}

TEST_F(MatrixStackTest, PopRestoresTheMatrixFromBeforeTheEarliestPoppedPush) {
  MatrixSetCurrent(SetMat(M(0), Filled(1)));
  EXPECT_EQ(MatrixPush(SetMat(M(1), Filled(2))), -1);
  EXPECT_EQ(Current(), Filled(2));
  MatrixPush(0);
  MatrixSetCurrent(SetMat(M(2), Filled(3)));
  // The two pushes saved the ones and then the twos. Popping both goes straight to the ones, and
  // the threes, which were never pushed, are lost.
  EXPECT_EQ(MatrixPop(2), -1);
  EXPECT_EQ(Current(), Filled(1));
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(TopSlot(), Slot(0));
}

TEST_F(MatrixStackTest, RefusedPopsChangeNothing) {
  MatrixSetCurrent(SetMat(M(0), Filled(4)));
  EXPECT_EQ(MatrixPop(1), 0);
  MatrixPush(0);
  // With one entry on the stack, 2 asks for too many, while 0 and -1 are no valid counts.
  for (int32_t count : {2, 0, -1}) {
    EXPECT_EQ(MatrixPop(count), 0) << count;
    EXPECT_EQ(Depth(), 1);
  }
  EXPECT_EQ(Current(), Filled(4));
}

TEST_F(MatrixStackTest, DiscardDropsWithoutTouchingTheCurrentMatrix) {
  MatrixSetCurrent(SetMat(M(0), Filled(5)));
  MatrixPush(SetMat(M(1), Filled(6)));
  EXPECT_EQ(MatrixStackDiscard(1), -1);
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(Current(), Filled(6));

  MatrixPush(0);
  MatrixPush(0);
  // Asking for three with two on the stack returns 0 but still empties it, unlike MatrixPop, which
  // changes nothing. The pushes that follow show that the full capacity is back.
  EXPECT_EQ(MatrixStackDiscard(3), 0);
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(TopSlot(), Slot(0));
  for (int i = 0; i < 32; ++i) EXPECT_EQ(MatrixPush(0), -1);
  EXPECT_EQ(MatrixPush(0), 0);
}

TEST_F(MatrixStackTest, CopyTopReturnsToThePushedMatrixAndKeepsIt) {
  MatrixSetCurrent(SetMat(M(0), Filled(7)));
  MatrixPush(SetMat(M(1), Filled(8)));
  MatrixCopyTop(0);
  EXPECT_EQ(Current(), Filled(7));
  EXPECT_EQ(Depth(), 1);
  MatrixCopyTop(M(2));
  EXPECT_EQ(GetMat(M(2)), Filled(7));
  // The current matrix is changed first, so the sevens after the pop can only come from the stack
  // entry that both copies left in place.
  MatrixSetCurrent(M(1));
  MatrixPop(1);
  EXPECT_EQ(Current(), Filled(7));
}

TEST_F(MatrixStackTest, SaveSlotKeepsOneMatrix) {
  MatrixSetCurrent(SetMat(M(0), Filled(1)));
  MatrixSaveCurrent(0);
  MatrixSetCurrent(SetMat(M(1), Filled(2)));
  MatrixSaveCurrent(SetMat(M(2), Filled(3)));
  EXPECT_EQ(Current(), Filled(3));
  MatrixRestoreSaved();
  EXPECT_EQ(Current(), Filled(2));

  // From here the slot holds twos and the current matrix ones. Three swaps in all, an odd number,
  // leave them exchanged.
  MatrixSetCurrent(M(0));
  MatrixSwapSaved();
  EXPECT_EQ(Current(), Filled(2));
  MatrixSwapSaved();
  MatrixSwapSaved();
  EXPECT_EQ(Current(), Filled(2));
  EXPECT_EQ(GetMat(gMatrixSaved.address()), Filled(1));
}

TEST_F(MatrixStackTest, IdentityAndCopiesKeepBitPatterns) {
  MatrixSetCurrent(SetMat(M(0), Filled(-0.0f)));
  MatrixIdentity(M(1));
  EXPECT_EQ(GetMat(M(1)), kIdentity);
  // Negative zero equals zero as a float, so only the bits show that writing the identity to M(1)
  // left the current matrix alone.
  EXPECT_EQ(Bits(Current()[0]), 0x80000000u);
  MatrixIdentity(0);
  EXPECT_EQ(Current(), kIdentity);

  // This is a signalling NaN. A copy that passes it through float arithmetic or conversion could
  // set its quiet bit and give 0x7FC12345, and as NaN never equals itself the check compares
  // integers.
  rex::Store<uint32_t>(M(2) + 20, 0x7F812345);
  MatrixCopy(M(3), M(2));
  MatrixGetCurrent(M(4));
  EXPECT_EQ(rex::Load<uint32_t>(M(3) + 20), 0x7F812345u);
  EXPECT_EQ(GetMat(M(4)), kIdentity);
}

}  // namespace
}  // namespace qvr1::testing
