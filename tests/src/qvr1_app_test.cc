// The application from start to end over the real framework and runtime: a test
// game whose entry returns at once, so the guest main thread ends, the module is
// relaunched, and the end sequence runs with the relaunched guest and its waiter.
#include "src/main/qvr1_app.h"
#include "rex/logging/log_setup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>

#include "rex/cpu/registration.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/filesystem/executable_folder.h"
#include "rex/logging/log.h"
#include "rex/runtime/afs_mod_cache.h"
#include "rex/ui/imgui_dialog.h"
#include "rex/ui/imgui_drawer.h"
#include "rex/ui/message_box.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/mods/mods_folder.h"
#include "tests/rex/loader/xex_writer.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/own_folder_run.h"
#include "tests/support/host/scoped_temp_dir.h"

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

constexpr uint32_t kAppEntryPoint = 0x82080100;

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

// Runs with the framework's own log folder ("logs" beside the test program) in
// place of the suite's log file. Each test first runs itself again from a link of
// the test program in a folder of its own (own_folder_run.h), so that log folder
// holds only what the test puts there.
class Qvr1AppLogFolderTest : public Qvr1AppTest {
 protected:
  void SetUp() override {
    if (!qvr1::testing::InOwnFolder()) return;
    Qvr1AppTest::SetUp();
    std::swap(suite_log_file_, FLAGS_log_file_storage_());
  }
  void TearDown() override {
    if (!qvr1::testing::InOwnFolder()) return;
    rex::ShutdownLogging();
    std::swap(suite_log_file_, FLAGS_log_file_storage_());
    Qvr1AppTest::TearDown();
  }
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(logs_)) files.push_back(entry.path());
    return files;
  }

  const fs::path logs_ = rex::filesystem::GetExecutableFolder() / "logs";
  std::string suite_log_file_;
};

TEST_F(Qvr1AppLogFolderTest, ARefusedExecutableIsExplainedInTheLogFileBesideTheExecutable) {
  if (!qvr1::testing::InOwnFolder()) return qvr1::testing::RunCurrentTestInOwnFolder();
  fs::create_directories(root_);
  std::ofstream(root_ / "default.xex", std::ios::binary) << "not an executable image";
  EXPECT_EQ(RunApp({root_.string()}), 1);
  rex::ShutdownLogging();
  ASSERT_EQ(messages_.size(), 1u);
  const std::vector<fs::path> written = Files();
  ASSERT_EQ(written.size(), 1u) << "one log file in " << logs_;
  EXPECT_TRUE(written[0].filename().string().starts_with("qvr1_"));
  std::ifstream file(written[0]);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(text.find("OnConfigurePaths - game_dir from arg: " + root_.string()), std::string::npos) << text;
  EXPECT_NE(text.find("[error] XEX load failed: "), std::string::npos) << "the loader's reason\n" << text;
  EXPECT_NE(text.find("[error] " + messages_[0]), std::string::npos) << text;
}

TEST_F(Qvr1AppLogFolderTest, OldLogsArePrunedWhereTheLogsAreWritten) {
  if (!qvr1::testing::InOwnFolder()) return qvr1::testing::RunCurrentTestInOwnFolder();
  qvr1::testing::BuildTestGameData(root_, kAppEntryPoint);
  fs::create_directories(logs_);
  const auto now = fs::file_time_type::clock::now();
  std::vector<fs::path> old_logs;
  for (int age = 1; age <= 12; ++age) {
    old_logs.push_back(logs_ / ("qvr1_old_" + std::to_string(age) + ".log"));
    std::ofstream(old_logs.back()) << "old";
    fs::last_write_time(old_logs.back(), now - std::chrono::hours(24 * 365 + age));
  }
  // Started from another folder, which holds logs of its own that are not the program's.
  const fs::path started_in = fs::current_path();
  fs::create_directories(temp_.path() / "logs");
  for (int i = 0; i < 12; ++i) std::ofstream(temp_.path() / "logs" / ("qvr1_other_" + std::to_string(i))) << "kept";
  fs::current_path(temp_.path());
  EXPECT_EQ(RunApp({root_.string()}), 0);
  fs::current_path(started_in);
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_.path() / "logs"), fs::directory_iterator()), 12);
  // Ten remain: this run's log and the nine newest of the old ones.
  for (size_t i = 0; i < old_logs.size(); ++i) EXPECT_EQ(fs::exists(old_logs[i]), i < 9) << old_logs[i];
}

TEST_F(Qvr1AppTest, StartLaunchRelaunchAndEndRunInOrder) {
  qvr1::testing::BuildTestGameData(root_, kAppEntryPoint);
  qvr1::testing::LogCapture log;
  // The second positional argument is dropped.
  EXPECT_EQ(RunApp({root_.string(), "ignored"}), 0);
  EXPECT_EQ(g_entry_runs.load(), 2) << "launched, then relaunched after the guest main thread ended";
  EXPECT_TRUE(messages_.empty());
  const std::vector<std::string> expected{
      "OnConfigurePaths - game_dir from arg: " + root_.string(),
      "OnConfigurePaths - game_dir final: " + root_.string(),
      "OnConfigurePaths - user data: " + (rex::filesystem::GetExecutableFolder() / "user_data" / "qvr1").string(),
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
      "OnShutdown called",
  };
  const std::vector<int> positions = Positions(log.messages(), expected);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(positions[i], -1) << expected[i];
    if (i > 0) {
      EXPECT_LT(positions[i - 1], positions[i]) << expected[i];
    }
  }
  // The framework's own quit request follows the relaunch at once, so the end
  // sequence may begin before or after the relaunched guest ends; the shutdown
  // waits for it either way.
  const int relaunched_end = Positions(log.messages(), {"Execution complete after relaunch"})[0];
  EXPECT_GT(relaunched_end, positions[expected.size() - 2]) << "the relaunched guest ended after its launch";
}

TEST_F(Qvr1AppTest, TheRootFlagsLeaveTheProgramsOwnFolders) {
  qvr1::testing::BuildTestGameData(root_, kAppEntryPoint);
  FLAGS_game_data_root_storage_() = (temp_.path() / "elsewhere").string();
  FLAGS_user_data_root_storage_() = (temp_.path() / "user").string();
  FLAGS_cache_root_storage_() = (temp_.path() / "cache").string();
  qvr1::testing::LogCapture log;
  EXPECT_EQ(RunApp({root_.string()}), 0);
  FLAGS_game_data_root_storage_().clear();
  FLAGS_user_data_root_storage_().clear();
  FLAGS_cache_root_storage_().clear();
  EXPECT_EQ(messages_, std::vector<std::string>{}) << "the game data is the folder given, not the flag's";
  const std::vector<int> positions = Positions(
      log.messages(),
      {"OnConfigurePaths - game_dir final: " + root_.string(),
       "OnConfigurePaths - user data: " + (rex::filesystem::GetExecutableFolder() / "user_data" / "qvr1").string()});
  EXPECT_NE(positions[0], -1);
  EXPECT_NE(positions[1], -1) << "the user data stays beside the executable";
}

TEST_F(Qvr1AppTest, WithoutGameDataTheUserIsToldAndTheExitCodeIsOne) {
  fs::create_directories(root_);
  EXPECT_EQ(RunApp({root_.string()}), 1);
  EXPECT_EQ(messages_, std::vector<std::string>{"Entrypoint XEX not found: " + (root_ / "default.xex").string()});
  EXPECT_EQ(g_entry_runs.load(), 0);
}

TEST_F(Qvr1AppTest, AnExecutableThatCannotBeUsedIsRefusedBeforeItIsReadWithAMessage) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* status;
  };
  const auto stack_size = [](uint32_t size) {
    return [size](const fs::path& file) {
      std::vector<uint8_t> bytes = qvr1::testing::MakeTestXex(kAppEntryPoint);
      qvr1::testing::PutBigEndian32(bytes, qvr1::testing::XexLayout::kDirectory + 28, size);
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& file) { fs::remove(file), mkfifo(file.c_str(), 0644); }, "C000000F"},
      {"a link to /dev/zero", [](const fs::path& file) { fs::remove(file), fs::create_symlink("/dev/zero", file); },
       "C000000F"},
      {"a 4 GiB file", [](const fs::path& file) { fs::resize_file(file, uint64_t{4} << 30); }, "C0580010"},
      {"a stack size of 0xFFFFFFFF", stack_size(0xFFFFFFFF), "C0580011"},
      {"a stack size of 0x7FFFFFFF", stack_size(0x7FFFFFFF), "C0580011"},
      {"a stack size of the whole stack arena", stack_size(0x10000000), "C0580011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_);  // writing over the last case's FIFO would wait for a reader
    qvr1::testing::BuildTestGameData(root_, kAppEntryPoint);
    c.damage(root_ / "default.xex");
    messages_.clear();
    EXPECT_EQ(RunApp({root_.string()}), 1);
    EXPECT_EQ(messages_, std::vector<std::string>{std::string("Failed to load XEX (game:\\default.xex): ") + c.status});
    EXPECT_EQ(g_entry_runs.load(), 0);
  }
}

TEST_F(Qvr1AppTest, TheChosenRegionIsMountedAtLaunch) {
  qvr1::testing::BuildTestGameData(root_, kAppEntryPoint);
  FLAGS_qvr1_user_region_storage_() = "eu";  // carried into qvr1_region at start
  qvr1::testing::LogCapture log;
  EXPECT_EQ(RunApp({root_.string()}), 0);
  EXPECT_TRUE(log.Contains("ApplyRegionMount: MOUNTED " + (fs::absolute(root_) / "eu").string() +
                           " at \\Device\\Harddisk0\\Partition1\\us"));
}

// One mods folder, from the game data in use: the launcher lists what the
// archive mods serve, whether the game data folder is named "assets" or not.
TEST_F(Qvr1AppTest, TheLauncherAndTheArchiveModsShareTheModsFolderOfTheGameData) {
  const struct {
    const char* game_folder;
    const char* mods_folder;
  } cases[] = {{"game", "game/mods"}, {"assets", "mods"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game_folder);
    const fs::path game = temp_.path() / c.game_folder;
    const fs::path mod_file = temp_.path() / c.mods_folder / "hero" / "us" / "data_us.afs" / "1" / "model.bin";
    qvr1::testing::BuildTestGameData(game, kAppEntryPoint);
    fs::create_directories(mod_file.parent_path());
    std::ofstream(mod_file) << "from the mod";
    rex::ui::WindowedAppContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({game.string()});
    ASSERT_TRUE(app->OnInitialize());
    const std::vector<qvr1::ModInfo> listed = qvr1::ScanMods();
    ASSERT_EQ(listed.size(), 1u) << qvr1::FindModsRoot();
    EXPECT_EQ(listed[0].folder, "hero");
    EXPECT_EQ(rex::filesystem::AfsFindModReplacements("us", "data_us.afs"),
              (rex::filesystem::AfsReplacements{{1, mod_file}}));
    app->OnDestroy();
  }
}

// The launcher is on screen until Play: Enter (no text field being typed into)
// saves the settings, applies them (the frame cap reaches the presenter), closes
// the launcher and launches the game once.
TEST_F(Qvr1AppTest, EnterOnTheLauncherSavesAndLaunchesOnce) {
  qvr1::testing::BuildTestGameData(root_, kAppEntryPoint);
  FLAGS_qvr1_skip_launcher_storage_() = false;
  rex::ui::WindowedAppContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  auto app = std::make_unique<Qvr1App>(context);
  app->SetPositionalArguments({root_.string()});
  ASSERT_TRUE(app->OnInitialize());
  FLAGS_qvr1_vsync_storage_() = false;   // changed on the launcher, saved by Play
  FLAGS_qvr1_frame_cap_storage_() = 75;  // the launcher's "Frame cap" set to "75 Hz"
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
  EXPECT_EQ(static_cast<rex::ReXApp&>(*app).presenter()->paced_rate(), 75.0);
  app->OnDestroy();
  app.reset();
  EXPECT_EQ(g_entry_runs.load(), 2) << "launched once, then relaunched after the guest main thread ended";
  std::ifstream saved(qvr1::settings::UserSettingsPath());
  const std::string toml((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_NE(toml.find("qvr1_vsync = false"), std::string::npos) << toml;
  std::filesystem::remove(qvr1::settings::UserSettingsPath());
  FLAGS_qvr1_vsync_storage_() = true;
  FLAGS_qvr1_frame_cap_storage_() = 0;
  FLAGS_frame_cap_storage_() = 0;
  FLAGS_vsync_storage_() = true;
}

// A direct start needs no Play: the launcher is off the screen once the game
// runs, and the FPS overlay stays.
TEST_F(Qvr1AppTest, ADirectStartTakesTheLauncherOffTheScreen) {
  qvr1::testing::BuildTestGameData(root_, kAppEntryPoint);
  rex::ui::WindowedAppContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  auto app = std::make_unique<Qvr1App>(context);
  app->SetPositionalArguments({root_.string()});
  ASSERT_TRUE(app->OnInitialize());
  const rex::ui::ImGuiDrawer* drawer = static_cast<rex::ReXApp&>(*app).imgui_drawer();
  const auto drawn = [drawer] {
    return std::count_if(drawer->dialogs().begin(), drawer->dialogs().end(),
                         [](const rex::ui::ImGuiDialog* dialog) { return !dialog->close_pending(); });
  };
  EXPECT_EQ(drawn(), 2) << "the FPS overlay and the launcher before the launch";
  app->StepFrame();  // runs the launch queued at start-up, then draws
  EXPECT_EQ(drawn(), 1) << "the FPS overlay alone";
  app->OnDestroy();
}

}  // namespace
