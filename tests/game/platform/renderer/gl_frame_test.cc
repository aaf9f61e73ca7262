// The end of frame and the target switch drawn through the GL back end: the
// pictures are read back from the host's textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_life.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cvar/runtime_flags.h"
#include "sdk/gpu/gl/gl_diagnostic_log.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_presentation.h"
#include "tests/game/platform/gl_coloured_boxes.h"
#include "tests/game/platform/gl_device_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/file_size_limit.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Argb;
namespace gpu = sdk::gpu;

constexpr uint32_t kRed = 0xFFC02010;
constexpr uint32_t kBlue = 0xFF1020C0;
constexpr uint32_t kFrameBlack = 0xFF000000;

class GlFrameTest : public qvr1::testing::GlDeviceTest<qvr1::testing::GlDrawCase> {
 protected:
  void BeginFrame(uint32_t colour) {
    RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
    RenderClear(renderer_made_, 15, colour, 1.0f, 0);
  }
};

TEST_P(GlFrameTest, TheClearedFrameReachesThePresentedPictureInEveryMode) {
  for (const uint32_t aa_mode : {0u, 3u}) {
    SCOPED_TRACE(aa_mode);
    ASSERT_EQ(InitDevice("640x480", aa_mode), 1u);
    ASSERT_NE(gpu::GpuActiveBackend().name(), "null");
    BeginFrame(kRed);
    RenderEndFrame(renderer_made_);
    const rex::ui::FrameImage shown = gpu::GpuLastPresentedFrame(gpu());
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 0}, std::pair{320, 240}, std::pair{0, 479}}) {
      EXPECT_EQ(Argb(shown, x, y), ThroughRamp(kRed)) << x << "," << y;
    }
    RendererDelete(renderer_made_, 1);
    renderer_made_ = 0;
  }
}

TEST_P(GlFrameTest, EveryChannelValueIsShownThroughItsOwnRampEntry) {
  ASSERT_EQ(InitDevice("640x480", 0), 1u);
  // Each frame puts value v in red, 255 - v in green and a third walk in blue, so every
  // entry of every channel's ramp is shown once, beside other channels' entries.
  for (uint32_t v = 0; v < 256; ++v) {
    const uint32_t colour = 0xFF000000u | v << 16 | (255 - v) << 8 | ((v * 7 + 3) & 0xFF);
    BeginFrame(colour);
    RenderEndFrame(renderer_made_);
    const rex::ui::FrameImage shown = gpu::GpuLastPresentedFrame(gpu());
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(Argb(shown, 320, 240), ThroughRamp(colour)) << std::hex << colour;
  }
}

// The display gamma raises each shown channel (the ramp's value over 255) to its
// power: 0.5 brightens a grey ramp, 2 darkens it, 1 leaves it as the ramp shows it.
TEST_P(GlFrameTest, TheDisplayGammaRaisesEveryShownChannelToItsPower) {
  ASSERT_EQ(InitDevice("640x480", 0), 1u);
  const double saved = FLAGS_gamma_override_storage_();
  for (const double gamma : {0.5, 1.0, 1.37, 2.0}) {
    FLAGS_gamma_override_storage_() = gamma;
    for (const uint32_t grey : {0u, 16u, 64u, 128u, 200u, 255u}) {
      SCOPED_TRACE(::testing::Message() << "gamma " << gamma << ", grey " << grey);
      const uint32_t colour = 0xFF000000u | grey * 0x010101u;
      BeginFrame(colour);
      RenderEndFrame(renderer_made_);
      const rex::ui::FrameImage shown = gpu::GpuLastPresentedFrame(gpu());
      const double ramped = static_cast<double>(ThroughRamp(colour) & 0xFF) / 255.0;
      const int expected = static_cast<int>(std::lround(std::pow(ramped, gamma) * 255.0));
      for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(shown.Pixel(320, 240)[channel], expected, 1);
    }
  }
  FLAGS_gamma_override_storage_() = saved;
}

// At an internal resolution scale, the frame target is that many times the
// device's size in each direction: a box drawn in the game's pixels covers that
// many more pixels each way, its edges exact, and the presented picture is as large.
TEST_P(GlFrameTest, TheInternalResolutionScaleEnlargesTheFrameTargetInEachDirection) {
  for (const int32_t scale : {2, 3}) {
    SCOPED_TRACE(scale);
    FLAGS_draw_resolution_scale_x_storage_() = scale;
    FLAGS_draw_resolution_scale_y_storage_() = scale;
    ASSERT_EQ(InitDevice("640x480", 0), 1u);
    BeginFrame(kBlue);
    qvr1::testing::ColouredBoxes boxes(gpu(), 640, 480);
    boxes.Bind();
    gpu::GpuSetZEnable(gpu(), 0);
    gpu::GpuSetCullMode(gpu(), 0);
    gpu::GpuSetAlphaBlendEnable(gpu(), 0);
    boxes.DrawBox({100, 60, 300, 200}, kRed, 0.5f);
    RenderEndFrame(renderer_made_);
    const rex::ui::FrameImage shown = gpu::GpuLastPresentedFrame(gpu());
    FLAGS_draw_resolution_scale_x_storage_() = 1;
    FLAGS_draw_resolution_scale_y_storage_() = 1;
    ASSERT_EQ(shown.width, 640 * scale);
    ASSERT_EQ(shown.height, 480 * scale);
    struct Probe {
      int x, y;
      uint32_t colour;
    };
    for (const Probe& p : {Probe{100 * scale, 60 * scale, kRed}, Probe{300 * scale - 1, 200 * scale - 1, kRed},
                           Probe{100 * scale - 1, 60 * scale, kBlue}, Probe{300 * scale, 200 * scale - 1, kBlue},
                           Probe{200 * scale, 200 * scale, kBlue}, Probe{640 * scale - 1, 480 * scale - 1, kBlue}}) {
      EXPECT_EQ(Argb(shown, p.x, p.y), ThroughRamp(p.colour)) << p.x << "," << p.y;
    }
    RendererDelete(renderer_made_, 1);
    renderer_made_ = 0;
  }
}

// With 2x multisampling a pixel of the frame's targets keeps two samples: a
// triangle's slanted edge leaves pixels between its colour and the clear's in
// the frame target read back, in the texture the end of frame resolves it into
// and in the presented picture. Without it each pixel is one colour or the other.
TEST_P(GlFrameTest, ASlantedEdgeShowsItsSamplesOnlyWhenMultisampled) {
  constexpr uint32_t kTriangleList = 4;
  // Mode 0: the end of frame copies the frame texture to the back buffer unfiltered.
  ASSERT_EQ(InitDevice("640x480", 0), 1u);
  const uint32_t frame = frame_slot(0);
  BeginFrame(kBlue);
  qvr1::testing::ColouredBoxes boxes(gpu(), 640, 480);
  boxes.Bind();
  gpu::GpuSetZEnable(gpu(), 0);
  gpu::GpuSetCullMode(gpu(), 0);
  gpu::GpuSetAlphaBlendEnable(gpu(), 0);
  boxes.Draw(kTriangleList, {{100, 40, 0.5f, kRed}, {540, 440, 0.5f, kRed}, {100, 440, 0.5f, kRed}});
  const rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(target(frame).surface);
  RenderEndFrame(renderer_made_);
  const rex::ui::FrameImage resolved = gpu::GpuActiveBackend().ReadBack(target(frame).texture);
  const rex::ui::FrameImage shown = gpu::GpuLastPresentedFrame(gpu());
  struct Picture {
    const char* name;
    const rex::ui::FrameImage& image;
    uint32_t inside, outside;
  };
  for (const Picture& p :
       {Picture{"the frame target", drawn, kRed, kBlue}, Picture{"its texture", resolved, kRed, kBlue},
        Picture{"the presented picture", shown, ThroughRamp(kRed), ThroughRamp(kBlue)}}) {
    SCOPED_TRACE(p.name);
    ASSERT_EQ(p.image.width, 640);
    EXPECT_EQ(Argb(p.image, 110, 420), p.inside);
    EXPECT_EQ(Argb(p.image, 520, 60), p.outside);
    // Red channels clear of both ends, on the rows the edge crosses.
    const int low = static_cast<int>(std::min(p.inside, p.outside) >> 16 & 0xFF) + 8;
    const int high = static_cast<int>(std::max(p.inside, p.outside) >> 16 & 0xFF) - 8;
    int mixed = 0;
    for (int y = 60; y < 420; ++y) {
      for (int x = 0; x < 640; ++x) mixed += p.image.Pixel(x, y)[0] > low && p.image.Pixel(x, y)[0] < high;
    }
    if (GetParam().multisampled) {
      EXPECT_GT(mixed, 180) << "pixels on the edge between the two colours, over 360 rows";
    } else {
      EXPECT_EQ(mixed, 0);
    }
  }
}

// Whatever back end the settings ask for, the device draws through OpenGL,
// and the log says so and why.
TEST_P(GlFrameTest, TheLogSaysWhichBackEndDrawsAndWhyTheOneAskedForIsNot) {
  const std::string saved = FLAGS_gpu_backend_storage_();
  struct Case {
    const char* asked;
    const char* why;
  };
  for (const Case& c : {Case{"auto", "gpu_backend \"auto\" takes the one back end this build has"},
                        Case{"d3d12",
                             "gpu_backend \"d3d12\" asks for Direct3D 12, which this build does not have: "
                             "only OpenGL is built"},
                        Case{"vulkan",
                             "gpu_backend \"vulkan\" asks for Vulkan, which this build does not have: only "
                             "OpenGL is built"}}) {
    SCOPED_TRACE(c.asked);
    FLAGS_gpu_backend_storage_() = c.asked;
    qvr1::testing::LogCapture log;
    ASSERT_EQ(InitDevice("640x480", 0), 1u);
    EXPECT_EQ(log.Count("the device draws through " + gpu::GpuActiveBackend().name() + "; " + c.why), 1u);
    RendererDelete(renderer_made_, 1);
    renderer_made_ = 0;
  }
  FLAGS_gpu_backend_storage_() = saved;
}

// With GPU diagnostics on, each presented frame adds its line to the
// diagnostic log; with them off, none is added. A log that meets the file-size
// limit (or a full disk) is logged once with its reason and takes no more
// lines, and the frames go on. The log is one file beside the executable, so
// one test of one path writes it (the figures do not depend on the path).
using GlDiagnosticLogTest = GlFrameTest;
TEST_P(GlDiagnosticLogTest, EachFramePresentedWithDiagnosticsOnWritesItsLineUntilAWriteFails) {
  ASSERT_EQ(InitDevice("640x480", 0), 1u);
  const std::filesystem::path path = gpu::GpuDiagnosticLogPath();
  FLAGS_qvr1_diag_logging_storage_() = true;
  for (int frame = 0; frame < 3; ++frame) {
    BeginFrame(kRed);
    RenderEndFrame(renderer_made_);
  }
  FLAGS_qvr1_diag_logging_storage_() = false;
  BeginFrame(kBlue);
  RenderEndFrame(renderer_made_);
  std::ifstream file(path);
  std::vector<std::string> frames;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("frame ")) frames.push_back(line);
  }
  file.close();
  std::filesystem::remove(path);
  ASSERT_EQ(frames.size(), 3u);
  const std::regex shape(
      R"(frame \d+: draws (\d+), state changes (\d+), uploads (\d+) \((\d+) bytes\), back end [0-9.]+ ms)");
  for (const std::string& line : frames) {
    std::smatch figures;
    ASSERT_TRUE(std::regex_match(line, figures, shape)) << line;
    EXPECT_GT(std::stoi(figures[2]), 0) << "the present pass binds its program and target: " << line;
  }

  FLAGS_qvr1_diag_logging_storage_() = true;
  qvr1::testing::LogCapture log;
  {
    const qvr1::testing::ScopedFileSizeLimit limit(100);  // about one frame's line
    for (int frame = 0; frame < 4; ++frame) {
      BeginFrame(kRed);
      RenderEndFrame(renderer_made_);
    }
  }
  BeginFrame(kRed);
  RenderEndFrame(renderer_made_);
  FLAGS_qvr1_diag_logging_storage_() = false;
  const uintmax_t size = std::filesystem::file_size(path);
  std::filesystem::remove(path);
  std::vector<std::string> errors = log.errors();
  std::erase_if(errors, [](const std::string& error) { return !error.starts_with("the GPU diagnostic log"); });
  EXPECT_EQ(errors, std::vector<std::string>{"the GPU diagnostic log " + path.string() +
                                             " cannot be written: File too large; it takes no more lines"});
  EXPECT_EQ(size, 100u) << "no line after the failed one";
}

TEST_P(GlFrameTest, BindingATargetAgainRestoresItsPictureFromItsTexture) {
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  rex::GuestLocal<SharedRef> other;
  RenderCreateTexture(other.address(), renderer_made_, 0, 640, 480, kTextureFlagRenderTarget, 0);
  rex::GuestLocal<SharedRef> none;
  const uint32_t frame = frame_slot(0);
  BeginFrame(kRed);
  RenderSetTarget(renderer_made_, other.address(), none.address(), 0);
  RenderClear(renderer_made_, 15, kBlue, 1.0f, 0);
  RenderSetTarget(renderer_made_, frame, depth_slot(), kSetTargetRestoreColour);
  const rex::ui::FrameImage other_picture = gpu::GpuActiveBackend().ReadBack(target(other.address()).texture);
  const rex::ui::FrameImage restored = gpu::GpuActiveBackend().ReadBack(target(frame).surface);
  ASSERT_EQ(restored.width, 640);
  EXPECT_EQ(Argb(other_picture, 5, 5), kBlue);
  EXPECT_EQ(Argb(restored, 5, 5), kRed);
  EXPECT_EQ(Argb(restored, 639, 479), kRed);
  StdSharedRelease(other->control);
}

TEST_P(GlFrameTest, TheDepthRestoreWritesTheDepthPictureBackIntoTheDepthTarget) {
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  const RenderTexture& depth = target(depth_slot());
  const uint32_t frame_surface = target(frame_slot(0)).surface;
  // The depth picture: 0.25 on the target, resolved into the depth texture; then the target is cleared to far.
  RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
  RenderClear(renderer_made_, 0x3F, kFrameBlack, 0.25f, 0);
  gpu::GpuResolve(gpu(), gpu::kResolveDepthFlag, 0, depth.texture, 0, 0, 0, 0, 0.0f, 0, 0);
  RenderClear(renderer_made_, 0x30, kFrameBlack, 1.0f, 0);
  qvr1::testing::ColouredBoxes boxes(gpu(), 640, 480);
  const auto draw_boxes = [&] {
    boxes.Bind();
    gpu::GpuSetZEnable(gpu(), 1);
    gpu::GpuSetZFunc(gpu(), 3);  // less-equal
    gpu::GpuSetZWriteEnable(gpu(), 1);
    gpu::GpuSetCullMode(gpu(), 0);
    gpu::GpuSetAlphaBlendEnable(gpu(), 0);
    RenderClear(renderer_made_, 0xF, kFrameBlack, 1.0f, 0);
    boxes.DrawBox({0, 0, 640, 480}, kBlue, 0.5f);  // behind the restored depth
    boxes.DrawBox({0, 0, 320, 480}, kRed, 0.2f);   // in front of it
  };
  draw_boxes();
  const rex::ui::FrameImage before = gpu::GpuActiveBackend().ReadBack(frame_surface);
  EXPECT_EQ(Argb(before, 500, 100), kBlue);  // nothing restored yet: the far box shows
  RenderRestoreDepth(renderer_made_, rex::GuestPtr<SharedRef>(depth_slot())->object);
  EXPECT_EQ(gpu_state().depth_stencil, depth.surface);
  draw_boxes();
  const rex::ui::FrameImage after = gpu::GpuActiveBackend().ReadBack(frame_surface);
  EXPECT_EQ(Argb(after, 100, 100), kRed);
  EXPECT_EQ(Argb(after, 500, 100), kFrameBlack);
  EXPECT_EQ(Argb(after, 639, 479), kFrameBlack);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlFrameTest, ::testing::ValuesIn(qvr1::testing::kGlDrawCases),
                         qvr1::testing::GlDrawCaseName);
INSTANTIATE_TEST_SUITE_P(OnePath, GlDiagnosticLogTest, ::testing::Values(qvr1::testing::GlDrawCase{"45", false}),
                         qvr1::testing::GlDrawCaseName);

}  // namespace
