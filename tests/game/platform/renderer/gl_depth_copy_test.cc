// The depth copy drawn through the GL back end on both paths: one depth
// target's picture, read through its colour view, is written into another
// depth target and resolved into that target's texture. What a later
// depth-tested draw leaves shows each copy. Multisampled, the copy's target
// pairs a 2-sample surface with a single-sample one, which draws right and is
// noted once as a warning, not as an error.
#include <gtest/gtest.h>

#include <optional>

#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_backend.h"
#include "tests/game/platform/gl_coloured_boxes.h"
#include "tests/game/platform/gl_device_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/log_capture.h"

namespace {

namespace gpu = sdk::gpu;

constexpr uint32_t kNearBox = 0xFFC02010;
constexpr uint32_t kCleared = 0xFF000000;
constexpr uint32_t kDepthKind = 4;         // D24S8
constexpr uint32_t kCopyEdramBase = 1200;  // tiles clear of the frame's targets
constexpr uint32_t kWidth = 640, kHeight = 480;

uint32_t CopiedArgb(const rex::ui::FrameImage& image, int x, int y) {
  const uint8_t* p = image.Pixel(x, y);
  return 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

class GlDepthCopyTest : public qvr1::testing::GlDeviceTest<qvr1::testing::GlDrawCase> {
 protected:
};

TEST_P(GlDepthCopyTest, TheCopyCarriesOneDepthPictureIntoAnotherTargetAndItsTexture) {
  const qvr1::testing::LogCapture log;
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  rex::GuestLocal<SharedRef> copy;
  *copy = {};
  RenderCreateTexture(copy.address(), renderer_made_, kDepthKind, kWidth, kHeight, kTextureFlagRenderTarget,
                      kCopyEdramBase);
  ASSERT_NE(copy->object, 0u);
  const uint32_t frame = RenderFrameSlot(renderer_made_);
  const uint32_t frame_surface = target(frame_slot(0)).surface;
  qvr1::testing::ColouredBoxes boxes(gpu(), kWidth, kHeight);
  const auto depth_tested = [&](uint32_t z_func) {
    boxes.Bind();
    gpu::GpuSetZEnable(gpu(), 1);
    gpu::GpuSetZFunc(gpu(), z_func);
    gpu::GpuSetZWriteEnable(gpu(), 1);
    gpu::GpuSetCullMode(gpu(), 0);
    gpu::GpuSetAlphaBlendEnable(gpu(), 0);
  };
  // The source picture: 0.1 on the left half, 0.6 on the right; resolved into its texture by the target switch.
  RenderSetTarget(renderer_made_, frame, depth_slot(), 0);
  RenderClear(renderer_made_, 0x3F, kCleared, 0.6f, 0);
  depth_tested(7);  // always
  boxes.DrawBox({0, 0, 320, 480}, kCleared, 0.1f);
  // The copy's own picture is far everywhere before the copy.
  RenderSetTarget(renderer_made_, frame, copy.address(), 0);
  RenderClear(renderer_made_, 0x30, kCleared, 1.0f, 0);
  RenderCopyDepth(renderer_made_, depth_slot(), copy.address());

  // A box at 0.4 over the copy's depth shows only where the copied depth (0.6) is behind it.
  const auto box_over_copy = [&] {
    RenderSetTarget(renderer_made_, frame, copy.address(), 0);
    RenderClear(renderer_made_, 0xF, kCleared, 1.0f, 0);
    depth_tested(3);  // less-equal
    boxes.DrawBox({0, 0, 640, 480}, kNearBox, 0.4f);
    return gpu::GpuActiveBackend().ReadBack(frame_surface);
  };
  const rex::ui::FrameImage copied = box_over_copy();
  EXPECT_EQ(CopiedArgb(copied, 100, 100), kCleared) << "the left half's 0.1 was copied";
  EXPECT_EQ(CopiedArgb(copied, 500, 100), kNearBox) << "the right half's 0.6 was copied";

  // The copy's texture holds the picture too: restored into its target after a clear, it gives the same result.
  RenderSetTarget(renderer_made_, frame, copy.address(), 0);
  RenderClear(renderer_made_, 0x30, kCleared, 1.0f, 0);
  RenderRestoreDepth(renderer_made_, copy->object);
  const rex::ui::FrameImage restored = box_over_copy();
  EXPECT_EQ(CopiedArgb(restored, 100, 100), kCleared);
  EXPECT_EQ(CopiedArgb(restored, 500, 100), kNearBox);
  EXPECT_EQ(CopiedArgb(restored, 639, 479), kNearBox);
  StdSharedRelease(copy->control);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
  EXPECT_EQ(log.ContainsPrefix("the render target"), GetParam().multisampled) << "the mixed pair is noted";
}

// The copy's target pairs the multisampled frame colour with a single-sampled depth target.
INSTANTIATE_TEST_SUITE_P(Cases, GlDepthCopyTest, ::testing::ValuesIn(qvr1::testing::kGlDrawCases),
                         qvr1::testing::GlDrawCaseName);

}  // namespace
