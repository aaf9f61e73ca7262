/*
 * Prepares a folder with game data and a program link on construction, then runs the program on a
 * private display until SIGTERM. Start must return true before End is called, since End
 * dereferences the run that Start creates last. ReadLogLines needs no program object: it parses
 * whatever log file it is given.
 */
#include "tests/app/test_game_program.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <sstream>

#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/program_link.h"

namespace qvr1::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kEndLimit = 30s;

}  // namespace

// Both paths derive from folder_, so it must stay declared before them.
TestGameProgram::TestGameProgram() : game_(folder_.path() / "game"), log_file_(folder_.path() / "run.log") {
  BuildTestGameData(game_);
  std::filesystem::create_directories(folder_.path() / "program");
  program_ = LinkProgramInto(QVR1_PROGRAM, folder_.path() / "program");
}

bool TestGameProgram::Start() {
  display_ = std::make_unique<XvfbDisplay>(XvfbDisplay::Use::kPrivateServer);
  if (!display_->ok()) {
    ADD_FAILURE() << display_->error();
    return false;
  }
  run_ = std::make_unique<ProgramRun>(
      program_,
      std::vector<std::string>{"--qvr1_skip_launcher=true", "--log_file=" + log_file_.string(), game_.string()},
      display_->display(), folder_.path());
  return true;
}

void TestGameProgram::End() {
  run_->Signal(SIGTERM);
  EXPECT_TRUE(run_->WaitForExit(kEndLimit).has_value()) << "still running after SIGTERM";
}

std::vector<LogLine> ReadLogLines(const std::filesystem::path& file) {
  std::vector<LogLine> log;
  std::istringstream lines(ReadTextFile(file));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    size_t at = 0;
    // Stopping at three fields keeps brackets in the message: "[t] [app] [error] [x] failed"
    // yields level "error" and message "[x] failed".
    while (fields.size() < 3 && line.compare(at, 1, "[") == 0) {
      const size_t end = line.find("] ", at);
      if (end == std::string::npos) break;
      fields.push_back(line.substr(at + 1, end - at - 1));
      at = end + 2;
    }
    if (fields.size() == 3) log.push_back({fields[2], line.substr(at)});
  }
  return log;
}

}  // namespace qvr1::testing
