// The application framework driven without a person: a full start and end
// over the real runtime with a fixture game folder, whose registered guest entry
// function ends at once (or runs until the title is terminated), the start
// failures, key binds and controller input through injected keys, and a
// screenshot of a dialog.
#include "rex/ui/rex_app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "rex/cpu/registration.h"
#include "rex/cvar/cvar.h"
#include "rex/kernel/kernel.h"
#include "rex/runtime/runtime.h"
#include "rex/ui/frame_image.h"
#include "rex/ui/imgui_dialog.h"
#include "rex/ui/key_binds.h"
#include "rex/ui/message_box.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

struct Journal {
  std::mutex mutex;
  std::vector<std::string> entries;
  void Add(std::string entry) {
    std::lock_guard lock(mutex);
    entries.push_back(std::move(entry));
  }
};

Journal* g_journal = nullptr;
// The guest entry runs until the title is terminated, as a game's main loop does,
// instead of returning at once.
std::atomic<bool> g_guest_runs{false};

}  // namespace

// file system, then returns, or runs until the title is terminated.
// file calls, then returns, or runs until the title is terminated.
uint32_t RexAppTestEntry(uint32_t) {
  const bool sees_game =
      rex::Runtime::instance()
          ->file_system()
          ->Open("game:\\default.xex", rex::filesystem::FileAccess::kRead, rex::filesystem::Disposition::kOpenExisting)
          .file != nullptr;
  g_journal->Add(sees_game ? "guest entry sees game:" : "guest entry is blind");
  while (g_guest_runs && !rex::Runtime::instance()->kernel_state()->is_terminating_title()) rex::kernel::Sleep(1);
  return 0;
}
REX_FUNC_AT(RexAppTestEntry, 0x820800F0);

namespace rex {
namespace {

constexpr uint32_t kEntryPoint = 0x820800F0;  // the test game's own entry (0x82080000 is another suite's)

// The fixture game folder, with an entry image that starts at RexAppTestEntry.

PPCImageInfo GameImageInfo() {
  PPCImageInfo info;
  info.code_base = 0x82080000;
  info.code_size = 0x21DA00;
  info.image_base = 0x82000000;
  info.image_size = 0x690000;
  return info;
}

// A dialog that fills a window with one colour, for the screenshot.
class SwatchDialog : public ui::ImGuiDialog {
 public:
  using ImGuiDialog::ImGuiDialog;

 protected:
  void OnDraw(ImGuiIO&) override {
    ImGui::SetNextWindowPos(ImVec2(100, 100));
    ImGui::SetNextWindowSize(ImVec2(300, 200));
    ImGui::Begin("Swatch", nullptr, ImGuiWindowFlags_NoDecoration);
    ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddRectFilled(origin, ImVec2(origin.x + 200, origin.y + 120), IM_COL32(0, 255, 0, 255));
    ImGui::End();
  }
};

class TestApp : public ReXApp {
 public:
  TestApp(ui::WindowedAppContext& context, Journal* journal, std::filesystem::path game_root,
          PPCImageInfo image_info = GameImageInfo())
      : ReXApp(context, "rex_ui_test", std::move(image_info)), journal_(journal), game_root_(std::move(game_root)) {}
  ~TestApp() override { journal_->Add("~TestApp"); }

  std::string gpu_plugin = "xenos";
  std::unique_ptr<SwatchDialog> swatch;

 protected:
  void OnConfigurePaths(PathConfig& paths) override {
    journal_->Add("OnConfigurePaths");
    paths.game_data_root = game_root_;
  }
  void OnPreSetup(RuntimeConfig& config) override {
    journal_->Add("OnPreSetup");
    config.gpu_plugin_name = gpu_plugin;
  }
  void OnCreateDialogs(ui::ImGuiDrawer* drawer) override {
    journal_->Add("OnCreateDialogs");
    swatch = std::make_unique<SwatchDialog>(drawer);
  }
  void OnPostSetup() override {
    journal_->Add("OnPostSetup");
    // The runtime is set up from the framework's configuration.
    Runtime* runtime = this->runtime();
    if (runtime->entry_image() && runtime->kernel_state() && runtime->audio_system() && runtime->input_system() &&
        Runtime::instance() == runtime) {
      journal_->Add("runtime ready");
    }
  }
  void OnPreLaunchModule() override { journal_->Add("OnPreLaunchModule"); }
  void OnPostLaunchModule(system::XThread*) override { journal_->Add("OnPostLaunchModule"); }
  void OnGuestThreadExit(system::XThread*) override { journal_->Add("OnGuestThreadExit"); }
  void OnShutdown() override {
    journal_->Add("OnShutdown");
    swatch.reset();
  }

 private:
  Journal* journal_;
  std::filesystem::path game_root_;
};

class ReXAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvr1::testing::BuildTestGameData(root_, kEntryPoint);
    g_journal = &journal_;
    g_guest_runs = false;
    ui::SetMessageBoxHandler([this](const std::string&, const std::string& message) { messages_.push_back(message); });
  }
  void TearDown() override {
    ui::SetMessageBoxHandler([](const std::string&, const std::string&) {});
    g_journal = nullptr;
  }

  int RunApp(const std::filesystem::path& game_root, const std::string& gpu_plugin = "xenos",
             PPCImageInfo image_info = GameImageInfo()) {
    ui::WindowedAppContext context;
    EXPECT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<TestApp>(context, &journal_, game_root, std::move(image_info));
    app->gpu_plugin = gpu_plugin;
    int code = app->Run();
    app.reset();
    return code;
  }

  qvr1::testing::ScopedTempDir folder_;
  std::filesystem::path root_ = folder_.path() / "game";
  Journal journal_;
  std::vector<std::string> messages_;
};

TEST_F(ReXAppTest, FullStartAndEndCallTheHooksInOrder) {
  EXPECT_EQ(RunApp(root_), 0);
  const std::vector<std::string> expected{
      "OnConfigurePaths",  "OnPreSetup",        "OnCreateDialogs",    "OnPostSetup",
      "runtime ready",     "OnPreLaunchModule", "OnPostLaunchModule", "guest entry sees game:",
      "OnGuestThreadExit", "OnShutdown",        "~TestApp",
  };
  EXPECT_EQ(journal_.entries, expected);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ReXAppTest, EachStartFailureShowsItsMessageAndExitsWithOne) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string message;  // empty: logged only, no message box
    std::filesystem::path game_root;
    PPCImageInfo image_info = GameImageInfo();
  };
  const std::filesystem::path missing = root_ / "missing";
  PPCImageInfo with_crt_heap = GameImageInfo();
  with_crt_heap.init_crt_heap = true;
  const Case cases[] = {
      {"missing root", [] {}, "--game_data_root does not exist: " + missing.string(), missing},
      {"missing image", [this] { std::filesystem::remove(root_ / "default.xex"); },
       "Entrypoint XEX not found: " + (root_ / "default.xex").string(), root_},
      {"bad image", [this] { std::ofstream(root_ / "default.xex") << "image"; },
       "Failed to load XEX (game:\\default.xex): C0580001", root_},
      {"runtime setup", [] {}, "", root_, with_crt_heap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvr1::testing::BuildTestGameData(root_, kEntryPoint);
    messages_.clear();
    journal_.entries.clear();
    c.arrange();
    EXPECT_EQ(RunApp(c.game_root, "xenos", c.image_info), 1);
    if (c.message.empty()) {
      EXPECT_TRUE(messages_.empty());
    } else {
      EXPECT_EQ(messages_, std::vector<std::string>{c.message});
    }
    // Start-up stopped before the module launch, and the end sequence still ran.
    EXPECT_EQ(std::count(journal_.entries.begin(), journal_.entries.end(), "OnPreLaunchModule"), 0);
    EXPECT_EQ(std::count(journal_.entries.begin(), journal_.entries.end(), "OnShutdown"), 1);
  }
}

TEST_F(ReXAppTest, UnknownGpuPluginStopsStartUpWithItsMessage) {
  EXPECT_EQ(RunApp(root_, "other"), 1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind("Failed to load GPU plugin 'other' (backend '", 0), 0u) << messages_[0];
  EXPECT_EQ(std::count(journal_.entries.begin(), journal_.entries.end(), "OnCreateDialogs"), 0);
}

// The module launch waits for a turn of the loop; ended before that turn, the
// program drops it instead of starting a guest that nothing would wait for.
TEST_F(ReXAppTest, ALaunchStillQueuedWhenTheProgramEndsIsDropped) {
  ui::WindowedAppContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  auto app = std::make_unique<TestApp>(context, &journal_, root_);
  ASSERT_TRUE(app->OnInitialize());
  app->OnDestroy();
  app.reset();
  EXPECT_EQ(std::count(journal_.entries.begin(), journal_.entries.end(), "OnPreLaunchModule"), 0);
  EXPECT_EQ(std::count(journal_.entries.begin(), journal_.entries.end(), "OnShutdown"), 1);
}

// Drives the framework frame by frame: key binds through injected key events,
// a guest frame and a dialog in the read-back framebuffer.
class ReXAppFrameTest : public ReXAppTest {
 protected:
  void SetUp() override {
    ReXAppTest::SetUp();
    g_guest_runs = true;
    context_ = std::make_unique<ui::WindowedAppContext>();
    ASSERT_TRUE(context_->ok()) << context_->error();
    app_ = std::make_unique<TestApp>(*context_, &journal_, root_);
    ASSERT_TRUE(app_->OnInitialize());
  }
  void TearDown() override {
    app_->OnDestroy();
    app_.reset();
    context_.reset();
    ReXAppTest::TearDown();
  }

  static void InjectKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }

  std::unique_ptr<ui::WindowedAppContext> context_;
  std::unique_ptr<TestApp> app_;
};

TEST_F(ReXAppFrameTest, InjectedKeyFiresItsBind) {
  int fired = 0;
  ASSERT_TRUE(ui::RegisterBind("bind_frame_test", "F10", "test", [&] { ++fired; }));
  InjectKey(SDLK_F10);
  app_->StepFrame();
  EXPECT_EQ(fired, 1);
  ui::UnregisterBind("bind_frame_test");
  // The framework's own F3 bind shows its debug overlay as one more dialog.
  size_t dialogs = app_->imgui_drawer()->dialogs().size();
  InjectKey(SDLK_F3);
  app_->StepFrame();
  EXPECT_EQ(app_->imgui_drawer()->dialogs().size(), dialogs + 1);
}

TEST_F(ReXAppFrameTest, InjectedKeysReachTheRuntimesInputSystemAsAController) {
  ASSERT_TRUE(cvar::SetFlagByName("mnk_mode", "true"));
  InjectKey(SDLK_j);  // keybind_a (default "J")
  app_->StepFrame();
  input::X_INPUT_STATE state{};
  ASSERT_EQ(app_->runtime()->input_system()->GetState(0, &state), input::X_ERROR_SUCCESS);
  EXPECT_EQ(state.gamepad.buttons, input::X_INPUT_GAMEPAD_A);
  ASSERT_TRUE(cvar::SetFlagByName("mnk_mode", cvar::FindFlag("mnk_mode")->default_value));
}

TEST_F(ReXAppFrameTest, ScreenshotShowsTheGuestFrameWithTheDialogOnTop) {
  ui::FrameImage guest;
  guest.width = 64;
  guest.height = 36;
  guest.rgba.assign(64 * 36 * 4, 0);
  for (size_t i = 0; i < guest.rgba.size(); i += 4) {
    guest.rgba[i] = 255;  // red
    guest.rgba[i + 3] = 255;
  }
  app_->presenter()->PresentGuestFrame(guest);
  ui::FrameImage shot;
  app_->StepFrame();  // the first ImGui frame only lays windows out
  app_->StepFrame(&shot);
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  WritePng(shot, QVR1_TEST_OUTPUT_DIR "/rex_app_screenshot.png");
  auto rgb = [&](int x, int y) {
    const uint8_t* p = shot.Pixel(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgb(200, 180), (std::array<int, 3>{0, 255, 0}));   // inside the swatch
  EXPECT_EQ(rgb(1000, 600), (std::array<int, 3>{255, 0, 0}));  // guest frame, scaled to the window
}

}  // namespace
}  // namespace rex
