// The program itself (build/src/qvr1) on the test game data, started past the
// launcher under an Xvfb server of its own: the scene flow runs its start-up
// chain from the boot state through the first screen, the demo event and the
// start screen into the demo battle, each state once and in order; the demo
// battle fights its 1,900 frames and ends, and nothing on the way logs an error.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/program_run.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
// The start screen's prompt alone waits 900 paced frames (15 s) and the demo
// battle 1,900 (32 s); the whole run takes about 50 s, and the limit leaves room
// for a loaded machine.
constexpr auto kRunLimit = 150s;
constexpr auto kEndLimit = 30s;

constexpr const char* kDemoBattleStarted = "scene flow: FlowDemoBattleWait";
constexpr const char* kFightBegins = "battle: round phase fight";
constexpr const char* kDemoBattleEnded = "scene flow: FlowDemoBattleEnd";

// The chain's log lines, in the order the flow reaches them.
const std::vector<std::string> kChain = {"scene flow: FlowStateIdle",
                                         "scene flow: FlowBootWait",
                                         "scene flow: FlowScreenJWait",
                                         "scene flow: FlowScreenJSwitch",
                                         "scene flow: FlowScreenJDone",
                                         "scene flow: FlowDemoEventWait",
                                         "scene flow: FlowDemoEventEnd",
                                         "scene flow: switch to scene 3",
                                         "scene flow: FlowSceneScreenAWait",
                                         "scene flow: FlowSceneScreenASwitch",
                                         "scene flow: FlowSceneScreenADone",
                                         kDemoBattleStarted,
                                         kDemoBattleEnded};

// The messages of the log's lines (what follows the time, category and level),
// and the lines logged at the error level, up to the first line ending in `last`.
struct LogUpTo {
  std::vector<std::string> messages;
  std::vector<std::string> errors;
};
LogUpTo ReadLogUpTo(const fs::path& file, const std::string& last) {
  LogUpTo log;
  std::istringstream lines(qvr1::testing::ReadTextFile(file));
  for (std::string line; std::getline(lines, line);) {
    if (line.find("] [error] ") != std::string::npos) log.errors.push_back(line);
    size_t message = 0;
    for (int field = 0; field < 3 && message != std::string::npos; ++field) {
      message = line.find("] ", message);
      if (message != std::string::npos) message += 2;
    }
    if (message != std::string::npos) log.messages.push_back(line.substr(message));
    if (line.ends_with(last)) break;
  }
  return log;
}

TEST(ProgramStartChainTest, TheTestGameDataRunsTheStartChainAndTheDemoBattleWithoutAnError) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path game = folder.path() / "game";
  qvr1::testing::BuildTestGameData(game);
  qvr1::testing::XvfbDisplay display(qvr1::testing::XvfbDisplay::Use::kPrivateServer);
  ASSERT_TRUE(display.ok()) << display.error();
  const fs::path log_file = folder.path() / "run.log";
  qvr1::testing::ProgramRun run(QVR1_PROGRAM,
                                {"--qvr1_skip_launcher=true", "--log_file=" + log_file.string(), game.string()},
                                display.display(), folder.path());
  const bool ended = run.WaitForOutput(kDemoBattleEnded, kRunLimit);
  run.Signal(SIGTERM);
  EXPECT_TRUE(run.WaitForExit(kEndLimit).has_value()) << "still running after SIGTERM";
  ASSERT_TRUE(ended) << "the demo battle did not end within the limit\n" << run.output();

  const LogUpTo log = ReadLogUpTo(log_file, kDemoBattleEnded);
  std::vector<std::string> chain;
  for (const std::string& message : log.messages) {
    if (message.starts_with("scene flow: ")) chain.push_back(message);
  }
  EXPECT_EQ(chain, kChain);
  EXPECT_EQ(log.errors, std::vector<std::string>{});
  const auto at = [&log](std::string_view message) {
    return std::find(log.messages.begin(), log.messages.end(), message) - log.messages.begin();
  };
  EXPECT_LT(at(kDemoBattleStarted), at(kFightBegins)) << "the fight begins in the demo battle";
  EXPECT_LT(at(kFightBegins), at(kDemoBattleEnded)) << "the fight begins in the demo battle";
}

}  // namespace
