// The application from start to end over the real framework and runtime: a test
// game whose entry returns at once, so the guest main thread ends, the module is
// relaunched, and the end sequence runs with the relaunched guest and its waiter.
#include "src/main/qvr1_app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "rex/cpu/registration.h"
#include "src/launcher/settings/user_settings.h"
#include "rex/ui/message_box.h"
#include "src/launcher/settings/user_flags.h"
#include "tests/src/log_capture.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {
std::atomic<int> g_entry_runs{0};
}  // namespace

uint32_t ShellAppTestEntry(uint32_t) {
  ++g_entry_runs;
  return 0;
}
REX_FUNC_AT(ShellAppTestEntry, 0x82080100);

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kEntryPoint = 0x82080100;


class Qvr1AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_entry_runs = 0;
    FLAGS_qvr1_skip_launcher_storage_() = true;  // these runs start the game without the launcher
    rex::ui::SetMessageBoxHandler([this](const std::string&, const std::string& text) { messages_.push_back(text); });
  }
  void TearDown() override {
    rex::ui::SetMessageBoxHandler([](const std::string&, const std::string&) {});
    FLAGS_qvr1_skip_launcher_storage_() = false;
    FLAGS_qvr1_region_storage_() = "us";
    FLAGS_qvr1_user_region_storage_() = "us";
  }

  int RunApp(const std::vector<std::string>& arguments) {
    rex::ui::WindowedAppContext context;
    EXPECT_TRUE(context.ok()) << context.error();
    std::unique_ptr<rex::ui::WindowedApp> app = Qvr1App::Create(context);
    app->SetPositionalArguments(arguments);
    const int code = app->Run();
    app.reset();
    return code;
  }

  // Indices of the messages in the log, in order; -1 for a missing one.
  static std::vector<int> Positions(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
    std::vector<int> positions;
    for (const std::string& message : wanted) {
      auto it = std::find(log.begin(), log.end(), message);
      positions.push_back(it == log.end() ? -1 : static_cast<int>(it - log.begin()));
    }
    return positions;
  }

  qvr1::testing::ScopedTempDir temp_;
  fs::path root_ = temp_.path() / "game";
  std::vector<std::string> messages_;
};

TEST_F(Qvr1AppTest, StartLaunchRelaunchAndEndRunInOrder) {
  qvr1::testing::BuildTestGameData(root_, kEntryPoint);
  qvr1::testing::LogCapture log;
  // The second positional argument is dropped.
  EXPECT_EQ(RunApp({root_.string(), "ignored"}), 0);
  EXPECT_EQ(g_entry_runs.load(), 2) << "launched, then relaunched after the guest main thread ended";
  EXPECT_TRUE(messages_.empty());
  const std::vector<std::string> expected{
      "OnConfigurePaths - game_dir from arg: " + root_.string(),
      "OnConfigurePaths - game_dir final: " + root_.string(),
      "qvr1: applied user settings -> resolution=1280x720 fullscreen=false vsync=true anisotropic=3 msaa_2x=true "
      "frame_cap=0 swap_effect=none backend=auto present_effect=bilinear master_volume=1.00 audio_device='' "
      "deadzone=0.10 rumble=true mnk_mode=false",
      "OnPostSetup - Runtime initialized, graphics system should be ready",
      "qvr1: skip_launcher set, booting directly",
      "OnPreLaunchModule - about to launch guest thread",
      "ApplyRegionMount: qvr1_region='us'",
      "OnPostLaunchModule - guest thread created and resumed",
      "=== GUEST THREAD EXITED ===",
      "terminating_title flag: false",
      "Module relaunched successfully",
      "Execution complete after relaunch",
      "OnShutdown called",
  };
  const std::vector<int> positions = Positions(log.messages(), expected);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(positions[i], -1) << expected[i];
    if (i > 0) {
      EXPECT_LT(positions[i - 1], positions[i]) << expected[i];
    }
  }
}

TEST_F(Qvr1AppTest, WithoutGameDataTheUserIsToldAndTheExitCodeIsOne) {
  fs::create_directories(root_);
  EXPECT_EQ(RunApp({root_.string()}), 1);
  EXPECT_EQ(messages_, std::vector<std::string>{"Entrypoint XEX not found: " + (root_ / "default.xex").string()});
  EXPECT_EQ(g_entry_runs.load(), 0);
}

TEST_F(Qvr1AppTest, TheChosenRegionIsMountedAtLaunch) {
  qvr1::testing::BuildTestGameData(root_, kEntryPoint);
  FLAGS_qvr1_user_region_storage_() = "eu";  // carried into qvr1_region at start
  qvr1::testing::LogCapture log;
  EXPECT_EQ(RunApp({root_.string()}), 0);
  EXPECT_TRUE(log.Contains("ApplyRegionMount: MOUNTED " + (fs::absolute(root_) / "eu").string() +
                           " at \\Device\\Harddisk0\\Partition1\\us"));
}

// The launcher is on screen until Play: Enter (no text field being typed into)
// saves the settings, applies them, closes the launcher and launches the game once.
TEST_F(Qvr1AppTest, EnterOnTheLauncherSavesAndLaunchesOnce) {
  qvr1::testing::BuildTestGameData(root_, kEntryPoint);
  FLAGS_qvr1_skip_launcher_storage_() = false;
  rex::ui::WindowedAppContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  auto app = std::make_unique<Qvr1App>(context);
  app->SetPositionalArguments({root_.string()});
  ASSERT_TRUE(app->OnInitialize());
  FLAGS_qvr1_vsync_storage_() = false;  // changed on the launcher, saved by Play
  for (int frame = 0; frame < 3; ++frame) app->StepFrame();
  EXPECT_EQ(g_entry_runs.load(), 0) << "nothing starts before Play";
  ASSERT_EQ(static_cast<rex::ReXApp&>(*app).imgui_drawer()->dialogs().size(), 2u) << "the FPS overlay and the launcher";

  SDL_Event enter{};
  enter.type = SDL_KEYDOWN;
  enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
  enter.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&enter);
  for (int frame = 0; frame < 600 && !context.HasQuitFromUIThread(); ++frame) app->StepFrame();
  EXPECT_TRUE(context.HasQuitFromUIThread());
  EXPECT_EQ(static_cast<rex::ReXApp&>(*app).imgui_drawer()->dialogs().size(), 1u) << "the launcher closed itself";
  app->OnDestroy();
  app.reset();
  EXPECT_EQ(g_entry_runs.load(), 2) << "launched once, then relaunched after the guest main thread ended";
  std::ifstream saved(qvr1::settings::UserSettingsPath());
  const std::string toml((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_NE(toml.find("qvr1_vsync = false"), std::string::npos) << toml;
  std::filesystem::remove(qvr1::settings::UserSettingsPath());
  FLAGS_qvr1_vsync_storage_() = true;
}

}  // namespace
