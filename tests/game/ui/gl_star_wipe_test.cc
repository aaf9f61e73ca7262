// The star wipe drawn through the GL back end on both paths and read back near
// the end of a white cover: the full-screen rectangle fills the screen around
// the star, whose upper arm shows orange in front of it; fully covered, the
// screen is the rectangle's white.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "game/platform/device/host_programs.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/ui/transition/star_wipe.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/gl/gl_context.h"

namespace {

namespace gpu = sdk::gpu;

// A tenth of the 640 x 480 frame.
constexpr uint32_t kTargetWidth = 64, kTargetHeight = 48;
constexpr float kPixel = 10.0f;
constexpr uint32_t kColourFormat = 0x18280186;
constexpr uint32_t kScene = 0xFF305070;  // what the wipe covers

class GlStarWipeTest : public qvr1::testing::BatchTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QVR1_REQUIRE_GL_OR_SKIP();
    BatchTest::SetUp();
    RegisterHostPrograms();
    qvr1::testing::InstallGlBackend(GetParam());
    target_ = gpu::GpuCreatePhysicalResource(kTargetWidth, kTargetHeight, kColourFormat, 0, 0);
    depth_ = gpu::GpuCreatePhysicalResource(kTargetWidth, kTargetHeight, gpu::kDepthFormat24FS8, 0, 0);
    gpu::GpuSetRenderTarget(device_, 0, target_);
    gpu::GpuSetDepthStencil(device_, depth_);
  }
  void TearDown() override {
    gpu::GpuSetDepthStencil(device_, 0);
    for (const uint32_t object : {target_, depth_}) {
      if (object != 0) gpu::GpuRelease(object);
    }
    BatchTest::TearDown();
    gpu::GpuInstallBackend(nullptr);
  }
  // The picture over the scene after one call at `progress`; the pixel at frame point (x, y) as 0xRRGGBB.
  rex::ui::FrameImage Draw(int32_t type, float progress) {
    gpu::GpuClear(device_, 0, 0, 0xF, kScene, 1.0f, 0);
    gTransition->type = type;
    gTransition->spin_angle = 0.0f;
    TransitionDrawB(progress);
    return gpu::GpuActiveBackend().ReadBack(target_);
  }
  static uint32_t At(const rex::ui::FrameImage& picture, float x, float y) {
    const uint8_t* p = picture.Pixel(static_cast<int>(x / kPixel), static_cast<int>(y / kPixel));
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  uint32_t target_ = 0, depth_ = 0;
};

TEST_P(GlStarWipeTest, TheWhiteCoverClosesOnAnOrangeStarInFrontOfItsRectangle) {
  // Type 12 (one star, scale 1.25) at 0.9: q = 0.1, the centre 0.1 x 224 off the wipe's centre (480, 224) on
  // its spiral, the star's tips 112.5 units out; the layout lies 160 units left of the 640-wide frame.
  const float a = 0.9f * 4.0f * std::numbers::pi_v<float>;
  const float x = 480.0f - 160.0f + 0.1f * 224.0f * std::sin(a);
  const float y = 224.0f + 0.1f * 224.0f * std::cos(a);
  const rex::ui::FrameImage closing = Draw(12, 0.9f);
  EXPECT_EQ(At(closing, 5.0f, 5.0f), 0xFFFFFFu) << "the rectangle in the corner";
  EXPECT_EQ(At(closing, 635.0f, 475.0f), 0xFFFFFFu);
  // On the upper arm, past the glow ring (radius 70) and clear of the disc.
  EXPECT_EQ(At(closing, x, y - 90.0f), 0xFF7F00u) << "the star, orange";

  const rex::ui::FrameImage covered = Draw(12, 1.0f);
  EXPECT_EQ(At(covered, x, y - 90.0f), 0xFFFFFFu) << "covered: the rectangle alone";
}

INSTANTIATE_TEST_SUITE_P(Paths, GlStarWipeTest, ::testing::Values("45", "33"));

}  // namespace
