#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "rex/cvar/cvar.h"
#include "tests/rex/cvar/test_flags.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { qvr1::testing::ResetTestFlags(); }
  void TearDown() override {
    unsetenv("REX_TEST_INT");
    unsetenv("REX_TEST_STRING");
    qvr1::testing::ResetTestFlags();
  }
};

TEST_F(CommandLineTest, FlagsAreConsumedAndOtherArgumentsReturnedInOrder) {
  const std::vector<std::string> arguments = {"game",        "--test_int=12", "--test_string", "two words",
                                              "--test_bool", "second",        "--",            "--test_int=99"};
  EXPECT_EQ(rex::cvar::Init(arguments), (std::vector<std::string>{"game", "second", "--test_int=99"}));
  EXPECT_EQ(FLAGS_test_int_storage_(), 12);
  EXPECT_EQ(FLAGS_test_string_storage_(), "two words");
  EXPECT_TRUE(FLAGS_test_bool_storage_());
}

TEST_F(CommandLineTest, UnknownRefusedAndIncompleteFlagsAreSkipped) {
  const std::vector<std::string> arguments = {"--no_such_flag=1", "--test_scale=9", "keep", "--test_int"};
  EXPECT_EQ(rex::cvar::Init(arguments), std::vector<std::string>{"keep"});
  EXPECT_EQ(FLAGS_test_scale_storage_(), 1);
  EXPECT_EQ(FLAGS_test_int_storage_(), 7);
}

TEST_F(CommandLineTest, LaterSourcesReplaceEarlierOnesForTheFlagsTheyName) {
  // Start-up order: the command line, then the environment, then configuration files.
  qvr1::testing::ScopedTempDir folder;
  const auto file = folder.path() / "settings.toml";
  std::ofstream(file) << "[\"Test/Types\"]\ntest_string = \"file\"\n";
  setenv("REX_TEST_INT", "30", 1);
  setenv("REX_TEST_STRING", "environment", 1);

  const std::vector<std::string> arguments = {"--test_int=10", "--test_string=command line", "--test_double=2"};
  rex::cvar::Init(arguments);
  rex::cvar::ApplyEnvironment();
  ASSERT_TRUE(rex::cvar::LoadConfig(file));

  EXPECT_EQ(FLAGS_test_double_storage_(), 2.0) << "named by the command line only";
  EXPECT_EQ(FLAGS_test_int_storage_(), 30) << "the environment replaces the command line";
  EXPECT_EQ(FLAGS_test_string_storage_(), "file") << "the file replaces both";
}

}  // namespace
