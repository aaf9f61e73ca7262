// The program started where no window can be shown (no X server, no Wayland
// compositor): it says so on the terminal and in its log, and exits with code 1
// instead of waiting for Play in a window nobody sees.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>

#include "tests/app/program_run.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(NoDisplayTest, WithoutADisplayTheProgramSaysSoAndExitsWithCodeOne) {
  qvr1::testing::ScopedTempDir folder;
  qvr1::testing::BuildTestGameData(folder.path() / "game");
  const fs::path log_file = folder.path() / "run.log";
  qvr1::testing::ProgramRun run(QVR1_PROGRAM, {"--log_file=" + log_file.string(), (folder.path() / "game").string()},
                                /*display=*/"", folder.path());
  const std::optional<int> status = run.WaitForExit(60s);
  ASSERT_TRUE(status.has_value()) << "still running\n" << run.output();
  // The exit can come before the reader has taken the program's last lines.
  ASSERT_TRUE(run.WaitForOutputEnd(60s)) << "a process the program started outlived it";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status << "\n" << run.output();
  constexpr const char* kSaid = "No display to open the window on";
  EXPECT_NE(run.output().find(kSaid), std::string::npos) << run.output();
  EXPECT_NE(qvr1::testing::ReadTextFile(log_file).find(kSaid), std::string::npos);
  EXPECT_FALSE(qvr1::testing::AnyCrashDump(folder.path()));
}

}  // namespace
