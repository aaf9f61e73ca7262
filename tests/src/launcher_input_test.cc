// The launcher on the application's window, driven like a user drives it: the
// pointer is moved over the widgets the launcher reports having drawn, mouse
// buttons and keys arrive as SDL events, or xdotool clicks as a quick hand does.
// Each tab's picture is kept in the build folder.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rex/cvar/runtime_flags.h"
#include "rex/ui/frame_image.h"
#include "src/launcher/launcher_state/launcher_dialog.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/qvr1_app.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/command_output.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qvr1::launcher::LauncherDialog;

constexpr uint32_t kLauncherEntryPoint = 0x82080100;  // the test game's entry, registered by the application suite

class LauncherInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove(qvr1::settings::UserSettingsPath());
    FLAGS_qvr1_vsync_storage_() = true;
    qvr1::testing::BuildTestGameData(temp_.path() / "game", kLauncherEntryPoint);
    ASSERT_TRUE(context_.ok()) << context_.error();
    app_ = std::make_unique<Qvr1App>(context_);
    app_->SetPositionalArguments({(temp_.path() / "game").string()});
    ASSERT_TRUE(app_->OnInitialize());
    for (rex::ui::ImGuiDialog* dialog : drawer()->dialogs()) {
      if (auto* launcher = dynamic_cast<LauncherDialog*>(dialog)) launcher_ = launcher;
    }
    ASSERT_NE(launcher_, nullptr) << "the launcher is on screen after start-up";
    Frames(3);
  }

  void TearDown() override {
    if (app_) app_->OnDestroy();
    app_.reset();
    fs::remove(qvr1::settings::UserSettingsPath());
    FLAGS_qvr1_vsync_storage_() = true;
  }

  rex::ui::ImGuiDrawer* drawer() const { return static_cast<rex::ReXApp&>(*app_).imgui_drawer(); }
  bool LauncherOpen() const { return drawer()->dialogs().size() == 2; }  // the FPS overlay and the launcher

  void Frames(int count, rex::ui::FrameImage* last_shot = nullptr) {
    for (int frame = 0; frame < count; ++frame) app_->StepFrame(frame == count - 1 ? last_shot : nullptr);
  }

  // Moves the pointer to a point inside the widget and clicks the left button there.
  void Click(const char* label) {
    const std::optional<LauncherDialog::DrawnRect> rect = launcher_->drawn_rect(label);
    ASSERT_TRUE(rect.has_value()) << label << " was not drawn";
    // The middle of a narrow widget (a tab); near the left end of a wide one,
    // where a check box's box and a text field's frame are (the label is right).
    const float half_height = (rect->max.y - rect->min.y) * 0.5f;
    const bool wide = rect->max.x - rect->min.x > 4 * half_height;
    const float x = wide ? rect->min.x + half_height : (rect->min.x + rect->max.x) * 0.5f;
    SDL_Window* window = static_cast<rex::ReXApp&>(*app_).window()->sdl_window();
    SDL_WarpMouseInWindow(window, static_cast<int>(x), static_cast<int>(rect->min.y + half_height));
    Frames(2);  // the pointer is over the window and the widget is hovered
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.windowID = SDL_GetWindowID(window);
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&event);
      Frames(1);
    }
    Frames(1);
  }

  // Clicks the middle of the widget as xdotool (or a quick player) does: the pointer
  // moves onto it and the button goes down and up, all before the next frame.
  void QuickClick(const char* label) {
    const std::optional<LauncherDialog::DrawnRect> rect = launcher_->drawn_rect(label);
    ASSERT_TRUE(rect.has_value()) << label << " was not drawn";
    SDL_Window* window = static_cast<rex::ReXApp&>(*app_).window()->sdl_window();
    int window_x = 0;
    int window_y = 0;
    SDL_GetWindowPosition(window, &window_x, &window_y);
    const int x = window_x + static_cast<int>((rect->min.x + rect->max.x) * 0.5f);
    const int y = window_y + static_cast<int>((rect->min.y + rect->max.y) * 0.5f);
    qvr1::testing::CommandOutput(fmt::format("{} mousemove {} {} click 1", QVR1_XDOTOOL, x, y));
    // The release is in the queue before a frame is drawn, as with a click that
    // came between two frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (SDL_PumpEvents(), SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP) == 0) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the click on " << label << " never came";
      std::this_thread::yield();
    }
    Frames(4);
  }

  // Puts Enter going down or up into the window's queue; no frame is drawn.
  static void QueueEnter(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&event);
  }

  void PressEnter() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      QueueEnter(type);
      Frames(1);
    }
    Frames(2);
  }

  static std::string SavedSettings() {
    std::ifstream saved(qvr1::settings::UserSettingsPath());
    return std::string(std::istreambuf_iterator<char>(saved), {});
  }

  qvr1::testing::ScopedTempDir temp_;
  rex::ui::WindowedAppContext context_;
  std::unique_ptr<Qvr1App> app_;
  LauncherDialog* launcher_ = nullptr;
};

TEST_F(LauncherInputTest, EveryTabOpensOnAClickAndShowsItsOwnPage) {
  struct Tab {
    const char* label;
    const char* body;
  };
  const Tab tabs[] = {{"Audio", "##audio_settings"},
                      {"Input", "##input_settings"},
                      {"Mods", "##mods_settings"},
                      {"Dev", "##dev_settings"},
                      {"Video", "##video_settings"}};
  std::vector<std::vector<uint8_t>> pictures;
  for (const Tab& tab : tabs) {
    Click(tab.label);
    rex::ui::FrameImage shot;
    Frames(1, &shot);
    for (const Tab& other : tabs) {
      EXPECT_EQ(launcher_->drawn_rect(other.body).has_value(), other.body == tab.body)
          << other.body << " after a click on " << tab.label;
    }
    std::string name = tab.label;
    name[0] = static_cast<char>(std::tolower(name[0]));
    EXPECT_TRUE(rex::ui::WritePng(shot, std::string(QVR1_TEST_OUTPUT_DIR) + "/launcher_" + name + "_tab.png"));
    for (const std::vector<uint8_t>& earlier : pictures) EXPECT_NE(shot.rgba, earlier) << tab.label;
    pictures.push_back(shot.rgba);
  }
  EXPECT_TRUE(LauncherOpen());
}

// After the first switch every tab took two clicks made as xdotool makes them: the
// press came in the frame that first saw the pointer over the new tab, and ImGui
// gave it to the tab the pointer had left.
TEST_F(LauncherInputTest, EachTabOpensOnOneClickThatMovesThePointerOntoIt) {
  const std::pair<const char*, const char*> tabs[] = {{"Audio", "##audio_settings"}, {"Input", "##input_settings"},
                                                      {"Mods", "##mods_settings"},   {"Dev", "##dev_settings"},
                                                      {"Video", "##video_settings"}, {"Mods", "##mods_settings"}};
  for (const auto& [label, body] : tabs) {
    QuickClick(label);
    EXPECT_TRUE(launcher_->drawn_rect(body).has_value()) << "one click on " << label << " shows it";
  }
}

// The Mods tab said it found no mod in "the 'mods' folder next to the
// executable"; it reads the folder of the game data, which it names.
TEST_F(LauncherInputTest, TheModsTabNamesTheFolderItFoundNoModIn) {
  Click("Mods");
  const fs::path mods = temp_.path() / "game" / "mods";
  EXPECT_TRUE(launcher_->drawn_rect("No mods found in the mods folder " + mods.string()).has_value());
}

// One mod read "1 mods", and a disabled mod counted its ".disabled" marker among its files.
TEST_F(LauncherInputTest, TheModsTabCountsOneModAndNoMarkerAmongItsFiles) {
  const fs::path mod = temp_.path() / "game" / "mods" / "solo";
  fs::create_directories(mod / "us" / "data_us.afs" / "3");
  std::ofstream(mod / "us" / "data_us.afs" / "3" / "entry.bin") << "replacement";
  std::ofstream(mod / ".disabled") << "disabled\n";
  Click("Mods");
  EXPECT_TRUE(launcher_->drawn_rect("1 mod (0 enabled)").has_value());
  EXPECT_TRUE(launcher_->drawn_rect("1 file").has_value());
}

TEST_F(LauncherInputTest, AValueChangedWithTheMouseIsWrittenBySaveSettings) {
  Click("VSync");
  EXPECT_FALSE(FLAGS_qvr1_vsync_storage_()) << "the click turned VSync off";
  EXPECT_FALSE(fs::exists(qvr1::settings::UserSettingsPath())) << "nothing is saved before Save settings";
  Click("Save settings");
  const std::string toml = SavedSettings();
  EXPECT_NE(toml.find("qvr1_vsync = false"), std::string::npos) << toml;
  EXPECT_NE(toml.find("qvr1_msaa_2x = true"), std::string::npos) << "the other values are saved too\n" << toml;
  EXPECT_TRUE(LauncherOpen()) << "Save settings does not start the game";
}

TEST_F(LauncherInputTest, AClickOnPlaySavesClosesTheLauncherAndRunsTheGame) {
  Click("Play");
  EXPECT_FALSE(LauncherOpen());
  EXPECT_NE(SavedSettings().find("qvr1_vsync = true"), std::string::npos) << SavedSettings();
  for (int frame = 0; frame < 600 && !context_.HasQuitFromUIThread(); ++frame) app_->StepFrame();
  EXPECT_TRUE(context_.HasQuitFromUIThread()) << "the test game ran to its end";
}

TEST_F(LauncherInputTest, ASaveThatFailsIsShownAndPlayStartsTheGameOnlyOnceThePlayerSawIt) {
  const fs::path path = qvr1::settings::UserSettingsPath();
  fs::create_directory(path);  // a folder where the file should be: no save can write it
  Click("Save settings");
  ASSERT_TRUE(launcher_->drawn_rect("settings save notice").has_value());
  const std::string notice = qvr1::settings::SaveFailureNotice();
  EXPECT_NE(notice.find(path.string()), std::string::npos) << notice;
  EXPECT_NE(notice.find("Is a directory"), std::string::npos) << notice;
  fs::remove(path);
  Click("Save settings");
  EXPECT_FALSE(launcher_->drawn_rect("settings save notice").has_value()) << "a save that succeeds ends the notice";

  fs::remove(path);
  fs::create_directory(path);
  Click("VSync");
  Click("Play");
  EXPECT_TRUE(LauncherOpen()) << "the failed save of Play is shown first";
  EXPECT_TRUE(launcher_->drawn_rect("settings save notice").has_value());
  Click("Play");
  EXPECT_FALSE(LauncherOpen()) << "Play with the notice on screen starts the game";
  EXPECT_FALSE(FLAGS_vsync_storage_()) << "with the unsaved settings";
  FLAGS_vsync_storage_() = true;
}

// Enter released and pressed again between two frames (a slow frame, xdotool)
// was no press: ImGui saw the key down at both frames.
TEST_F(LauncherInputTest, EnterReleasedAndPressedAgainBetweenTwoFramesIsASecondPress) {
  fs::create_directory(qvr1::settings::UserSettingsPath());  // Play's save fails and keeps the launcher up once
  QueueEnter(SDL_KEYDOWN);
  Frames(2);
  ASSERT_TRUE(LauncherOpen());
  ASSERT_TRUE(launcher_->drawn_rect("settings save notice").has_value());
  QueueEnter(SDL_KEYUP);
  QueueEnter(SDL_KEYDOWN);
  Frames(3);
  EXPECT_FALSE(LauncherOpen()) << "the second press is Play with the notice on screen";
  QueueEnter(SDL_KEYUP);
  Frames(1);
}

TEST_F(LauncherInputTest, TheInputTabSaysWhichKeyBindNamesNoKey) {
  FLAGS_qvr1_keybind_start_storage_() = "Retrun";
  Click("Input");
  EXPECT_TRUE(
      launcher_->drawn_rect("The key bind start \"Retrun\" names no key; the button keeps its default key Return.")
          .has_value());
  FLAGS_qvr1_keybind_start_storage_() = "Return";
}

TEST_F(LauncherInputTest, EnterInAFocusedTextFieldDoesNotStartTheGame) {
  Click("Input");
  Click("a");
  ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the keybind field has the keyboard";
  PressEnter();
  EXPECT_FALSE(ImGui::GetIO().WantTextInput) << "Enter ended the typing in the field";
  EXPECT_TRUE(LauncherOpen()) << "the launcher stays";
  EXPECT_FALSE(fs::exists(qvr1::settings::UserSettingsPath())) << "Play did not run";
  EXPECT_FALSE(context_.HasQuitFromUIThread());
}

}  // namespace
