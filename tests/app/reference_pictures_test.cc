// The whole program's pictures at twelve moments of two walks by keys on the
// test game data, compared with the references kept in
// tests/app/reference_pictures. Game mode 1's route: the start screen waiting
// for START, its title menu's opening, the top menu's menu, the mode's opening event scene with its
// title card, the flow's screen saving, screen P as its card comes in, the
// mode's preset battle against the computer a second into its fight, both
// fighters and the HUD in view (the README's picture), and early in the result
// of the round the computer wins. The tournament's route, from the top menu:
// its grid after screen I's choice, its bracket's draw turning the entrants
// over, its first match announcement and its battle halfway through the intro.
// Each route is a test of its own, built into a program of its own
// (tests/app/CMakeLists.txt), so that each has its folder for the user's data
// and the settings file and CTest runs them side by side. A walk runs inside
// the test's process, and each picture is the frame the game presented
// a fixed number of frames after the moment's log line, the game's thread held
// in its present until the frame was read back. The game steps once a frame,
// and every key is queued, as the window's event, while the game is held on a
// fixed frame after its step's line; the save's dialogs, which stay up for a
// time, count it in frames. And every frame, before it goes on, waits for the
// work it started on the game's other threads (tests/app/background_work.h),
// and the audio device plays the game's time (tests/app/game_time_audio.h): a
// screen's files then load, and a stream starts and ends, in the same frames
// in every run, and so the random numbers, which step every frame, and the
// fight's moves come out the same however loaded the machine.
//
// With QVR1_REFRESH_REFERENCE_PICTURES=1 the pictures are written as the new
// references instead (scripts/refresh_pictures.sh). A picture that does not
// match is written, with its difference, to the folder the failure names.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/control/constants.h"
#include "game/services/save/save_services.h"
#include "rex/cvar/registry.h"
#include "rex/filesystem/executable_folder.h"
#include "rex/ui/frame_image.h"
#include "rex/ui/windowed_app_context.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/qvr1_app.h"
#include "tests/app/background_work.h"
#include "tests/app/game_time_audio.h"
#include "tests/app/hung_test_deadline.h"
#include "tests/app/key_walk.h"
#include "tests/app/launcher_play.h"
#include "tests/app/picture_compare.h"
#include "tests/app/walk_binds.h"
#include "tests/app/walk_routes.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"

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
      {"qvr1_anisotropic", "0"},
  };
  for (const qvr1::testing::ButtonBind& bind : qvr1::testing::kButtonBinds) settings.emplace_back(bind.flag, bind.key);
  return settings;
}

constexpr const char* kModuleLaunch = "OnPreLaunchModule - about to launch guest thread";
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
// How long a frame waits for the work of other threads: far longer than a
// chunk read, a decompression or a stream's start take on a loaded machine.
constexpr std::chrono::milliseconds kBackgroundWorkLimit{10000};

// The save layer's clock in the pictures' run: the frames presented, at sixty
// a second. The save's dialogs stay up for a time on it, and so for the same
// frames in every run, as the keys fall on the same frames.
std::atomic<uint32_t> g_presented_frames{0};
uint32_t PresentedFramesAsTicks() { return g_presented_frames.load() * 1000u / 60u; }

// Holds the game's thread in the present of chosen frames until the UI thread
// releases it. The frames are counted on the game's thread as they reach the
// presenter, the frame each step's line came with is found there too (the
// walk's lines in order, each after the previous one), and every key is
// queued while the game is held: so each key falls on the same frame of the
// game in every run however loaded the machine, and the frames the menus take,
// with the random numbers the fight draws, come out the same. Every frame
// first waits for the work of other threads it started (background_work.h)
// and plays its sixtieth of a second of sound (game_time_audio.h).
class FrameHold {
 public:
  // `lines`: the line of every step of the walk, in order.
  FrameHold(const qvr1::testing::LogCapture& log, std::vector<std::string> lines)
      : log_(log), lines_(std::move(lines)), line_frames_(lines_.size(), 0) {}

  // From the UI thread, while the game is held or before it starts: holds the
  // frame `frames` after the one step `step`'s line came with (counting that
  // one), or the next frame when that has passed (while the step's keys went
  // down and up).
  void HoldAtLine(size_t step, int frames) {
    std::lock_guard lock(mutex_);
    if (line_frames_[step] == 0) {
      pending_ = {step, frames};
      hold_at_ = 0;
      return;
    }
    pending_.reset();
    hold_at_ = std::max(line_frames_[step] + frames - 1, frame_ + 1);
  }
  // Holds the frame `frames` after the one held now.
  void HoldAfter(int frames) {
    std::lock_guard lock(mutex_);
    pending_.reset();
    hold_at_ = frame_ + frames;
  }

  // On the game's thread, as a frame reaches the presenter: after the work
  // the frame started on other threads is over.
  void OnFrame() {
    if (settling_) {
      std::string running = qvr1::testing::WaitForBackgroundWork(kBackgroundWorkLimit);
      if (running.empty()) running = audio_.PlayFrame(kBackgroundWorkLimit);
      if (!running.empty() && !late_work_reported_.exchange(true))
        ADD_FAILURE() << running << " was still under way " << kBackgroundWorkLimit.count()
                      << " ms after a frame reached the presenter";
    }
    std::unique_lock lock(mutex_);
    ++frame_;
    g_presented_frames.store(static_cast<uint32_t>(frame_));
    FindLines();
    if (frame_ != hold_at_) return;
    held_ = true;
    changed_.wait(lock, [&] { return !held_; });
  }
  bool held() {
    std::lock_guard lock(mutex_);
    return held_;
  }
  int frame() {
    std::lock_guard lock(mutex_);
    return frame_;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  // Lets the game run on with no hold and no wait to come.
  void ReleaseForGood() {
    settling_ = false;
    audio_.Release();
    {
      std::lock_guard lock(mutex_);
      pending_.reset();
      hold_at_ = 0;
      held_ = false;
    }
    changed_.notify_all();
  }

 private:
  // Gives the lines logged since the last frame to the steps still waiting.
  void FindLines() {
    const std::vector<std::string> logged = log_.MessagesFrom(read_);
    for (const std::string& message : logged) {
      ++read_;
      if (found_ == lines_.size() || message != lines_[found_]) continue;
      line_frames_[found_] = frame_;
      if (pending_ && pending_->step == found_) {
        hold_at_ = frame_ + pending_->frames - 1;
        pending_.reset();
      }
      ++found_;
    }
  }

  struct PendingHold {
    size_t step;
    int frames;
  };

  const qvr1::testing::LogCapture& log_;
  const std::vector<std::string> lines_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int frame_ = 0;                       // the frames presented so far
  int hold_at_ = 0;                     // the frame to hold; 0 for none
  std::vector<int> line_frames_;        // by step: the frame its line came with; 0 before it
  size_t found_ = 0;                    // the steps whose lines came
  size_t read_ = 0;                     // the log's messages looked at
  std::optional<PendingHold> pending_;  // a hold at a line still to come
  bool held_ = false;
  qvr1::testing::GameTimeAudio audio_;  // the engine's output while the frames are held
  std::atomic<bool> settling_ = true;   // whether each frame waits for the work of other threads
  std::atomic<bool> late_work_reported_ = false;
};

// The frames from a step's line to its next step's first key, from a key's
// press to its release, and from a release to the next key's press: enough for
// every screen of the walk to take its input.
constexpr int kFramesBeforeKeys = 30;
// A step's deadline is its longest time at the game's full rate: its frames at sixty a second.
constexpr int kFullFrameRate = 60;
constexpr const char* kFlowPrefix = "scene flow: ";
constexpr int kKeyDownFrames = 4;
constexpr int kKeyUpFrames = 8;

// A moment pictured: the steps that lead to it from the previous one, and the
// frames after its last step's line at which the picture is taken, once what
// fades in has settled.
struct Moment {
  std::string picture;  // the reference's file name, without ".png"
  std::vector<WalkStep> steps;
  int frames_after;
};

// Game mode 1's route: from the program's start through the start screen and
// the top menu into the mode's first chapter, its battle lost.
std::vector<Moment> Mode1Moments() {
  const std::vector<WalkStep> to_top_menu = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> to_battle = qvr1::testing::WalkMode1IntoTheFight();
  // START opens the title menu, which takes the keys once its opening has played.
  const WalkStep& menu = to_top_menu[1];
  std::vector<WalkStep> to_ring(to_top_menu.begin() + 2, to_top_menu.end());
  to_ring.insert(to_ring.begin(), {"the title menu takes the keys", {}, menu.line, menu.deadline});
  return {
      {"start_screen", {to_top_menu.front()}, 60},
      // The title menu's opening, halfway: its labels coming in, and the cursor's bar on the item the cursor
      // starts on (the second of two).
      {"start_menu_opening",
       {{"START plays the title menu's opening", menu.buttons, "start screen: SceneAMenuOpenState", menu.deadline}},
       3},
      {"top_menu", to_ring, 60},
      // Game mode 1's opening event scene, its title card up.
      {"event_scene", {to_battle.front()}, 20},
      // The flow's own screen after the follow-up: its save's dialog says
      // what it does.
      {"flow_screen", {to_battle[1], {"the flow's screen saves the record", {}, "dialog: DialogStateWrite", 120s}}, 20},
      // Screen P as its card comes in: the banner over the card's first
      // frames, and no prompt yet, which waits for the card.
      {"screen_p_card", {to_battle.begin() + 2, to_battle.begin() + 4}, 3},
      {"battle",
       {to_battle.begin() + 4, to_battle.end()},
       // A second into the fight: both fighters and the HUD in view, the
       // computer's first moves drawn from the random numbers. The
       // README's picture.
       60},
      // The player stands still and is knocked out: early in the round's
      // result, its call over the result camera's view of the loser, the
      // knock-out's call gone.
      {"battle_result",
       {
           {"the computer knocks the player out", {}, "battle: round phase decided", 900s},
           {"the round's result shows the loser", {}, "battle: round phase result", 120s},
       },
       10},
  };
}

// The tournament's route: from the program's start through the start screen
// into the top menu, whose ring leads through screen I and the grid to the
// tournament's bracket.
std::vector<Moment> TournamentMoments() {
  std::vector<WalkStep> to_grid = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> to_bracket = qvr1::testing::WalkIntoTheBracket();
  const auto grid = std::find_if(to_bracket.begin(), to_bracket.end(),
                                 [](const WalkStep& step) { return step.line == "front side: FrontMenuInputOnePad"; });
  to_grid.insert(to_grid.end(), to_bracket.begin(), grid + 1);
  std::vector<WalkStep> to_draw(grid + 1, to_bracket.end());
  to_draw.push_back({"the entrants are drawn and turn over", {}, "bracket: BracketStateRevealEntrants", 180s});
  const std::vector<WalkStep> to_announcement = {
      {"the player browses the bracket", {}, "bracket: BracketStateBrowse", 300s},
      {"A confirms the match", {"a"}, "bracket: BracketStateZoomIn", 60s},
      {"the match announcement opens", {}, "match announcement: AnnounceOpenState", 120s},
      {"the models slide in and the fighters are named", {}, "match announcement: AnnounceWaitVoicesState", 180s},
  };
  return {
      // The grid as it takes the pick after screen I's choice of the size:
      // the backdrop and the mode's heading behind it, nothing of the
      // choice's panel and keys left over. The picture is taken as the
      // walk's next key would be pressed, so the keys fall as without it.
      {"front_grid", to_grid, kFramesBeforeKeys},
      // The bracket's draw as its entrants turn over one after another, a
      // beat apart: 36 frames in, the third entrant drawn turns its face in
      // at half its width, where a box turning over must not stand as a black
      // square.
      {"bracket_draw", to_draw, 36},
      // The tournament's first match announced: the two fighters either side
      // of the "VS" plate while they are named (the names take longer than
      // these frames), under sparks.
      {"match_announcement", to_announcement, 30},
      // The announced match's battle halfway through its intro: the
      // fighters' entrances in the arena that the stage's backdrop and sky
      // close.
      {"battle_intro",
       {
           {"the announcement leads to the battle", {}, "scene flow: FlowM3BattleWait", 180s},
           {"the battle's intro", {}, "battle: round phase intro", 180s},
       },
       static_cast<int>(kIntroEndTime) / 2},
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
// the window's events while the game is held, and takes the held frames.
class ProgramPictures {
 public:
  ProgramPictures(Qvr1App& app, const qvr1::testing::LogCapture& log, FrameHold& hold)
      : app_(app), log_(log), hold_(hold) {}

  // Steps until the launcher's Play (Enter, queued) launches the game, and
  // releases Enter, so that the game does not find START held on the pad.
  bool Play() {
    if (!StepUntil([&] { return log_.Contains(kModuleLaunch); }, std::numeric_limits<int>::max())) {
      ADD_FAILURE() << "the launcher's Play did not launch the game";
      return false;
    }
    QueueKey(SDL_KEYUP, SDLK_RETURN);
    app_.StepFrame(nullptr);
    return true;
  }

  // Runs the steps and takes the moment's picture, from the frame held after
  // its last step's line, where the game stays for the next moment's keys; an
  // empty picture (after a test failure naming the step) when a step's line
  // did not come.
  rex::ui::FrameImage Take(const Moment& moment) {
    for (size_t i = 0; i < moment.steps.size(); ++i) {
      const bool last = i + 1 == moment.steps.size();
      if (!Walk(moment.steps[i], last ? moment.frames_after : kFramesBeforeKeys)) return {};
      ++step_;
    }
    rex::ui::FrameImage shot;
    app_.StepFrame(&shot);
    return shot;
  }

 private:
  // Presses the step's buttons from the frame held (at the first step, the
  // game runs on from its start) and holds the frame `frames_after` its line.
  bool Walk(const WalkStep& step, int frames_after) {
    const int last_frame = hold_.frame() + static_cast<int>(step.deadline.count()) * kFullFrameRate;
    for (const std::string& button : step.buttons) {
      const qvr1::testing::ButtonBind* bind = qvr1::testing::FindButtonBind(button);
      if (bind == nullptr) {
        ADD_FAILURE() << "step \"" << step.what << "\": no pad button is named \"" << button << "\"";
        return false;
      }
      if (!Edge(step, *bind, SDL_KEYDOWN, "presses", kKeyDownFrames, last_frame) ||
          !Edge(step, *bind, SDL_KEYUP, "releases", kKeyUpFrames, last_frame))
        return false;
    }
    hold_.HoldAtLine(step_, frames_after);
    hold_.Release();
    if (StepUntil([&] { return hold_.held(); }, last_frame)) return true;
    ADD_FAILURE() << "step \"" << step.what << "\": \"" << step.line << "\" and the " << frames_after
                  << " frames from it did not come by the game's frame " << last_frame << " (it is at frame "
                  << hold_.frame() << "); the last scene flow state was \"" << LastFlowState() << "\"";
    return false;
  }

  // Queues the key's event while the game is held, lets the game run to the
  // frame `frames` later, and expects the pad read to have logged the edge.
  bool Edge(const WalkStep& step, const qvr1::testing::ButtonBind& bind, uint32_t type, const char* edge, int frames,
            int last_frame) {
    const std::string message = qvr1::testing::PadEdge(edge, bind.game_bit);
    const size_t before = log_.Count(message);
    QueueKey(type, bind.sdl_key);
    app_.StepFrame(nullptr);  // the window's events reach the keyboard's state
    hold_.HoldAfter(frames);
    hold_.Release();
    if (!StepUntil([&] { return hold_.held(); }, last_frame)) {
      ADD_FAILURE() << "step \"" << step.what << "\": the game did not run " << frames << " frames past the key's "
                    << (type == SDL_KEYDOWN ? "press" : "release");
      return false;
    }
    if (log_.Count(message) > before) return true;
    ADD_FAILURE() << "step \"" << step.what << "\": \"" << message << "\" did not come in " << frames << " frames";
    return false;
  }

  // Steps the UI loop until `done`: false once the game is past `last_frame`,
  // or when the test's limit ends a hung game (hung_test_deadline.h).
  bool StepUntil(const std::function<bool()>& done, int last_frame) {
    const Clock::time_point hung = qvr1::testing::HungTestDeadline();
    while (!done()) {
      if (hold_.frame() > last_frame || Clock::now() > hung) return false;
      app_.StepFrame(nullptr);
    }
    return true;
  }

  std::string LastFlowState() const {
    const std::vector<std::string> messages = log_.MessagesFrom(0);
    const auto last = std::find_if(messages.rbegin(), messages.rend(),
                                   [](const std::string& message) { return message.starts_with(kFlowPrefix); });
    return last == messages.rend() ? "none yet" : last->substr(std::string_view(kFlowPrefix).size());
  }

  Qvr1App& app_;
  const qvr1::testing::LogCapture& log_;
  FrameHold& hold_;
  size_t step_ = 0;  // the walk's step under way, counted over every moment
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

// Walks a route from the program's start, takes its moments' pictures and
// compares each with its reference.
void WalkAndCompare(const std::vector<Moment>& moments) {
  qvr1::testing::ScopedTempDir temp;
  const fs::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  qvr1::testing::LogCapture log;
  FLAGS_qvr1_skip_launcher_storage_() = false;
  // The program keeps the user's data beside itself, in this suite's own folder:
  // the walk starts without a save and leaves none behind.
  const fs::path user_data = rex::filesystem::GetExecutableFolder() / "user_data";
  fs::remove_all(user_data);
  std::vector<std::pair<const Moment*, rex::ui::FrameImage>> shots;
  {
    rex::ui::WindowedAppContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    ASSERT_TRUE(app->OnInitialize());
    for (const auto& [flag, value] : PictureSettings())
      ASSERT_TRUE(rex::cvar::SetFlagByName(flag, value)) << flag << "=" << value;
    std::vector<std::string> lines;
    for (const Moment& moment : moments) {
      for (const WalkStep& step : moment.steps) lines.push_back(step.line);
    }
    FrameHold hold(log, lines);
    app->presenter()->SetNewFrameListener([&] {
      context.Wake();
      hold.OnFrame();
    });
    SetSaveTickSource(&PresentedFramesAsTicks);
    qvr1::testing::PressPlay();
    ProgramPictures pictures(*app, log, hold);
    ASSERT_TRUE(pictures.Play());
    for (const Moment& moment : moments) {
      rex::ui::FrameImage shot = pictures.Take(moment);
      if (shot.rgba.empty()) break;
      shots.emplace_back(&moment, std::move(shot));
    }
    hold.ReleaseForGood();
    app->OnDestroy();
  }
  SetSaveTickSource(nullptr);
  fs::remove_all(user_data);
  const fs::path settings = qvr1::settings::UserSettingsPath();
  fs::remove(settings);
  fs::remove(settings.string() + ".bak");
  EXPECT_TRUE(log.errors().empty()) << "errors were logged: " << log.errors().front();
  EXPECT_EQ(shots.size(), moments.size()) << "the walk did not reach every moment";
  for (const auto& [moment, shot] : shots) {
    EXPECT_EQ(shot.width, kWindowWidth) << moment->picture;
    EXPECT_EQ(shot.height, kWindowHeight) << moment->picture;
    Check(moment->picture, shot);
  }
}

TEST(ReferencePicturesTest,
     Mode1sRouteTheStartScreenTheTopMenuAnEventTheFlowsScreenABattlesFightAndResultLookAsTheirReferences) {
  WalkAndCompare(Mode1Moments());
}

TEST(ReferencePicturesTest,
     TournamentsRouteTheGridTheBracketsDrawAMatchAnnouncementAndABattlesIntroLookAsTheirReferences) {
  WalkAndCompare(TournamentMoments());
}

}  // namespace
