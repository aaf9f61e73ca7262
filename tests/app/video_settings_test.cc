// Video settings changed in the launcher and saved by Play are seen in the
// whole program's picture: in the boot frame, the loading indicator's green
// bar shows at its colour through the ramp raised to the gamma, and a cell of
// its grid stays black, whatever internal resolution scale, post
// anti-aliasing and upscaler draw the frame; in the demo battle's fight, the
// fighters' bodies step from the stage behind them to their own colour in
// one pixel far less often when multisampled; and no
// program fails to compile and no render target is incomplete on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

using qvr1::testing::Rgb;

// The boot frame comes within seconds, the demo battle's fight about 35 s into
// the run on an idle machine: only a hang takes a run past this.
constexpr auto kRunLimit = std::chrono::seconds(1200);
// The fight's frames, once faded in, whose fighters' edges are counted, and
// the share of sharp steps among their edge pixels that parts multisampled
// edges from single-sampled ones: measured on llvmpipe, 0.2% multisampled and
// 2.6% single-sampled.
constexpr int kFightFramesRead = 8;
constexpr int kSharpStepsPercent = 1;
// How much the fighters' brightest pixel may change from frame to frame once
// the fight has faded in.
constexpr int kSteadyBrightness = 2;
// How far around the fighters' pixels their edges are looked for.
constexpr int kFighterMargin = 2;
// The HUD's portraits, gauges and name plates, in the sides' colours, stand
// along the top of the picture, above the fighters: their text and gradients
// are no body's edges, so the fighters are looked for below this share of the
// picture's height.
constexpr double kHudHeightShare = 0.25;

struct VideoCase {
  const char* name;
  double gamma;
  int32_t resolution_scale;
  int32_t post_effect;  // 0 none, 1 FXAA, 2 FXAA extreme
  const char* upscaler;
  bool multisampled;
  const char* saved_line;  // in the settings file Play wrote
  bool reads_fight;        // the run goes on to the demo battle's fight
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

bool ShowsFighter(const Rgb& c) { return qvr1::testing::ShowsScheme(c, 0) || qvr1::testing::ShowsScheme(c, 1); }
int Strongest(const Rgb& c) { return std::max({c[0], c[1], c[2]}); }

// The box of the window around the pixels that show a fighter's colour,
// widened by the margin and kept a pixel inside the window and below the HUD,
// and the strongest channel of those pixels; none in a frame with no fighter.
struct Box {
  int left, top, right, bottom;  // right and bottom excluded
  int brightest;
};
std::optional<Box> AroundFighters(const rex::ui::FrameImage& shot) {
  Box box{shot.width, shot.height, 0, 0, 0};
  const int below_hud = static_cast<int>(kHudHeightShare * shot.height) + kFighterMargin;
  for (int y = below_hud; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const Rgb c = qvr1::testing::At(shot, x, y);
      if (!ShowsFighter(c)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1),
             std::max(box.brightest, Strongest(c))};
    }
  }
  if (box.right == 0) return std::nullopt;
  return Box{std::max(box.left - kFighterMargin, 1), std::max(box.top - kFighterMargin, 1),
             std::min(box.right + kFighterMargin, shot.width - 1),
             std::min(box.bottom + kFighterMargin, shot.height - 1), box.brightest};
}

// How far a fighter's pixel and the stage's beside it must differ (in their
// most different channel) for the pixel between them to show where it lies.
constexpr int kEdgeContrast = 64;

// The share of the fighter's colour in `pixel`, which lies between the
// stage's colour `behind` and the fighter's `front`: its distance from
// `behind` along the line to `front`, 0 at `behind` and 1 at `front`.
double FighterShare(const Rgb& pixel, const Rgb& behind, const Rgb& front) {
  double along = 0.0, length = 0.0;
  for (int i = 0; i < 3; ++i) {
    along += static_cast<double>(pixel[i] - behind[i]) * (front[i] - behind[i]);
    length += static_cast<double>(front[i] - behind[i]) * (front[i] - behind[i]);
  }
  return along / length;
}

// The pixels around the fighters that stand on a body's edge (one neighbour,
// across or down, the stage's, the opposite one the fighter's and far from
// it), and of those the sharp steps: the pixel as full of the fighter's
// colour as that neighbour (a share of 0.95 or more). The frame's filtered
// copy softens every edge by about a pixel; single-sampled, about one edge
// pixel in fourteen still steps straight from the stage to the fighter, while
// the samples of the multisampled edges leave fewer than one in a hundred.
struct EdgePixels {
  int edges = 0;
  int sharp = 0;
};
EdgePixels BodyEdgePixels(const rex::ui::FrameImage& shot, const Box& box) {
  using qvr1::testing::At;
  EdgePixels counted;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const Rgb pixel = At(shot, x, y);
      const std::array<std::array<Rgb, 2>, 2> across = {
          {{At(shot, x - 1, y), At(shot, x + 1, y)}, {At(shot, x, y - 1), At(shot, x, y + 1)}}};
      for (const std::array<Rgb, 2>& pair : across) {
        for (int side = 0; side < 2; ++side) {
          const Rgb& behind = pair[side];
          const Rgb& front = pair[1 - side];
          if (ShowsFighter(behind) || !ShowsFighter(front)) continue;
          int contrast = 0;
          for (int i = 0; i < 3; ++i) contrast = std::max(contrast, std::abs(front[i] - behind[i]));
          if (contrast < kEdgeContrast) continue;
          ++counted.edges;
          counted.sharp += FighterShare(pixel, behind, front) >= 0.95 ? 1 : 0;
        }
      }
    }
  }
  return counted;
}

// The boot frame's bar and a grid cell as the window shows them, and the
// edge pixels around the fighters in the fight's first frames once faded in
// when the case reads them, the program started with the case's settings moved in the
// launcher before Play.
struct ProgramProbes {
  bool read = false;
  Rgb bar{}, cell{};
  int fight_frames = 0;
  EdgePixels edge_pixels;  // along the bodies' edges
  std::string saved;
};

ProgramProbes RunProgram(const VideoCase& c, const std::filesystem::path& root, const qvr1::testing::LogCapture& log) {
  ProgramProbes probes;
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
    qvr1::testing::FrameHold hold(qvr1::testing::TheBootFrame());
    app->presenter()->SetNewFrameListener([&] {
      context.Wake();
      hold.OnFrame();
    });
    qvr1::testing::PressPlay();
    rex::ui::FrameImage shot;
    int last_brightest = 0;
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (probes.read && (!c.reads_fight || probes.fight_frames == kFightFramesRead)) break;
      if (!hold.held()) {
        const bool fighting = probes.read && c.reads_fight && log.Contains("battle: round phase fight");
        app->StepFrame(fighting ? &shot : nullptr);
        if (!fighting) continue;
        // The fight fades in from black over its first frames, whose edges show
        // faint pixels single-sampled too: a frame counts once the fighters'
        // brightest pixel holds from the frame before.
        const std::optional<Box> fighters = AroundFighters(shot);
        const int brightest = fighters ? fighters->brightest : 0;
        const bool faded_in = brightest > 0 && std::abs(brightest - last_brightest) <= kSteadyBrightness;
        last_brightest = brightest;
        if (!faded_in) continue;
        ++probes.fight_frames;
        const EdgePixels counted = BodyEdgePixels(shot, *fighters);
        probes.edge_pixels.edges += counted.edges;
        probes.edge_pixels.sharp += counted.sharp;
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
    hold.Stop();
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

TEST_P(ProgramVideoSettingsTest, SavedVideoSettingsShowInThePicture) {
  const VideoCase& c = GetParam();
  qvr1::testing::ScopedTempDir temp;
  const std::filesystem::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  FLAGS_qvr1_skip_launcher_storage_() = false;
  qvr1::testing::LogCapture log;
  const ProgramProbes probes = RunProgram(c, root, log);
  ASSERT_TRUE(probes.read) << "no boot frame reached the window";
  const int green = qvr1::testing::Shown(0x7F);
  EXPECT_NEAR(probes.bar[1], std::lround(std::pow(green / 255.0, c.gamma) * 255.0), 2) << "ramp value " << green;
  EXPECT_EQ(probes.bar[0], 0);
  EXPECT_EQ(probes.cell, (Rgb{0, 0, 0})) << "inside a cell of the grid";
  EXPECT_NE(probes.saved.find(c.saved_line), std::string::npos) << "Play saves the setting\n" << probes.saved;
  if (c.reads_fight) {
    EXPECT_EQ(probes.fight_frames, kFightFramesRead) << "the demo battle's fight did not begin or fade in";
    const EdgePixels& e = probes.edge_pixels;
    ASSERT_GT(e.edges, 0) << "no edge of a fighter's body";
    if (c.multisampled) {
      EXPECT_LT(100 * e.sharp, kSharpStepsPercent * e.edges) << e.sharp << " sharp steps of " << e.edges;
    } else {
      EXPECT_GT(100 * e.sharp, kSharpStepsPercent * e.edges) << e.sharp << " sharp steps of " << e.edges;
    }
  }
  for (const std::string& line : log.messages()) {
    EXPECT_EQ(line.find("does not compile"), std::string::npos) << line;
    EXPECT_EQ(line.find("not complete for GL"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramVideoSettingsTest,
    ::testing::Values(VideoCase{"Gamma2", 2.0, 1, 0, "bilinear", true, "qvr1_gamma = 2.0", false},
                      VideoCase{"Gamma05", 0.5, 1, 0, "bilinear", true, "qvr1_gamma = 0.5", false},
                      VideoCase{"Msaa", 1.0, 1, 0, "bilinear", true, "qvr1_msaa_2x = true", true},
                      VideoCase{"NoMsaa", 1.0, 1, 0, "bilinear", false, "qvr1_msaa_2x = false", true},
                      VideoCase{"Scale2FxaaFsr", 1.0, 2, 1, "fsr", true, "qvr1_resolution_scale = 2", false},
                      VideoCase{"Scale3FxaaExtremeCas", 1.0, 3, 2, "cas", true, "qvr1_swap_effect = 2", false}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

}  // namespace
