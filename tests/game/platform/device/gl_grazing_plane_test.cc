// A textured floor seen at a grazing angle, drawn through the GL back end on
// both paths with the sampler words the game's own draws give a textured
// stage (the renderer's filter word: linear, level 0 only, no anisotropy
// asked) and read back, with the video setting's anisotropy Off and 16x. Off,
// the far floor, where a pixel covers a long, narrow run of texels, aliases
// into bands; 16x filters a texture of several levels anisotropically between
// them, which smooths the far floor towards the texture's mean grey and keeps
// the near floor's checker, magnified. A texture of one level, as the test
// stage's textures were, shows the same picture either way: the setting
// needs the texture's levels, and the game's sampler words alone never ask
// for anisotropy. On the software rasteriser a multisampled frame takes no
// anisotropy: its filter's work there has no bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/memory/guest_access.h"
#include "rex/ui/frame_image.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/memory.h"
#include "tests/game/platform/gl_coloured_boxes.h"
#include "tests/game/platform/platform_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/log_capture.h"

namespace {

namespace gpu = sdk::gpu;

constexpr uint32_t kGrazingTarget = 128;   // pixels a side
constexpr uint32_t kGrazingTexture = 256;  // texels a side
constexpr uint32_t kGrazingLevels = 9;     // 256 x 256 down to 1 x 1
constexpr uint32_t kGrazingColourFormat = 0x18280186;
constexpr uint32_t kGrazingTriangleList = 4;
constexpr int32_t kAnisotropyOff = 0, kAnisotropy16x = 5;
constexpr uint32_t kGrazingLinear = 1;  // the device's filter numbering
// The floor y = -1 ahead of the eye from z = 1 to 100 in a 90-degree view
// (row r of the floor lies at z = 64 / (r + 0.5 - 64)), the texture repeated
// every 8 units (a pixel spans z / 2 texels across and z * z / 2 along); its
// checker squares are 2 texels wide.
constexpr float kGrazingFloorY = -1.0f, kGrazingNear = 1.0f, kGrazingFar = 100.0f, kGrazingHalfWidth = 100.0f;
constexpr float kGrazingRepeat = 0.125f;  // texture coordinates a unit
// Rows of the near floor, magnified both ways (z below 1.4), and of the far
// floor (z above 8: a pixel spans 4 texels across and 32 along or more).
constexpr int kGrazingNearFrom = 112, kGrazingFarFrom = 65, kGrazingFarTo = 72;

struct GrazingVertex {
  rex::be<float> x, y, z;
  rex::be<uint32_t> colour;
  rex::be<float> u, v;
};

class GlGrazingPlaneTest : public qvr1::testing::PlatformTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QVR1_REQUIRE_GL_OR_SKIP();
    PlatformTest::SetUp();
    RegisterHostPrograms();
    saved_setting_ = FLAGS_anisotropic_override_storage_();
    saved_multisampling_ = FLAGS_native_2x_msaa_storage_();
  }
  void TearDown() override {
    gpu::GpuInstallBackend(nullptr);
    FLAGS_anisotropic_override_storage_() = saved_setting_;
    FLAGS_native_2x_msaa_storage_() = saved_multisampling_;
    PlatformTest::TearDown();
  }

  // A checker of 2-texel squares, black and white, with `levels` levels, each the box average of the one above.
  static uint32_t CheckerTexture(uint32_t levels) {
    const uint32_t texture =
        gpu::GpuCreateTexture(kGrazingTexture, kGrazingTexture, 1, levels, 0, kGrazingColourFormat, 0, 0);
    const uint32_t data = rex::GuestPtr<gpu::GpuTexture>(texture)->header.data;
    std::vector<float> grey(kGrazingTexture * kGrazingTexture);
    for (uint32_t y = 0; y < kGrazingTexture; ++y) {
      for (uint32_t x = 0; x < kGrazingTexture; ++x)
        grey[y * kGrazingTexture + x] = (x / 2 + y / 2) % 2 == 0 ? 0.0f : 1.0f;
    }
    for (uint32_t level = 0; level < levels; ++level) {
      const gpu::GpuLevelLayout l =
          gpu::GpuLevelLayoutOf(kGrazingColourFormat, kGrazingTexture, kGrazingTexture, level);
      std::vector<float> below((l.width / 2) * (l.height / 2));
      for (uint32_t y = 0; y < l.height; ++y) {
        for (uint32_t x = 0; x < l.width; ++x) {
          const float g = grey[y * l.width + x];
          const auto value = static_cast<uint32_t>(std::lround(g * 255.0f));
          rex::Store<uint32_t>(data + l.offset + y * l.pitch + 4 * x, 0xFF000000u | value * 0x010101u);
          if (!below.empty()) below[(y / 2) * (l.width / 2) + x / 2] += g / 4.0f;
        }
      }
      grey = std::move(below);
    }
    return texture;
  }

  // The floor with a texture of `levels` levels, under the anisotropy setting, read back.
  rex::ui::FrameImage DrawFloor(uint32_t levels, int32_t setting) {
    FLAGS_anisotropic_override_storage_() = setting;
    // The back end reads the setting as it starts; the old one goes first, taking its context.
    gpu::GpuInstallBackend(nullptr);
    qvr1::testing::InstallGlBackend(GetParam());
    const uint32_t target = gpu::GpuCreatePhysicalResource(kGrazingTarget, kGrazingTarget, kGrazingColourFormat, 0, 0);
    gpu::GpuSetRenderTarget(device_, 0, target);
    gpu::GpuSetCullMode(device_, 0);
    gpu::GpuSetZEnable(device_, 0);
    // The batch's world program (vertex 3: one matrix, c0-c3) and its textured pixel program (5).
    const qvr1::testing::HostShaders shaders(3, 5);
    rex::GuestLocal<gpu::GpuVertexElement[4]> elements;
    (*elements)[0] = qvr1::testing::VertexElement(0, 0x2A23B9, 0);    // position, three floats
    (*elements)[1] = qvr1::testing::VertexElement(12, 0x182886, 10);  // colour
    (*elements)[2] = qvr1::testing::VertexElement(16, 0x2C23A5, 5);   // texture coordinate, two floats
    (*elements)[3] = qvr1::testing::VertexElement(0, 0xFFFFFFFF, 0);
    (*elements)[3].stream = gpu::kDeclarationEndStream;
    const uint32_t declaration = gpu::GpuCreateVertexDeclaration(elements.address());
    rex::GuestLocal<rex::be<uint32_t>[6]> strides;
    (*strides)[0] = sizeof(GrazingVertex);
    gpu::GpuBindVertexShader(shaders.vertex(), 0, declaration, strides.address(), shaders.pixel());
    // Row vectors: x and y as they are, w = z, the depth from the near to the far plane.
    const float n = kGrazingNear, f = kGrazingFar;
    const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, f / (f - n), 1, 0, 0, -n * f / (f - n), 0};
    rex::GuestLocal<rex::be<float>[16]> matrix;
    for (int k = 0; k < 16; ++k) (*matrix)[k] = rows[k];
    gpu::GpuSetVertexShaderConstantF(device_, 0, matrix.address(), 4, 0);
    gpu::GpuSetVertexShader(device_, shaders.vertex());
    gpu::GpuSetPixelShader(device_, shaders.pixel());
    const uint32_t texture = CheckerTexture(levels);
    gpu::GpuSetTexture(device_, 0, texture, 0);
    // As the render state block sets a textured stage: filtered linearly (the renderer's filter word), wrapping.
    RenderWriteSamplerFilter(renderer_, 0, kGrazingLinear, kGrazingLinear);
    rex::be<uint32_t>& address_word = rex::GuestPtr<gpu::GpuDevice>(device_)->fetch_constants[0][0];
    address_word = uint32_t{address_word} & ~(0x1FFu << 10);
    gpu::GpuClear(device_, 0, 0, 0x3F, 0xFF000000, 1.0f, 0);
    const float y = kGrazingFloorY, x0 = -kGrazingHalfWidth, x1 = kGrazingHalfWidth, z0 = kGrazingNear,
                z1 = kGrazingFar - 1.0f, t = kGrazingRepeat;
    const GrazingVertex corners[4] = {{x0, y, z0, 0xFFFFFFFFu, x0 * t, z0 * t},
                                      {x1, y, z0, 0xFFFFFFFFu, x1 * t, z0 * t},
                                      {x1, y, z1, 0xFFFFFFFFu, x1 * t, z1 * t},
                                      {x0, y, z1, 0xFFFFFFFFu, x0 * t, z1 * t}};
    rex::GuestLocal<GrazingVertex[6]> vertices;
    int at = 0;
    for (const int corner : {0, 1, 3, 1, 2, 3}) (*vertices)[at++] = corners[corner];
    gpu::GpuDrawVerticesUP(device_, kGrazingTriangleList, 6, vertices.address(), sizeof(GrazingVertex));
    rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(target);
    gpu::GpuSetTexture(device_, 0, 0, 0);
    for (const uint32_t object : {declaration, texture, target}) gpu::GpuRelease(object);
    return drawn;
  }

  int32_t saved_setting_ = 0;
  bool saved_multisampling_ = false;
};

// The pixels of rows [from, to) whose red differs between the two pictures, and how far the second's lie from
// mid-grey on average against the first's.
struct GrazingRows {
  int differing = 0, pixels = 0;
  double spread_first = 0, spread_second = 0;
};
GrazingRows CompareRows(const rex::ui::FrameImage& first, const rex::ui::FrameImage& second, int from, int to) {
  GrazingRows rows;
  for (int y = from; y < to; ++y) {
    for (int x = 0; x < first.width; ++x) {
      const int a = first.Pixel(x, y)[0], b = second.Pixel(x, y)[0];
      rows.differing += a != b ? 1 : 0;
      ++rows.pixels;
      rows.spread_first += std::abs(a - 128);
      rows.spread_second += std::abs(b - 128);
    }
  }
  rows.spread_first /= rows.pixels;
  rows.spread_second /= rows.pixels;
  return rows;
}

TEST_P(GlGrazingPlaneTest, SixteenTimesAnisotropySmoothsTheFarFloorOfATextureWithLevels) {
  const rex::ui::FrameImage off = DrawFloor(kGrazingLevels, kAnisotropyOff);
  const rex::ui::FrameImage on = DrawFloor(kGrazingLevels, kAnisotropy16x);
  ASSERT_EQ(off.width, static_cast<int>(kGrazingTarget));
  ASSERT_EQ(on.width, static_cast<int>(kGrazingTarget));
  const GrazingRows far = CompareRows(off, on, kGrazingFarFrom, kGrazingFarTo);
  EXPECT_GT(far.differing * 2, far.pixels) << "half of the far floor's pixels or more change";
  EXPECT_GT(far.spread_first, 32.0) << "Off, the far floor aliases";
  EXPECT_LT(far.spread_second, far.spread_first * 0.25) << "16x lies nearer the mean grey than Off";
  const GrazingRows near = CompareRows(off, on, kGrazingNearFrom, static_cast<int>(kGrazingTarget));
  EXPECT_GT(near.spread_first, 64.0);
  EXPECT_GT(near.spread_second, near.spread_first * 0.6) << "16x keeps the near floor's checker";
  EXPECT_EQ(DrawFloor(1, kAnisotropyOff).rgba, off.rgba) << "Off samples level 0 only, as the game does";
  EXPECT_EQ(DrawFloor(1, kAnisotropy16x).rgba, off.rgba) << "a texture of one level is filtered as Off";
}

// The tests' GL is the software rasteriser; the plane's target is no frame surface, but the back end takes the
// frame's samples as it starts.
TEST_P(GlGrazingPlaneTest, TheSoftwareRasteriserTakesNoAnisotropyWhileTheFrameIsMultisampled) {
  FLAGS_native_2x_msaa_storage_() = true;
  const qvr1::testing::LogCapture log;
  const rex::ui::FrameImage off = DrawFloor(kGrazingLevels, kAnisotropyOff);
  EXPECT_FALSE(log.ContainsPrefix("anisotropic filtering is left off")) << "Off asks for none";
  const rex::ui::FrameImage on = DrawFloor(kGrazingLevels, kAnisotropy16x);
  ASSERT_EQ(on.width, static_cast<int>(kGrazingTarget));
  EXPECT_EQ(on.rgba, off.rgba) << "16x draws the far floor as Off";
  EXPECT_TRUE(log.ContainsPrefix("anisotropic filtering is left off while the frame is multisampled on llvmpipe"));
}

INSTANTIATE_TEST_SUITE_P(Paths, GlGrazingPlaneTest, ::testing::Values("45", "33"));

}  // namespace
