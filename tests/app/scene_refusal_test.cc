// The program itself (build/src/qvr1) on the test game data with a mod in the
// mods folder, started past the launcher under an Xvfb server of its own: the
// mod replaces the demo event's script bank (entry 7 of us/data_us.afs) by an
// empty file. The bank is refused, and the start-up chain goes on as though the
// demo event had ended: the start screen comes, and the refusal is the only
// error on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/test_game_program.h"
#include "tests/support/start/event_scene_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The start screen comes about 5 s after the start on an idle machine; the
// frames are drawn by the software rasteriser, so a machine busy with other
// tests can hold the game to a tenth of its pace.
constexpr auto kRunLimit = 600s;

constexpr const char* kStartScreenUp = "start screen: SceneAIntroState";
constexpr const char* kRefused =
    "EventSceneLoadTask: the bank of archive id 0x7 (0 bytes) is shorter than a bank's header; the scene is not "
    "started";

TEST(ProgramSceneRefusalTest, ADemoEventWhoseBankIsRefusedLeadsOnToTheStartScreen) {
  qvr1::testing::TestGameProgram program;
  const fs::path bank = program.game() / "mods" / "empty_event" / "us" / "data_us.afs" /
                        std::to_string(qvr1::testing::kDemoEventBankFile) / "bank.bin";
  fs::create_directories(bank.parent_path());
  std::ofstream{bank, std::ios::binary};

  ASSERT_TRUE(program.Start());
  const bool came = program.run().WaitForOutput(kStartScreenUp, kRunLimit);
  program.End();
  ASSERT_TRUE(came) << "the start screen did not come within the limit\n" << program.run().output();

  const std::string log = qvr1::testing::ReadTextFile(program.log_file());
  size_t at = 0;
  for (const std::string_view line :
       {kRefused,
        "scene flow: FlowDemoEventEnd goes on as though the scene had covered the screen: the scene of archive id 0x7 "
        "cannot start",
        "scene flow: switch to scene 3", kStartScreenUp}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << log;
  }
  std::vector<std::string> errors;
  for (const qvr1::testing::LogLine& line : qvr1::testing::ReadLogLines(program.log_file())) {
    if (line.level == "error") errors.push_back(line.message);
  }
  ASSERT_EQ(errors.size(), 1u) << "the refusal is the only error:\n" << log;
  EXPECT_TRUE(errors[0].ends_with(kRefused)) << errors[0];
}

}  // namespace
