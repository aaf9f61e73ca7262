// The program itself (build/src/qvr1, linked into a folder of the test's own,
// beside which it keeps its settings and logs) where its writes fail or meet
// another copy of it: under a file-size limit it tells the player and cuts no
// file, the settings it saves it reads back, and two copies started at once on
// one folder each save whole and each write a log of their own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rex/cvar/config_limits.h"
#include "tests/app/program_run.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/program_link.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/host/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qvr1::testing::ProgramRun;
using qvr1::testing::XvfbDisplay;

constexpr auto kWritesStepLimit = 300s;
constexpr auto kWritesEndLimit = 30s;
constexpr const char* kWritesLauncherShown = "qvr1: launcher shown, waiting for Play";
constexpr const char* kWritesGameRuns = "game start-up complete; entering the frame loop";

std::vector<std::string> NamesInWrittenFolder(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

// The names of the files a write left half done (a writer's temporary files end in ".tmp").
std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
  std::vector<std::string> names = NamesInWrittenFolder(folder);
  std::erase_if(names, [](const std::string& name) { return !name.ends_with(".tmp"); });
  return names;
}

bool Xdotool(const XvfbDisplay& display, const fs::path& folder, const std::vector<std::string>& arguments) {
  ProgramRun tool(QVR1_XDOTOOL, arguments, display.display(), folder);
  const std::optional<int> status = tool.WaitForExit(kWritesEndLimit);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "xdotool failed\n" << tool.output();
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// The launcher's Play, as the player presses it: Return goes down (and stays
// down until the program answered, however slow its frames). Without a window
// manager the keyboard goes where the pointer is: the window gets the focus and
// the pointer first.
bool HoldReturn(const XvfbDisplay& display, const fs::path& folder) {
  return Xdotool(display, folder,
                 {"search", "--sync", "--name", "^qvr1$", "windowfocus", "--sync", "%1", "mousemove", "--window", "%1",
                  "8", "8", "keydown", "Return"});
}
bool ReleaseReturn(const XvfbDisplay& display, const fs::path& folder) {
  return Xdotool(display, folder, {"keyup", "Return"});
}

bool PressPlayUntil(const XvfbDisplay& display, const fs::path& folder, ProgramRun& run, const std::string& answer) {
  if (!HoldReturn(display, folder)) return false;
  const bool answered = run.WaitForOutput(answer, kWritesStepLimit);
  EXPECT_TRUE(answered) << "no \"" << answer << "\" after Play\n" << run.output();
  return ReleaseReturn(display, folder) && answered;
}

// Ends the program by SIGTERM, as a closed window does: it must exit with 0.
void EndWritingProgram(ProgramRun& run) {
  run.Signal(SIGTERM);
  const std::optional<int> status = run.WaitForExit(kWritesEndLimit);
  ASSERT_TRUE(status.has_value()) << "still running after SIGTERM\n" << run.output();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status << "\n" << run.output();
}

class ProgramFileWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvr1::testing::BuildTestGameData(game_);
    fs::create_directories(program_folder_);
    program_ = qvr1::testing::LinkProgramInto(QVR1_PROGRAM, program_folder_);
  }

  qvr1::testing::ScopedTempDir folder_;
  const fs::path game_ = folder_.path() / "game";
  const fs::path program_folder_ = folder_.path() / "program";
  fs::path program_;
};

// Under `ulimit -f 64` the program died by SIGXFSZ at the first write past
// 65,536 bytes, with no word: here the log file given by --log_file and the
// copy of a settings file larger than that, which Play makes before it saves.
TEST_F(ProgramFileWritesTest, UnderAFileSizeLimitThePlayerIsToldAndNoFileIsCut) {
  constexpr size_t kLimit = 65536;
  const fs::path settings = program_folder_ / "qvr1_user.toml";
  const std::string settings_text = "# " + std::string(kLimit + 4000, '-') + "\n[Input]\nqvr1_mnk_mode = false\n";
  std::ofstream(settings) << settings_text;
  const fs::path log_file = folder_.path() / "run.log";
  const std::string earlier_log(kLimit - 100, '.');
  std::ofstream(log_file) << earlier_log;

  XvfbDisplay display(XvfbDisplay::Use::kPrivateServer);
  ASSERT_TRUE(display.ok()) << display.error();
  ProgramRun run(
      QVR1_PRLIMIT,
      {"--fsize=" + std::to_string(kLimit), program_.string(), "--log_file=" + log_file.string(), game_.string()},
      display.display(), folder_.path());
  ASSERT_TRUE(run.WaitForOutput(kWritesLauncherShown, kWritesStepLimit)) << run.output();
  EXPECT_TRUE(run.WaitForOutput("qvr1: the log file " + log_file.string() +
                                    " cannot be written: File too large; the rest of this run's log goes to the "
                                    "terminal only",
                                kWritesEndLimit))
      << run.output();

  // The first Play keeps the launcher up with the reason; the second starts the game unsaved.
  ASSERT_TRUE(PressPlayUntil(display, folder_.path(), run,
                             "qvr1: user settings not saved to " + settings.string() + ": cannot write " +
                                 settings.string() + ".bak: File too large"));
  ASSERT_TRUE(PressPlayUntil(display, folder_.path(), run, "qvr1: launcher Play pressed, starting game"));
  ASSERT_TRUE(run.WaitForOutput(kWritesGameRuns, kWritesStepLimit)) << run.output();
  EndWritingProgram(run);

  EXPECT_EQ(qvr1::testing::ReadTextFile(settings), settings_text);
  EXPECT_EQ(TemporaryFilesIn(program_folder_), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(settings.string() + ".bak"));
  EXPECT_TRUE(qvr1::testing::ReadTextFile(log_file).starts_with(earlier_log));
  EXPECT_FALSE(qvr1::testing::AnyCrashDump(folder_.path()));
}

// A settings file just under the reader's bound, whose value the save escapes,
// was saved back over the bound by Play, and the next start refused the
// program's own file (defaults used): the value too long to keep is refused
// when the file is read, and the saved file is read at the next start.
TEST_F(ProgramFileWritesTest, ASettingsFileJustUnderTheReadersBoundIsSavedBackAsOneTheNextStartReads) {
  const fs::path settings = program_folder_ / "qvr1_user.toml";
  const std::string quotes(rex::cvar::kMaxConfigFileBytes - 100, '"');
  std::ofstream(settings) << "[Video]\nqvr1_frame_cap = 30\n[Dev]\nqvr1_afs_k1_path = '" << quotes << "'\n";
  {
    XvfbDisplay display(XvfbDisplay::Use::kPrivateServer);
    ASSERT_TRUE(display.ok()) << display.error();
    ProgramRun run(program_, {game_.string()}, display.display(), folder_.path());
    ASSERT_TRUE(run.WaitForOutput(kWritesLauncherShown, kWritesStepLimit)) << run.output();
    EXPECT_NE(run.output().find("flag 'qvr1_afs_k1_path': a value of " + std::to_string(2 * quotes.size() + 2) +
                                " bytes as saved is longer than the 16384 a setting keeps; refused"),
              std::string::npos)
        << run.output();
    ASSERT_TRUE(PressPlayUntil(display, folder_.path(), run, "qvr1: user settings saved to " + settings.string()));
    EndWritingProgram(run);
  }
  EXPECT_LE(fs::file_size(settings), rex::cvar::kMaxConfigFileBytes);
  XvfbDisplay display(XvfbDisplay::Use::kPrivateServer);
  ASSERT_TRUE(display.ok()) << display.error();
  ProgramRun run(program_, {game_.string()}, display.display(), folder_.path());
  ASSERT_TRUE(run.WaitForOutput(kWritesLauncherShown, kWritesStepLimit)) << run.output();
  EndWritingProgram(run);
  EXPECT_NE(run.output().find("qvr1: user settings loaded from " + settings.string()), std::string::npos)
      << run.output();
  EXPECT_NE(run.output().find("frame_cap=30"), std::string::npos) << run.output();
}

// Two copies started at once on one program folder, each on a display of its
// own: both Plays save the settings whole, and each copy writes a log of its own.
TEST_F(ProgramFileWritesTest, TwoCopiesOnOneFolderEachSaveWholeAndLogToAFileOfTheirOwn) {
  const fs::path settings = program_folder_ / "qvr1_user.toml";
  std::ofstream(settings) << "[Input]\nqvr1_mnk_mode = false\n";
  struct Copy {
    std::unique_ptr<XvfbDisplay> display;
    std::unique_ptr<ProgramRun> run;
  };
  Copy copies[2];
  for (Copy& copy : copies) {
    copy.display = std::make_unique<XvfbDisplay>(XvfbDisplay::Use::kPrivateServer);
    ASSERT_TRUE(copy.display->ok()) << copy.display->error();
  }
  for (Copy& copy : copies) {
    copy.run = std::make_unique<ProgramRun>(program_, std::vector<std::string>{game_.string()}, copy.display->display(),
                                            folder_.path());
  }
  for (Copy& copy : copies)
    ASSERT_TRUE(copy.run->WaitForOutput(kWritesLauncherShown, kWritesStepLimit)) << copy.run->output();
  // Both keys go down before either copy is waited for: the two saves meet.
  for (Copy& copy : copies) ASSERT_TRUE(HoldReturn(*copy.display, folder_.path()));
  for (Copy& copy : copies) {
    ASSERT_TRUE(copy.run->WaitForOutput("qvr1: launcher Play pressed, starting game", kWritesStepLimit))
        << copy.run->output();
    ASSERT_TRUE(ReleaseReturn(*copy.display, folder_.path()));
  }
  for (Copy& copy : copies) {
    ASSERT_TRUE(copy.run->WaitForOutput(kWritesGameRuns, kWritesStepLimit)) << copy.run->output();
  }
  for (Copy& copy : copies) {
    EndWritingProgram(*copy.run);
    const std::string output = copy.run->output();
    EXPECT_NE(output.find("qvr1: user settings saved to " + settings.string()), std::string::npos) << output;
    EXPECT_EQ(output.find("qvr1: user settings not saved"), std::string::npos) << output;
  }
  EXPECT_EQ(TemporaryFilesIn(program_folder_), std::vector<std::string>{});
  EXPECT_NE(qvr1::testing::ReadTextFile(settings).find("qvr1_mnk_mode = false"), std::string::npos);
  EXPECT_EQ(NamesInWrittenFolder(program_folder_ / "logs").size(), 2u);
}

}  // namespace
