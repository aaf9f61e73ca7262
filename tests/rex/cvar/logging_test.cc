#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/escaped_text.h"
#include "rex/logging/log.h"
#include "rex/logging/log_setup.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

std::string ReadLogFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class LoggingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    rex::ShutdownLogging();
    FLAGS_log_file_storage_().clear();
  }
  qvr1::testing::ScopedTempDir folder_;
};

TEST_F(LoggingTest, LogFileIsNamedAfterTheAppInTheLogFolderUnlessTheFlagNamesOne) {
  const auto logs = folder_.path() / "logs";
  const auto file = rex::InitLogging("qvr1", logs);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.parent_path(), logs);
  EXPECT_TRUE(file.filename().string().starts_with("qvr1_"));
  EXPECT_EQ(file.filename().string().size(), std::string("qvr1_20240131_235959.log").size());
  rex::log::Core().info("first line");
  rex::ShutdownLogging();
  EXPECT_NE(ReadLogFile(file).find("first line"), std::string::npos);

  FLAGS_log_file_storage_() = (folder_.path() / "chosen" / "run.log").string();
  EXPECT_EQ(rex::InitLogging("qvr1", logs), folder_.path() / "chosen" / "run.log");
  rex::log::Get("cpu").warn("second line");
  rex::ShutdownLogging();
  EXPECT_NE(ReadLogFile(folder_.path() / "chosen" / "run.log").find("[cpu] [warning] second line"), std::string::npos);
  EXPECT_EQ(ReadLogFile(file).find("second line"), std::string::npos);
}

TEST_F(LoggingTest, LinesFromBeforeTheFileOpensAreKeptForTheConsoleAndCopiedIntoTheFile) {
  rex::log::Get("cpu").warn("said before the file 4711");
  const std::vector<std::string> recent = rex::log::RecentLines();
  ASSERT_FALSE(recent.empty());
  EXPECT_TRUE(recent.back().ends_with("] [cpu] [warning] said before the file 4711\n")) << recent.back();

  const auto file = rex::InitLogging("qvr1", folder_.path() / "logs");
  rex::log::Core().info("said after it 4711");
  rex::ShutdownLogging();
  const std::string text = ReadLogFile(file);
  const size_t before = text.find("[cpu] [warning] said before the file 4711\n");
  ASSERT_NE(before, std::string::npos) << text;
  EXPECT_LT(before, text.find("[core] [info] said after it 4711\n")) << text;
}

TEST_F(LoggingTest, UnwritableLogFileIsReportedAndLoggingGoesOn) {
  std::ofstream(folder_.path() / "blocker") << "a file where a folder should be";
  EXPECT_TRUE(rex::InitLogging("qvr1", folder_.path() / "blocker" / "logs").empty());
  rex::log::Core().info("still logging");
}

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
