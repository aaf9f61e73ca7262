// The full-screen fill and copy as the device received them: one rectangle
// over the virtual screen, the screen-quad mode and the screen offset left as
// they were found.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/model/draw/screen_quads.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::testing {
namespace {

class ScreenQuadsTest : public BatchTest {
 protected:
  // The six vertices of one rectangle drawn by `draw`.
  template <typename Draw>
  std::vector<DrawnVertex> DrawnRectangle(Draw draw) {
    draw();
    const std::vector<DrawnBatch> batches = TakeDrawnBatches();
    if (batches.size() != 1) {
      ADD_FAILURE() << batches.size() << " draws";
      return {};
    }
    return batches[0].vertices;
  }
  // Whether the vertices span the whole frame at depth z, with (u, v) from (0, 0) to (u1, v1).
  static void ExpectWholeScreen(const std::vector<DrawnVertex>& vertices, float z, float u1, float v1) {
    ASSERT_EQ(vertices.size(), 6u);
    for (const DrawnVertex& v : vertices) {
      EXPECT_TRUE(v.x == 0.0f || v.x == kFrameWidth) << v.x;
      EXPECT_TRUE(v.y == 0.0f || v.y == kFrameHeight) << v.y;
      EXPECT_EQ(v.z, z);
      EXPECT_EQ(v.u, v.x == 0.0f ? 0.0f : u1);
      EXPECT_EQ(v.v, v.y == 0.0f ? 0.0f : v1);
    }
    EXPECT_EQ(vertices[0].x, 0.0f);
    EXPECT_EQ(vertices[5].x, kFrameWidth);
    EXPECT_EQ(vertices[5].y, kFrameHeight);
  }
  void SetUp() override {
    BatchTest::SetUp();
    colour_ = MemAlloc(sizeof(Vec4));
  }
  uint8_t& QuadMode() { return SystemWorkAt(work_).switches.stencil_switch; }
  Vec4& Colour() { return *rex::GuestPtr<Vec4>(colour_); }

  uint32_t colour_ = 0;
};

TEST_F(ScreenQuadsTest, FillDrawsOneRectangleWhateverTheCallersFlagsAndKeepsTheQuadMode) {
  Colour() = {0.0f, 0.0f, 0.0f, 1.0f};
  std::vector<DrawnVertex> first;
  for (uint8_t mode : {uint8_t{0}, uint8_t{1}, uint8_t{7}}) {
    for (uint32_t flags : {0x102u, 0x902u}) {
      QuadMode() = mode;
      const std::vector<DrawnVertex> drawn =
          DrawnRectangle([&] { ScreenFillQuad(flags, colour_, -1, 0x48, 0, 0.25f); });
      ExpectWholeScreen(drawn, 0.25f, 0.0f, 0.0f);
      if (first.empty()) first = drawn;
      EXPECT_EQ(drawn, first) << std::hex << flags;
      EXPECT_EQ(QuadMode(), mode);
    }
  }
}

TEST_F(ScreenQuadsTest, CopyDrawsTheWholeScreenWithoutTheOffsetAndPutsTheOffsetBack) {
  SetScreen(1.0f, 1.0f, 30.0f, 40.0f);
  Colour() = {1.0f, 1.0f, 1.0f, 1.0f};
  ExpectWholeScreen(DrawnRectangle([&] { DrawScreenCopy(colour_); }), 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(SystemWorkAt(work_).screen.offset_x, 30.0f);
  EXPECT_EQ(SystemWorkAt(work_).screen.offset_y, 40.0f);
}

}  // namespace
}  // namespace qvr1::testing
