// The end of frame under a real window: the presented frame reaches the
// window's presenter and shows on screen (read back through the presenter's
// capture path), on a private Xvfb display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/platform/renderer/render_frame.h"
#include "rex/ui/gl_presenter.h"
#include "rex/ui/window.h"
#include "sdk/gpu/gpu_presentation.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/xvfb_display.h"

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

}  // namespace
