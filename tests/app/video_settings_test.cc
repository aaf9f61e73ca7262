// Video settings changed in the launcher and saved by Play are seen in the
// whole program's picture: in the boot frame, the loading indicator's green
// bar shows at its colour through the ramp raised to the gamma, and a cell of
// its grid stays black, whatever internal resolution scale, post
// anti-aliasing and upscaler draw the frame; and no program fails to compile
// and no render target is incomplete on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/ui/transition/constants.h"
#include "rex/ui/frame_image.h"
#include "rex/ui/windowed_app_context.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/qvr1_app.h"
#include "tests/app/launcher_play.h"
#include "tests/app/window_picture.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using qvr1::testing::Rgb;

constexpr int kStepLimit = 3000;

struct VideoCase {
  const char* name;
  double gamma;
  int32_t resolution_scale;
  int32_t post_effect;  // 0 none, 1 FXAA, 2 FXAA extreme
  const char* upscaler;
  bool multisampled;
  const char* saved_line;  // in the settings file Play wrote
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

// The boot frame's bar and a grid cell as the window shows them, the program
// started with the case's settings moved in the launcher before Play.
struct BootProbes {
  bool read = false;
  Rgb bar{}, cell{};
  std::string saved;
};

BootProbes RunToBootFrame(const VideoCase& c, const std::filesystem::path& root) {
  BootProbes probes;
  {
    rex::ui::WindowedAppContext context;
    EXPECT_TRUE(context.ok()) << context.error();
    if (!context.ok()) return probes;
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    EXPECT_TRUE(app->OnInitialize());
    FLAGS_qvr1_gamma_storage_() = c.gamma;
    qvr1::settings::SetResolutionScale(c.resolution_scale);
    FLAGS_qvr1_swap_effect_storage_() = c.post_effect;
    FLAGS_qvr1_present_effect_storage_() = c.upscaler;
    FLAGS_qvr1_msaa_2x_storage_() = c.multisampled;
    qvr1::testing::BootFrameHold hold;
    app->presenter()->SetNewFrameListener([&] {
      context.Wake();
      hold.OnFrame();
    });
    qvr1::testing::PressPlay();
    rex::ui::FrameImage shot;
    for (int step = 0; step < kStepLimit && !probes.read; ++step) {
      if (!hold.held()) {
        app->StepFrame(nullptr);
        continue;
      }
      app->StepFrame(&shot);
      const ScreenTransform& screen = SystemWorkAt(SystemWorkBlock()).screen;
      const qvr1::testing::ScreenMapping m{(*gFrameWidth - loading::kLayoutWidth) * loading::kHalf,
                                           screen.scale_x,
                                           screen.scale_y,
                                           *gFrameWidth,
                                           *gFrameHeight,
                                           shot.width,
                                           shot.height};
      namespace l = loading;
      probes.bar = qvr1::testing::At(shot, m.X((l::kBarLeft + l::kBarRight) / 2),
                                     m.Y((l::kGridTop + l::kGridRowBase) / 2 + l::kGridSpacing / 2));
      probes.cell = qvr1::testing::At(shot, m.X(l::kCentreX + 3.5f * l::kGridSpacing),
                                      m.Y(l::kGridRowBase - l::kGridSpacing / 2));
      probes.read = true;
      hold.Release();
    }
    hold.Release();
    app->OnDestroy();
  }
  const std::filesystem::path settings = qvr1::settings::UserSettingsPath();
  std::stringstream saved;
  saved << std::ifstream(settings).rdbuf();
  probes.saved = saved.str();
  std::filesystem::remove(settings);
  std::filesystem::remove(settings.string() + ".bak");
  return probes;
}

// One program run a case: the runtime starts once in a process.
class ProgramVideoSettingsTest : public ::testing::TestWithParam<VideoCase> {};

TEST_P(ProgramVideoSettingsTest, SavedVideoSettingsShowInTheBootFrame) {
  const VideoCase& c = GetParam();
  qvr1::testing::ScopedTempDir temp;
  const std::filesystem::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  FLAGS_qvr1_skip_launcher_storage_() = false;
  qvr1::testing::LogCapture log;
  const BootProbes probes = RunToBootFrame(c, root);
  ASSERT_TRUE(probes.read) << "no boot frame reached the window";
  const int green = qvr1::testing::Shown(0x7F);
  EXPECT_NEAR(probes.bar[1], std::lround(std::pow(green / 255.0, c.gamma) * 255.0), 2) << "ramp value " << green;
  EXPECT_EQ(probes.bar[0], 0);
  EXPECT_EQ(probes.cell, (Rgb{0, 0, 0})) << "inside a cell of the grid";
  EXPECT_NE(probes.saved.find(c.saved_line), std::string::npos) << "Play saves the setting\n" << probes.saved;
  for (const std::string& line : log.messages()) {
    EXPECT_EQ(line.find("does not compile"), std::string::npos) << line;
    EXPECT_EQ(line.find("not complete for GL"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramVideoSettingsTest,
    ::testing::Values(VideoCase{"Gamma2", 2.0, 1, 0, "bilinear", true, "qvr1_gamma = 2.0"},
                      VideoCase{"Gamma05", 0.5, 1, 0, "bilinear", true, "qvr1_gamma = 0.5"},
                      VideoCase{"NoMsaa", 1.0, 1, 0, "bilinear", false, "qvr1_msaa_2x = false"},
                      VideoCase{"Scale2FxaaFsr", 1.0, 2, 1, "fsr", true, "qvr1_resolution_scale = 2"},
                      VideoCase{"Scale3FxaaExtremeCas", 1.0, 3, 2, "cas", true, "qvr1_swap_effect = 2"}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

}  // namespace
