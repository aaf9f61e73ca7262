// The whole program on the test game data draws its picture in the window, read
// back through the presenter: while the boot state waits, the loading indicator's
// grid of lines and its green bar stand where the indicator puts them, in their
// colours as the display's gamma ramp shows them; while the start screen waits
// for START, its title and its prompt show in their ink where its sheet places
// them, over the backdrop's sky; in the demo battle, each
// fighter's particle aura lights the window where its particles project, each
// fighter's bones (each inside a box of its body) project onto that fighter's own colour, and
// each fighter's colour shows in the last frame.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/battle/aura/aura_records.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/platform/device/gamma_ramp.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/transition/constants.h"
#include "rex/logging/log.h"
#include "rex/ui/frame_image.h"
#include "rex/ui/windowed_app_context.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/qvr1_app.h"
#include "tests/app/launcher_play.h"
#include "tests/app/window_picture.h"
#include "tests/support/fighter/fighter_model_plan.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/start/start_screen_pictures.h"

namespace {

using qvr1::testing::At;
using Clock = std::chrono::steady_clock;
using qvr1::testing::Rgb;
using qvr1::testing::ScreenMapping;
using qvr1::testing::Shown;
using qvr1::testing::ShowsScheme;

// The demo battle's fight begins about 35 s into the run on an idle machine:
// only a hang takes the run past this.
constexpr auto kRunLimit = std::chrono::seconds(1200);
// The battle frames read after the fight begins, each held in its present
// until it was read, so that the game's records are those it was drawn from.
constexpr int kBattleFramesRead = 120;
// The bones a frame shows in the fighter's colour for its model to count as shown there.
constexpr int kBonesShown = 4;
// The start screen's frame read this many steps after it starts waiting for START.
constexpr int kStartScreenSettleSteps = 30;

void ExpectNear(const Rgb& seen, const Rgb& expected, int tolerance, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], expected[i], tolerance) << what << ", channel " << i;
}

// The loading indicator's grid lines (ff3f593f) and its bar (ff007f00), each
// probed inside what it covers, and a point of the grid's box between lines,
// where neither draws. The lines are one pixel wide, and the frame's final
// filtered copy keeps half of such a line's colour at its middle.
void ExpectLoadingIndicator(const rex::ui::FrameImage& shot, const ScreenMapping& m) {
  const Rgb line{Shown(0x3F / 2), Shown(0x59 / 2), Shown(0x3F / 2)};
  const Rgb bar = Shown(Rgb{0x00, 0x7F, 0x00});
  namespace l = loading;
  const int row = m.Y(l::kGridRowBase);                           // the middle row line
  const int column = m.X(l::kCentreX + 3 * l::kGridSpacing);      // a column line right of the bar
  const int between = m.X(l::kCentreX + 3.5f * l::kGridSpacing);  // between two columns
  const int bar_x = m.X((l::kBarLeft + l::kBarRight) / 2);
  const int bar_y = m.Y((l::kGridTop + l::kGridRowBase) / 2 + l::kGridSpacing / 2);
  ExpectNear(At(shot, column, m.Y(l::kGridRowBase - l::kGridSpacing / 2)), line, 3, "a column line");
  ExpectNear(At(shot, between, row), line, 3, "the middle row line");
  ExpectNear(At(shot, bar_x, bar_y), bar, 1, "the bar");
  EXPECT_EQ(At(shot, between, m.Y(l::kGridRowBase - l::kGridSpacing / 2)), (Rgb{0, 0, 0}))
      << "inside a cell of the grid";
}

ScreenMapping LayoutMapping(const rex::ui::FrameImage& shot) {
  const ScreenTransform& screen = SystemWorkAt(SystemWorkBlock()).screen;
  return {(*gFrameWidth - loading::kLayoutWidth) * loading::kHalf,
          screen.scale_x,
          screen.scale_y,
          *gFrameWidth,
          *gFrameHeight,
          shot.width,
          shot.height};
}

// The window pixels in the picture's box, centred at height `y` of the layout,
// within 24 of each channel of its ink as the window shows it.
int InkPixels(const rex::ui::FrameImage& shot, const ScreenMapping& m, const qvr1::testing::StartScreenPicture& p,
              float y) {
  const Rgb ink = Shown(Rgb{p.ink.r, p.ink.g, p.ink.b});
  int pixels = 0;
  for (int row = m.Y(y - p.height / 2.0f); row < m.Y(y + p.height / 2.0f); ++row) {
    for (int column = m.X(p.x - p.width / 2.0f); column < m.X(p.x + p.width / 2.0f); ++column) {
      const Rgb c = At(shot, column, row);
      if (std::abs(c[0] - ink[0]) <= 24 && std::abs(c[1] - ink[1]) <= 24 && std::abs(c[2] - ink[2]) <= 24) ++pixels;
    }
  }
  return pixels;
}

// The title's and the prompt's letters in their boxes, none of the title's ink
// in the box below it, and the sky over the top left of the layout.
void ExpectStartScreen(const rex::ui::FrameImage& shot, const ScreenMapping& m) {
  using qvr1::testing::kStartScreenPrompt;
  using qvr1::testing::kStartScreenTitle;
  EXPECT_GT(InkPixels(shot, m, kStartScreenTitle, kStartScreenTitle.y), 2000) << "the title's letters";
  EXPECT_EQ(InkPixels(shot, m, kStartScreenTitle, kStartScreenTitle.y + kStartScreenTitle.height), 0)
      << "the title's ink below the title";
  EXPECT_GT(InkPixels(shot, m, kStartScreenPrompt, kStartScreenPrompt.y), 400) << "the prompt's letters";
  const qvr1::testing::Rgba sky = qvr1::testing::kStartScreenSky;
  ExpectNear(At(shot, m.X(150.0f), m.Y(2.0f)), Shown(Rgb{sky.r, sky.g, sky.b}), 8, "the sky");
}

// The window pixel where a point of the world lands through the view and the
// renderer's projection (row vectors), or {-1, -1} behind the eye.
std::array<int, 2> Projected(const Vec4& p, int width, int height) {
  const Matrix44& v = *gViewMatrix;
  const Matrix44& proj = *gPlatformProjMatrix;
  float eye[4], clip[4];
  for (int j = 0; j < 4; ++j) eye[j] = p.x * v.m[j] + p.y * v.m[4 + j] + p.z * v.m[8 + j] + v.m[12 + j];
  for (int j = 0; j < 4; ++j)
    clip[j] = eye[0] * proj.m[j] + eye[1] * proj.m[4 + j] + eye[2] * proj.m[8 + j] + eye[3] * proj.m[12 + j];
  if (!(clip[3] > 0.0f)) return {-1, -1};
  return {static_cast<int>(std::floor((clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(width))),
          static_cast<int>(std::floor((1.0f - clip[1] / clip[3]) * 0.5f * static_cast<float>(height)))};
}

// Whether a lit pixel stands within two pixels of (x, y).
bool LitNear(const rex::ui::FrameImage& shot, int x, int y) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) continue;
      const Rgb c = At(shot, px, py);
      if (std::max({c[0], c[1], c[2]}) >= 32) return true;
    }
  }
  return false;
}

// Of a player's live particles that show (alpha above zero), how many light the
// window where they project. This shows that the aura runs and places its
// particles in view, not that they draw: on the test game data they stand
// inside their fighter's lit body, hidden, and are a pixel wide (the aura's
// boxes are 0.4 units, the fighters some 80 units tall), so no pixel within
// three of any particle shows its colour.
int LitParticles(const rex::ui::FrameImage& shot, const ScenePlayerRecord& record) {
  const Vec4& base = rex::GuestPtr<Vec4>(record.points)[0];
  int lit = 0;
  for (const AuraParticle& a : record.particles) {
    if (a.life == 0 || !(a.fade > 0.0f)) continue;
    const Vec4 at{base.x + a.position[0], base.y + a.position[1], base.z + a.position[2], 1.0f};
    const std::array<int, 2> xy = Projected(at, shot.width, shot.height);
    if (LitNear(shot, xy[0], xy[1])) ++lit;
  }
  return lit;
}

uint32_t SchemeOf(const FighterWork& f) { return qvr1::testing::FighterColourScheme(f.character); }

// Of the fighter's bones (its reference points 1 to 19, each inside a box of its body),
// how many project onto a pixel of the fighter's own colour.
int BonesShown(const rex::ui::FrameImage& shot, const FighterWork& f) {
  int shown = 0;
  for (int j = 1; j < kFighterRefPointCount; ++j) {
    const Vec4& p = f.ref_points[j];
    const std::array<int, 2> xy = Projected(Vec4{p.x, p.y, p.z, 1.0f}, shot.width, shot.height);
    if (xy[0] < 0 || xy[1] < 0 || xy[0] >= shot.width || xy[1] >= shot.height) continue;
    if (ShowsScheme(At(shot, xy[0], xy[1]), SchemeOf(f))) ++shown;
  }
  return shown;
}

// The pixels of the window in the colour of the scheme.
int PixelsOfScheme(const rex::ui::FrameImage& shot, uint32_t scheme) {
  int pixels = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) pixels += ShowsScheme(At(shot, x, y), scheme) ? 1 : 0;
  }
  return pixels;
}

TEST(ProgramPictureTest, TheLoadingIndicatorAndBothFightersOfTheDemoBattleShowInTheWindow) {
  qvr1::testing::ScopedTempDir temp;
  const std::filesystem::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  qvr1::testing::LogCapture log;
  FLAGS_qvr1_skip_launcher_storage_() = false;
  bool boot_read = false;
  bool start_screen_read = false;
  int start_screen_steps = 0;
  int battle_frames = 0;
  std::array<int, 2> aura_frames{};
  std::array<int, 2> model_frames{};
  std::array<int, 2> scheme_pixels{};
  {
    rex::ui::WindowedAppContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    ASSERT_TRUE(app->OnInitialize());
    // The one-pixel grid lines' probed colours are those of single-sampled lines.
    FLAGS_qvr1_msaa_2x_storage_() = false;
    // The boot frame, and then every frame from the fight's start until enough were read.
    bool fighting = false;
    int battle_frames_held = 0;
    qvr1::testing::FrameHold hold([&, boot = qvr1::testing::TheBootFrame()]() mutable {
      if (boot()) return true;
      fighting = fighting || log.Contains("battle: round phase fight");
      if (!fighting || battle_frames_held == kBattleFramesRead) return false;
      ++battle_frames_held;
      return true;
    });
    app->presenter()->SetNewFrameListener([&] {
      context.Wake();
      hold.OnFrame();
    });
    qvr1::testing::PressPlay();
    rex::ui::FrameImage shot;
    const Clock::time_point deadline = Clock::now() + kRunLimit;
    while (battle_frames < kBattleFramesRead && Clock::now() < deadline) {
      if (!hold.held()) {
        if (!start_screen_read && log.Contains("start screen: SceneAPressStartState") &&
            ++start_screen_steps == kStartScreenSettleSteps) {
          app->StepFrame(&shot);
          ExpectStartScreen(shot, LayoutMapping(shot));
          rex::ui::WritePng(shot, QVR1_TEST_OUTPUT_DIR "/start_screen_frame.png");
          start_screen_read = true;
          continue;
        }
        app->StepFrame(nullptr);
        continue;
      }
      // The window's paint shows the held frame.
      app->StepFrame(&shot);
      if (!boot_read) {
        EXPECT_EQ(shot.width, 1280);
        EXPECT_EQ(shot.height, 720);
        if (shot.width == 1280 && shot.height == 720) ExpectLoadingIndicator(shot, LayoutMapping(shot));
        rex::ui::WritePng(shot, QVR1_TEST_OUTPUT_DIR "/boot_frame.png");
        boot_read = true;
        hold.Release();
        continue;
      }
      ++battle_frames;
      for (int player = 0; player < 2; ++player) {
        const ScenePlayerRecord& record = gScenePlayers->players[player];
        if (record.particle_task != 0u && record.points != 0u && LitParticles(shot, record) > 0) ++aura_frames[player];
      }
      const BattleWork& work = *BattleWorkGet();
      for (int p = 0; p < 2; ++p) {
        if (BonesShown(shot, work.fighters[p]) >= kBonesShown) ++model_frames[p];
      }
      hold.Release();
    }
    if (battle_frames > 0) {
      rex::ui::WritePng(shot, QVR1_TEST_OUTPUT_DIR "/battle_frame.png");
      for (int p = 0; p < 2; ++p) scheme_pixels[p] = PixelsOfScheme(shot, SchemeOf(BattleWorkGet()->fighters[p]));
    }
    hold.Stop();
    app->OnDestroy();
  }
  const std::filesystem::path settings = qvr1::settings::UserSettingsPath();
  std::filesystem::remove(settings);
  std::filesystem::remove(settings.string() + ".bak");
  EXPECT_TRUE(boot_read) << "no boot frame reached the window";
  EXPECT_TRUE(start_screen_read) << "the start screen did not wait for START";
  EXPECT_EQ(battle_frames, kBattleFramesRead) << "the demo battle's fight did not begin";
  EXPECT_GT(aura_frames[0], kBattleFramesRead / 4) << "frames showing the first fighter's aura";
  EXPECT_GT(aura_frames[1], kBattleFramesRead / 4) << "frames showing the second fighter's aura";
  EXPECT_GT(model_frames[0], kBattleFramesRead / 2) << "frames showing the first fighter's model";
  EXPECT_GT(model_frames[1], kBattleFramesRead / 2) << "frames showing the second fighter's model";
  EXPECT_GT(scheme_pixels[0], 0) << "pixels of the first fighter's colour in the last battle frame";
  EXPECT_GT(scheme_pixels[1], 0) << "pixels of the second fighter's colour in the last battle frame";
}

}  // namespace
