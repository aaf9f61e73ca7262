#include "tests/app/key_walk.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "tests/app/hung_test_deadline.h"
#include "tests/app/walk_binds.h"
#include "tests/app/window_capture.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/program_link.h"

namespace qvr1::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kWindowLimit = 120s;  // the game window appears after the game data is mounted
constexpr auto kEndLimit = 30s;
constexpr auto kToolLimit = 30s;
// A picture watch reads the window again after this, or once its line came.
constexpr auto kPictureInterval = 50ms;
constexpr const char* kWindowName = "qvr1";
constexpr const char* kFlowPrefix = "scene flow: ";
// A step's deadline is its longest time at the game's full rate of sixty frames
// a second; the walk waits as long as the same frames take at one a second.
constexpr int kSlowestFrameRateFactor = 60;

// The program's arguments: past the launcher, the keyboard as pad 0 with every
// bind given (so that no saved setting moves a key), frames not tied to a
// display's refresh.
std::vector<std::string> Arguments(const fs::path& log_file, const fs::path& game) {
  std::vector<std::string> arguments = {"--qvr1_skip_launcher=true", "--qvr1_mnk_mode=true", "--qvr1_vsync=false",
                                        "--log_file=" + log_file.string()};
  for (const ButtonBind& bind : kButtonBinds) arguments.push_back(std::string("--") + bind.flag + "=" + bind.key);
  arguments.push_back(game.string());
  return arguments;
}

// The program linked into the walk's folder: the user data it keeps beside
// itself (the saves) is the walk's, so every walk starts without a save and
// leaves none behind.
fs::path WalkProgram(const fs::path& folder) {
  fs::create_directories(folder / "program");
  return LinkProgramInto(QVR1_PROGRAM, folder / "program");
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

KeyWalk::KeyWalk(const std::function<void(const fs::path& game)>& adjust, RunDrawing drawing)
    : program_(WalkProgram(folder_.path())), game_(folder_.path() / "game"), log_file_(folder_.path() / "run.log") {
  BuildTestGameData(game_);
  if (adjust) adjust(game_);
  if (!display_.ok()) ADD_FAILURE() << display_.error();
  Start(drawing);
}

void KeyWalk::Start(RunDrawing drawing) {
  const std::vector<std::string> environment = drawing == RunDrawing::kThroughOpenGl
                                                   ? std::vector<std::string>{"QVR1_NULL_GPU_BACKEND=0"}
                                                   : std::vector<std::string>{};
  run_ = std::make_unique<ProgramRun>(program_, Arguments(log_file_, game_), display_.display(), folder_.path(),
                                      environment);
  at_ = 0;
  pressed_at_ = 0;
  errors_seen_ = 0;
  focused_ = false;
  ended_ = false;
}

void KeyWalk::Restart(RunDrawing drawing) {
  End();
  log_file_ = folder_.path() / ("run_" + std::to_string(++runs_) + ".log");
  Start(drawing);
}

fs::path WriteWalkPicture(const rex::ui::FrameImage& picture, const std::string& what) {
  std::string file = what;
  std::replace_if(
      file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  const fs::path written = fs::path(QVR1_TEST_OUTPUT_DIR) / "walk_pictures" / (file + ".png");
  fs::create_directories(written.parent_path());
  EXPECT_TRUE(rex::ui::WritePng(picture, written.string())) << written;
  return written;
}

bool KeyWalk::Watch(const PictureWatch& watch) {
  const std::string gone = "] " + watch.gone + "\n";
  // The frames the picture may take, waited for as long as they take at one a second.
  const int frames = static_cast<int>(watch.within.count()) * kSlowestFrameRateFactor;
  const Clock::time_point frames_passed = Clock::now() + std::chrono::seconds(frames);
  rex::ui::FrameImage picture;
  std::string failure;
  while (failure.empty()) {
    std::string error;
    picture = CaptureWindow(display_.display(), kWindowName, &error);
    if (picture.rgba.empty()) {
      ADD_FAILURE() << "watching for " << watch.what << ": " << error;
      return false;
    }
    if (watch.shows(picture)) return true;
    if (run_->WaitForOutputAfter(at_, gone, kPictureInterval)) {
      failure = "\"" + watch.gone + "\" came first";
    } else if (Clock::now() > HungTestDeadline()) {
      failure = "the test's time ran out";
    } else if (Clock::now() > frames_passed) {
      failure = "it did not show within " + std::to_string(frames) + " frames, waited for at one a second";
    }
  }
  const fs::path written = WriteWalkPicture(picture, watch.what);
  ADD_FAILURE() << "the window did not show " << watch.what << ": " << failure << "; its last picture is " << written
                << "\n"
                << run_->output();
  return false;
}

bool KeyWalk::Expect(const std::string& what, const std::function<bool(const rex::ui::FrameImage&)>& holds) {
  std::string error;
  const rex::ui::FrameImage picture = CaptureWindow(display_.display(), kWindowName, &error);
  if (picture.rgba.empty()) {
    ADD_FAILURE() << "looking for " << what << ": " << error;
    return false;
  }
  if (holds(picture)) return true;
  ADD_FAILURE() << "the window does not show " << what << "; its picture is " << WriteWalkPicture(picture, what) << "\n"
                << run_->output();
  return false;
}

KeyWalk::~KeyWalk() {
  if (!ended_) End();
}

bool KeyWalk::Walk(std::span<const WalkStep> steps) {
  for (const WalkStep& step : steps) {
    step_start_ = Clock::now();
    const Clock::time_point deadline =
        std::min(step_start_ + step.deadline * kSlowestFrameRateFactor, HungTestDeadline());
    const size_t step_start = at_;
    do {
      for (const std::string& button : step.buttons) {
        if (!Press(step, button, deadline)) return false;
      }
    } while (step.until_the_line && !LineCameAfter(step_start, step.line));
    if (!step.line.empty()) {
      // The line may come while the last button is still held, and the next
      // step's line before the button's release is read.
      at_ = step_start;
      if (!WaitFor(step, step.line, deadline)) return false;
      at_ = std::max(at_, pressed_at_);
    }
    if (!NoErrorDuring(step)) return false;
  }
  return true;
}

bool KeyWalk::Press(const WalkStep& step, const std::string& button, Clock::time_point deadline) {
  // "hold y" and "let go y": the button goes down, or up, alone; the steps between them press others meanwhile.
  enum class Edge { kTap, kDown, kUp } edge = Edge::kTap;
  std::string name = button;
  for (const auto& [prefix, which] : {std::pair{"hold ", Edge::kDown}, std::pair{"let go ", Edge::kUp}}) {
    if (!button.starts_with(prefix)) continue;
    edge = which;
    name = button.substr(std::string_view(prefix).size());
  }
  // "held+pressed": the first button is held down while the second is pressed and released.
  const size_t plus = name.find('+');
  const std::string held = plus == std::string::npos ? name : name.substr(0, plus);
  const ButtonBind* bind = FindButtonBind(held);
  if (bind == nullptr) {
    ADD_FAILURE() << "step \"" << step.what << "\": no pad button is named \"" << held << "\"";
    return false;
  }
  if (!focused_) {
    // Without a window manager the keyboard goes where the pointer is: the
    // window gets the focus and the pointer, and the X test extension's key
    // events then reach it as a person's keys do.
    ProgramRun focus(QVR1_XDOTOOL,
                     {"search", "--sync", "--name", std::string("^") + kWindowName + "$", "windowfocus", "--sync", "%1",
                      "mousemove", "--window", "%1", "8", "8"},
                     display_.display(), folder_.path());
    const std::optional<int> status = focus.WaitForExit(kWindowLimit);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
      ADD_FAILURE() << "step \"" << step.what << "\": the program's window could not be focused\n" << focus.output();
      return false;
    }
    focused_ = true;
  }
  if (edge == Edge::kUp)
    return Xdotool({"keyup", bind->x_key}) && WaitFor(step, PadEdge("releases", bind->game_bit), deadline);
  // A button alone is tapped: its key goes down and up at once, and the
  // keyboard's pad reports the tap for one frame, however slow the frames.
  // A held button's key stays down until the second button's tap was read.
  const bool hold = plus != std::string::npos;
  const std::vector<std::string> down = hold || edge == Edge::kDown
                                            ? std::vector<std::string>{"keydown", bind->x_key}
                                            : std::vector<std::string>{"key", "--delay", "0", bind->x_key};
  if (!Xdotool(down) || !WaitFor(step, PadEdge("presses", bind->game_bit), deadline)) return false;
  pressed_at_ = at_;
  if (edge == Edge::kDown) return true;
  if (hold && (!Press(step, name.substr(plus + 1), deadline) || !Xdotool({"keyup", bind->x_key}))) return false;
  return WaitFor(step, PadEdge("releases", bind->game_bit), deadline);
}

bool KeyWalk::Xdotool(const std::vector<std::string>& arguments) {
  ProgramRun tool(QVR1_XDOTOOL, arguments, display_.display(), folder_.path());
  const std::optional<int> status = tool.WaitForExit(kToolLimit);
  if (status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return true;
  std::string command = "xdotool";
  for (const std::string& argument : arguments) command += " " + argument;
  ADD_FAILURE() << command << " failed\n" << tool.output();
  return false;
}

bool KeyWalk::LineCameAfter(size_t from, const std::string& message) {
  return run_->WaitForOutputAfter(from, "] " + message + "\n", std::chrono::milliseconds(0)).has_value();
}

bool KeyWalk::WaitFor(const WalkStep& step, const std::string& message, Clock::time_point deadline) {
  // A line of the log ends with its message: "... [category] [level] message".
  if (const std::optional<size_t> found =
          run_->WaitForOutputAfter(at_, "] " + message + "\n", SecondsLeftUntil(deadline))) {
    at_ = *found;
    return true;
  }
  ADD_FAILURE() << "step \"" << step.what << "\": \"" << message << "\" did not come within "
                << std::chrono::duration_cast<std::chrono::seconds>(deadline - step_start_).count()
                << " s; the last scene flow state was \"" << LastFlowState() << "\"\n"
                << run_->output();
  return false;
}

bool KeyWalk::NoErrorDuring(const WalkStep& step) {
  const std::vector<std::string> errors = ErrorLines(run_->output());
  if (errors.size() == errors_seen_) return true;
  ADD_FAILURE() << "step \"" << step.what << "\": errors were logged\n"
                << Joined({errors.begin() + static_cast<ptrdiff_t>(errors_seen_), errors.end()});
  errors_seen_ = errors.size();
  return false;
}

std::vector<std::string> KeyWalk::ErrorLines(const std::string& text) const {
  std::vector<std::string> errors;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t message = std::string::npos;
    for (const char* level : {"] [error] ", "] [critical] "}) {
      if (const size_t at = line.find(level); at != std::string::npos) message = at + std::string_view(level).size();
    }
    if (message == std::string::npos) continue;
    const std::string_view text_of_line = std::string_view(line).substr(message);
    if (std::none_of(allowed_errors_.begin(), allowed_errors_.end(),
                     [&](const std::string& allowed) { return text_of_line.starts_with(allowed); })) {
      errors.push_back(line);
    }
  }
  return errors;
}

std::string KeyWalk::LastFlowState() {
  const std::string text = run_->output();
  const size_t at = text.rfind(kFlowPrefix);
  if (at == std::string::npos) return "none yet";
  const size_t start = at + std::string_view(kFlowPrefix).size();
  return text.substr(start, text.find('\n', start) - start);
}

void KeyWalk::End() {
  ended_ = true;
  run_->Signal(SIGTERM);
  const std::optional<int> status = run_->WaitForExit(kEndLimit);
  if (!status) {
    ADD_FAILURE() << "still running " << kEndLimit.count() << " s after SIGTERM\n" << run_->output();
    return;
  }
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << "no clean exit after SIGTERM (wait status " << *status << ")\n"
      << run_->output();
  const std::vector<std::string> errors = ErrorLines(ReadTextFile(log_file_));
  EXPECT_TRUE(errors.empty()) << "the log holds errors\n" << Joined(errors);
  EXPECT_FALSE(AnyCrashDump(folder_.path()));
}

}  // namespace qvr1::testing
