// The frame's colour clear drawn through the GL back end on both paths, with and
// without multisampling. The back end holds a whole colour clear until the
// target's first use that reads or writes its pixels, and leaves it out when
// another whole clear comes first; each case uses the cleared target one way
// and reads back what that use shows: the clear's colour wherever nothing drew
// over it, on the target, in a texture resolved or sampled from it, and in the
// presented picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_presentation.h"
#include "tests/game/platform/gl_coloured_boxes.h"
#include "tests/game/platform/gl_device_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/log_capture.h"

// Named, as the suite's sources are built together.
namespace waiting_clear {

using qvr1::testing::Argb;
using qvr1::testing::Box;
namespace gpu = sdk::gpu;

constexpr uint32_t kCleared = 0xFF203040, kClearedAgain = 0xFF405060, kEarlier = 0xFF608000, kBox = 0xFFC02010;
constexpr uint32_t kWidth = 640, kHeight = 480;
constexpr Box kLeft{0, 0, 320, 480}, kWhole{0, 0, 640, 480};

// What follows the clear, and what then holds the picture that is read back.
enum class Then {
  kNothing,                   // the target read back for the guest
  kClearedAgain,              // a second whole clear
  kBox,                       // a box drawn on the left half
  kDepthClearAndScissorBox,   // a clear of depth and stencil alone, then a box scissored to the left half
  kRightHalfResolvedToLeft,   // the right half resolved to the left of the target's texture, which held kEarlier
  kSampledIntoAnotherTarget,  // the target's texture (a whole resolve) copied into another target
  kPresented,                 // the frame's end: the presented picture
};

struct WaitingCase {
  const char* name;
  Then then;
  uint32_t left, right;  // the picture's colour at (100, 100) and (500, 100)
};

constexpr WaitingCase kCases[] = {
    {"ReadBack", Then::kNothing, kCleared, kCleared},
    {"ClearedAgain", Then::kClearedAgain, kClearedAgain, kClearedAgain},
    {"ThenABox", Then::kBox, kBox, kCleared},
    {"ThenADepthClearAndAScissoredBox", Then::kDepthClearAndScissorBox, kBox, kCleared},
    {"PartlyResolved", Then::kRightHalfResolvedToLeft, kCleared, kEarlier},
    {"SampledByAnotherDraw", Then::kSampledIntoAnotherTarget, kCleared, kCleared},
    {"Presented", Then::kPresented, kCleared, kCleared},
};

class GlWaitingClearTest : public qvr1::testing::GlDeviceTest<std::tuple<qvr1::testing::GlDrawCase, WaitingCase>> {
 protected:
  void DrawBox(const Box& box) {
    qvr1::testing::ColouredBoxes boxes(gpu(), kWidth, kHeight);
    boxes.Bind();
    gpu::GpuSetZEnable(gpu(), 0);
    gpu::GpuSetCullMode(gpu(), 0);
    gpu::GpuSetAlphaBlendEnable(gpu(), 0);
    boxes.DrawBox(box, kBox, 0.5f);
  }
};

TEST_P(GlWaitingClearTest, EachUseOfAClearedTargetShowsTheClearWhereNothingDrewOverIt) {
  const auto& [draw_case, waiting_case] = GetParam();
  const qvr1::testing::LogCapture log;
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  const uint32_t frame = RenderFrameSlot(renderer_made_);
  const uint32_t frame_texture = target(frame).texture;
  RenderSetTarget(renderer_made_, frame, depth_slot(), 0);
  if (waiting_case.then == Then::kRightHalfResolvedToLeft) {
    RenderClear(renderer_made_, 15, kEarlier, 1.0f, 0);
    gpu::GpuResolve(gpu(), 0, 0, frame_texture, 0, 0, 0, 0, 0.0f, 0, 0);
  }
  RenderClear(renderer_made_, 0x3F, kCleared, 1.0f, 0);

  rex::ui::FrameImage picture;
  const auto read_frame = [&] { return gpu::GpuActiveBackend().ReadBack(target(frame).surface); };
  switch (waiting_case.then) {
    case Then::kNothing:
      picture = read_frame();
      break;
    case Then::kClearedAgain:
      RenderClear(renderer_made_, 15, kClearedAgain, 1.0f, 0);
      picture = read_frame();
      break;
    case Then::kBox:
      DrawBox(kLeft);
      picture = read_frame();
      break;
    case Then::kDepthClearAndScissorBox: {
      RenderClear(renderer_made_, 0x30, 0, 1.0f, 0);
      rex::GuestLocal<gpu::GpuRect> rect;
      *rect = {kLeft.left, kLeft.top, kLeft.right, kLeft.bottom};
      gpu::GpuSetScissorRect(gpu(), rect.address());
      gpu::GpuSetScissorEnable(gpu(), 1);
      DrawBox(kWhole);
      gpu::GpuSetScissorEnable(gpu(), 0);
      picture = read_frame();
      break;
    }
    case Then::kRightHalfResolvedToLeft: {
      rex::GuestLocal<gpu::GpuRect> rect;
      *rect = {320, 0, 640, 480};
      gpu::GpuResolve(gpu(), 0, rect.address(), frame_texture, 0, 0, 0, 0, 0.0f, 0, 0);
      picture = gpu::GpuActiveBackend().ReadBack(frame_texture);
      break;
    }
    case Then::kSampledIntoAnotherTarget: {
      rex::GuestLocal<SharedRef> other, none;
      *other = {};
      *none = {};
      RenderCreateTexture(other.address(), renderer_made_, 0, kWidth, kHeight, kTextureFlagRenderTarget, 0);
      RenderSetTarget(renderer_made_, other.address(), none.address(), 0);  // resolves the frame into its texture
      RenderBlitTexture(renderer_made_, rex::GuestPtr<SharedRef>(frame)->object, kFilterNearest, 0, 0);
      picture = gpu::GpuActiveBackend().ReadBack(target(other.address()).surface);
      StdSharedRelease(other->control);
      break;
    }
    case Then::kPresented:
      RenderEndFrame(renderer_made_);
      picture = gpu::GpuLastPresentedFrame(gpu());
      break;
  }
  ASSERT_EQ(picture.width, static_cast<int>(kWidth));
  const bool presented = waiting_case.then == Then::kPresented;
  EXPECT_EQ(Argb(picture, 100, 100), presented ? ThroughRamp(waiting_case.left) : waiting_case.left);
  EXPECT_EQ(Argb(picture, 500, 100), presented ? ThroughRamp(waiting_case.right) : waiting_case.right);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, GlWaitingClearTest,
                         ::testing::Combine(::testing::ValuesIn(qvr1::testing::kGlDrawCases),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                           const ::testing::TestParamInfo<qvr1::testing::GlDrawCase> draw_case(std::get<0>(info.param),
                                                                                               info.index);
                           return qvr1::testing::GlDrawCaseName(draw_case) + std::get<1>(info.param).name;
                         });

}  // namespace waiting_clear
