// The side bars of the screen offset and the screen fade they start with, as
// the device received them, and the scope that sets the offset for a drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/platform/renderer/render_texture.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/screen_fade.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/render/batch_fixture.h"

namespace {

namespace gpu = sdk::gpu;
using qvr1::testing::DrawnVertex;

// The layout is 960 wide, so this frame leaves (1280 - 960) / 2 = 160 on each side, the margin the
// expected numbers below are built on.
constexpr float kWideFrameWidth = 1280.0f;
constexpr float kWideFrameHeight = 720.0f;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The extent of one six-vertex rectangle.
struct Extent {
  // The defaulted comparison is exact, which works here because the expected edges are whole
  // numbers.
  float left, top, right, bottom;
  bool operator==(const Extent&) const = default;
};

// Starts from the first vertex and widens over the other five, so the result does not depend on
// the order in which the corners were emitted. `v` must point at six vertices or more.
Extent ExtentOf(const DrawnVertex* v) {
  Extent e{v->x, v->y, v->x, v->y};
  for (int i = 1; i < 6; ++i) {
    e.left = std::min(e.left, v[i].x), e.right = std::max(e.right, v[i].x);
    e.top = std::min(e.top, v[i].y), e.bottom = std::max(e.bottom, v[i].y);
  }
  return e;
}

class ScreenOverlayTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first: it writes its own 640 x 480 frame size, which the next two
    // lines replace, and it creates the work block used below.
    BatchTest::SetUp();
    *gFrameWidth = kWideFrameWidth;
    *gFrameHeight = kWideFrameHeight;
    // The size is independent of the frame, as the tests read only the first pixel.
    depth_ = gpu::GpuCreatePhysicalResource(16, 16, gpu::kDepthFormat24FS8, 0, 0);
    gpu::GpuSetDepthStencil(device_, depth_);
    // The base set-up zeroes the work block, which would leave the bars without width. At 1 they
    // fill the whole margin.
    SystemWorkAt(work_).switches.side_bar_width = 1.0f;
  }
  void TearDown() override {
    // Unbinds the target before its release, so the device is not left pointing at it, and does
    // both before the base takes the device down.
    gpu::GpuSetDepthStencil(device_, 0);
    gpu::GpuRelease(depth_);
    BatchTest::TearDown();
  }
  // The first pixel of the depth target: 24 bits of depth above 8 of stencil.
  uint32_t DepthWord() { return rex::Load<uint32_t>(rex::GuestPtr<gpu::GpuSurface>(depth_)->header.data); }
  // Writes the request and runs the frame update that turns it into an offset, so the offset can
  // be read straight afterwards.
  void Request(uint8_t on) {
    SystemWorkAt(work_).switches.side_bar_request = on;
    RenderUpdateScreenOffset(work_);
  }
  float OffsetX() { return SystemWorkAt(work_).screen.offset_x; }
  float OffsetY() { return SystemWorkAt(work_).screen.offset_y; }
  uint32_t depth_ = 0;
};

TEST_F(ScreenOverlayTest, TheFrameUpdateCentresTheLayoutOnlyInSideBarMode) {
  Request(1);
  EXPECT_EQ(OffsetX(), 160.0f);
  EXPECT_EQ(OffsetY(), 0.0f);
  SystemWorkAt(work_).switches.side_bar_width = 0.5f;  // the bars' width does not move the layout
  Request(1);
  EXPECT_EQ(OffsetX(), 160.0f);
  Request(0);
  EXPECT_EQ(OffsetX(), 0.0f);
  // With the mode off the overlay must issue nothing at all, neither the bars nor the depth clear
  // that comes before them.
  ScreenModeOverlayDraw(work_);
  EXPECT_TRUE(gpu::GpuTakeFrameCommands(device_).empty());
}

// `width_factor` is the share of the margin that a bar covers. `textured_without_package` asks for
// textured bars while the package stays 0 from the zeroed work block.
struct BarCase {
  const char* what;
  float frame_width;
  float width_factor;
  uint8_t textured_without_package;
  Extent left;
  Extent right;
};

TEST_F(ScreenOverlayTest, AnOffsetScopePutsThePairBackOnceAtRestoreOrAtItsEnd) {
  RenderSetScreenOffset(work_, 12.0f, 34.0f);
  {
    // Not restored by hand, so the 12 and 34 seen after the block come from the scope's
    // destructor.
    const ScreenOffsetScope scope(5.0f, 6.0f);
    EXPECT_EQ(OffsetX(), 5.0f);
    EXPECT_EQ(OffsetY(), 6.0f);
  }
  EXPECT_EQ(OffsetX(), 12.0f);
  EXPECT_EQ(OffsetY(), 34.0f);
  {
    ScreenOffsetScope scope(0.0f, 0.0f);
    scope.Restore();
    EXPECT_EQ(OffsetX(), 12.0f);
    EXPECT_EQ(OffsetY(), 34.0f);
    RenderSetScreenOffset(work_, 7.0f, 8.0f);  // set after the restore: the end leaves it
  }
  EXPECT_EQ(OffsetX(), 7.0f);
  EXPECT_EQ(OffsetY(), 8.0f);
}

TEST_F(ScreenOverlayTest, BlackBarsFillBothMarginsAtTheirWidth) {
  // Bars keep to the outer edges of the frame. At half width each covers 160 * 0.5 = 80, so the
  // left one ends at 80 and the right one starts at 1200. With no margin they shrink to zero width
  // but are still drawn with six vertices each.
  const BarCase cases[] = {
      {"full margins", kWideFrameWidth, 1.0f, 0, {0, 0, 160, 720}, {1120, 0, 1280, 720}},
      {"half-width bars", kWideFrameWidth, 0.5f, 0, {0, 0, 80, 720}, {1200, 0, 1280, 720}},
      {"a frame as wide as the layout: empty bars", 960.0f, 1.0f, 0, {0, 0, 0, 720}, {960, 0, 960, 720}},
      {"textured bars with no package fall back to black",
       kWideFrameWidth,
       1.0f,
       1,
       {0, 0, 160, 720},
       {1120, 0, 1280, 720}},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.what);
    *gFrameWidth = c.frame_width;
    SystemWorkAt(work_).switches.side_bar_width = c.width_factor;
    SystemWorkAt(work_).switches.side_bar_textured = c.textured_without_package;
    // Must follow the frame width, from which the offset is worked out, and must run for each case
    // because the overlay leaves the offset at 0.
    Request(1);
    // A custom viewport unlike the frame, so that finding it switched off afterwards shows the
    // overlay reset it.
    device().viewport = {1, 10.0f, 10.0f, 100.0f, 100.0f};
    ScreenModeOverlayDraw(work_);
    // Kept undecoded, since the order of clear and draw is checked below as well as the vertices.
    // Taking the record also leaves it empty for the next case.
    const std::vector<gpu::GpuCommand> commands = gpu::GpuTakeFrameCommands(device_);
    const std::vector<qvr1::testing::DrawnBatch> drawn = qvr1::testing::DrawnBatches(commands);
    ASSERT_EQ(drawn.size(), 1u);
    // Guards the two extents below, which read six vertices each from index 0 and index 6.
    ASSERT_EQ(drawn[0].vertices.size(), 12u);
    EXPECT_EQ(ExtentOf(&drawn[0].vertices[0]), c.left);
    EXPECT_EQ(ExtentOf(&drawn[0].vertices[6]), c.right);
    for (const DrawnVertex& v : drawn[0].vertices) {
      EXPECT_EQ(v.colour, kOpaqueBlack);
      EXPECT_EQ(v.z, 0.0f);
    }
    // Drawn in frame coordinates over the full frame, after the screen fade's depth clear.
    EXPECT_EQ(OffsetX(), 0.0f);
    EXPECT_EQ(device().viewport.custom, 0u);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, gpu::GpuCommand::Kind::kClear);
    EXPECT_EQ(commands[1].kind, gpu::GpuCommand::Kind::kDraw);
    // The shift drops the stencil bits. 0xFFFFFF is the depth that fade level 0 clears to.
    EXPECT_EQ(DepthWord() >> 8, 0xFFFFFFu);
  }
}

// A package whose texture set holds one bar image (index 0) whose picture fills its texture.
uint32_t BarPackage(uint32_t texture) {
  constexpr uint32_t kTableOffset = 32, kEntryOffset = 48;
  // Header in the first 32 bytes, one table word at 32 and a 32-byte entry at 48, which ends at
  // 80. The offsets stored below count from the start of the package.
  const uint32_t package = MemAlloc(80);
  std::fill_n(rex::GuestPtr(package), 80, uint8_t{0});
  rex::Store<uint32_t>(package + 16, 1);             // the set's count
  rex::Store<uint32_t>(package + 20, kTableOffset);  // the offset table of the selected data block
  rex::Store<int32_t>(package + 24, 0);              // the set's first index
  rex::Store<uint32_t>(package + kTableOffset, kEntryOffset);
  rex::Store<uint32_t>(package + kEntryOffset + 20, texture);
  // Image size and texture size are equal, so their ratio is 1 and the bar's coordinates run over
  // the full 0 to 1.
  for (uint32_t size : {8u, 16u}) rex::Store(package + kEntryOffset + size, static_cast<int16_t>(kSideBarTexU));
  for (uint32_t size : {10u, 18u}) rex::Store(package + kEntryOffset + size, static_cast<int16_t>(kSideBarTexV));
  return package;
}

TEST_F(ScreenOverlayTest, TexturedBarsShowTheImageWithTheRightBarMirrored) {
  const uint32_t texture = RenderTextureInit(MemAlloc(sizeof(RenderTexture)));
  RenderTexture& t = *rex::GuestPtr<RenderTexture>(texture);
  t.desc.width = static_cast<uint16_t>(kSideBarTexU);
  t.desc.height = static_cast<uint16_t>(kSideBarTexV);
  // An arbitrary id, recognised again in the textures recorded with the draw.
  t.texture = 0x55;
  SystemWorkAt(work_).switches.side_bar_package = BarPackage(texture);
  SystemWorkAt(work_).switches.side_bar_textured = 1;
  SystemWorkAt(work_).switches.side_bar_texture = 0;
  Request(1);
  ScreenModeOverlayDraw(work_);
  const std::vector<qvr1::testing::DrawnBatch> drawn = TakeDrawnBatches();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].textures[0], 0x55u);
  struct Corner {
    float x, y, u, v;
  };
  // Corners of the image: the left bar from (0, 0) to (160, 720), the right one mirrored left to right.
  for (const Corner& c : {Corner{0, 0, 0, 0}, Corner{160, 720, 1, 1}, Corner{1120, 0, 1, 0}, Corner{1280, 720, 0, 1}}) {
    SCOPED_TRACE(c.x);
    // Two opposite corners are enough to fix each bar's mapping: on the right bar u falls from 1
    // at x = 1120 to 0 at x = 1280, while v still rises downwards.
    const auto at = std::find_if(drawn[0].vertices.begin(), drawn[0].vertices.end(),
                                 [&](const DrawnVertex& v) { return v.x == c.x && v.y == c.y; });
    ASSERT_NE(at, drawn[0].vertices.end());
    EXPECT_EQ(at->u, c.u);
    EXPECT_EQ(at->v, c.v);
  }
}

TEST_F(ScreenOverlayTest, ScreenFadeClearsTheDepthToItsLevel) {
  struct Case {
    int32_t level;
    uint32_t depth24;  // the device truncates depth x 0xFFFFFF
  };
  // Depth runs against the level: 0 clears to the largest value and 0xFFFFFF to 0. For 0x800000
  // the exact difference is 0x7FFFFF, and truncation makes it one less.
  for (const Case& c : {Case{0, 0xFFFFFF}, Case{0x800000, 0x7FFFFE}, Case{0xFFFFFF, 0}}) {
    SCOPED_TRACE(c.level);
    ScreenFadeSet(0, c.level);
    EXPECT_EQ(DepthWord() >> 8, c.depth24);
  }
  // Drops the clears recorded by the loop, so the check below sees only what the refused call
  // issued.
  gpu::GpuClearFrameCommands(device_);
  ScreenFadeSet(0x1000, 0);  // a colour fade: refused
  EXPECT_TRUE(gpu::GpuTakeFrameCommands(device_).empty());
}

}  // namespace
