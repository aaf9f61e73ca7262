// The program itself (build/src/qvr1) on a damaged copy of the test game data,
// started past the launcher under an Xvfb server of its own. An archive the
// game opens at start-up that cannot be used (cut short, a table that points
// past the end, a folder in its place, missing) is refused whole: the player is
// shown an error box naming the file and why, and the program ends with exit
// code 1 (here by SIGTERM while the box is up, as a session manager ends it).
// An archive whose only fault lies in its last entry, which the start-up chain
// does not read, still opens, and the chain goes on to the start screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/hung_test_deadline.h"
#include "tests/app/test_game_program.h"
#include "tests/support/start/event_scene_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kEndLimit = 30s;
constexpr const char* kBoxShown = "Showing the error message box";
constexpr const char* kStartScreen = "scene flow: switch to scene 3";

// The archive's little-endian table word at `at`.
uint32_t ReadWord(const fs::path& archive, uint64_t at) {
  std::ifstream file(archive, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(at));
  uint8_t bytes[4] = {};
  file.read(reinterpret_cast<char*>(bytes), sizeof(bytes));
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void WriteWord(const fs::path& archive, uint64_t at, uint32_t value) {
  std::fstream file(archive, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(at));
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 24)};
  file.write(bytes, sizeof(bytes));
}

// Where the table keeps entry i's offset and size.
uint64_t OffsetWord(uint32_t entry) { return 8 + 8 * uint64_t{entry}; }
uint64_t SizeWord(uint32_t entry) { return 12 + 8 * uint64_t{entry}; }

// The demo event's bank, an entry the start-up chain reads.
constexpr uint32_t kStartChainEntry = qvr1::testing::kDemoEventBankFile;

struct DamageCase {
  const char* name;
  const char* archive;  // in the game data's "us" folder
  std::function<void(const fs::path&)> damage;
  const char* reason;  // as the box gives it
};

TEST(ProgramArchiveDamageTest, AnArchiveThatCannotBeUsedIsShownInABoxAndTheProgramEnds) {
  const DamageCase cases[] = {
      {"cut in the middle of an entry the start-up chain reads", "data_us.afs",
       [](const fs::path& archive) {
         fs::resize_file(archive, ReadWord(archive, OffsetWord(kStartChainEntry)) +
                                      ReadWord(archive, SizeWord(kStartChainEntry)) / 2);
       },
       "an entry reaches past the end of the file"},
      {"an entry whose size reaches past the end", "data_us.afs",
       [](const fs::path& archive) {
         WriteWord(archive, SizeWord(kStartChainEntry), static_cast<uint32_t>(fs::file_size(archive)));
       },
       "an entry reaches past the end of the file"},
      {"entry data whose offset lies past the end", "data_us.afs",
       [](const fs::path& archive) {
         WriteWord(archive, OffsetWord(0), static_cast<uint32_t>(fs::file_size(archive)) + 2048);
       },
       "the table of contents points past the end of the file"},
      {"a folder in the archive's place", "data_us.afs",
       [](const fs::path& archive) {
         fs::remove(archive);
         fs::create_directory(archive);
       },
       "it is a folder, not a file"},
      {"the voices and music archive missing", "adx_en.afs", [](const fs::path& archive) { fs::remove(archive); },
       "there is no such file"},
      {"the shared archive without its signature", "data_cmn.afs",
       [](const fs::path& archive) { WriteWord(archive, 0, 0); }, "the file does not begin with \"AFS\""},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    qvr1::testing::TestGameProgram program;
    const fs::path archive = program.game() / "us" / c.archive;
    c.damage(archive);
    ASSERT_TRUE(program.Start());
    const bool shown =
        program.run().WaitForOutput(kBoxShown, qvr1::testing::SecondsLeftUntil(qvr1::testing::HungTestDeadline()));
    program.run().Signal(SIGTERM);
    const std::optional<int> status = program.run().WaitForExit(kEndLimit);
    ASSERT_TRUE(shown) << "no error box\n" << program.run().output();
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
    // The box's text is logged as it is shown, and nothing goes on behind the box.
    std::vector<std::string> errors;
    for (const qvr1::testing::LogLine& line : qvr1::testing::ReadLogLines(program.log_file())) {
      if (line.level == "error") errors.push_back(line.message);
    }
    const std::vector<std::string> last_two = {"Failed to load archive (" + archive.string() + "): " + c.reason,
                                               "Signal 15 while an error message is shown; exiting"};
    ASSERT_GE(errors.size(), 2u) << qvr1::testing::ReadTextFile(program.log_file());
    EXPECT_EQ(std::vector<std::string>(errors.end() - 2, errors.end()), last_two)
        << qvr1::testing::ReadTextFile(program.log_file());
  }
}

TEST(ProgramArchiveDamageTest, AnArchiveWhoseOnlyFaultIsItsLastEntryStillOpens) {
  qvr1::testing::TestGameProgram program;
  const fs::path archive = program.game() / "us" / "data_us.afs";
  const uint32_t last = ReadWord(archive, 4) - 1;
  fs::resize_file(archive, ReadWord(archive, OffsetWord(last)) + ReadWord(archive, SizeWord(last)) / 2);
  ASSERT_TRUE(program.Start());
  const bool came =
      program.run().WaitForOutput(kStartScreen, qvr1::testing::SecondsLeftUntil(qvr1::testing::HungTestDeadline()));
  program.End();
  ASSERT_TRUE(came) << "the start screen did not come\n" << program.run().output();
  const std::string log = qvr1::testing::ReadTextFile(program.log_file());
  EXPECT_EQ(log.find(kBoxShown), std::string::npos) << log;
  for (const qvr1::testing::LogLine& line : qvr1::testing::ReadLogLines(program.log_file())) {
    EXPECT_NE(line.level, "error") << line.message;
  }
}

}  // namespace
