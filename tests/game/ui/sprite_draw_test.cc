// The 2D elements over a real renderer: the group's draw-list task draws the
// elements posted in a frame as textured quads, larger depth first, an element
// that ended itself in that frame included; clipped elements and lines draw
// inside the view rectangle and leave the whole screen to what follows.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/render/view/render_settings.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/sprite/sprite_draw.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/ui/sprite_fixture.h"

namespace {

using qvr1::testing::DrawnBatch;

class SpriteDrawTest : public qvr1::testing::SpriteFixture<qvr1::testing::BatchTest> {
 protected:
  void SetUp() override {
    SpriteFixture::SetUp();
    ASSERT_NE(SpriteDrawListTaskCreate(kBase), 0u);
  }
  // The x and y extent of a drawn batch's vertices: x0, y0, x1, y1.
  static std::array<float, 4> Extent(const DrawnBatch& batch) {
    std::array<float, 4> e{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& v : batch.vertices) {
      e = {std::min(e[0], v.x), std::min(e[1], v.y), std::max(e[2], v.x), std::max(e[3], v.y)};
    }
    return e;
  }
};

TEST_F(SpriteDrawTest, TheDrawListTaskDrawsTheFramesElementsLargerDepthFirst) {
  Lengths(2, 1, 1);
  SpriteCreate(0, 0, 1, 0);  // z 5
  SpriteCreate(1, 1, 1, 0);
  SpriteSetDepth(1, 9.0f);
  SpriteSetValueA(1, 100.0f, 50.0f);
  SpriteCreate(2, 2, -1, 0);  // z 7, ends in this frame
  Frame();
  EXPECT_EQ(SpriteGetState(2), kSpriteNone);
  const std::vector<DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(Extent(batches[0]), (std::array<float, 4>{92, 46, 108, 54})) << "depth 9 first";
  EXPECT_EQ(Extent(batches[1]), (std::array<float, 4>{-8, 18, 8, 26})) << "the ended element, depth 7";
  EXPECT_EQ(Extent(batches[2]), (std::array<float, 4>{-8, 16, 8, 24})) << "depth 5 last";
  EXPECT_EQ(gDrawList->count, 0);

  Frame();
  EXPECT_EQ(TakeDrawnBatches().size(), 2u) << "the ended element is gone";
}

TEST_F(SpriteDrawTest, ClippedElementsAndLinesDrawInsideTheViewRectangle) {
  // A display of the frame's size: the view rectangle's units are output pixels.
  render().display_width = 640;
  render().display_height = 480;
  *gFrameDisplayWidth = 640.0f;
  *gFrameDisplayHeight = 480.0f;
  rex::GuestLocal<std::array<rex::be<float>, 4>> rect;
  *rect = {10, 20, 30, 40};
  SpriteSetViewRect(rect.address());
  SpriteCreate(0, 0, 1, kSpriteClipped);
  rex::GuestLocal<std::array<Vec4, 3>> v;
  *v = {Vec4{1, 2, 3, 1}, Vec4{4, 6, 3, 1}, Vec4{1, 1, 1, 1}};
  SpriteCreateLine(1, v.address(), v.address() + 16, v.address() + 32, 0);
  Frame();
  const std::vector<DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(Extent(batches[0]), (std::array<float, 4>{-8, 16, 8, 24}));
  EXPECT_EQ(Extent(batches[1]), (std::array<float, 4>{1, 2, 4, 6})) << "the line segment, depth 3 after depth 5";
  const sdk::gpu::GpuDevice& d = device();
  EXPECT_EQ((std::array<int32_t, 4>{d.scissor.left, d.scissor.top, d.scissor.right, d.scissor.bottom}),
            (std::array<int32_t, 4>{10, 20, 30, 40}))
      << "the clipped element set the view rectangle";
  EXPECT_EQ(d.states[sdk::gpu::kStateScissorEnable], 0u) << "and left the whole screen after it";
}

}  // namespace
