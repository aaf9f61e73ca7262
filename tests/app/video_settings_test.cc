// A Video setting changed in the launcher and saved by Play is seen in the
// whole program's picture: with the gamma at 2, the loading indicator's green
// bar in the boot frame shows at the square of its colour through the ramp.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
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
#include "tests/app/window_picture.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using qvr1::testing::Rgb;

constexpr int kStepLimit = 3000;
constexpr double kGamma = 2.0;

TEST(ProgramVideoSettingsTest, AGammaSavedInTheLauncherShowsInTheBootFrame) {
  qvr1::testing::ScopedTempDir temp;
  const std::filesystem::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  FLAGS_qvr1_skip_launcher_storage_() = false;
  bool boot_read = false;
  {
    rex::ui::WindowedAppContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    ASSERT_TRUE(app->OnInitialize());
    FLAGS_qvr1_gamma_storage_() = kGamma;  // the Video tab's slider, moved before Play
    qvr1::testing::BootFrameHold hold;
    app->presenter()->SetNewFrameListener([&] {
      context.Wake();
      hold.OnFrame();
    });
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);  // Play
    rex::ui::FrameImage shot;
    for (int step = 0; step < kStepLimit && !boot_read; ++step) {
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
      const Rgb bar = qvr1::testing::At(shot, m.X((l::kBarLeft + l::kBarRight) / 2),
                                        m.Y((l::kGridTop + l::kGridRowBase) / 2 + l::kGridSpacing / 2));
      const int green = qvr1::testing::Shown(0x7F);
      EXPECT_NEAR(bar[1], std::lround(std::pow(green / 255.0, kGamma) * 255.0), 2) << "ramp value " << green;
      EXPECT_EQ(bar[0], 0);
      boot_read = true;
      hold.Release();
    }
    hold.Release();
    app->OnDestroy();
  }
  const std::filesystem::path settings = qvr1::settings::UserSettingsPath();
  std::stringstream saved;
  saved << std::ifstream(settings).rdbuf();
  std::filesystem::remove(settings);
  std::filesystem::remove(settings.string() + ".bak");
  FLAGS_qvr1_gamma_storage_() = 1.0;
  EXPECT_TRUE(boot_read) << "no boot frame reached the window";
  EXPECT_NE(saved.str().find("qvr1_gamma = 2.0"), std::string::npos) << "Play saves the setting\n" << saved.str();
}

}  // namespace
