// The application framework driven without a person: a full start and end
// with a stand-in runtime whose guest main thread ends at once, the start
// failures, key binds through injected keys, and a screenshot of a dialog.
#include "rex/ui/rex_app.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "rex/ui/frame_image.h"
#include "rex/ui/imgui_dialog.h"
#include "rex/ui/key_binds.h"
#include "rex/ui/message_box.h"

namespace rex {
namespace {

struct Journal {
  std::mutex mutex;
  std::vector<std::string> entries;
  void Add(std::string entry) {
    std::lock_guard lock(mutex);
    entries.push_back(std::move(entry));
  }
};

struct RuntimeScript {
  uint32_t setup_status = 0;
  uint32_t load_status = 0;
  // The guest main thread runs until the title is terminated, instead of returning at once.
  bool guest_runs = false;
};

class FakeRuntime : public AppRuntime {
 public:
  FakeRuntime(Journal* journal, RuntimeScript script) : journal_(journal), script_(script) {}
  uint32_t Setup(const PPCImageInfo&, const RuntimeConfig&) override {
    journal_->Add("Runtime::Setup");
    return script_.setup_status;
  }
  uint32_t LoadEntryImage(const std::string& path) override {
    journal_->Add("Runtime::LoadEntryImage " + path);
    return script_.load_status;
  }
  system::XThread* PrepareModuleLaunch() override {
    journal_->Add("Runtime::PrepareModuleLaunch");
    return reinterpret_cast<system::XThread*>(&thread_);
  }
  void ResumeModuleThread(system::XThread*) override { journal_->Add("Runtime::ResumeModuleThread"); }
  void WaitForModuleThread(system::XThread*) override {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return !script_.guest_runs || terminated_; });
  }
  void TerminateTitle() override {
    journal_->Add("Runtime::TerminateTitle");
    std::lock_guard lock(mutex_);
    terminated_ = true;
    ended_.notify_all();
  }
  void SetDisplayWindow(ui::Window*) override {}
  void SetImGuiDrawer(ui::ImGuiDrawer*) override {}

 private:
  Journal* journal_;
  RuntimeScript script_;
  int thread_ = 0;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool terminated_ = false;
};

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
    ImGui::GetWindowDrawList()->AddRectFilled(origin, ImVec2(origin.x + 200, origin.y + 120),
                                              IM_COL32(0, 255, 0, 255));
    ImGui::End();
  }
};

class TestApp : public ReXApp {
 public:
  TestApp(ui::WindowedAppContext& context, Journal* journal, std::filesystem::path game_root)
      : ReXApp(context, "rex_ui_test", PPCImageInfo{}), journal_(journal), game_root_(std::move(game_root)) {}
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
    config.gpu_plugin = gpu_plugin;
  }
  void OnCreateDialogs(ui::ImGuiDrawer* drawer) override {
    journal_->Add("OnCreateDialogs");
    swatch = std::make_unique<SwatchDialog>(drawer);
  }
  void OnPostSetup() override { journal_->Add("OnPostSetup"); }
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
    root_ = std::filesystem::temp_directory_path() /
            ("rex_app_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_);
    std::ofstream(root_ / "default.xex") << "image";
    SetAppRuntimeFactory([this](const PathConfig&) { return std::make_unique<FakeRuntime>(&journal_, script_); });
    ui::SetMessageBoxHandler([this](const std::string&, const std::string& message) { messages_.push_back(message); });
  }
  void TearDown() override {
    SetAppRuntimeFactory({});
    ui::SetMessageBoxHandler([](const std::string&, const std::string&) {});
    std::filesystem::remove_all(root_);
  }

  int RunApp(const std::filesystem::path& game_root, const std::string& gpu_plugin = "xenos") {
    ui::WindowedAppContext context;
    EXPECT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<TestApp>(context, &journal_, game_root);
    app->gpu_plugin = gpu_plugin;
    int code = app->Run();
    app.reset();
    return code;
  }

  std::filesystem::path root_;
  Journal journal_;
  RuntimeScript script_;
  std::vector<std::string> messages_;
};

TEST_F(ReXAppTest, FullStartAndEndCallTheHooksInOrder) {
  EXPECT_EQ(RunApp(root_), 0);
  const std::vector<std::string> expected{
      "OnConfigurePaths",
      "OnPreSetup",
      "OnCreateDialogs",
      "Runtime::Setup",
      "Runtime::LoadEntryImage game:\\default.xex",
      "OnPostSetup",
      "OnPreLaunchModule",
      "Runtime::PrepareModuleLaunch",
      "OnPostLaunchModule",
      "Runtime::ResumeModuleThread",
      "OnGuestThreadExit",
      "OnShutdown",
      "~TestApp",
  };
  EXPECT_EQ(journal_.entries, expected);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ReXAppTest, EachStartFailureShowsItsMessageAndExitsWithOne) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string message;  // empty: logged only, no message box
  };
  const std::filesystem::path missing = root_ / "missing";
  const Case cases[] = {
      {"missing root", [] {}, "--game_data_root does not exist: " + missing.string()},
      {"missing image", [this] { std::filesystem::remove(root_ / "default.xex"); },
       "Entrypoint XEX not found: " + (root_ / "default.xex").string()},
      {"bad image", [this] { script_.load_status = 0xC000000F; },
       "Failed to load XEX (game:\\default.xex): C000000F"},
      {"runtime setup", [this] { script_.setup_status = 0xC0000001; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(root_ / "default.xex") << "image";
    script_ = {};
    messages_.clear();
    journal_.entries.clear();
    c.arrange();
    bool root_missing = std::string(c.what) == "missing root";
    EXPECT_EQ(RunApp(root_missing ? missing : root_), 1);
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

// Drives the framework frame by frame: key binds through injected key events,
// a guest frame and a dialog in the read-back framebuffer.
class ReXAppFrameTest : public ReXAppTest {
 protected:
  void SetUp() override {
    ReXAppTest::SetUp();
    script_.guest_runs = true;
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
  WritePng(shot, std::string(QVR1_TEST_OUTPUT_DIR) + "/rex_app_screenshot.png");
  auto rgb = [&](int x, int y) {
    const uint8_t* p = shot.Pixel(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgb(200, 180), (std::array<int, 3>{0, 255, 0}));  // inside the swatch
  EXPECT_EQ(rgb(1000, 600), (std::array<int, 3>{255, 0, 0}));  // guest frame, scaled to the window
}

}  // namespace
}  // namespace rex
