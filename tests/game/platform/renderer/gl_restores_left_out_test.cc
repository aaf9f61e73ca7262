// The restores of a target switch drawn through the GL back end on both paths,
// with and without multisampling. Switching away resolves the frame's colour
// and depth into their textures; switching back with both restores draws a
// colour copy and a depth restore. The back end leaves out a restore whose
// texture holds what the target holds, and only where the pixels come out as
// the draw would leave them (a multisampled target only while it holds its
// clear); a resolve of a cleared target is a clear of its texture. The
// picture after each case, and the draws issued, show which happened.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_backend.h"
#include "tests/game/platform/gl_coloured_boxes.h"
#include "tests/game/platform/gl_device_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/log_capture.h"

// Named, as the suite's sources are built together.
namespace restores_left_out {

using qvr1::testing::Argb;
using qvr1::testing::Box;
namespace gpu = sdk::gpu;

constexpr uint32_t kCleared = 0xFF203040;
constexpr uint32_t kLeftBox = 0xFFC02010, kRightBox = 0xFF10C020, kProbe = 0xFFF0F0F0;
constexpr float kClearedDepth = 0.6f, kLeftDepth = 0.1f, kRightDepth = 0.2f;
constexpr uint32_t kWidth = 640, kHeight = 480;
constexpr Box kLeft{0, 0, 320, 480}, kRight{320, 0, 640, 480}, kWhole{0, 0, 640, 480};

enum class Before {
  kCleared,         // the target holds its clear
  kDrawn,           // a box was drawn on the left half before the switch
  kChangedSinceIt,  // and a box on the right half after the switch back, before the restores
};

struct RestoreCase {
  const char* name;
  Before before;
};

constexpr RestoreCase kCases[] = {
    {"Cleared", Before::kCleared}, {"Drawn", Before::kDrawn}, {"ChangedSinceTheResolve", Before::kChangedSinceIt}};

class GlRestoresLeftOutTest : public qvr1::testing::GlDeviceTest<std::tuple<qvr1::testing::GlDrawCase, RestoreCase>> {
 protected:
  void DrawBox(qvr1::testing::ColouredBoxes& boxes, const Box& box, uint32_t colour, float z, uint32_t z_func) {
    boxes.Bind();
    gpu::GpuSetZEnable(gpu(), 1);
    gpu::GpuSetZFunc(gpu(), z_func);
    gpu::GpuSetZWriteEnable(gpu(), 1);
    gpu::GpuSetCullMode(gpu(), 0);
    gpu::GpuSetAlphaBlendEnable(gpu(), 0);
    boxes.DrawBox(box, colour, z);
  }
  // The draws the back end issued since the last call.
  uint32_t DrawsIssued() {
    gpu::GpuActiveBackend().FinishFrame(gpu());
    return gpu::GpuActiveBackend().LastFrameStats().draws;
  }
};

TEST_P(GlRestoresLeftOutTest, ARestoreIsLeftOutOnlyWhereItWouldWriteBackWhatTheTargetHolds) {
  const auto& [draw_case, restore_case] = GetParam();
  const qvr1::testing::LogCapture log;
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  const uint32_t frame = frame_slot(0);
  qvr1::testing::ColouredBoxes boxes(gpu(), kWidth, kHeight);
  constexpr uint32_t kAlways = 7, kLessEqual = 3;

  RenderSetTarget(renderer_made_, frame, depth_slot(), 0);
  RenderClear(renderer_made_, 0x3F, kCleared, kClearedDepth, 0);
  if (restore_case.before != Before::kCleared) DrawBox(boxes, kLeft, kLeftBox, kLeftDepth, kAlways);
  rex::GuestLocal<SharedRef> no_depth;
  *no_depth = {};
  RenderSetTarget(renderer_made_, frame_slot(1), no_depth.address(), 0);  // resolves the frame's colour and depth
  const rex::ui::FrameImage resolved_depth = gpu::GpuActiveBackend().ReadBack(target(depth_slot()).texture);
  ASSERT_EQ(resolved_depth.width, static_cast<int>(kWidth));
  EXPECT_EQ(resolved_depth.Pixel(500, 100)[0], 153) << "the resolved depth texture holds the clear's 0.6";

  DrawsIssued();
  if (restore_case.before == Before::kChangedSinceIt) {
    RenderSetTarget(renderer_made_, frame, depth_slot(), 0);
    DrawBox(boxes, kRight, kRightBox, kRightDepth, kAlways);
    DrawsIssued();
    RenderBlitTexture(renderer_made_, rex::GuestPtr<SharedRef>(frame)->object, kFilterNearest, 0, 0);
    RenderRestoreDepth(renderer_made_, rex::GuestPtr<SharedRef>(depth_slot())->object);
  } else {
    RenderSetTarget(renderer_made_, frame, depth_slot(), kSetTargetRestoreColour | kSetTargetRestoreDepth);
  }
  const bool exact =
      restore_case.before == Before::kCleared || (restore_case.before == Before::kDrawn && !draw_case.multisampled);
  EXPECT_EQ(DrawsIssued(), exact ? 0u : 2u) << "the colour copy and the depth restore";

  // What the target holds: the colour as the resolve took it, and its depth shown by probes drawn less-equal.
  const rex::ui::FrameImage colour = gpu::GpuActiveBackend().ReadBack(target(frame).surface);
  const uint32_t left = restore_case.before == Before::kCleared ? kCleared : kLeftBox;
  EXPECT_EQ(Argb(colour, 100, 100), left);
  EXPECT_EQ(Argb(colour, 500, 100), kCleared) << "the right half as it was at the resolve";
  DrawBox(boxes, kWhole, kProbe, 0.4f, kLessEqual);
  const rex::ui::FrameImage probed = gpu::GpuActiveBackend().ReadBack(target(frame).surface);
  EXPECT_EQ(Argb(probed, 100, 100), restore_case.before == Before::kCleared ? kProbe : kLeftBox)
      << "the left half's depth";
  EXPECT_EQ(Argb(probed, 500, 100), kProbe) << "the right half's depth is the clear's 0.6 again";
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, GlRestoresLeftOutTest,
                         ::testing::Combine(::testing::ValuesIn(qvr1::testing::kGlDrawCases),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                           const ::testing::TestParamInfo<qvr1::testing::GlDrawCase> draw_case(std::get<0>(info.param),
                                                                                               info.index);
                           return qvr1::testing::GlDrawCaseName(draw_case) + std::get<1>(info.param).name;
                         });

}  // namespace restores_left_out
