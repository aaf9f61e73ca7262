// The program itself (build/src/qvr1) on the test game data with a mod that the
// archive cannot hold, started past the launcher under an Xvfb server of its own:
// the mod replaces entry 54 of us/data_us.afs (a page of the first screen) by a
// file one byte larger than the 65,535 sectors an entry can be, and entries past
// the archive's count. Each of its files is logged as not used, with why; the
// archive opens with its own entries and the start-up chain goes on through the
// first screen and the demo event to the start screen, with no error logged.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/test_game_program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The start screen comes about 14 s after the start on an idle machine; the
// limit leaves room for a loaded one, where the software rasteriser holds the
// game to a tenth of its pace.
constexpr auto kStartScreenLimit = 600s;
constexpr const char* kStartScreen = "scene flow: switch to scene 3";
constexpr uint64_t kOneTooMany = uint64_t{65535} * 2048 + 1;

TEST(ProgramArchiveModLimitsTest, AModTheArchiveCannotHoldIsLoggedAndTheGameGoesOn) {
  qvr1::testing::TestGameProgram program;
  const fs::path archive = program.game() / "mods" / "huge" / "us" / "data_us.afs";
  fs::create_directories(archive);
  const struct {
    const char* entry;
    uint64_t size;
  } files[] = {{"54", kOneTooMany}, {"2993", 10}, {"5000", 10}, {"4294967295", 10}};
  for (const auto& file : files) {
    std::ofstream(archive / file.entry).put('x');
    fs::resize_file(archive / file.entry, file.size);  // sparse
  }

  ASSERT_TRUE(program.Start());
  const bool started = program.run().WaitForOutput(kStartScreen, kStartScreenLimit);
  program.End();
  ASSERT_TRUE(started) << "the start screen did not come within the limit\n" << program.run().output();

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
  for (const qvr1::testing::LogLine& line : qvr1::testing::ReadLogLines(program.log_file())) {
    if (line.level == "error") errors.push_back(line.message);
    if (line.message.starts_with("mods: ") && line.message.find(" is not used: ") != std::string::npos) {
      not_used.push_back(line.message.substr(6));
    }
  }
  ASSERT_EQ(not_used.size(), std::size(expected)) << ::testing::PrintToString(not_used);
  for (size_t i = 0; i < not_used.size(); ++i) {
    EXPECT_TRUE(not_used[i].starts_with(expected[i].start) && not_used[i].ends_with(expected[i].end)) << not_used[i];
  }
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
