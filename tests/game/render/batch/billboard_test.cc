/*
 * Draws billboard rectangles through a kind-5 primitive batch and compares the vertices, formats
 * and counts that result. The begin call sets up the axes and the texture rectangle, each box call
 * adds one rectangle, and after the flush the fixture hands over six vertices for each. The
 * primitives take their vectors by guest address, so the inputs are written to a small guest block
 * first.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"

namespace {

using qvr1::testing::DrawnVertex;
using Floats = std::array<rex::be<float>, 4>;

constexpr uint32_t kTextured = 0x20;
constexpr uint32_t kVertexColourBase = 0x2;  // the vertex colour takes part
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One rectangle with the screen transform and right axis it is drawn under, and the two triangles
// it must give. The second triangle repeats the second and third corners of the first.
struct BoxCase {
  const char* what;
  uint32_t draw_flags;
  std::array<float, 2> scale;
  std::array<float, 2> offset;
  std::array<float, 3> right_axis;  // row 0 of the axes matrix
  std::vector<DrawnVertex> expected;
};

class BillboardTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    // Indices 0, 5, 10 and 15 are the diagonal, so this is the identity view and its axes are the
    // plain x and y directions.
    for (int i = 0; i < 16; ++i) gViewMatrix->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // Room for four vectors of 16 bytes, so slots run from 0 to 3.
    inputs_ = MemAlloc(64);
  }
  // Writes one vector into its slot and returns its address. A second call with the same slot
  // overwrites the first vector.
  uint32_t Input(int slot, float a, float b, float c, float d) {
    const uint32_t at = inputs_ + 16 * slot;
    *rex::GuestPtr<Floats>(at) = {a, b, c, d};
    return at;
  }
  // Opens a kind-5 batch with the texture rectangle (0.1, 0.2, 0.3, 0.4).
  void Begin(uint32_t draw_flags) {
    PrimBeginKind5(0, draw_flags, 0, Input(3, 0.1f, 0.2f, 0.3f, 0.4f), -1, kDrawBlendModeDefault, 0);
  }
  uint32_t inputs_ = 0;
};

TEST_F(BillboardTest, RectangleCornersFollowTheAxesScreenTransformAndTextureRectangle) {
  // The centre is (10, 20, 30) and the size 2 by 4, so x runs from 9 to 11 and y from 22 to 18.
  // The scaled case turns x = 9 into 9 * 2 + 5 = 23 and y = 22 into 22 * 3 + 7 = 73. With the
  // right axis along z, the half width of 1 moves z to 29 and 31, while x stays at 10.
  const BoxCase cases[] = {
      {"facing the viewer",
       0,
       {1, 1},
       {0, 0},
       {1, 0, 0},
       {{9, 22, 30, kWhite, 0, 0},
        {11, 22, 30, kWhite, 0, 0},
        {9, 18, 30, kWhite, 0, 0},
        {11, 22, 30, kWhite, 0, 0},
        {9, 18, 30, kWhite, 0, 0},
        {11, 18, 30, kWhite, 0, 0}}},
      {"textured",
       kTextured,
       {1, 1},
       {0, 0},
       {1, 0, 0},
       {{9, 22, 30, kWhite, 0.1f, 0.2f},
        {11, 22, 30, kWhite, 0.3f, 0.2f},
        {9, 18, 30, kWhite, 0.1f, 0.4f},
        {11, 22, 30, kWhite, 0.3f, 0.2f},
        {9, 18, 30, kWhite, 0.1f, 0.4f},
        {11, 18, 30, kWhite, 0.3f, 0.4f}}},
      {"scaled and offset; z untouched",
       0,
       {2, 3},
       {5, 7},
       {1, 0, 0},
       {{23, 73, 30, kWhite, 0, 0},
        {27, 73, 30, kWhite, 0, 0},
        {23, 61, 30, kWhite, 0, 0},
        {27, 73, 30, kWhite, 0, 0},
        {23, 61, 30, kWhite, 0, 0},
        {27, 61, 30, kWhite, 0, 0}}},
      {"in the YZ plane",
       0,
       {1, 1},
       {0, 0},
       {0, 0, 1},
       {{10, 22, 29, kWhite, 0, 0},
        {10, 22, 31, kWhite, 0, 0},
        {10, 18, 29, kWhite, 0, 0},
        {10, 22, 31, kWhite, 0, 0},
        {10, 18, 29, kWhite, 0, 0},
        {10, 18, 31, kWhite, 0, 0}}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.draw_flags);
    SetScreen(c.scale[0], c.scale[1], c.offset[0], c.offset[1]);
    // The begin call has filled this matrix from the view, so the case's right axis can only be
    // set after it.
    Matrix44& axes = SystemWorkAt(work_).batch_matrix;
    axes.m[0] = c.right_axis[0];
    axes.m[1] = c.right_axis[1];
    axes.m[2] = c.right_axis[2];
    // The 99s fill the parts of the size that must have no effect on the result.
    PrimBox(Input(0, 10, 20, 30, 1), Input(1, 2, 4, 99, 99));
    EXPECT_EQ(SystemWorkAt(work_).batch.vertex_format, c.draw_flags == kTextured ? 0x21u : 0x01u);
    // The batch counts rectangles, not vertices.
    EXPECT_EQ(SystemWorkAt(work_).batch.vertex_count, 1u);
    PrimFlush();
    const std::vector<qvr1::testing::DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].primitive, 4u);  // a triangle list
    EXPECT_EQ(drawn[0].vertices, c.expected);
  }
}

TEST_F(BillboardTest, KindFiveBeginPreparesViewerAxesAndTheDefaultTextureRectangle) {
  // A texture address of 0 selects the whole texture, from (0, 0) to (1, 1).
  PrimBeginKind5(0, 0, 0, 0, -1, kDrawBlendModeDefault, 0);
  const auto& rectangle = *rex::GuestPtr<Floats>(rex::GuestAddressOf(SystemWorkAt(work_).uv_transform));
  EXPECT_EQ((std::array<float, 4>{rectangle[0], rectangle[1], rectangle[2], rectangle[3]}),
            (std::array<float, 4>{0, 0, 1, 1}));
  const Matrix44& axes = SystemWorkAt(work_).batch_matrix;
  EXPECT_EQ((std::array<float, 6>{axes.m[0], axes.m[1], axes.m[2], axes.m[4], axes.m[5], axes.m[6]}),
            (std::array<float, 6>{1, 0, 0, 0, 1, 0}));
  PrimFlush();
}

TEST_F(BillboardTest, ASecondColouredRectangleKeepsTheFormatAndCountsTwo) {
  Begin(kTextured | kVertexColourBase);
  PrimBoxEx(Input(0, 0, 0, 0, 1), Input(1, 2, 2, 0, 0), Input(2, 1.0f, 0.0f, 0.0f, 1.0f));
  // The box's own colour adds 0x10 to the textured format 0x21.
  EXPECT_EQ(SystemWorkAt(work_).batch.vertex_format, 0x31u);
  // This box brings no colour, but it shares the batch's vertex layout, so the format must not
  // fall back to 0x21.
  PrimBox(Input(0, 0, 0, 0, 1), Input(1, 2, 2, 0, 0));
  EXPECT_EQ(SystemWorkAt(work_).batch.vertex_format, 0x31u);
  EXPECT_EQ(SystemWorkAt(work_).batch.vertex_count, 2u);
  PrimFlush();
  const std::vector<qvr1::testing::DrawnBatch> drawn = TakeDrawnBatches();
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].vertices.size(), 12u);
  // Each rectangle has six vertices, so index 0 opens the first one and index 6 the second.
  EXPECT_EQ(drawn[0].vertices[0].colour, 0xFFFF0000u);  // the box's red
  EXPECT_EQ(drawn[0].vertices[6].colour, kWhite);       // no colour: the white base
}

}  // namespace
