// The program started from a folder of its own, where its log folder goes, and
// with no display, so that it ends at once: it says on the terminal where its
// log goes, or, from a folder it may not write, that it writes none and why.
// The read-only folder is run without the permission overrides root has.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/program_run.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kExitLimit = 60s;
constexpr const char* kLogNamed = "qvr1: the log of this run is ";
constexpr const char* kNoLog = "qvr1: no log file for this run: ";

// The rest of the output's first line that holds `prefix`, after it; nothing when none does.
std::optional<std::string> LineAfter(const std::string& output, const std::string& prefix) {
  const size_t at = output.find(prefix);
  if (at == std::string::npos) return std::nullopt;
  const size_t start = at + prefix.size();
  return output.substr(start, output.find('\n', start) - start);
}

// The files in the folder; none when it is not there.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    files.push_back(it->path());
  }
  return files;
}

TEST(LogFileTest, TheTerminalIsToldWhereTheLogGoesOrWhyThereIsNone) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path game = folder.path() / "game";
  qvr1::testing::BuildTestGameData(game);
  const fs::path program_folder = folder.path() / "program";
  fs::create_directories(program_folder);
  const fs::path program = program_folder / "qvr1";
  fs::copy_file(QVR1_PROGRAM, program);
  const fs::path logs = program_folder / "logs";

  struct Case {
    const char* what;
    bool writable;
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {"a program folder it may write", true, {program.string(), game.string()}},
      {"a read-only program folder",
       false,
       {QVR1_SETPRIV, "--bounding-set=-dac_override,-dac_read_search", program.string(), game.string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(program_folder, c.writable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec);
    const std::vector<std::string> arguments(c.command.begin() + 1, c.command.end());
    qvr1::testing::ProgramRun run(c.command.front(), arguments, /*display=*/"", folder.path());
    const std::optional<int> status = run.WaitForExit(kExitLimit);
    ASSERT_TRUE(status.has_value()) << "still running\n" << run.output();
    // The exit can come before the reader has taken the program's last lines.
    ASSERT_TRUE(run.WaitForOutputEnd(kExitLimit)) << "a process the program started outlived it";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status << "\n" << run.output();
    const std::string output = run.output();
    const std::vector<fs::path> files = FilesIn(logs);
    if (c.writable) {
      ASSERT_EQ(files.size(), 1u) << output;
      EXPECT_EQ(LineAfter(output, kLogNamed), files.front().string()) << output;
      EXPECT_TRUE(files.front().filename().string().starts_with("qvr1_"));
      EXPECT_NE(qvr1::testing::ReadTextFile(files.front()).find("No display to open the window on"), std::string::npos);
      fs::remove_all(logs);
    } else {
      EXPECT_TRUE(files.empty());
      const std::optional<std::string> line = LineAfter(output, kNoLog);
      ASSERT_TRUE(line.has_value()) << output;
      EXPECT_TRUE(line->starts_with("cannot open " + (logs / "qvr1_").string())) << *line;
      EXPECT_TRUE(line->ends_with(": cannot create the folder " + logs.string() + ": Permission denied")) << *line;
    }
  }
  fs::permissions(program_folder, fs::perms::owner_all);
}

}  // namespace
