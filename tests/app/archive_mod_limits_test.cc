// The program itself (build/src/qvr1) on the test game data with a mod that the
// archive cannot hold, started past the launcher under an Xvfb server of its own:
// the mod replaces entry 54 of us/data_us.afs (a page of the first screen) by a
// file one byte larger than the 65,535 sectors an entry can be, and entries past
// the archive's count. Each of its files is logged as not used, with why; the
// archive opens with its own entries and the start-up chain goes on through the
// first screen and the demo event to the start screen, with no error logged.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_run.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The start screen comes about 14 s after the start on an idle machine; the
// limit leaves room for a loaded one, where the software rasteriser holds the
// game to a tenth of its pace.
constexpr auto kStartScreenLimit = 600s;
constexpr auto kExitLimit = 30s;
constexpr const char* kStartScreen = "scene flow: switch to scene 3";
constexpr uint64_t kOneTooMany = uint64_t{65535} * 2048 + 1;

TEST(ProgramArchiveModLimitsTest, AModTheArchiveCannotHoldIsLoggedAndTheGameGoesOn) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path game = folder.path() / "game";
  qvr1::testing::BuildTestGameData(game);
  const fs::path archive = game / "mods" / "huge" / "us" / "data_us.afs";
  fs::create_directories(archive);
  const struct {
    const char* entry;
    uint64_t size;
  } files[] = {{"54", kOneTooMany}, {"2993", 10}, {"5000", 10}, {"4294967295", 10}};
  for (const auto& file : files) {
    std::ofstream(archive / file.entry).put('x');
    fs::resize_file(archive / file.entry, file.size);  // sparse
  }

  qvr1::testing::XvfbDisplay display(qvr1::testing::XvfbDisplay::Use::kPrivateServer);
  ASSERT_TRUE(display.ok()) << display.error();
  const fs::path log_file = folder.path() / "run.log";
  qvr1::testing::ProgramRun run(QVR1_PROGRAM,
                                {"--qvr1_skip_launcher=true", "--log_file=" + log_file.string(), game.string()},
                                display.display(), folder.path());
  const bool started = run.WaitForOutput(kStartScreen, kStartScreenLimit);
  run.Signal(SIGTERM);
  EXPECT_TRUE(run.WaitForExit(kExitLimit).has_value()) << "still running after SIGTERM";
  ASSERT_TRUE(started) << "the start screen did not come within the limit\n" << run.output();

  // Each file's line: "mods: <file> is not used: " and why, which names the archive by its guest path.
  const std::string real = fs::canonical(archive).string();
  const struct {
    std::string start;
    std::string end;
  } expected[] = {
      {real + "/54 is not used: its 134215681 bytes are more than the 134215680 (65535 sectors) an entry of ",
       "\\us\\data_us.afs can hold; entry 54 keeps its own"},
      {real + "/2993 is not used: ", "\\us\\data_us.afs holds 2993 entries"},
      {real + "/5000 is not used: ", "\\us\\data_us.afs holds 2993 entries"},
      {real + "/4294967295 is not used: ", "\\us\\data_us.afs holds 2993 entries"},
  };
  std::vector<std::string> errors, not_used;
  std::istringstream lines(qvr1::testing::ReadTextFile(log_file));
  for (std::string line; std::getline(lines, line);) {
    if (line.find("] [error] ") != std::string::npos) errors.push_back(line);
    const size_t message = line.find("] mods: ");
    if (message != std::string::npos && line.find(" is not used: ") != std::string::npos) {
      not_used.push_back(line.substr(message + 8));
    }
  }
  ASSERT_EQ(not_used.size(), std::size(expected)) << ::testing::PrintToString(not_used);
  for (size_t i = 0; i < not_used.size(); ++i) {
    EXPECT_TRUE(not_used[i].starts_with(expected[i].start) && not_used[i].ends_with(expected[i].end)) << not_used[i];
  }
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
