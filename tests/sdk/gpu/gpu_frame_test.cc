// The graphics stand-in's frame: tiling, the screen passes' rectangle copy, and
// presentation (one device at a time, paced by the 60 Hz vertical blank).
#include <gtest/gtest.h>

#include <chrono>

#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_presentation.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/gpu/gpu_vblank.h"
#include "sdk/sys/memory.h"
#include "tests/support/guest/guest_test.h"

namespace {

using namespace sdk::gpu;

class GpuFrameTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    scratch_ = sdk::sys::SysMemAllocDefault(0x1000, 0);
    // Presentation parameters: back-buffer width, height and format.
    rex::Store<uint32_t>(scratch_, 8);
    rex::Store<uint32_t>(scratch_ + 4, 4);
    rex::Store<uint32_t>(scratch_ + 8, kFormatArgb8);
    ASSERT_EQ(GpuDeviceInitHelper(0, 1, 0, 1, scratch_, scratch_ + 12), 0);
    device_ = rex::Load<uint32_t>(scratch_ + 12);
  }
  void TearDown() override {
    GpuDeviceRelease(device_);
    sdk::sys::SysMemFreeDefault(scratch_, 0);
    GuestTest::TearDown();
  }
  static uint32_t Pixel(uint32_t data, uint32_t pitch, uint32_t x, uint32_t y) {
    return rex::Load<uint32_t>(data + y * pitch + x * 4);
  }
  static uint32_t SurfacePixel(uint32_t surface, uint32_t x, uint32_t y) {
    const auto* s = rex::GuestPtr<GpuSurface>(surface);
    return Pixel(s->header.data, s->pitch, x, y);
  }
  static uint32_t TexturePixel(uint32_t texture, uint32_t x, uint32_t y) {
    const auto* t = rex::GuestPtr<GpuTexture>(texture);
    return Pixel(t->header.data, t->pitch, x, y);
  }
  // Four floats r, g, b, a at `at`.
  void StoreColour(uint32_t at, float r, float g, float b, float a) {
    const float channels[4] = {r, g, b, a};
    for (uint32_t k = 0; k < 4; ++k) rex::Store<float>(at + 4 * k, channels[k]);
  }
  uint32_t device_ = 0;
  uint32_t scratch_ = 0;
};

TEST_F(GpuFrameTest, OneDeviceAtATimeWithItsBackBuffer) {
  EXPECT_EQ(GpuDeviceInitHelper(0, 1, 0, 1, scratch_, scratch_ + 16), kGpuInvalidCall);
  const uint32_t back_buffer = GpuDeviceSetupHelper(device_);
  ASSERT_NE(back_buffer, 0u);
  EXPECT_EQ(rex::GuestPtr<GpuSurface>(back_buffer)->width, 8u);
  EXPECT_EQ(rex::GuestPtr<GpuObjectHeader>(back_buffer)->references, 2u);  // the device's and ours
  GpuRelease(back_buffer);
}

TEST_F(GpuFrameTest, TilingClearsOnBeginAndResolvesEachTileInPlaceOnEnd) {
  const uint32_t surface = GpuCreatePhysicalResource(8, 4, kFormatArgb8, 0, 0);
  const uint32_t texture = GpuCreateTexture(8, 4, 1, 1, 0, kFormatArgb8, 0, 3);
  GpuSetRenderTarget(device_, 0, surface);
  auto* rects = rex::GuestPtr<GpuRect>(scratch_ + 64);
  rects[0] = {0, 0, 4, 4};
  rects[1] = {4, 0, 8, 4};
  StoreColour(scratch_ + 128, 1.0f, 0.0f, 0.5f, 1.0f);
  GpuBeginTiling(device_, 1, 2, scratch_ + 64, scratch_ + 128, 1.0f, 0);
  EXPECT_EQ(SurfacePixel(surface, 7, 3), 0xFFFF0080u);
  StoreColour(scratch_ + 128, 0.0f, 0.0f, 0.0f, 1.0f);
  GpuEndTiling(device_, kResolveClearFlag, 0, texture, scratch_ + 128, 1.0f, 0, 0);
  EXPECT_EQ(TexturePixel(texture, 1, 1), 0xFFFF0080u);
  EXPECT_EQ(TexturePixel(texture, 6, 2), 0xFFFF0080u);
  EXPECT_EQ(SurfacePixel(surface, 6, 2), 0xFF000000u);  // cleared after the copy
  const auto& commands = GpuFrameCommands(device_);
  ASSERT_EQ(commands.size(), 4u);  // begin, end, one resolve per tile
  EXPECT_EQ(commands[3].kind, GpuCommand::Kind::kResolve);
  EXPECT_EQ(commands[3].point[0], 4);
  EXPECT_EQ(rex::GuestPtr<GpuDevice>(device_)->tile_count, 0u);
  GpuRelease(texture);
  GpuRelease(surface);
}

TEST_F(GpuFrameTest, ARectangleListWithTheViewportOffCopiesTheTextureOntoTheTarget) {
  const uint32_t texture = GpuCreateTexture(2, 2, 1, 1, 0, kFormatArgb8, 0, 3);
  const auto* t = rex::GuestPtr<GpuTexture>(texture);
  for (uint32_t k = 0; k < 4; ++k) rex::Store<uint32_t>(t->header.data + (k / 2) * t->pitch + (k % 2) * 4, k + 1);
  const uint32_t back_buffer = rex::GuestPtr<GpuDevice>(device_)->back_buffer;
  GpuSetRenderTarget(device_, 0, back_buffer);
  GpuSetTexture(device_, 0, texture, 0);
  // The texture stretched over 4 x 4 pixels at (2, 0): top-left, top-right, bottom-left.
  const float vertices[12] = {2, 0, 0, 0, 6, 0, 1, 0, 2, 4, 0, 1};
  for (uint32_t k = 0; k < 12; ++k) rex::Store<float>(scratch_ + 256 + 4 * k, vertices[k]);
  GpuDrawVerticesUP(device_, kPrimitiveRectList, 3, scratch_ + 256, 16);
  EXPECT_EQ(SurfacePixel(back_buffer, 2, 0), 0u);  // the viewport is on: drawing is only recorded
  GpuSetViewportEnable(device_, 0);
  GpuDrawVerticesUP(device_, kPrimitiveRectList, 3, scratch_ + 256, 16);
  EXPECT_EQ(SurfacePixel(back_buffer, 1, 0), 0u);
  EXPECT_EQ(SurfacePixel(back_buffer, 2, 0), 1u);
  EXPECT_EQ(SurfacePixel(back_buffer, 5, 1), 2u);
  EXPECT_EQ(SurfacePixel(back_buffer, 3, 3), 3u);
  EXPECT_EQ(SurfacePixel(back_buffer, 4, 2), 4u);
  EXPECT_EQ(SurfacePixel(back_buffer, 6, 0), 0u);
  // A texture header that is no live texture object is not read.
  GpuSetTexture(device_, 0, scratch_ + 512, 0);
  GpuClear(device_, 0, 0, 15, 0x12345678, 1.0f, 0);
  GpuDrawVerticesUP(device_, kPrimitiveRectList, 3, scratch_ + 256, 16);
  EXPECT_EQ(SurfacePixel(back_buffer, 2, 0), 0x12345678u);
  GpuRelease(texture);
}

TEST_F(GpuFrameTest, PresentShowsTheBackBufferOnceAVerticalBlankPassed) {
  const uint32_t back_buffer = rex::GuestPtr<GpuDevice>(device_)->back_buffer;
  GpuSetRenderTarget(device_, 0, back_buffer);
  GpuClear(device_, 0, 0, 15, 0x00336699, 1.0f, 0);
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < 3; ++k) GpuPresent(device_);
  // Each present waits for its own vertical blank: three of them span at least two periods.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 2 * kVblankPeriod - std::chrono::milliseconds(1));
  EXPECT_EQ(rex::GuestPtr<GpuDevice>(device_)->presents, 3u);
  // No window: the frame is kept, alpha made opaque.
  const rex::ui::FrameImage frame = GpuLastPresentedFrame(device_);
  ASSERT_EQ(frame.width, 8);
  ASSERT_EQ(frame.height, 4);
  const uint8_t* pixel = frame.Pixel(7, 3);
  EXPECT_EQ(pixel[0], 0x33);
  EXPECT_EQ(pixel[1], 0x66);
  EXPECT_EQ(pixel[2], 0x99);
  EXPECT_EQ(pixel[3], 0xFF);
  ASSERT_EQ(GpuLastPresentedCommands(device_).size(), 1u);  // the third frame held only its present
  EXPECT_TRUE(GpuFrameCommands(device_).empty());
}

}  // namespace
