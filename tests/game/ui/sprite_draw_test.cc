// The 2D elements over a real renderer: the group's draw-list task draws the
// elements posted in a frame as textured quads, larger depth first, an element
// that ended itself in that frame included; clipped elements and lines draw
// inside the view rectangle and leave the full-screen rectangle to what follows.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "game/render/view/render_settings.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/sprite/sprite_draw.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_backend_null.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/ui/sprite_fixture.h"
#include "tests/support/gl/gpu_draw_recorder.h"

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

TEST_F(SpriteDrawTest, ClippedElementsAndLinesDrawInsideTheViewRectangleThenReturnToTheFullScreenRectangle) {
  // A display of the frame's size: the view rectangle's units are output pixels.
  render().display_width = 640;
  render().display_height = 480;
  *gFrameDisplayWidth = 640.0f;
  *gFrameDisplayHeight = 480.0f;
  auto recorder = std::make_unique<qvr1::testing::GpuDrawRecorder>(std::make_unique<sdk::gpu::NullBackend>());
  qvr1::testing::GpuDrawRecorder& draws = *recorder;
  sdk::gpu::GpuInstallBackend(std::move(recorder));
  rex::GuestLocal<std::array<rex::be<float>, 4>> rect;
  *rect = {10, 20, 30, 40};
  SpriteSetViewRect(rect.address());
  SpriteCreate(0, 0, 1, kSpriteClipped);  // depth 5, drawn first
  rex::GuestLocal<std::array<Vec4, 3>> v;
  *v = {Vec4{1, 2, 3, 1}, Vec4{4, 6, 3, 1}, Vec4{1, 1, 1, 1}};
  SpriteCreateLine(1, v.address(), v.address() + 16, v.address() + 32, 0);
  Frame();
  const std::vector<qvr1::testing::RecordedGpuDraw> drawn = draws.TakeDraws();
  sdk::gpu::GpuInstallBackend(nullptr);
  ASSERT_EQ(drawn.size(), 2u);
  const auto scissor = [](const sdk::gpu::GpuDevice& d) {
    const sdk::gpu::GpuRect& r = d.applied_scissor;
    return std::array<int32_t, 4>{r.left, r.top, r.right, r.bottom};
  };
  EXPECT_EQ(scissor(drawn[0].device), (std::array<int32_t, 4>{10, 20, 30, 40}))
      << "the element inside the view rectangle";
  EXPECT_EQ(scissor(drawn[1].device), (std::array<int32_t, 4>{0, 0, 960, 720}))
      << "the line after it inside the full-screen rectangle, the whole 960 x 720 layout";
  const std::vector<DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(Extent(batches[0]), (std::array<float, 4>{-8, 16, 8, 24}));
  EXPECT_EQ(Extent(batches[1]), (std::array<float, 4>{1, 2, 4, 6})) << "the line segment, depth 3 after depth 5";
}

}  // namespace
