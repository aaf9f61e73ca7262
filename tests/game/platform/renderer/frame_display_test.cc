// The end of frame under a real window: the presented frame reaches the
// window's presenter and shows on screen (read back through the presenter's
// capture path), on a private Xvfb display; and through the GL back end, no
// frame is drawn into a frame texture the presenter still holds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/platform/renderer/render_frame.h"
#include "rex/ui/gl_presenter.h"
#include "rex/ui/guest_gl_context.h"
#include "rex/ui/window.h"
#include "sdk/gpu/gl/gl_backend.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_presentation.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/xvfb_display.h"

namespace {

using qvr1::testing::RenderDeviceTest;

class FrameDisplayTest : public RenderDeviceTest {
 protected:
  void SetUp() override {
    display_ = std::make_unique<qvr1::testing::XvfbDisplay>();
    ASSERT_TRUE(display_->ok()) << display_->error();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    window_ = rex::ui::Window::Create("frame display test", 640, 360, false, &error);
    ASSERT_NE(window_, nullptr) << error;
    presenter_ = std::make_unique<rex::ui::GLPresenter>(window_.get());
    RenderDeviceTest::SetUp();
  }
  void TearDown() override {
    RenderDeviceTest::TearDown();
    presenter_.reset();
    window_.reset();
    SDL_Quit();
    display_.reset();
  }

  // Ends a frame cleared to the colour.
  void PresentCleared(uint32_t colour) {
    RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
    RenderClear(renderer_made_, 15, colour, 1.0f, 0);
    RenderEndFrame(renderer_made_);
  }
  // The colour at the middle of the window as the presenter paints it now (A8R8G8B8).
  uint32_t Painted() {
    rex::ui::FrameImage shot;
    presenter_->Paint(nullptr, &shot);
    const uint8_t* centre = shot.Pixel(shot.width / 2, shot.height / 2);
    return 0xFF000000u | uint32_t{centre[0]} << 16 | uint32_t{centre[1]} << 8 | centre[2];
  }

  std::unique_ptr<qvr1::testing::XvfbDisplay> display_;
  std::unique_ptr<rex::ui::Window> window_;
  std::unique_ptr<rex::ui::GLPresenter> presenter_;
};

TEST_F(FrameDisplayTest, AFrameClearedToAColourAppearsInTheWindow) {
  ASSERT_EQ(InitDevice("1280x720", 3), 1u);
  RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
  RenderClear(renderer_made_, 15, 0xFF2080C0, 1.0f, 0);
  RenderEndFrame(renderer_made_);
  // The window took the frame, so the device keeps no copy of it.
  EXPECT_EQ(sdk::gpu::GpuLastPresentedFrame(gpu()).width, 0);
  rex::ui::FrameImage shot;
  presenter_->Paint(nullptr, &shot);
  ASSERT_GT(shot.width, 0);
  const uint8_t* centre = shot.Pixel(shot.width / 2, shot.height / 2);
  EXPECT_EQ(centre[0], 0x20);
  EXPECT_EQ(centre[1], 0x80);
  EXPECT_EQ(centre[2], 0xC0);
}

// The GL back end hands each frame over as a texture of a context shared with
// the presenter's, which holds it while the window may show it. A frame that
// finds every frame texture held waits a bounded time for one to come back
// and, when none does (the window's paints stalled), is left out rather than
// drawn over a texture the window may be showing; the frames after the next
// paint are presented again.
TEST_F(FrameDisplayTest, AFrameFindingEveryFrameTextureHeldIsLeftOutAndNoneIsDrawnOver) {
  ASSERT_EQ(InitDevice("1280x720", 3), 1u);
  std::string error;
  const std::shared_ptr<rex::ui::GuestGlContext> guest = rex::ui::GLPresenter::CreateSharedGuestGlContext(&error);
  ASSERT_NE(guest, nullptr) << error;
  std::unique_ptr<sdk::gpu::GpuBackend> gl = sdk::gpu::CreateGlBackend(guest, &error);
  ASSERT_NE(gl, nullptr) << error;
  sdk::gpu::GpuInstallBackend(std::move(gl));
  qvr1::testing::LogCapture log;
  int handed_over = 0;
  presenter_->SetNewFrameListener([&] { ++handed_over; });
  // Frame k is cleared to its own colour.
  const auto colour = [](uint32_t k) { return 0xFF104080u + (k * 0x18 << 16); };
  // The window's paints make the window's context current, and the device draws
  // with its own. SDL, which did not see the device's made current on this
  // thread, is told first that the window's is no longer current.
  const auto painted = [&] {
    SDL_GL_MakeCurrent(window_->sdl_window(), nullptr);
    const uint32_t shown = Painted();
    EXPECT_TRUE(guest->MakeCurrent());
    return shown;
  };

  PresentCleared(colour(0));
  EXPECT_EQ(painted(), ThroughRamp(colour(0)));
  // Unpainted, the presenter holds the frame shown and the seven after it:
  // every frame texture the back end makes.
  for (uint32_t k = 1; k <= 7; ++k) PresentCleared(colour(k));
  EXPECT_EQ(handed_over, 8);
  PresentCleared(colour(8));
  EXPECT_EQ(handed_over, 8) << "a frame was drawn into a texture the presenter holds";
  EXPECT_TRUE(log.Contains(
      "the presenter held every frame texture for 50 ms: a frame is left out rather than drawn over one the window "
      "may show"));
  // The paint shows the last frame handed over, which no frame was drawn over,
  // and gives the textures back: the next frame is presented.
  EXPECT_EQ(painted(), ThroughRamp(colour(7)));
  PresentCleared(colour(9));
  EXPECT_EQ(handed_over, 9);
  EXPECT_EQ(painted(), ThroughRamp(colour(9)));
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
