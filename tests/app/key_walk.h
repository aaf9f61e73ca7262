// A walk through the whole program by keys, as a player makes it: the program
// (build/src/qvr1, run from a link in the walk's own folder, beside which it
// keeps the user's data with the saves) on the test game data, under an Xvfb
// server of its own, past the launcher, with the keyboard standing in for pad 0.
// A walk is a table of
// steps; each presses pad buttons in turn, named by their binds ("start", "a",
// "down"), and then waits for a log line. A button is tapped (its key goes
// down and up in one go), which the keyboard's pad reports down for one frame
// however slowly the frames come, so that the game's repeat of a held button
// never fires; the walk goes on once the game's pad read logged its press and
// its release.
//
// A walk may also look at the window's picture (window_capture.h): a picture
// watch reads it again and again until it shows what is looked for, and fails
// once a line comes after which the picture can no longer show it, or once the
// frames it may take have passed, counted as a step's deadline is: a screen that
// waits for a press never logs the line, and its wrong picture fails the watch
// as soon as the game has had those frames even at one a second.
//
// The walk fails (as a test failure) on a step whose line does not come by its
// deadline, naming the step and the last scene flow state: a safety net that
// ends a hung walk, large enough for a game drawing one frame a second; on any line logged
// at the error level or above; and, when it ends, on a program that does not
// exit cleanly after SIGTERM.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rex/ui/frame_image.h"
#include "tests/app/program_run.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/host/xvfb_display.h"

namespace qvr1::testing {

struct WalkStep {
  std::string what;  // names the step in a failure
  // Pressed and released one after another; "y+right" holds Y down while Right is pressed and released, "hold y"
  // presses Y and keeps it down for the steps that follow until "let go y" releases it.
  std::vector<std::string> buttons;
  std::string line;  // a log message waited for, after the previous step's; none when empty
  // The presses and the line together at most, at the game's full rate of 60
  // frames a second; a walk outside the program waits as long as those frames
  // take at one a second, within the test's limit (hung_test_deadline.h).
  std::chrono::seconds deadline;
  // The buttons are pressed again, in turn, until the line has come (a fight's attacks until it is decided).
  bool until_the_line = false;
};

// What a walk looks for in the window's picture.
struct PictureWatch {
  std::string what;  // names what is looked for in a failure, and (letters and digits kept) the picture's file
  // Asked of each picture read until it holds; it may keep what it saw in
  // earlier pictures (a picture that differs from the first one lit).
  std::function<bool(const rex::ui::FrameImage&)> shows;
  std::string gone;  // a log message after which the picture can no longer show it
  // The most the picture takes to show from the last step's line on, at the game's full rate of 60 frames a second.
  std::chrono::seconds within = std::chrono::seconds(2);
};

// Writes `picture` to the suite's output folder, named after `what` (letters and digits kept); the file's path.
std::filesystem::path WriteWalkPicture(const rex::ui::FrameImage& picture, const std::string& what);

// Whether a run draws its frames.
enum class RunDrawing {
  kAsTheSuite,     // as the suite's environment says (the null GPU back end draws nothing)
  kThroughOpenGl,  // every frame through OpenGL, on the rasteriser threads the suite gives
};

class KeyWalk {
 public:
  // Builds the test game data in a folder of the walk's own, lets `adjust` change
  // it (when given), and starts the program on it, drawing as `drawing` says.
  explicit KeyWalk(const std::function<void(const std::filesystem::path& game)>& adjust = nullptr,
                   RunDrawing drawing = RunDrawing::kAsTheSuite);
  ~KeyWalk();  // ends the program (as End does) when it still runs
  KeyWalk(const KeyWalk&) = delete;
  KeyWalk& operator=(const KeyWalk&) = delete;

  // Runs the steps in order; false (after a test failure naming the step) at
  // the first one that did not reach its line by its deadline or during which
  // an error was logged.
  bool Walk(std::span<const WalkStep> steps);
  // Ends the program by SIGTERM and expects a clean exit and no error line in the log file.
  void End();
  // A line logged as an error whose message starts with the text fails neither a
  // step nor the end: the line a broken file of the walk's own game data is meant to give.
  void AllowError(std::string message) { allowed_errors_.push_back(std::move(message)); }
  // Ends the program (as End does) and starts it again on the same game data
  // and user data, as a player starting it a second time; its log goes to a
  // file of its own (run_2.log, ...), and the next steps walk the new run.
  void Restart(RunDrawing drawing = RunDrawing::kAsTheSuite);
  // Reads the window's picture from the last step's line on until the watch's
  // `shows` holds: false (after a test failure naming the watch, with the last
  // picture written to the suite's output folder) when its `gone` line came
  // first, its frames passed, or a picture could not be read.
  bool Watch(const PictureWatch& watch);
  // Reads the window's picture once, for what stands still from the last
  // step's line on: false (after a test failure naming `what`, with the
  // picture written to the suite's output folder) when `holds` is not true of
  // it, or no picture could be read.
  bool Expect(const std::string& what, const std::function<bool(const rex::ui::FrameImage&)>& holds);

  const std::filesystem::path& game() const { return game_; }
  const std::filesystem::path& log_file() const { return log_file_; }
  // The program's console output so far.
  std::string output() { return run_->output(); }

 private:
  void Start(RunDrawing drawing);
  bool Press(const WalkStep& step, const std::string& button, std::chrono::steady_clock::time_point deadline);
  bool Xdotool(const std::vector<std::string>& arguments);
  // Waits for a line with the message up to the deadline: false (after a
  // failure naming the step) when it did not come.
  bool WaitFor(const WalkStep& step, const std::string& message, std::chrono::steady_clock::time_point deadline);
  // Whether the log holds `message` after its byte `from`, without waiting.
  bool LineCameAfter(size_t from, const std::string& message);
  bool NoErrorDuring(const WalkStep& step);
  std::string LastFlowState();
  std::vector<std::string> ErrorLines(const std::string& text) const;

  ScopedTempDir folder_;
  std::filesystem::path program_;
  std::filesystem::path game_;
  std::filesystem::path log_file_;
  XvfbDisplay display_{XvfbDisplay::Use::kPrivateServer};
  std::unique_ptr<ProgramRun> run_;
  std::vector<std::string> allowed_errors_;
  std::chrono::steady_clock::time_point step_start_;
  size_t at_ = 0;           // the output read so far: each wait looks past it
  size_t pressed_at_ = 0;   // the output read when the last press was seen
  size_t errors_seen_ = 0;  // the error lines already reported
  bool focused_ = false;    // the program's window has the keyboard
  bool ended_ = false;
  int runs_ = 1;  // the program's starts so far
};

}  // namespace qvr1::testing
