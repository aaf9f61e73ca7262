// A texture file's levels drawn through the GL back end and read back: a
// 16x16 DDS file of five levels, each a flat colour of its own, is drawn by the
// copy pass onto squares of 16, 8 and 4 pixels. With the fetch constant's mip
// filter on the nearest level each square shows the level of its scale; with
// the renderer's own filter word (level 0 only) every square shows level 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_image.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/files/dds_file.h"
#include "tests/support/gl/gl_context.h"

namespace {

using qvr1::testing::RenderDeviceTest;
namespace gpu = sdk::gpu;

constexpr uint32_t kLevelledSize = 16;
constexpr uint32_t kLevelCount = 5;
// R, G, B of each level.
constexpr uint32_t kLevelColours[kLevelCount] = {0xE01010, 0x10E010, 0x1010E0, 0xE0E010, 0xE010E0};
constexpr uint32_t kCanvasWidth = 64, kCanvasHeight = 20;
constexpr uint32_t kLevelCanvasGrey = 0xFF404040;
constexpr uint32_t kMipNearest = 0, kMipLevelZero = 2;

// Five levels of 32-bit pixels (B, G, R, A bytes), 16x16 down to 1x1.
std::vector<uint8_t> LevelledDds() {
  std::vector<uint8_t> pixels;
  for (uint32_t level = 0; level < kLevelCount; ++level) {
    const uint32_t c = kLevelColours[level];
    const uint8_t pixel[4] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                              255};
    for (uint32_t k = 0; k < (kLevelledSize >> level) * (kLevelledSize >> level); ++k)
      pixels.insert(pixels.end(), pixel, pixel + 4);
  }
  return qvr1::testing::Dds(kLevelledSize, kLevelledSize, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, pixels,
                            kLevelCount);
}

class GlTextureLevelsTest : public RenderDeviceTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    RenderDeviceTest::SetUp();
    QVR1_REQUIRE_GL_OR_SKIP();
    gl_.emplace(GetParam());
    ASSERT_EQ(InitDevice("640x480", 3), 1u);
    for (uint32_t* ref : {&canvas_, &none_}) {
      *ref = MemAlloc(sizeof(SharedRef));
      *rex::GuestPtr<SharedRef>(*ref) = {};
    }
    RenderCreateTexture(canvas_, renderer_made_, 0, kCanvasWidth, kCanvasHeight, kTextureFlagRenderTarget, 0);
    const std::vector<uint8_t> file = LevelledDds();
    const uint32_t image = MemAlloc(static_cast<uint32_t>(file.size()) + 4);
    std::memcpy(rex::GuestPtr(image), file.data(), file.size());
    const uint32_t out = image + static_cast<uint32_t>(file.size());
    ASSERT_EQ(gpu::GpuCreateTextureFromFileInMemory(gpu(), image, static_cast<uint32_t>(file.size()), out), 0);
    texture_ = rex::Load<uint32_t>(out);
    MemHeapFree(image);
    RenderSetTarget(renderer_made_, canvas_, none_, 0);
    RenderClear(renderer_made_, 15, kLevelCanvasGrey, 1.0f, 0);
  }
  void TearDown() override {
    if (texture_ != 0) gpu::GpuRelease(texture_);
    if (canvas_ != 0 && rex::GuestPtr<SharedRef>(canvas_)->control != 0)
      StdSharedRelease(rex::GuestPtr<SharedRef>(canvas_)->control);
    RenderDeviceTest::TearDown();
    gl_.reset();
  }

  // The copy pass over a square of `size` pixels at x, its texture coordinates
  // spanning the whole texture, sampled nearest within a level and `mip` between them.
  void DrawSquare(int32_t x, uint32_t size, uint32_t mip) {
    RenderBindShader(renderer_made_, 0, 0, 0);
    gpu::GpuSetTexture(gpu(), 0, texture_, 0x80000000);
    RenderWriteSamplerFilter(renderer_made_, 0, kFilterNearest, kFilterNearest);
    rex::be<uint32_t>& word3 = gpu_state().fetch_constants[0][3];
    word3 = (uint32_t{word3} & ~(3u << 23)) | mip << 23;
    gpu::GpuSetViewportEnable(gpu(), 0);
    gpu::GpuSetCullMode(gpu(), 0);
    gpu::GpuSetZEnable(gpu(), 0);
    gpu::GpuSetAlphaBlendEnable(gpu(), 0);
    const float left = static_cast<float>(x), right = static_cast<float>(x + static_cast<int32_t>(size));
    rex::GuestLocal<gpu::ScreenVertex[3]> corners;
    (*corners)[0] = {left, 0.0f, 0.0f, 0.0f};
    (*corners)[1] = {right, 0.0f, 1.0f, 0.0f};
    (*corners)[2] = {left, static_cast<float>(size), 0.0f, 1.0f};
    gpu::GpuDrawVerticesUP(gpu(), gpu::kPrimitiveRectList, 3, corners.address(), sizeof(gpu::ScreenVertex));
  }

  std::optional<qvr1::testing::ScopedGlDevices> gl_;
  uint32_t canvas_ = 0, none_ = 0, texture_ = 0;
};

TEST_P(GlTextureLevelsTest, EachSquareShowsTheLevelItsScaleOrTheFilterWordChooses) {
  struct Square {
    int32_t x;
    uint32_t size, mip, level;
  };
  const Square squares[] = {{0, 16, kMipNearest, 0}, {18, 8, kMipNearest, 1},   {28, 4, kMipNearest, 2},
                            {34, 2, kMipNearest, 3}, {38, 8, kMipLevelZero, 0}, {48, 4, kMipLevelZero, 0}};
  for (const Square& s : squares) DrawSquare(s.x, s.size, s.mip);
  const rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(target(canvas_).surface);
  ASSERT_EQ(drawn.width, static_cast<int>(kCanvasWidth));
  const auto rgb = [&](int x, int y) {
    const uint8_t* p = drawn.Pixel(x, y);
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  };
  for (const Square& s : squares) {
    SCOPED_TRACE(::testing::Message() << "square at " << s.x << " of " << s.size << " pixels, mip filter " << s.mip);
    for (uint32_t y = 0; y < s.size; ++y) {
      for (uint32_t x = 0; x < s.size; ++x) {
        ASSERT_EQ(rgb(s.x + static_cast<int>(x), static_cast<int>(y)), kLevelColours[s.level]) << x << ", " << y;
      }
    }
    EXPECT_EQ(rgb(s.x, static_cast<int>(s.size)),
              kLevelCanvasGrey & 0xFFFFFF);  // the row below the square is untouched
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, GlTextureLevelsTest, ::testing::Values("45", "33"));

}  // namespace
