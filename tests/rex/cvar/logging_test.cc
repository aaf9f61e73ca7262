/*
 * Runs the logger against real files in a temporary folder and reads back what was written.
 * InitLogging picks and opens the file and returns its path, or an empty path on failure; lines go
 * through the loggers, and ShutdownLogging comes before the file is read, so that its lines are
 * complete. The logger and the log_file flag are shared by the whole program, so the fixture shuts
 * down and clears both after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/escaped_text.h"
#include "rex/logging/log.h"
#include "rex/logging/log_setup.h"
#include "tests/support/host/file_size_limit.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

// A file that cannot be opened reads as empty text.
std::string ReadLogFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class LoggingTest : public ::testing::Test {
 protected:
  // Runs before folder_ is destroyed, so the log is closed before its folder goes. Several tests
  // have already shut logging down themselves, so a second call has to be harmless. A log_file
  // value left set would send the next test's log to this test's path.
  void TearDown() override {
    rex::ShutdownLogging();
    FLAGS_log_file_storage_().clear();
  }
  qvr1::testing::ScopedTempDir folder_;
};

TEST_F(LoggingTest, LogFileIsNamedAfterTheAppInTheLogFolderUnlessTheFlagNamesOne) {
  const auto logs = folder_.path() / "logs";
  // The logs folder does not exist yet; InitLogging has to create it, as it does for "chosen"
  // below.
  const auto file = rex::InitLogging("qvr1", logs);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.parent_path(), logs);
  EXPECT_TRUE(file.filename().string().starts_with("qvr1_"));
  // The time of the run is not known here, so the name is compared by length with a sample of the
  // same form, 24 characters.
  EXPECT_EQ(file.filename().string().size(), std::string("qvr1_20240131_235959.log").size());
  rex::log::Core().info("first line");
  rex::ShutdownLogging();
  EXPECT_NE(ReadLogFile(file).find("first line"), std::string::npos);

  // The flag takes precedence over the folder passed in, and is read at each InitLogging, so
  // setting it between two runs is enough.
  FLAGS_log_file_storage_() = (folder_.path() / "chosen" / "run.log").string();
  EXPECT_EQ(rex::InitLogging("qvr1", logs), folder_.path() / "chosen" / "run.log");
  rex::log::Get("cpu").warn("second line");
  rex::ShutdownLogging();
  EXPECT_NE(ReadLogFile(folder_.path() / "chosen" / "run.log").find("[cpu] [warning] second line"), std::string::npos);
  EXPECT_EQ(ReadLogFile(file).find("second line"), std::string::npos);
}

TEST_F(LoggingTest, LinesFromBeforeTheFileOpensAreKeptForTheConsoleAndCopiedIntoTheFile) {
  // The number marks the lines of this test, because the recent lines may also hold output from
  // earlier tests of the same program.
  rex::log::Get("cpu").warn("said before the file 4711");
  const std::vector<std::string> recent = rex::log::RecentLines();
  ASSERT_FALSE(recent.empty());
  // Compares the end of the line only, since it starts with a part that changes from run to run.
  EXPECT_TRUE(recent.back().ends_with("] [cpu] [warning] said before the file 4711\n")) << recent.back();

  const auto file = rex::InitLogging("qvr1", folder_.path() / "logs");
  rex::log::Core().info("said after it 4711");
  rex::ShutdownLogging();
  const std::string text = ReadLogFile(file);
  const size_t before = text.find("[cpu] [warning] said before the file 4711\n");
  ASSERT_NE(before, std::string::npos) << text;
  // Kept lines have to be copied in ahead of new ones, so that the file reads in order of time.
  EXPECT_LT(before, text.find("[core] [info] said after it 4711\n")) << text;
}

TEST_F(LoggingTest, UnwritableLogFileIsReportedAndLoggingGoesOn) {
  // A regular file cannot have folders below it, so creating the log folder fails whatever the
  // user's permissions are.
  std::ofstream(folder_.path() / "blocker") << "a file where a folder should be";
  EXPECT_TRUE(rex::InitLogging("qvr1", folder_.path() / "blocker" / "logs").empty());
  rex::log::Core().info("still logging");
}

// Two runs started in the same second (two copies of the program) each write a file of their own.
TEST_F(LoggingTest, EachRunWritesALogFileOfItsOwn) {
  const auto logs = folder_.path() / "logs";
  const auto first = rex::InitLogging("qvr1", logs);
  rex::log::Core().info("the first run 4711");
  // Switches files without a shutdown in between. The two calls normally fall within one second,
  // so the time in the name is not enough to tell the files apart.
  const auto second = rex::InitLogging("qvr1", logs);
  rex::log::Core().info("the second run 4711");
  rex::ShutdownLogging();
  ASSERT_NE(first, second);
  EXPECT_EQ(ReadLogFile(first).find("the second run 4711"), std::string::npos);
  EXPECT_NE(ReadLogFile(second).find("the second run 4711"), std::string::npos);
}

// A log file that meets the file-size limit (or a full disk) is said once on the
// terminal, by name and reason, and takes no more lines; the program goes on.
TEST_F(LoggingTest, ALogFileThatCannotBeWrittenIsSaidOnceAndLoggingGoesOn) {
  const auto file = folder_.path() / "full.log";
  constexpr size_t kLimit = 8192;
  // Leaves 10 bytes before the limit, so the first line appended to the existing file already
  // crosses it.
  std::ofstream(file) << std::string(kLimit - 10, '.');
  FLAGS_log_file_storage_() = file.string();
  // Starts before InitLogging so that it catches everything the logger prints; GetCapturedStderr
  // below ends the capture.
  testing::internal::CaptureStderr();
  {
    const qvr1::testing::ScopedFileSizeLimit limit(kLimit);
    ASSERT_EQ(rex::InitLogging("qvr1", folder_.path()), file);
    // Three lines meet the limit, yet the notice may appear once.
    for (int line = 0; line < 3; ++line) rex::log::Core().warn("a line past the limit {}", line);
  }
  // The file could grow again by now, but once given up it stays so for the run: this line must
  // reach the terminal and not the file.
  rex::log::Core().warn("a line after the limit was raised");
  rex::ShutdownLogging();
  const std::string terminal = testing::internal::GetCapturedStderr();
  const std::string told = "qvr1: the log file " + file.string() +
                           " cannot be written: File too large; the rest of this run's log goes to the terminal only\n";
  const size_t at = terminal.find(told);
  EXPECT_NE(at, std::string::npos) << terminal;
  EXPECT_EQ(terminal.find(told, at + 1), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("a line after the limit was raised"), std::string::npos);
  EXPECT_EQ(ReadLogFile(file).find("a line after the limit was raised"), std::string::npos);
}

// Registering a known name returns its existing id, so separate parts of the program can ask for
// "core" and share one logger. An id that was never given out yields null instead of a logger.
TEST_F(LoggingTest, CategoriesRegisterOnceAndShareTheirLogger) {
  const rex::LogCategoryId core = rex::RegisterLogCategory("core");
  EXPECT_EQ(rex::RegisterLogCategory("core"), core);
  EXPECT_NE(rex::RegisterLogCategory("pipeline"), core);
  EXPECT_EQ(rex::GetLoggerRaw(core), &rex::log::Core());
  EXPECT_EQ(rex::GetLoggerRaw(9999), nullptr);
}

// A name from outside is logged on one line however it is made: control characters are escaped, the rest
// (UTF-8 included) is kept.
TEST(LoggingEscapeTest, ControlCharactersAreEscapedAndTheRestIsKept) {
  // The explicit length of 15 keeps the text after the embedded NUL, where a plain literal would
  // end. The bytes of é are above 0x7f and pass through unchanged. A backslash already in the text
  // is not doubled, so the escaped form cannot be turned back for certain.
  const std::pair<std::string, std::string> cases[] = {
      {"plain mod", "plain mod"},
      {"two\nlines\r\n", "two\\nlines\\r\\n"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0bell\a\x1b[31m\x7f", 15), "nul\\x00bell\\x07\\x1b[31m\\x7f"},
      {"caf\xC3\xA9 a\\b", "caf\xC3\xA9 a\\b"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(rex::log::Escaped(text), escaped) << text;
}

}  // namespace
