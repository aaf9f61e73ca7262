/*
 * Saves flags to TOML files and loads them back, checking text, refusals and side effects on disk.
 * Tests set flags directly through their storage functions, call SaveConfig or LoadConfig on a
 * path in a temporary folder, then compare the flags, the file's bytes or the error text. The
 * flags are shared by the whole program, so the fixture resets them around each test, and a test
 * that saves and reloads resets or changes them in between to prove that the values came from the
 * file. Python serves as an independent TOML reader and writer.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "rex/cvar/config_limits.h"
#include "rex/cvar/cvar.h"
#include "tests/rex/cvar/test_flags.h"
#include "tests/support/host/file_size_limit.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/python_script.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

// Reads in binary mode, so comparisons see the bytes as they are on disk. A file that cannot be
// opened yields an empty string, not an error.
std::string ReadConfigFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The flags outlive any one test, so they are reset on both sides: before, against what other
// tests left behind, and after, so that nothing set here reaches the next suite. Each test gets a
// fixture object, and so a folder, of its own.
class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override { qvr1::testing::ResetTestFlags(); }
  void TearDown() override { qvr1::testing::ResetTestFlags(); }

  qvr1::testing::ScopedTempDir folder_;
};

// Checks the file with Python's tomllib instead of our reader, because a mistake shared by our
// writer and reader would cancel out in a round trip.
TEST_F(ConfigFileTest, AnIndependentReaderReadsOurFileByCategory) {
  FLAGS_test_bool_storage_() = true;
  FLAGS_test_int_storage_() = -42;
  // Above the int32 maximum of 2147483647, so a value written as signed would come out negative.
  FLAGS_test_uint_storage_() = 4000000000u;
  FLAGS_test_double_storage_() = 0.25;
  FLAGS_test_string_storage_() = "quote \" and \\ and ünïcode";
  // test_root is defined as transient, so a save has to leave it out even when it is set; the
  // script prints False for it.
  FLAGS_test_root_storage_() = "/per/run";
  const auto file = folder_.path() / "settings.toml";
  ASSERT_TRUE(rex::cvar::SaveConfig(file));

  // The table names are the flags' categories. repr would put quotes around a boolean that had
  // been saved as a string. test_scale and vsync are not set here, so their presence shows that
  // flags left alone are saved too.
  const char* script = R"(import sys, tomllib
with open(sys.argv[1], 'rb') as f:
    data = tomllib.load(f)
t = data['Test/Types']
print(repr(t['test_bool']), t['test_int'], t['test_uint'], t['test_double'], t['test_string'])
print('test_root' in data['Test/Limits'], data['Test/Limits']['test_scale'], data['Display']['vsync'])
)";
  EXPECT_EQ(qvr1::testing::RunPythonScript(script, {file.string()}),
            "True -42 4000000000 0.25 quote \" and \\ and ünïcode\nFalse 1 True\n");
}

TEST_F(ConfigFileTest, OurReaderReadsAFilePythonWrote) {
  const auto file = folder_.path() / "written.toml";
  // Python turns \t into a real tab and json.dumps escapes it again, so the reader has to decode
  // the escape. test_uint is written before the table header, which makes it a top-level key.
  const char* script = R"(import sys, json
values = {'test_bool': True, 'test_int': -5, 'test_double': 1.5e-3, 'test_string': 'tab\there'}
with open(sys.argv[1], 'w') as f:
    f.write('test_uint = 9\n')
    f.write('["Test/Types"]\n')
    for key, value in values.items():
        text = json.dumps(value) if not isinstance(value, bool) else str(value).lower()
        f.write(f'{key} = {text}\n')
)";
  qvr1::testing::RunPythonScript(script, {file.string()});
  ASSERT_TRUE(rex::cvar::LoadConfig(file)) << ReadConfigFile(file);
  EXPECT_TRUE(FLAGS_test_bool_storage_());
  EXPECT_EQ(FLAGS_test_int_storage_(), -5);
  EXPECT_EQ(FLAGS_test_uint_storage_(), 9u) << "a key outside any table is found too";
  EXPECT_EQ(FLAGS_test_double_storage_(), 1.5e-3);
  EXPECT_EQ(FLAGS_test_string_storage_(), "tab\there");
}

// Pins the exact text of a save limited to a list of names. Categories appear in the order in
// which the list first reaches them, and flags keep the list's order within their category:
// test_scale is named before test_int, yet goes to the second table.
TEST_F(ConfigFileTest, EachFlagIsWrittenOnceAsAPersonWouldWriteIt) {
  FLAGS_test_double_storage_() = 0.1;
  FLAGS_test_int_storage_() = -3;
  FLAGS_test_string_storage_() = "say \"hi\"";
  const auto file = folder_.path() / "form.toml";
  // The transient test_root and the unknown no_such_flag are passed over without failing the save.
  const std::vector<std::string> names = {"test_double", "test_bool",   "test_root",   "test_scale",
                                          "test_int",    "test_string", "no_such_flag"};
  ASSERT_TRUE(rex::cvar::SaveConfig(file, names));
  // Table names are quoted because TOML does not allow a slash in a bare key. The double is
  // written as 0.1, not with the six decimals that GetFlagText gives.
  EXPECT_EQ(ReadConfigFile(file),
            "[\"Test/Types\"]\n"
            "test_double = 0.1\n"
            "test_bool = false\n"
            "test_int = -3\n"
            "test_string = \"say \\\"hi\\\"\"\n"
            "\n"
            "[\"Test/Limits\"]\n"
            "test_scale = 1\n");

  // 1.0 has to keep its decimal point, since TOML would read a plain 1 as an integer. Very small
  // and very large values use an exponent.
  const struct {
    double value;
    const char* text;
  } doubles[] = {{1.0, "1.0"}, {1e-6, "1e-06"}, {1e300, "1e+300"}, {-0.625, "-0.625"}};
  for (const auto& c : doubles) {
    FLAGS_test_double_storage_() = c.value;
    ASSERT_TRUE(rex::cvar::SaveConfig(file, std::vector<std::string>{"test_double"}));
    EXPECT_EQ(ReadConfigFile(file), std::string("[\"Test/Types\"]\ntest_double = ") + c.text + "\n");
  }
}

TEST_F(ConfigFileTest, SavedValuesComeBackThroughTheSetters) {
  FLAGS_test_double_storage_() = 0.1;
  FLAGS_test_scale_storage_() = 3;
  FLAGS_test_backend_storage_() = "gl";
  const auto file = folder_.path() / "round.toml";
  ASSERT_TRUE(rex::cvar::SaveConfig(file));
  // Without this reset the checks below would pass even if the load did nothing.
  qvr1::testing::ResetTestFlags();
  ASSERT_TRUE(rex::cvar::LoadConfig(file));
  // Compared exactly: the saved text has to give back the same double, not a near one.
  EXPECT_EQ(FLAGS_test_double_storage_(), 0.1);
  EXPECT_EQ(FLAGS_test_scale_storage_(), 3);
  EXPECT_EQ(FLAGS_test_backend_storage_(), "gl");
}

// A value that a flag refuses does not fail the load; LoadConfig still returns true and goes on to
// the next key. The table is called x, which is no flag's category, so flags are found by key
// whatever table holds them.
TEST_F(ConfigFileTest, BadValuesAreSkippedAndTheRestIsApplied) {
  const auto file = folder_.path() / "mixed.toml";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before LoadConfig opens it.
  std::ofstream(file) << "[x]\ntest_scale = 9\ntest_int = \"text\"\nunknown_flag = 1\ntest_string = \"applied\"\n"
                         "test_double = 3\n";
  ASSERT_TRUE(rex::cvar::LoadConfig(file));
  EXPECT_EQ(FLAGS_test_scale_storage_(), 1) << "out of range";
  EXPECT_EQ(FLAGS_test_int_storage_(), 7) << "wrong type";
  EXPECT_EQ(FLAGS_test_string_storage_(), "applied");
  EXPECT_EQ(FLAGS_test_double_storage_(), 3.0) << "an integer is a valid double";
}

// A syntax error, unlike a bad value, refuses the whole file. The valid test_int = 5 on the first
// line must not be applied, so nothing may be set until all of the text has parsed.
TEST_F(ConfigFileTest, AMalformedFileIsReportedWithItsLineAndChangesNothing) {
  const auto file = folder_.path() / "broken.toml";
  std::ofstream(file) << "test_int = 5\n\ntest_string = \"unterminated\n";
  std::string error;
  EXPECT_FALSE(rex::cvar::LoadConfig(file, &error));
  EXPECT_NE(error.find("broken.toml:3:"), std::string::npos) << error;
  EXPECT_EQ(FLAGS_test_int_storage_(), 7);

  EXPECT_FALSE(rex::cvar::LoadConfig(folder_.path() / "missing.toml", &error));
  EXPECT_NE(error.find("missing.toml"), std::string::npos) << error;
}

TEST_F(ConfigFileTest, SavingKeepsTheOldFileAsBackupAndAFailedSaveLeavesItIntact) {
  const auto file = folder_.path() / "settings.toml";
  FLAGS_test_int_storage_() = 1;
  ASSERT_TRUE(rex::cvar::SaveConfig(file));
  const std::string first = ReadConfigFile(file);
  FLAGS_test_int_storage_() = 2;
  ASSERT_TRUE(rex::cvar::SaveConfig(file));
  EXPECT_EQ(ReadConfigFile(folder_.path() / "settings.toml.bak"), first);
  const std::string second = ReadConfigFile(file);
  EXPECT_NE(second, first);

  // A save that cannot complete its file, or the copy of the previous one,
  // touches neither and leaves no other file.
  const auto names = [&] {
    // Lists the whole folder, so a temporary file left behind under any name shows up in the
    // comparison.
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      found.insert(entry.path().filename().string());
    }
    return found;
  };
  const std::string bak = ReadConfigFile(folder_.path() / "settings.toml.bak");
  // One way for a save to fail: the limit decides which of the two writes breaks, and the reason,
  // with the folder filled in for {}, tells which file was being written.
  struct Case {
    const char* what;
    uint64_t limit;       // the file-size limit while saving
    std::string comment;  // written into the file before the save
    const char* reason;
  };
  // With 64 bytes the new file itself does not fit. The old one is just as long, so the error
  // naming settings.toml and not the backup shows that the new content is written first. In the
  // second case the comment adds 10002 bytes to the old file, which puts its copy past 8192, while
  // the new file fits.
  const Case cases[] = {
      {"the new file past the file-size limit", 64, "", "cannot write {}/settings.toml: File too large"},
      {"the copy of the previous file past it", 8192, "#" + std::string(10000, 'x') + "\n",
       "cannot write {}/settings.toml.bak: File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from a known old file, since the comment has to be part of what gets backed
    // up.
    std::ofstream(file) << c.comment << second;
    const std::string previous = ReadConfigFile(file);
    // Differs from the 2 in the old file, so a replacement that went through would change the
    // bytes compared below.
    FLAGS_test_int_storage_() = 3;
    std::string error;
    {
      // The inner block lifts the limit before the next case, which writes a file of more than
      // 10000 bytes here.
      const qvr1::testing::ScopedFileSizeLimit limit(c.limit);
      EXPECT_FALSE(rex::cvar::SaveConfig(file, &error));
    }
    // The format string comes from the table at run time, so fmt needs fmt::runtime to accept it
    // without a compile-time check.
    EXPECT_EQ(error, fmt::format(fmt::runtime(c.reason), folder_.path().string()));
    EXPECT_EQ(ReadConfigFile(file), previous);
    EXPECT_EQ(ReadConfigFile(folder_.path() / "settings.toml.bak"), bak);
    EXPECT_EQ(names(), (std::set<std::string>{"settings.toml", "settings.toml.bak"}));
  }

  // A temporary file of the old fixed name, left by an earlier save, is another's; the save goes on.
  std::ofstream(folder_.path() / "settings.toml.tmp") << "half a fi";
  ASSERT_TRUE(rex::cvar::SaveConfig(file));
  qvr1::testing::ResetTestFlags();
  ASSERT_TRUE(rex::cvar::LoadConfig(file));
  // The 3 set in the last case was never saved while the limit held. The reset put the flag to 7,
  // so a 3 here comes from the save just made.
  EXPECT_EQ(FLAGS_test_int_storage_(), 3);
}

// What the program saves it reads back: a value longer than a setting keeps is
// refused when it is set, and settings larger than the reader takes are not saved.
TEST_F(ConfigFileTest, TheProgramNeverSavesASettingsFileItWillNotRead) {
  const auto file = folder_.path() / "settings.toml";
  // Just under the reader's bound, a literal string of quotes: saved, each is escaped.
  const std::string quotes(rex::cvar::kMaxConfigFileBytes - 64, '"');
  // The two keys and their punctuation take 30 bytes, so the file stays 34 bytes below the bound
  // and is read; the refusal then comes from the length of the value, not of the file.
  std::ofstream(file) << "test_int = 5\ntest_string = '" << quotes << "'\n";
  // Has to exist before the load, whose messages are checked below.
  qvr1::testing::LogCapture log;
  ASSERT_TRUE(rex::cvar::LoadConfig(file));
  EXPECT_EQ(FLAGS_test_int_storage_(), 5);
  EXPECT_EQ(FLAGS_test_string_storage_(), "keep");
  EXPECT_TRUE(
      log.Contains(fmt::format("flag 'test_string': a value of {} bytes as saved is longer than the 16384 a "
                               "setting keeps; refused",
                               2 * quotes.size() + 2)));
  // The message gives the line of the key and the first 80 characters of the value with its full
  // length, so a huge value does not flood the log.
  EXPECT_TRUE(log.ContainsPrefix(file.string() + ":2: the value '" + std::string(80, '"') + "... (" +
                                 std::to_string(quotes.size()) + " bytes)' of flag 'test_string' was refused"));
  // Succeeds because the refused value never reached the flag, which still holds "keep".
  ASSERT_TRUE(rex::cvar::SaveConfig(file));
  FLAGS_test_int_storage_() = 0;
  ASSERT_TRUE(rex::cvar::LoadConfig(file));
  EXPECT_EQ(FLAGS_test_int_storage_(), 5);

  // The longest value kept is saved and read back whole.
  const std::string longest(rex::cvar::kMaxSavedValueBytes - 2, 'v');
  ASSERT_TRUE(rex::cvar::SetFlagByName("test_string", longest));
  EXPECT_FALSE(rex::cvar::SetFlagByName("test_string", longest + "v"));
  ASSERT_TRUE(rex::cvar::SaveConfig(file));
  qvr1::testing::ResetTestFlags();
  ASSERT_TRUE(rex::cvar::LoadConfig(file));
  EXPECT_EQ(FLAGS_test_string_storage_(), longest);

  // A value put past the registry's checks still never makes a file the reader refuses.
  const std::string saved = ReadConfigFile(file);
  // Writing to the storage skips the length check of SetFlagByName, so SaveConfig has to measure
  // the whole file itself. The value alone fills the bound, and its key and quotes push the file
  // over it.
  FLAGS_test_string_storage_() = std::string(rex::cvar::kMaxConfigFileBytes, 'w');
  std::string error;
  EXPECT_FALSE(rex::cvar::SaveConfig(file, &error));
  EXPECT_NE(error.find("more than the 1048576 a configuration file is read to; not saved"), std::string::npos)
      << error.substr(0, 200);
  EXPECT_EQ(ReadConfigFile(file), saved);
}

// Each input must be turned down by a check that comes before the parser or an unbounded read.
// Deep nesting can exhaust the stack of a recursive parser, opening a FIFO for reading waits for a
// writer, and /dev/zero has no end.
TEST_F(ConfigFileTest, HostileFilesAreRefusedBeforeParsingAndChangeNothing) {
  const auto repeat = [](std::string_view part, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += part;
    return text;
  };
  struct Case {
    const char* name;
    // Returns void because ASSERT_EQ, used for the FIFO, leaves its function with a plain return.
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;  // a part of the refusal
  };
  // The inline tables are never closed, so the text is invalid anyway; expecting the nesting
  // message shows that depth is checked before syntax. Forty braces already pass the 32 levels.
  const Case cases[] = {
      {"a table header nested 40,000 deep",
       [&](const auto& file) { std::ofstream(file) << "test_int = 1\n[" << repeat("a.", 40000) << "a]\nb = 1\n"; },
       "nest deeper than 32 levels"},
      {"a dotted key nested 40,000 deep",
       [&](const auto& file) { std::ofstream(file) << "test_int = 1\n"
                                                   << repeat("a.", 40000) << "a = 1\n"; },
       "nest deeper"},
      {"inline tables in dotted keys",
       [&](const auto& file) { std::ofstream(file) << "test_int = 1\nx = " << repeat("{ a.b = ", 40) << "1"; },
       "nest deeper"},
      {"a FIFO", [](const auto& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "is a FIFO"},
      {"a link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "is a device"},
      {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }, "is a folder"},
      {"a file past the size limit",
       [](const auto& file) {
         std::ofstream(file) << "test_int = 1\n";
         // Extends the file to one byte past the bound, with zeros after a valid first line that a
         // shortened read could have applied.
         std::filesystem::resize_file(file, rex::cvar::kMaxConfigFileBytes + 1);
       },
       "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder_.path() / "hostile.toml";
    // The previous case may have left a FIFO, a link or a folder under this name. remove_all
    // deletes a link itself, not its target, and opening the old FIFO for writing would block.
    std::filesystem::remove_all(file);
    c.make(file);
    std::string error;
    EXPECT_FALSE(rex::cvar::LoadConfig(file, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("hostile.toml"), std::string::npos) << error;
    EXPECT_EQ(FLAGS_test_int_storage_(), 7);
  }
}

// The depth check has to know where strings and comments begin and end. There are 200 brackets in
// each place, far past the 32 levels, so counting any one group would refuse the file.
TEST_F(ConfigFileTest, BracketsAndDotsInStringsAndCommentsAreNoNesting) {
  const auto file = folder_.path() / "strings.toml";
  const std::string deep(200, '[');
  const std::string dots(100, '.');
  // The escaped quote must not end the basic string, or the dots after it would count as
  // structure. The text for test_backend is not one of its allowed values, but that refuses just
  // the one flag. test_int comes last to show that the scan was still in step.
  std::ofstream(file) << "# " << deep << " a.b.c.d\n"
                      << "[\"Test/Types\"]\n"
                      << "test_string = \"" << deep << "\\\" still a string " << dots << "\"\n"
                      << "test_backend = '''" << deep << "\n''' # closed\n"
                      << "test_int = 12\n";
  ASSERT_TRUE(rex::cvar::LoadConfig(file));
  EXPECT_EQ(FLAGS_test_int_storage_(), 12);
  EXPECT_EQ(FLAGS_test_string_storage_(), deep + "\" still a string " + dots);
  // A multi-line string may end in up to two extra quotes; what follows them is structure again.
  EXPECT_EQ(rex::cvar::ConfigNestingDepth(R"(x = """a""""" + [[[[)"), 4);
  // The header gives 3. The array below it is not added on top, and the dots inside 1.5 and 2.5
  // are no key separators.
  EXPECT_EQ(rex::cvar::ConfigNestingDepth("[a.b.c]\nx = [1.5, 2.5]\n"), 3);
}

}  // namespace
