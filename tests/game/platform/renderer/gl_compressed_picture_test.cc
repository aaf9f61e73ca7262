// The test game data's pictures stored block-compressed, loaded by the texture
// loader and drawn texel for texel through the GL back end's copy pass, read
// back: an opaque picture becomes DXT1 and one with see-through pixels DXT5,
// sides that are not multiples of four included, and each shows the canvas it
// came from, its colours (where the canvas is not see-through) and its alpha
// a few steps off at most on average and nowhere far off; a backdrop's slow
// gradient shows no bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <vector>

#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_image.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/gl/gl_context.h"

namespace {

using qvr1::testing::Canvas;
using qvr1::testing::RenderDeviceTest;
using qvr1::testing::Rgba;
namespace gpu = sdk::gpu;

constexpr uint32_t kTargetWidth = 128, kTargetHeight = 448;
constexpr double kMeanStepsOff = 4.0;
// A block's four colours lie on one line: a pixel off that line (an edge between three colours) comes out off.
constexpr int kMostStepsOffAtEdges = 96;
// A slow gradient's blocks are nearly flat: rounded to 16-bit colours they would show as bands 4 steps apart.
constexpr int kMostStepsOffInAGradient = 2;

struct CompressedPictureCase {
  const char* name;
  Canvas (*draw)();
  uint32_t format;
  int most_steps_off;
};
void PrintTo(const CompressedPictureCase& c, std::ostream* out) { *out << c.name; }

// A plate of the screens' kind: a gradient under a frame, its label in white.
Canvas OpaquePlate() {
  return qvr1::testing::LabelPlate(98, 30, "PLATE", Rgba{200, 40, 30, 255}, Rgba{90, 10, 10, 255});
}

// A caption on nothing, a faint disc beside it: alpha of every step.
Canvas SeeThroughCaption() {
  Canvas caption(102, 42);
  caption.Text("Caption", 40.0f, 21.0f, 20, Rgba{250, 200, 70, 255}).Disc(86.0f, 21.0f, 12.0f, Rgba{90, 130, 200, 120});
  return caption;
}

// A backdrop's slow gradient over the layout's height: blue a step of 255 every five or six rows.
Canvas SlowGradient() {
  Canvas backdrop(40, 448);
  backdrop.Gradient(0, 0, 40, 448, Rgba{28, 44, 110, 255}, Rgba{6, 8, 30, 255});
  return backdrop;
}

const CompressedPictureCase kCases[] = {
    {"SlowGradientIsDxt1", SlowGradient, gpu::kFormatBc1, kMostStepsOffInAGradient},
    {"OpaqueIsDxt1", OpaquePlate, gpu::kFormatBc1, kMostStepsOffAtEdges},
    {"SeeThroughIsDxt5", SeeThroughCaption, gpu::kFormatBc3, kMostStepsOffAtEdges},
};

class GlCompressedPictureTest : public RenderDeviceTest, public ::testing::WithParamInterface<CompressedPictureCase> {
 protected:
  void SetUp() override {
    RenderDeviceTest::SetUp();
    QVR1_REQUIRE_GL_OR_SKIP();
    gl_.emplace("45");
    ASSERT_EQ(InitDevice("640x480", 3), 1u);
    for (uint32_t* ref : {&target_, &none_}) {
      *ref = MemAlloc(sizeof(SharedRef));
      *rex::GuestPtr<SharedRef>(*ref) = {};
    }
    RenderCreateTexture(target_, renderer_made_, 0, kTargetWidth, kTargetHeight, kTextureFlagRenderTarget, 0);
    RenderSetTarget(renderer_made_, target_, none_, 0);
    RenderClear(renderer_made_, 15, 0, 1.0f, 0);
  }
  void TearDown() override {
    if (texture_ != 0) gpu::GpuRelease(texture_);
    if (target_ != 0 && rex::GuestPtr<SharedRef>(target_)->control != 0)
      StdSharedRelease(rex::GuestPtr<SharedRef>(target_)->control);
    RenderDeviceTest::TearDown();
    gl_.reset();
  }

  // The file through the texture loader: 0 when it is refused.
  uint32_t Load(const std::vector<uint8_t>& file) {
    const uint32_t image = MemAlloc(static_cast<uint32_t>(file.size()) + 4);
    std::memcpy(rex::GuestPtr(image), file.data(), file.size());
    const uint32_t out = image + static_cast<uint32_t>(file.size());
    const int32_t result = gpu::GpuCreateTextureFromFileInMemory(gpu(), image, static_cast<uint32_t>(file.size()), out);
    const uint32_t texture = result == 0 ? rex::Load<uint32_t>(out) : 0;
    MemHeapFree(image);
    return texture;
  }

  // The copy pass over the texture's own size at the target's corner, sampled nearest, unblended.
  void DrawAtOwnSize(uint32_t width, uint32_t height) {
    RenderBindShader(renderer_made_, 0, 0, 0);
    gpu::GpuSetTexture(gpu(), 0, texture_, 0x80000000);
    RenderWriteSamplerFilter(renderer_made_, 0, kFilterNearest, kFilterNearest);
    gpu::GpuSetViewportEnable(gpu(), 0);
    gpu::GpuSetCullMode(gpu(), 0);
    gpu::GpuSetZEnable(gpu(), 0);
    gpu::GpuSetAlphaBlendEnable(gpu(), 0);
    rex::GuestLocal<gpu::ScreenVertex[3]> corners;
    (*corners)[0] = {0.0f, 0.0f, 0.0f, 0.0f};
    (*corners)[1] = {static_cast<float>(width), 0.0f, 1.0f, 0.0f};
    (*corners)[2] = {0.0f, static_cast<float>(height), 0.0f, 1.0f};
    gpu::GpuDrawVerticesUP(gpu(), gpu::kPrimitiveRectList, 3, corners.address(), sizeof(gpu::ScreenVertex));
  }

  std::optional<qvr1::testing::ScopedGlDevices> gl_;
  uint32_t target_ = 0, none_ = 0, texture_ = 0;
};

TEST_P(GlCompressedPictureTest, DrawsTheCanvasItCameFromInTheBlockFormatItsAlphaCalledFor) {
  const Canvas canvas = GetParam().draw();
  texture_ = Load(canvas.DdsFile());
  ASSERT_NE(texture_, 0u) << "the texture loader refused the picture";
  EXPECT_EQ(rex::GuestPtr<gpu::GpuTexture>(texture_)->format & 0x3F, GetParam().format);
  DrawAtOwnSize(static_cast<uint32_t>(canvas.width()), static_cast<uint32_t>(canvas.height()));
  const rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(target(target_).surface);
  ASSERT_EQ(drawn.width, static_cast<int>(kTargetWidth));
  int64_t steps_off = 0, channels = 0;
  int most_off = 0;
  const auto compare = [&](int want, int got) {
    const int off = std::abs(want - got);
    steps_off += off;
    ++channels;
    most_off = std::max(most_off, off);
  };
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgba want = canvas.At(x, y);
      const uint8_t* got = drawn.Pixel(x, y);
      compare(want.a, got[3]);
      if (want.a < 128) continue;  // a see-through pixel's colour hardly shows
      compare(want.r, got[0]);
      compare(want.g, got[1]);
      compare(want.b, got[2]);
    }
  }
  EXPECT_LE(static_cast<double>(steps_off) / static_cast<double>(channels), kMeanStepsOff);
  EXPECT_LE(most_off, GetParam().most_steps_off);
  EXPECT_EQ(drawn.Pixel(canvas.width(), 0)[3], 0) << "the picture draws no texel beyond its width";
}

INSTANTIATE_TEST_SUITE_P(Pictures, GlCompressedPictureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CompressedPictureCase>& info) { return info.param.name; });

}  // namespace
