// The program itself (build/src/qvr1) on the test game data with a mod in the
// mods folder, started past the launcher under an Xvfb server of its own: the mod
// replaces the demo event's script bank (entry 7 of us/data_us.afs) with a bank of
// its own, larger than the entry's 2 KB, whose script does what the original does
// and then calls a command no extension set has. The log shows the mod's script
// running (the command it calls), and the start-up chain going on into the demo
// battle, whose files lie after the grown entry, without any other error.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_run.h"
#include "tests/support/event_scene_files.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/script_assembler.h"
#include "tests/support/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qvr1::testing::I16;
using qvr1::testing::I8;

// The start screen's prompt alone waits 900 paced frames (15 s), and the demo's
// intro about 550 more; the limit leaves room for a loaded machine, where the
// software rasteriser drawing the frames held the game to 2.3 frames a second
// (every test at once beside other builds): about 650 s from start to fight.
constexpr auto kRunLimit = 900s;
constexpr auto kEndLimit = 30s;

constexpr const char* kFightBegins = "battle: round phase fight";
constexpr int16_t kModCommand = 0x2A;  // in no extension set's tables
constexpr size_t kModBankBytes = 3000;

// The demo event's bank as the mod has it: the flow signal, the wait and the cover
// transition of the original, then the mod's own command; unused bytes after the
// code make it outgrow the original's one sector.
std::vector<uint8_t> ModBank() {
  qvr1::testing::ScriptAssembler code;
  code.Op("ScriptOpCommand", {I16(0)}).Op("ScriptOpWait", {I16(qvr1::testing::kDemoEventFrames)});
  code.Op("ScriptOpPush", {I8(-1)}).Op("ScriptOpCommand", {I16(1)});
  code.Op("ScriptOpCommand", {I16(kModCommand)});
  while (code.Here() < kModBankBytes) code.Byte(0);
  return qvr1::testing::ScriptBankBytes(code, {0});
}

struct LogLine {
  std::string level;
  std::string message;
};

// The log's lines as level and message (what follows the time, category and level).
std::vector<LogLine> ReadLog(const fs::path& file) {
  std::vector<LogLine> log;
  std::istringstream lines(qvr1::testing::ReadTextFile(file));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    size_t at = 0;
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

TEST(ProgramArchiveModTest, TheGameRunsTheModsScriptBankAndReadsTheEntriesItMoved) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path game = folder.path() / "game";
  qvr1::testing::BuildTestGameData(game);
  const fs::path bank = game / "mods" / "event_mod" / "us" / "data_us.afs" /
                        std::to_string(qvr1::testing::kDemoEventBankFile) / "bank.bin";
  fs::create_directories(bank.parent_path());
  const std::vector<uint8_t> bytes = ModBank();
  std::ofstream(bank, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  qvr1::testing::XvfbDisplay display(qvr1::testing::XvfbDisplay::Use::kPrivateServer);
  ASSERT_TRUE(display.ok()) << display.error();
  const fs::path log_file = folder.path() / "run.log";
  qvr1::testing::ProgramRun run(QVR1_PROGRAM,
                                {"--qvr1_skip_launcher=true", "--log_file=" + log_file.string(), game.string()},
                                display.display(), folder.path());
  const bool fought = run.WaitForOutput(kFightBegins, kRunLimit);
  run.Signal(SIGTERM);
  EXPECT_TRUE(run.WaitForExit(kEndLimit).has_value()) << "still running after SIGTERM";
  ASSERT_TRUE(fought) << "the demo battle did not begin within the limit\n" << run.output();

  std::vector<std::string> errors;
  int served = 0;
  for (const LogLine& line : ReadLog(log_file)) {
    if (line.level == "error") errors.push_back(line.message);
    served += line.message.ends_with("data_us.afs is served with 1 of its entries replaced");
  }
  const std::string mod_command = "command 0x2A of extension set 0 has no handler; the thread ends";
  ASSERT_EQ(errors.size(), 1u) << "only the mod's own command fails:\n" << run.output();
  EXPECT_TRUE(errors[0].ends_with(mod_command)) << errors[0];
  EXPECT_EQ(served, 1) << "the served archive is logged once";
}

}  // namespace
