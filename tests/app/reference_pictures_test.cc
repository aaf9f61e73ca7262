// The whole program's pictures at three moments of a walk by keys on the test
// game data, compared with the references kept in tests/app/reference_pictures:
// the start screen waiting for START, the top menu's menu, and a frame of game
// mode 1's preset battle against the computer, with both fighters and the HUD,
// in its intro. The walk runs inside the test's process,
// the keys queued as the window's events, and each picture is the frame the game
// presented a fixed number of frames after the moment's log line, the game's
// thread held in its present until the frame was read back: the game steps once
// a frame, so the same frame comes in every run however loaded the machine (but
// for what follows the random numbers, which the keys' timing in the menus
// moves: the fighters' moves in the fight).
//
// With QVR1_REFRESH_REFERENCE_PICTURES=1 the pictures are written as the new
// references instead (scripts/refresh_pictures.sh). A picture that does not
// match is written, with its difference, to the folder the failure names.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rex/cvar/registry.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/ui/frame_image.h"
#include "rex/ui/windowed_app_context.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/qvr1_app.h"
#include "tests/app/key_walk.h"
#include "tests/app/launcher_play.h"
#include "tests/app/picture_compare.h"
#include "tests/app/walk_binds.h"
#include "tests/app/walk_routes.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using qvr1::testing::WalkStep;

// The settings that shape the picture, and the keyboard as pad 0 with every
// bind given, set before the launcher's Play.
std::vector<std::pair<std::string, std::string>> PictureSettings() {
  std::vector<std::pair<std::string, std::string>> settings = {
      {"qvr1_resolution_scale", "1"},      {"qvr1_msaa_2x", "false"},
      {"qvr1_present_effect", "bilinear"}, {"qvr1_gamma", "1"},
      {"qvr1_show_fps", "false"},          {"qvr1_mnk_mode", "true"},
  };
  for (const qvr1::testing::ButtonBind& bind : qvr1::testing::kButtonBinds) settings.emplace_back(bind.flag, bind.key);
  return settings;
}

constexpr const char* kModuleLaunch = "OnPreLaunchModule - about to launch guest thread";
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

// Holds the game's thread in the present of the frame that comes a number of
// frames after a message was first logged (counted from the frame presented
// with it), until the UI thread has read that frame back.
class MomentHold {
 public:
  explicit MomentHold(const qvr1::testing::LogCapture& log) : log_(log) {}

  // From the UI thread: the next moment to hold.
  void Arm(const std::string& message, int frames) {
    std::lock_guard lock(mutex_);
    message_ = message;
    seen_before_ = log_.Count(message);
    frames_ = frames;
    counted_ = 0;
    armed_ = true;
    held_ = false;
  }
  // On the game's thread, as a frame reaches the presenter.
  void OnFrame() {
    std::unique_lock lock(mutex_);
    if (!armed_) return;
    if (counted_ == 0 && log_.Count(message_) == seen_before_) return;
    if (++counted_ < frames_) return;
    armed_ = false;
    held_ = true;
    changed_.wait(lock, [&] { return !held_; });
  }
  bool held() {
    std::lock_guard lock(mutex_);
    return held_;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      armed_ = false;
      held_ = false;
    }
    changed_.notify_all();
  }

 private:
  const qvr1::testing::LogCapture& log_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string message_;
  size_t seen_before_ = 0;
  int frames_ = 0;
  int counted_ = 0;
  bool armed_ = false;
  bool held_ = false;
};

// A moment pictured: the steps that lead to it from the previous one, and the
// frames after its last step's line at which the picture is taken, once what
// fades in has settled.
struct Moment {
  std::string picture;  // the reference's file name, without ".png"
  std::vector<WalkStep> steps;
  int frames_after;
};

std::vector<Moment> Moments() {
  const std::vector<WalkStep> to_top_menu = qvr1::testing::WalkToTheTopMenu();
  return {
      {"start_screen", {to_top_menu.front()}, 60},
      {"top_menu", {to_top_menu.begin() + 1, to_top_menu.end()}, 60},
      {"battle",
       {
           {"A on the first item opens game mode 1", {"a"}, "scene flow: FlowM1ModeEventWait", 120s},
           {"the follow-up's first scene is the flow's screen", {}, "scene flow: FlowM1FlowScreenWait", 120s},
           {"the flow's screen hands over to screen P", {}, "scene flow: FlowM1ScreenPWait", 120s},
           {"screen P shows its skill", {}, "screen P: skill 0 is shown; the player's press leaves", 120s},
           {"A leaves screen P for the battle", {"a"}, "scene flow: FlowM1BattleWait", 120s},
           {"the battle's intro", {}, "battle: round phase intro", 240s},
       },
       // In the intro, before the computer's first step: what the fighters do
       // in the fight follows the random numbers that the menus' frames, as
       // many as the keys took, left.
       150},
  };
}

// Queues a key's press or release as the window's event.
void QueueKey(uint32_t type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&event);
}

// Drives the program inside this process: steps its UI loop, queues keys as
// the window's events, and takes the held frames.
class ProgramPictures {
 public:
  ProgramPictures(Qvr1App& app, const qvr1::testing::LogCapture& log, MomentHold& hold)
      : app_(app), log_(log), hold_(hold) {}

  // Steps until the launcher's Play (Enter, queued) launches the game, and
  // releases Enter, so that the game does not find START held on the pad.
  bool Play() {
    if (!StepUntil([&] { return log_.Contains(kModuleLaunch); }, Clock::now() + 120s)) {
      ADD_FAILURE() << "the launcher's Play did not launch the game";
      return false;
    }
    QueueKey(SDL_KEYUP, SDLK_RETURN);
    app_.StepFrame(nullptr);
    return true;
  }

  // Runs the steps and takes the moment's picture; an empty picture (after a
  // test failure naming the step) when a step's line did not come.
  rex::ui::FrameImage Take(const Moment& moment) {
    hold_.Arm(moment.steps.back().line, moment.frames_after);
    for (const WalkStep& step : moment.steps) {
      if (!Walk(step)) return {};
    }
    const Clock::time_point deadline = Clock::now() + 60s;
    if (!StepUntil([&] { return hold_.held(); }, deadline)) {
      ADD_FAILURE() << moment.picture << ": the frame " << moment.frames_after << " frames after \""
                    << moment.steps.back().line << "\" did not come";
      return {};
    }
    rex::ui::FrameImage shot;
    app_.StepFrame(&shot);
    hold_.Release();
    return shot;
  }

 private:
  bool Walk(const WalkStep& step) {
    const Clock::time_point deadline = Clock::now() + step.deadline;
    const size_t lines_before = log_.Count(step.line);
    for (const std::string& button : step.buttons) {
      const qvr1::testing::ButtonBind* bind = qvr1::testing::FindButtonBind(button);
      if (bind == nullptr) {
        ADD_FAILURE() << "step \"" << step.what << "\": no pad button is named \"" << button << "\"";
        return false;
      }
      if (!Edge(step, *bind, SDL_KEYDOWN, "presses", deadline) || !Edge(step, *bind, SDL_KEYUP, "releases", deadline))
        return false;
    }
    if (StepUntil([&] { return log_.Count(step.line) > lines_before; }, deadline)) return true;
    ADD_FAILURE() << "step \"" << step.what << "\": \"" << step.line << "\" did not come within "
                  << step.deadline.count() << " s";
    return false;
  }

  // Queues the key's event and steps until the pad read logged the edge.
  bool Edge(const WalkStep& step, const qvr1::testing::ButtonBind& bind, uint32_t type, const char* edge,
            Clock::time_point deadline) {
    const std::string message = qvr1::testing::PadEdge(edge, bind.game_bit);
    const size_t before = log_.Count(message);
    QueueKey(type, bind.sdl_key);
    if (StepUntil([&] { return log_.Count(message) > before; }, deadline)) return true;
    ADD_FAILURE() << "step \"" << step.what << "\": \"" << message << "\" did not come";
    return false;
  }

  bool StepUntil(const std::function<bool()>& done, Clock::time_point deadline) {
    while (!done()) {
      if (Clock::now() > deadline) return false;
      app_.StepFrame(nullptr);
    }
    return true;
  }

  Qvr1App& app_;
  const qvr1::testing::LogCapture& log_;
  MomentHold& hold_;
};

bool Refreshing() {
  const char* refresh = std::getenv("QVR1_REFRESH_REFERENCE_PICTURES");
  return refresh != nullptr && std::string(refresh) == "1";
}

// Compares the picture with its reference, or writes it as the reference when refreshing.
void Check(const std::string& name, const rex::ui::FrameImage& shot) {
  const fs::path reference_path = fs::path(QVR1_REFERENCE_PICTURES_DIR) / (name + ".png");
  if (Refreshing()) {
    EXPECT_TRUE(rex::ui::WritePng(shot, reference_path.string())) << reference_path;
    return;
  }
  const fs::path failures = fs::path(QVR1_TEST_OUTPUT_DIR) / "reference_pictures";
  const fs::path seen_path = failures / (name + ".png");
  const fs::path difference_path = failures / (name + "_difference.png");
  fs::remove(seen_path);  // what an earlier run left
  fs::remove(difference_path);
  std::string error;
  const rex::ui::FrameImage reference = qvr1::testing::ReadPng(reference_path.string(), &error);
  const qvr1::testing::PictureComparison comparison = reference.rgba.empty()
                                                          ? qvr1::testing::PictureComparison{false, error, {}}
                                                          : qvr1::testing::ComparePictures(shot, reference);
  if (comparison.matches) return;
  fs::create_directories(failures);
  EXPECT_TRUE(rex::ui::WritePng(shot, seen_path.string())) << seen_path;
  if (!comparison.difference.rgba.empty()) {
    EXPECT_TRUE(rex::ui::WritePng(comparison.difference, difference_path.string())) << difference_path;
  }
  ADD_FAILURE() << name << " does not match its reference " << reference_path << ": " << comparison.summary
                << "\nthe picture and its difference are in " << failures
                << "; scripts/refresh_pictures.sh makes new references";
}

TEST(ReferencePicturesTest, TheStartScreenTheTopMenuAndABattleLookAsTheirReferences) {
  qvr1::testing::ScopedTempDir temp;
  const fs::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  qvr1::testing::LogCapture log;
  FLAGS_qvr1_skip_launcher_storage_() = false;
  FLAGS_user_data_root_storage_() = (temp.path() / "user_data").string();
  std::vector<std::pair<std::string, rex::ui::FrameImage>> shots;
  {
    rex::ui::WindowedAppContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    ASSERT_TRUE(app->OnInitialize());
    for (const auto& [flag, value] : PictureSettings())
      ASSERT_TRUE(rex::cvar::SetFlagByName(flag, value)) << flag << "=" << value;
    MomentHold hold(log);
    app->presenter()->SetNewFrameListener([&] {
      context.Wake();
      hold.OnFrame();
    });
    qvr1::testing::PressPlay();
    ProgramPictures pictures(*app, log, hold);
    ASSERT_TRUE(pictures.Play());
    for (const Moment& moment : Moments()) {
      rex::ui::FrameImage shot = pictures.Take(moment);
      if (shot.rgba.empty()) break;
      shots.emplace_back(moment.picture, std::move(shot));
    }
    hold.Release();
    app->OnDestroy();
  }
  FLAGS_user_data_root_storage_().clear();
  const fs::path settings = qvr1::settings::UserSettingsPath();
  fs::remove(settings);
  fs::remove(settings.string() + ".bak");
  EXPECT_TRUE(log.errors().empty()) << "errors were logged: " << log.errors().front();
  for (const auto& [name, shot] : shots) {
    EXPECT_EQ(shot.width, kWindowWidth) << name;
    EXPECT_EQ(shot.height, kWindowHeight) << name;
    Check(name, shot);
  }
}

}  // namespace
