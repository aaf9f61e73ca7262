/*
 * Runs the current test again in a child process, started from a link to this executable in a
 * temporary folder, and judges it by its exit status and its XML report. An extra environment
 * entry marks the child, which lets InOwnFolder tell the two processes apart and keeps the child
 * from starting another.
 */
#include "tests/support/host/own_folder_run.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/host/program_link.h"
#include "tests/support/host/scoped_temp_dir.h"

extern char** environ;

namespace qvr1::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOwnFolderMark = "QVR1_TEST_IN_OWN_FOLDER=1";

}  // namespace

bool InOwnFolder() { return std::getenv("QVR1_TEST_IN_OWN_FOLDER") != nullptr; }

void RunCurrentTestInOwnFolder() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  ScopedTempDir folder;
  fs::create_directories(folder.path() / "program");
  // The symlink is resolved first because the link takes its name from the path given, which would
  // otherwise be "exe".
  const fs::path program = LinkProgramInto(fs::read_symlink("/proc/self/exe"), folder.path() / "program");
  const fs::path report = folder.path() / "report.xml";
  std::vector<std::string> arguments{program.string(),
                                     std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name(),
                                     "--gtest_output=xml:" + report.string()};
  // These pointers refer into `arguments`, which must stay unchanged until the spawn; the null
  // pointer marks the array's end.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  envp.push_back(const_cast<char*>(kOwnFolderMark));
  envp.push_back(nullptr);

  pid_t child = -1;
  // posix_spawn returns its error number, so errno is not consulted here.
  const int spawn_error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
  ASSERT_EQ(spawn_error, 0) << "starting " << program << ": " << std::strerror(spawn_error);
  int status = 0;
  // A signal can interrupt the wait before the child has ended, so EINTR means waiting again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the test in its own folder ended with status " << status;
  std::ifstream file(report);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  // Exit status 0 alone is not enough, since a filter that matches no test can also end with 0.
  EXPECT_NE(text.find("<testsuites tests=\"1\" failures=\"0\""), std::string::npos) << "the child's report:\n" << text;
}

}  // namespace qvr1::testing
