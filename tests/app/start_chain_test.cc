// The program itself (build/src/qvr1) on the test game data, started past the
// launcher under an Xvfb server of its own: the scene flow runs its start-up
// chain from the boot state through the first screen and the demo event to the
// start screen, whose loop of a demo battle and a demo event goes round twice,
// each state in order; each demo battle fights its 1,900 frames and ends, and
// nothing on the way logs an error.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/hung_test_deadline.h"
#include "tests/app/test_game_program.h"

namespace {

namespace fs = std::filesystem;
// Each visit of the start screen waits 900 paced frames (15 s) for its prompt
// and each demo battle 1,900 (32 s); the two loops take about 135 s on an idle
// machine. A state that does not follow the one before has stalled only when
// the test's own limit ends the wait (hung_test_deadline.h): a loaded machine
// runs the game's frames at any pace.
constexpr int kLoops = 2;

constexpr const char* kFlowPrefix = "scene flow: ";
constexpr const char* kDemoBattleStarted = "scene flow: FlowDemoBattleWait";
constexpr const char* kFightBegins = "battle: round phase fight";
constexpr const char* kDemoBattleEnded = "scene flow: FlowDemoBattleEnd";

// The chain's log lines, in the order the flow reaches them: the first screen
// hands over to a demo event, which leads to the start screen; the start
// screen plays a demo battle and a demo event in turn, each returning to it.
std::vector<std::string> Chain() {
  std::vector<std::string> chain = {"scene flow: FlowStateIdle",    "scene flow: FlowBootWait",
                                    "scene flow: FlowScreenJWait",  "scene flow: FlowScreenJSwitch",
                                    "scene flow: FlowScreenJDone",  "scene flow: FlowDemoEventWait",
                                    "scene flow: FlowDemoEventEnd", "scene flow: switch to scene 3"};
  const std::vector<std::string> loop = {"scene flow: FlowSceneScreenAWait",
                                         "scene flow: FlowSceneScreenASwitch",
                                         "scene flow: FlowSceneScreenADone",
                                         kDemoBattleStarted,
                                         kDemoBattleEnded,
                                         "scene flow: switch to scene 3",
                                         "scene flow: FlowSceneScreenAWait",
                                         "scene flow: FlowSceneScreenASwitch",
                                         "scene flow: FlowSceneScreenADone",
                                         "scene flow: FlowDemoEventWait",
                                         "scene flow: FlowDemoEventEnd",
                                         "scene flow: switch to scene 3"};
  for (int round = 0; round < kLoops; ++round) chain.insert(chain.end(), loop.begin(), loop.end());
  return chain;
}

// The messages of the log's lines (what follows the time, category and level),
// and the lines logged at the error level, up to the line of the `flow_lines`-th
// scene flow message.
struct LogUpTo {
  std::vector<std::string> messages;
  std::vector<std::string> errors;
};
LogUpTo ReadLogUpTo(const fs::path& file, size_t flow_lines) {
  LogUpTo log;
  size_t flow_seen = 0;
  for (const qvr1::testing::LogLine& line : qvr1::testing::ReadLogLines(file)) {
    if (flow_seen == flow_lines) break;
    if (line.level == "error") log.errors.push_back(line.message);
    log.messages.push_back(line.message);
    if (line.message.starts_with(kFlowPrefix)) ++flow_seen;
  }
  return log;
}

// The demo battles in whose time the fight began.
int BattlesFought(const std::vector<std::string>& messages) {
  int fought = 0;
  bool in_battle = false;
  bool fight_began = false;
  for (const std::string& message : messages) {
    if (message == kDemoBattleStarted) {
      in_battle = true;
      fight_began = false;
    } else if (message == kFightBegins) {
      fight_began = fight_began || in_battle;
    } else if (message == kDemoBattleEnded) {
      fought += fight_began ? 1 : 0;
      in_battle = false;
    }
  }
  return fought;
}

TEST(ProgramStartChainTest, TheTestGameDataRunsTheStartChainAndTwoDemoLoopsWithoutAnError) {
  qvr1::testing::TestGameProgram program;
  ASSERT_TRUE(program.Start());
  const std::vector<std::string> chain = Chain();
  size_t reached = 0;  // the states followed so far
  for (size_t at = 0; reached < chain.size(); ++reached) {
    const std::optional<size_t> next = program.run().WaitForOutputAfter(
        at, chain[reached], qvr1::testing::SecondsLeftUntil(qvr1::testing::HungTestDeadline()));
    if (!next) break;
    at = *next;
  }
  program.End();
  ASSERT_EQ(reached, chain.size()) << "the chain stalled after state " << reached << " of " << chain.size()
                                   << ", waiting for \"" << chain[reached] << "\"\n"
                                   << program.run().output();

  const LogUpTo log = ReadLogUpTo(program.log_file(), chain.size());
  std::vector<std::string> flow;
  for (const std::string& message : log.messages) {
    if (message.starts_with(kFlowPrefix)) flow.push_back(message);
  }
  EXPECT_EQ(flow, chain);
  EXPECT_EQ(log.errors, std::vector<std::string>{});
  EXPECT_EQ(BattlesFought(log.messages), kLoops) << "the fight begins in each demo battle";
}

}  // namespace
