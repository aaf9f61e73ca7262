// The full-screen fill drawn through the GL back end with the blend modes the
// game gives it, read back against a numpy model of the blend: the default
// mode 68 blends by the source's alpha, the auras' mode 72 adds it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/math/math_types.h"
#include "game/core/memory/mem_heap.h"
#include "game/model/draw/screen_quads.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/batch/prim_batch.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/python_script.h"

namespace qvr1::testing {
namespace {

namespace gpu = sdk::gpu;

// dst and src as 0-255 channels and alpha, in float32: mode 68 is
// src * a + dst * (1 - a), mode 72 src * a + dst, each clamped and rounded.
constexpr const char* kBlendModel = R"(
import sys
import numpy as np
mode = int(sys.argv[1])
dst = np.array([int(v) for v in sys.argv[2:5]], dtype=np.float32) / np.float32(255)
src = np.array([float(v) for v in sys.argv[5:8]], dtype=np.float32)
a = np.float32(sys.argv[8])
out = src * a + dst * (np.float32(1) - a) if mode == 68 else src * a + dst
print(' '.join(str(int(v)) for v in np.clip(np.rint(out * 255), 0, 255)))
)";

constexpr uint32_t kWidth = 64, kHeight = 48;
constexpr uint32_t kArgb = 0x18280186;
constexpr uint32_t kBackground = 0xFF305070;

class GlScreenQuadsTest : public BatchTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QVR1_REQUIRE_GL_OR_SKIP();
    BatchTest::SetUp();
    RegisterHostPrograms();  // as the device set-up does
    InstallGlBackend(GetParam());
    target_ = gpu::GpuCreatePhysicalResource(kWidth, kHeight, kArgb, 0, 0);
    gpu::GpuSetRenderTarget(device_, 0, target_);
    gpu::GpuSetDepthStencil(device_, 0);
    colour_ = MemAlloc(sizeof(Vec4));
    // The fill is a world-kind batch: the frame's pixels reach clip space through
    // an identity world and view and the screen map as the projection.
    const uint32_t identity = MemAlloc(sizeof(Matrix44)), screen = MemAlloc(sizeof(Matrix44));
    for (int k = 0; k < 16; ++k) rex::GuestPtr<Matrix44>(identity)->m[k] = k % 5 == 0 ? 1.0f : 0.0f;
    PrimScreenMatrix(screen, kFrameWidth, kFrameHeight);
    rex::GuestVirtualCall(renderer_, kRenderSlotSetWorld, identity);
    rex::GuestVirtualCall(renderer_, kRenderSlotSetView, identity);
    rex::GuestVirtualCall(renderer_, kRenderSlotSetProjection, screen);
  }
  void TearDown() override {
    if (target_ != 0) gpu::GpuRelease(target_);
    BatchTest::TearDown();
    gpu::GpuInstallBackend(nullptr);
  }
  rex::ui::FrameImage Drawn() { return gpu::GpuActiveBackend().ReadBack(target_); }

  uint32_t target_ = 0;
  uint32_t colour_ = 0;
};

TEST_P(GlScreenQuadsTest, TheFillCoversTheScreenAndBlendsAsItsModeSays) {
  struct Case {
    uint32_t mode;
    Vec4 colour;
  };
  const Case cases[] = {{0x44, {0.8f, 0.2f, 0.4f, 0.5f}},
                        {0x44, {1.0f, 1.0f, 1.0f, 1.0f}},
                        {0x48, {0.5f, 0.25f, 0.75f, 0.5f}},
                        {0x48, {1.0f, 1.0f, 1.0f, 1.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("mode {} alpha {}", c.mode, float{c.colour.w}));
    gpu::GpuClear(device_, 0, 0, 0xF, kBackground, 1.0f, 0);
    *rex::GuestPtr<Vec4>(colour_) = c.colour;
    ScreenFillQuad(0, colour_, -1, c.mode, 0, 0.0f);
    const std::vector<std::string> arguments = {std::to_string(c.mode),
                                                "48",
                                                "80",
                                                "112",
                                                std::to_string(float{c.colour.x}),
                                                std::to_string(float{c.colour.y}),
                                                std::to_string(float{c.colour.z}),
                                                std::to_string(float{c.colour.w})};
    std::istringstream model(RunPythonScriptWith(QVR1_NUMPY_PYTHON, kBlendModel, arguments));
    int expected[3];
    ASSERT_TRUE(model >> expected[0] >> expected[1] >> expected[2]);
    const rex::ui::FrameImage drawn = Drawn();
    ASSERT_EQ(drawn.width, static_cast<int>(kWidth));
    // Every pixel, corners included: the rectangle is the whole screen.
    int worst = 0;
    for (int y = 0; y < drawn.height; ++y) {
      for (int x = 0; x < drawn.width; ++x) {
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(drawn.Pixel(x, y)[k] - expected[k]));
      }
    }
    EXPECT_LE(worst, 1) << expected[0] << " " << expected[1] << " " << expected[2];
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, GlScreenQuadsTest, ::testing::Values("45", "33"));

}  // namespace
}  // namespace qvr1::testing
