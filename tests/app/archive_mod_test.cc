// The program itself (build/src/qvr1) on the test game data with a mod in the
// mods folder, started past the launcher under an Xvfb server of its own: the mod
// replaces the demo event's script bank (entry 7 of us/data_us.afs) with a bank of
// its own, larger than the entry's 2 KB, whose script does what the original does
// and then calls a command no extension set has. The log shows the mod's script
// running (the command it calls), and the start-up chain going on into the demo
// battle, whose files lie after the grown entry, without any other error.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/test_game_program.h"
#include "tests/support/files/script_assembler.h"
#include "tests/support/start/event_scene_files.h"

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

TEST(ProgramArchiveModTest, TheGameRunsTheModsScriptBankAndReadsTheEntriesItMoved) {
  qvr1::testing::TestGameProgram program;
  const fs::path bank = program.game() / "mods" / "event_mod" / "us" / "data_us.afs" /
                        std::to_string(qvr1::testing::kDemoEventBankFile) / "bank.bin";
  fs::create_directories(bank.parent_path());
  const std::vector<uint8_t> bytes = ModBank();
  std::ofstream(bank, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  ASSERT_TRUE(program.Start());
  const bool fought = program.run().WaitForOutput(kFightBegins, kRunLimit);
  program.End();
  ASSERT_TRUE(fought) << "the demo battle did not begin within the limit\n" << program.run().output();

  std::vector<std::string> errors;
  int served = 0;
  for (const qvr1::testing::LogLine& line : qvr1::testing::ReadLogLines(program.log_file())) {
    if (line.level == "error") errors.push_back(line.message);
    served += line.message.ends_with("data_us.afs is served with 1 of its entries replaced");
  }
  const std::string mod_command = "command 0x2A of extension set 0 has no handler; the thread ends";
  ASSERT_EQ(errors.size(), 1u) << "only the mod's own command fails:\n" << program.run().output();
  EXPECT_TRUE(errors[0].ends_with(mod_command)) << errors[0];
  EXPECT_EQ(served, 1) << "the served archive is logged once";
}

}  // namespace
