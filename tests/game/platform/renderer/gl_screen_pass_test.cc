// The screen passes drawn through the GL back end and read back: the plain
// blit is a nearest copy at its offset (exact), the filtered one a tent of
// four bilinear taps held inside the picture whatever the sampler's
// addressing (within 1), both against a numpy model of the passes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_backend.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/python_script.h"

namespace {

using qvr1::testing::RenderDeviceTest;
namespace gpu = sdk::gpu;

// The passes as the device draws them, in float32: `blit` copies the nearest
// texel of each pixel centre; `tent` averages four bilinear taps half a texel
// to each corner, each held between the centres of the outer texels, so that
// no texel beyond the picture's edge weighs in.
constexpr const char* kScreenPassModel = R"(
import sys
import numpy as np
mode, size, canvas, ox, oy, clear = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6], 16)
texels = np.array([int(w, 16) for w in sys.argv[7:]], dtype=np.uint32).reshape(size, size)
rgb = np.stack([(texels >> s) & 0xFF for s in (16, 8, 0)], axis=-1).astype(np.float32) / np.float32(255)
h = np.float32(0.5 / size)
def texel(ix, iy):
    return rgb[min(iy, size - 1), min(ix, size - 1)]  # past the last texel only with no weight
def bilinear(u, v):
    u, v = np.clip(u, h, 1 - h), np.clip(v, h, 1 - h)
    x, y = u * size - np.float32(0.5), v * size - np.float32(0.5)
    x0, y0 = int(np.floor(x)), int(np.floor(y))
    fx, fy = np.float32(x - x0), np.float32(y - y0)
    top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx
    bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy
out = []
for py in range(canvas):
    for px in range(canvas):
        i, j = px - ox, py - oy
        if not (0 <= i < size and 0 <= j < size):
            out.append(clear & 0xFFFFFF)
            continue
        u, v = np.float32((i + 0.5) / size), np.float32((j + 0.5) / size)
        if mode == 'blit':
            c = rgb[j, i]
        else:
            c = (bilinear(u - h, v - h) + bilinear(u + h, v - h) + bilinear(u - h, v + h) + bilinear(u + h, v + h)) / 4
        q = np.clip(np.rint(c * 255), 0, 255).astype(int)
        out.append(q[0] << 16 | q[1] << 8 | q[2])
print(' '.join('%06x' % w for w in out))
)";

constexpr uint32_t kSize = 8;
constexpr uint32_t kCanvas = 16;
constexpr uint32_t kGrey = 0xFF404040;

class GlScreenPassTest : public RenderDeviceTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    RenderDeviceTest::SetUp();
    QVR1_REQUIRE_GL_OR_SKIP();
    gl_.emplace(GetParam());
    ASSERT_EQ(InitDevice("640x480", 3), 1u);
    for (uint32_t* ref : {&picture_, &canvas_, &none_}) {
      *ref = MemAlloc(sizeof(SharedRef));
      *rex::GuestPtr<SharedRef>(*ref) = {};
    }
    RenderCreateTexture(picture_, renderer_made_, 0, kSize, kSize, 0, 0);
    RenderCreateTexture(canvas_, renderer_made_, 0, kCanvas, kCanvas, kTextureFlagRenderTarget, 0);
    const auto* texels = rex::GuestPtr<gpu::GpuTexture>(target(picture_).texture);
    for (uint32_t y = 0; y < kSize; ++y) {
      for (uint32_t x = 0; x < kSize; ++x) {
        const uint32_t texel =
            0xFF000000u | (x * 37 + y * 11) % 256 << 16 | (y * 29 + 7) % 256 << 8 | (x * y * 13) % 256;
        texels_.push_back(texel);
        rex::Store<uint32_t>(texels->header.data + y * texels->pitch + x * 4, texel);
      }
    }
    RenderSetTarget(renderer_made_, canvas_, none_, 0);
    RenderClear(renderer_made_, 15, kGrey, 1.0f, 0);
  }
  void TearDown() override {
    for (const uint32_t ref : {picture_, canvas_}) {
      if (ref != 0 && rex::GuestPtr<SharedRef>(ref)->control != 0)
        StdSharedRelease(rex::GuestPtr<SharedRef>(ref)->control);
    }
    RenderDeviceTest::TearDown();
    gl_.reset();
  }

  // The canvas's pixels (R, G, B) after the pass, read back, and the model's.
  void ExpectCanvas(const std::string& mode, int ox, int oy, int tolerance) {
    const rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(target(canvas_).surface);
    ASSERT_EQ(drawn.width, static_cast<int>(kCanvas));
    std::vector<std::string> arguments = {
        mode, std::to_string(kSize), std::to_string(kCanvas), std::to_string(ox), std::to_string(oy), "404040"};
    for (const uint32_t texel : texels_) arguments.push_back(fmt::format("{:08x}", texel));
    std::istringstream model(qvr1::testing::RunPythonScriptWith(QVR1_NUMPY_PYTHON, kScreenPassModel, arguments));
    int worst = 0;
    for (uint32_t k = 0; k < kCanvas * kCanvas; ++k) {
      std::string word;
      ASSERT_TRUE(model >> word);
      const uint32_t expected = std::stoul(word, nullptr, 16);
      const uint8_t* p = drawn.Pixel(static_cast<int>(k % kCanvas), static_cast<int>(k / kCanvas));
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{p[c]} - int((expected >> (16 - 8 * c)) & 0xFF)));
    }
    EXPECT_LE(worst, tolerance) << mode;
  }

  std::optional<qvr1::testing::ScopedGlDevices> gl_;
  uint32_t picture_ = 0, canvas_ = 0, none_ = 0;
  std::vector<uint32_t> texels_;
};

TEST_P(GlScreenPassTest, ThePlainBlitCopiesTheNearestTexelsAtItsOffset) {
  RenderBlitTexture(renderer_made_, rex::GuestPtr<SharedRef>(picture_)->object, kFilterNearest, 5, 3);
  ExpectCanvas("blit", 5, 3, 0);
}

// The frame's last copy to the back buffer: with the taps past the edge, a wrapping sampler blended the
// picture's bottom row into the window's top row.
TEST_P(GlScreenPassTest, TheFilteredBlitIsATentOfFourBilinearTapsHeldInsideThePictureWhateverItsAddressing) {
  // The renderer's address indices: wrap, mirror, clamp, mirror once, border.
  for (uint32_t index = 0; index < 5; ++index) {
    SCOPED_TRACE(index);
    RenderClear(renderer_made_, 15, kGrey, 1.0f, 0);
    rex::GuestVirtualCall(renderer_made_, kRenderSlotSetTextureAddress, 0u, index, index, 0u);
    RenderBlitTextureFiltered(renderer_made_, rex::GuestPtr<SharedRef>(picture_)->object, 4, 6);
    ExpectCanvas("tent", 4, 6, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, GlScreenPassTest, ::testing::Values("45", "33"));

}  // namespace
