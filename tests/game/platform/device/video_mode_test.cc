/*
 * Checks the arithmetic behind the device set-up without creating a device: a video mode record
 * becomes presentation parameters, and an anti-aliasing mode with a frame size becomes a tiling.
 * That tiling then feeds the depth target's EDRAM base, so the two are checked together.
 */
#include "game/platform/device/video_mode.h"
#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/renderer.h"
#include "rex/memory/guest_access.h"
#include "tests/game/platform/platform_fixture.h"

namespace {

using qvr1::testing::PlatformTest;

using VideoModeTest = PlatformTest;

TEST_F(VideoModeTest, FourVideoModesGiveTheirSizesAspectAndScaler) {
  struct Case {
    // The widescreen flag changes the result only in standard definition; both high definition
    // rows expect the same values.
    uint32_t high_definition, widescreen;
    uint32_t width, height, display_width, display_height, aspect_x, aspect_y, scaler_width, scaler_height;
  } cases[] = {
      {1, 1, 1280, 720, 1280, 720, 16, 9, 0, 0},
      {1, 0, 1280, 720, 1280, 720, 16, 9, 0, 0},
      {0, 1, 640, 480, 640, 360, 16, 9, 597, 448},
      {0, 0, 640, 480, 640, 480, 4, 3, 597, 448},
  };
  // Plain heap memory with no constructor run, so the test reads only fields it expects
  // RenderApplyVideoMode to fill.
  const uint32_t renderer = MemAlloc(sizeof(Renderer));
  const uint32_t mode = MemAlloc(sizeof(sdk::sys::VideoModeRecord));
  for (const Case& c : cases) {
    // All other fields of the record hold ones, so a result that leaned on one of them would show
    // up.
    std::memset(rex::GuestPtr<uint8_t>(mode), 0xFF, sizeof(sdk::sys::VideoModeRecord));
    rex::GuestPtr<sdk::sys::VideoModeRecord>(mode)->high_definition = c.high_definition;
    rex::GuestPtr<sdk::sys::VideoModeRecord>(mode)->widescreen = c.widescreen;
    RenderApplyVideoMode(renderer, mode);
    const Renderer& r = *rex::GuestPtr<Renderer>(renderer);
    const auto& p = r.present_params;
    const std::string which = std::to_string(c.high_definition) + "/" + std::to_string(c.widescreen);
    EXPECT_EQ(p.back_buffer_width, c.width) << which;
    EXPECT_EQ(p.back_buffer_height, c.height) << which;
    EXPECT_EQ(r.display_width, c.display_width) << which;
    EXPECT_EQ(r.display_height, c.display_height) << which;
    EXPECT_EQ(r.aspect_x, c.aspect_x) << which;
    EXPECT_EQ(r.aspect_y, c.aspect_y) << which;
    EXPECT_EQ(p.scaler_output_width, c.scaler_width) << which;
    EXPECT_EQ(p.scaler_output_height, c.scaler_height) << which;
    EXPECT_EQ(p.back_buffer_format, kBackBufferFormat);
    EXPECT_EQ(p.depth_stencil_format, kDepthTargetFormat);
    EXPECT_EQ(p.presentation_interval, 1u);
    EXPECT_EQ(p.secondary_ring_size, 0x200000u);
    EXPECT_EQ(p.zero_a[0], 0u);
  }
}

TEST_F(VideoModeTest, AntiAliasingModesGiveTilesAndTheDepthTargetSitsAtTheTopOfEdram) {
  struct Case {
    // Four samples at 1280 x 720 would need 32 * 90 = 2880 tiles, more than EDRAM has. Three
    // slices of up to 256 lines take 32 * 32 = 1024 each, leaving exactly half for depth; the last
    // slice runs from 512 to 720. With two samples the last rectangle spans 0 to 720, so the
    // halves lie side by side.
    uint32_t aa_mode, width, height, multisample, count, last_top, last_bottom, depth_base;
  } cases[] = {
      {3, 1280, 720, 0, 0, 0, 0, 2048 - 720},
      {3, 640, 480, 0, 0, 0, 0, 2048 - 240},
      {0, 640, 480, 0, 0, 0, 0, 2048 - 240},
      {1, 1280, 720, 1, 2, 0, 720, 2048 - 736},  // 640 x 736 after rounding, two samples
      {2, 1280, 720, 2, 3, 512, 720, 2048 - 1024},
      {2, 640, 480, 2, 1, 0, 480, 2048 - 960},
  };
  for (const Case& c : cases) {
    TargetTiling tiling;
    ASSERT_TRUE(RenderTargetTiling(c.aa_mode, c.width, c.height, &tiling));
    EXPECT_EQ(tiling.multisample, c.multisample) << c.aa_mode << " " << c.width;
    ASSERT_EQ(tiling.count, c.count) << c.aa_mode << " " << c.width;
    // An untiled frame has no last rectangle, and count - 1 would index outside the array.
    if (c.count > 0) {
      EXPECT_EQ(tiling.rects[c.count - 1].top, static_cast<int32_t>(c.last_top));
      EXPECT_EQ(tiling.rects[c.count - 1].bottom, static_cast<int32_t>(c.last_bottom));
    }
    EXPECT_EQ(RenderDepthEdramBase(c.width, c.height, tiling), c.depth_base) << c.aa_mode << " " << c.width;
  }
  TargetTiling tiling;
  // Modes 0 to 3 are accepted above; 4 is the first number past them and must be refused.
  EXPECT_FALSE(RenderTargetTiling(4, 640, 480, &tiling));
}

}  // namespace
