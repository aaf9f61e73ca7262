// Frames that repeat the frames before, drawn through the GL back end on both
// paths, with and without multisampling. A frame whose calls are those of the
// frame before (the renderer drawing into its two frame targets in turn) is
// left out, its picture still the one shown; a frame that differs is drawn,
// and a frame that blends over the picture the last one left is drawn every
// time, its picture changing though its calls repeat.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_presentation.h"
#include "tests/game/platform/gl_coloured_boxes.h"
#include "tests/game/platform/gl_device_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/log_capture.h"

// Named, as the suite's sources are built together.
namespace frame_repeats {

using qvr1::testing::Argb;
using qvr1::testing::Box;
namespace gpu = sdk::gpu;

constexpr uint32_t kBackground = 0xFF203040, kRed = 0xFFC02010, kGreen = 0xFF10C020;
// Half-covering white: each frame blended over the last brightens the box.
constexpr uint32_t kVeil = 0x80FFFFFF;
constexpr uint32_t kSrcAlpha = 5, kInvSrcAlpha = 6;
constexpr Box kBox{100, 100, 300, 300};

struct Shown {
  uint32_t draws;  // the draws the back end carried out for the frame
  uint32_t box;    // the picture inside the box and outside it
  uint32_t outside;
};

class GlFrameRepeatsTest : public qvr1::testing::GlDeviceTest<qvr1::testing::GlDrawCase> {
 protected:
  // A frame into the renderer's frame target: cleared to the background (or given back the picture its texture
  // holds from the last frame), then a box, blended over what is there or not.
  Shown Frame(qvr1::testing::ColouredBoxes& boxes, bool clear, uint32_t colour, bool blend) {
    RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), clear ? 0 : kSetTargetRestoreColour);
    if (clear) RenderClear(renderer_made_, 0x3F, kBackground, 1.0f, 0);
    boxes.Bind();
    gpu::GpuSetZEnable(gpu(), 0);
    gpu::GpuSetCullMode(gpu(), 0);
    gpu::GpuSetAlphaBlendEnable(gpu(), blend ? 1 : 0);
    gpu::GpuSetSrcBlend(gpu(), kSrcAlpha);
    gpu::GpuSetDestBlend(gpu(), kInvSrcAlpha);
    boxes.DrawBox(kBox, colour);
    RenderEndFrame(renderer_made_);
    const rex::ui::FrameImage shown = gpu::GpuLastPresentedFrame(gpu());
    EXPECT_EQ(shown.width, 640);
    if (shown.width != 640) return {};
    return {gpu::GpuActiveBackend().LastFrameStats().draws, Argb(shown, 200, 200), Argb(shown, 500, 400)};
  }
};

TEST_P(GlFrameRepeatsTest, AFrameThatRepeatsTheFramesBeforeIsLeftOutAndOneThatDiffersIsDrawn) {
  const qvr1::testing::LogCapture log;
  ASSERT_EQ(InitDevice("640x480", 0), 1u);
  qvr1::testing::ColouredBoxes boxes(gpu(), 640, 480);
  const uint32_t background = ThroughRamp(kBackground);
  // The first frames draw (the targets and textures are made, each of the frame's targets gets its first frame).
  const Shown first = Frame(boxes, true, kRed, false);
  EXPECT_GT(first.draws, 0u);
  EXPECT_EQ(first.box, ThroughRamp(kRed));
  Frame(boxes, true, kRed, false);
  Frame(boxes, true, kRed, false);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Shown repeat = Frame(boxes, true, kRed, false);
    EXPECT_EQ(repeat.draws, 0u);
    EXPECT_EQ(repeat.box, ThroughRamp(kRed));
    EXPECT_EQ(repeat.outside, background);
  }
  const Shown changed = Frame(boxes, true, kGreen, false);
  EXPECT_GT(changed.draws, 0u);
  EXPECT_EQ(changed.box, ThroughRamp(kGreen));
  EXPECT_EQ(changed.outside, background);
  // Back to red: the frame before was green, so it draws, and the frames after come to repeat it.
  EXPECT_GT(Frame(boxes, true, kRed, false).draws, 0u);
  Frame(boxes, true, kRed, false);
  const Shown again = Frame(boxes, true, kRed, false);
  EXPECT_EQ(again.draws, 0u);
  EXPECT_EQ(again.box, ThroughRamp(kRed));
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_P(GlFrameRepeatsTest, AFrameThatBlendsOverTheLastPictureIsDrawnEveryTime) {
  const qvr1::testing::LogCapture log;
  ASSERT_EQ(InitDevice("640x480", 0), 1u);
  qvr1::testing::ColouredBoxes boxes(gpu(), 640, 480);
  Frame(boxes, true, kRed, false);
  Frame(boxes, true, kRed, false);
  // Each of the renderer's two frame targets (taken in turn) holds the red box in its texture; every veil
  // brightens the box of the picture its target is given back, the one the frame two before left.
  std::vector<uint32_t> boxes_shown;
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const Shown veiled = Frame(boxes, false, kVeil, true);
    EXPECT_GT(veiled.draws, 0u);
    EXPECT_EQ(veiled.outside, ThroughRamp(kBackground)) << "the veil covers the box alone";
    if (k >= 2) {
      EXPECT_NE(veiled.box, boxes_shown[k - 2]) << "each veil changes the picture";
    }
    boxes_shown.push_back(veiled.box);
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, GlFrameRepeatsTest, ::testing::ValuesIn(qvr1::testing::kGlDrawCases),
                         qvr1::testing::GlDrawCaseName);

}  // namespace frame_repeats
