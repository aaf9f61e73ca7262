/*
 * Exercises how flag values reach the program from the command line, the environment and a
 * configuration file, which source wins, and which values are written back on saving. The flags
 * and the environment variables are shared by the whole process, so the fixture resets them around
 * each test. Precedence rests on marking a value as given for the run: sources are applied
 * strongest first, and a later one leaves a marked flag alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "rex/cvar/cvar.h"
#include "tests/rex/cvar/test_flags.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { qvr1::testing::ResetTestFlags(); }
  // Cleans up here and not in the test bodies because a failed ASSERT returns from a body early,
  // and a variable left set would reach later tests.
  void TearDown() override {
    unsetenv("REX_TEST_INT");
    unsetenv("REX_TEST_STRING");
    qvr1::testing::ResetTestFlags();
  }
};

TEST_F(CommandLineTest, FlagsAreConsumedAndOtherArgumentsReturnedInOrder) {
  // "--test_string" has no "=" and takes the next argument as its value, while "--test_bool" takes
  // none, so "second" is returned. The bare "--" is dropped and ends the flags: "--test_int=99"
  // comes back as a plain argument and test_int stays 12.
  const std::vector<std::string> arguments = {
      "game", "--test_int=12", "--test_string", "two words", "--test_bool", "second", "--", "--test_int=99"};
  EXPECT_EQ(rex::cvar::Init(arguments), (std::vector<std::string>{"game", "second", "--test_int=99"}));
  EXPECT_EQ(FLAGS_test_int_storage_(), 12);
  EXPECT_EQ(FLAGS_test_string_storage_(), "two words");
  EXPECT_TRUE(FLAGS_test_bool_storage_());
}

TEST_F(CommandLineTest, UnknownRefusedAndIncompleteFlagsAreSkipped) {
  // None of the three flags is returned to the caller: the name is unknown, 9 is refused for
  // test_scale, and the last flag has no value after it. The two known flags keep their reset
  // values, 1 and 7.
  const std::vector<std::string> arguments = {"--no_such_flag=1", "--test_scale=9", "keep", "--test_int"};
  EXPECT_EQ(rex::cvar::Init(arguments), std::vector<std::string>{"keep"});
  EXPECT_EQ(FLAGS_test_scale_storage_(), 1);
  EXPECT_EQ(FLAGS_test_int_storage_(), 7);
}

TEST_F(CommandLineTest, TheCommandLineWinsOverTheEnvironmentAndBothOverTheFilesForTheRun) {
  // Start-up order: the command line, then the environment, then configuration files.
  qvr1::testing::ScopedTempDir folder;
  const auto file = folder.path() / "settings.toml";
  std::ofstream(file) << "[\"Test/Types\"]\ntest_string = \"file\"\ntest_int = 40\ntest_bool = true\n";
  setenv("REX_TEST_INT", "30", 1);
  setenv("REX_TEST_STRING", "environment", 1);

  const std::vector<std::string> arguments = {"--test_int=10", "--test_double=2"};
  rex::cvar::Init(arguments);
  rex::cvar::ApplyEnvironment();
  // Loading still succeeds when the file names flags that were given for the run; their values are
  // passed over and only test_bool takes effect.
  ASSERT_TRUE(rex::cvar::LoadConfig(file));

  EXPECT_EQ(FLAGS_test_int_storage_(), 10) << "the command line wins over the environment and the file";
  EXPECT_EQ(FLAGS_test_string_storage_(), "environment") << "the environment wins over the file";
  EXPECT_EQ(FLAGS_test_double_storage_(), 2.0) << "named by the command line only";
  EXPECT_TRUE(FLAGS_test_bool_storage_()) << "named by the file only";
  EXPECT_TRUE(rex::cvar::IsGivenForRun("test_int"));
  EXPECT_FALSE(rex::cvar::IsGivenForRun("test_bool"));
}

TEST_F(CommandLineTest, ValuesGivenForTheRunAreSavedOnlyOnceTheyChange) {
  qvr1::testing::ScopedTempDir folder;
  const auto file = folder.path() / "settings.toml";
  std::ofstream(file) << "test_int = 40\ntest_scale = 9\n";
  setenv("REX_TEST_STRING", "environment", 1);
  rex::cvar::Init(std::vector<std::string>{"--test_int=10", "--test_double=2", "--test_scale=3"});
  rex::cvar::ApplyEnvironment();
  ASSERT_TRUE(rex::cvar::LoadConfig(file));
  FLAGS_test_double_storage_() = 2.5;  // the player changes a value the command line gave

  const auto saved = folder.path() / "saved.toml";
  ASSERT_TRUE(rex::cvar::SaveConfig(saved));
  // The saved file is judged by loading it into reset flags. The reset has to clear the marks of
  // the run as well, or the command line's hold on test_int would keep the saved 40 out. A flag
  // missing from the saved file would show its reset value here.
  qvr1::testing::ResetTestFlags();
  ASSERT_TRUE(rex::cvar::LoadConfig(saved));
  EXPECT_EQ(FLAGS_test_int_storage_(), 40) << "the file's value, not the command line's";
  EXPECT_EQ(FLAGS_test_string_storage_(), "keep") << "the value before the environment's";
  EXPECT_EQ(FLAGS_test_scale_storage_(), 1) << "the file's refused 9 is not kept; the default is";
  EXPECT_EQ(FLAGS_test_double_storage_(), 2.5) << "changed after it was given, so saved";
}

}  // namespace
