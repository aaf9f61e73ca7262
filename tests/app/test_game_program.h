// The program itself (build/src/qvr1, run from a link in a folder of its own,
// beside which it keeps its user data) on the test game data in that folder,
// started past the launcher under an Xvfb server of its own, with its log
// in a file of that folder: what the whole-program tests of a changed game data
// (a mod in its mods folder) share. A test changes game() before Start, waits on
// run()'s output, ends the program, and reads the log.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/program_run.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/host/xvfb_display.h"

namespace qvr1::testing {

class TestGameProgram {
 public:
  TestGameProgram();  // writes the test game data
  TestGameProgram(const TestGameProgram&) = delete;
  TestGameProgram& operator=(const TestGameProgram&) = delete;

  // The test game data, with the mods folder below it.
  const std::filesystem::path& game() const { return game_; }
  const std::filesystem::path& log_file() const { return log_file_; }
  // Starts the program; false, after a test failure naming why, when no display could be had.
  bool Start();
  ProgramRun& run() { return *run_; }
  // Ends the program by SIGTERM: a test failure when it still runs 30 s later.
  void End();

 private:
  ScopedTempDir folder_;
  std::filesystem::path program_;
  std::filesystem::path game_;
  std::filesystem::path log_file_;
  std::unique_ptr<XvfbDisplay> display_;
  std::unique_ptr<ProgramRun> run_;
};

// A line of the log: its level and its message (what follows the time, the category and the level).
struct LogLine {
  std::string level;
  std::string message;
};
// The log file's lines in that form; a line that is not is passed over.
std::vector<LogLine> ReadLogLines(const std::filesystem::path& file);

}  // namespace qvr1::testing
