// The program ended from outside, as a session manager, a window manager or a
// lost X server ends it: SIGTERM in each state (an error message box on screen,
// the launcher, the running game), the window destroyed (a window manager's
// force close) and the display going away. Each run ends promptly, with the exit
// code of its state, its end in its log file, and no crash dump.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "tests/app/program_run.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/host/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qvr1::testing::ProgramRun;
using qvr1::testing::XvfbDisplay;

constexpr auto kStartLimit = 60s;
constexpr auto kEndLimit = 30s;

struct EndCase {
  const char* name;
  bool game_data;  // a test game folder, else one without default.xex
  std::vector<std::string> flags;
  const char* reached;  // the output that shows the state
  std::function<void(ProgramRun&, XvfbDisplay&, const fs::path&)> end;
  int exit_code;
  const char* logged;  // the log line that shows how it ended
};

// Destroys the program's window as a window manager's force close does; the
// display is a server of the test's own, so the window is the only one named so.
void DestroyWindow(ProgramRun&, XvfbDisplay& display, const fs::path& folder) {
  ProgramRun close(QVR1_XDOTOOL, {"search", "--sync", "--name", "^qvr1$", "windowclose"}, display.display(), folder);
  const std::optional<int> status = close.WaitForExit(kEndLimit);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "xdotool failed\n" << close.output();
}

TEST(TerminationTest, SigtermAndALostDisplayOrWindowEndTheProgramInEveryState) {
  const auto sigterm = [](ProgramRun& run, XvfbDisplay&, const fs::path&) { run.Signal(SIGTERM); };
  const auto display_lost = [](ProgramRun&, XvfbDisplay& display, const fs::path&) { display.Stop(); };
  const std::vector<std::string> skip_launcher{"--qvr1_skip_launcher=true"};
  const EndCase cases[] = {
      {"SIGTERM while an error message box is shown",
       false,
       {},
       "Showing the error message box",
       sigterm,
       1,
       "Signal 15 while an error message is shown; exiting"},
      {"SIGTERM at the launcher",
       true,
       {},
       "qvr1: launcher shown, waiting for Play",
       sigterm,
       0,
       "Window close requested"},
      {"SIGTERM while the game runs", true, skip_launcher, "game start-up complete; entering the frame loop", sigterm,
       0, "Title terminated; hard-exiting process."},
      {"the display lost at the launcher",
       true,
       {},
       "qvr1: launcher shown, waiting for Play",
       display_lost,
       1,
       "Exiting after the loss of the display"},
      {"the display lost while the game runs", true, skip_launcher, "game start-up complete; entering the frame loop",
       display_lost, 1, "Exiting after the loss of the display"},
      {"the window destroyed at the launcher",
       true,
       {},
       "qvr1: launcher shown, waiting for Play",
       DestroyWindow,
       1,
       "Exiting after the loss of the window"},
      {"the window destroyed while the game runs", true, skip_launcher,
       "game start-up complete; entering the frame loop", DestroyWindow, 1, "Exiting after the loss of the window"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    qvr1::testing::ScopedTempDir folder;
    const fs::path game = folder.path() / "game";
    if (c.game_data) {
      qvr1::testing::BuildTestGameData(game);
    } else {
      fs::create_directories(game);
    }
    XvfbDisplay display(XvfbDisplay::Use::kPrivateServer);
    ASSERT_TRUE(display.ok()) << display.error();
    const fs::path log_file = folder.path() / "run.log";
    std::vector<std::string> arguments = c.flags;
    arguments.push_back("--log_file=" + log_file.string());
    arguments.push_back(game.string());
    ProgramRun run(QVR1_PROGRAM, arguments, display.display(), folder.path());
    ASSERT_TRUE(run.WaitForOutput(c.reached, kStartLimit)) << run.output();
    c.end(run, display, folder.path());
    const std::optional<int> status = run.WaitForExit(kEndLimit);
    ASSERT_TRUE(status.has_value()) << "still running\n" << run.output();
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << run.output();
    EXPECT_EQ(WEXITSTATUS(*status), c.exit_code) << run.output();
    EXPECT_NE(qvr1::testing::ReadTextFile(log_file).find(c.logged), std::string::npos) << run.output();
    EXPECT_TRUE(run.WaitForOutputEnd(kEndLimit)) << "a process the program started outlived it";
    EXPECT_FALSE(qvr1::testing::AnyCrashDump(folder.path()));
  }
}

// The tests' own Xvfb ends with a test process that dies. It shares the test's
// output, so a server left behind would keep the runner waiting for that output
// to end instead of reporting the crash (here: the death test's own wait).
TEST(TerminationTest, TheTestsOwnXvfbEndsWithATestProcessThatDies) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        XvfbDisplay display(XvfbDisplay::Use::kPrivateServer);
        if (!display.ok()) std::_Exit(2);
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
