// A program that faults leaves exactly one crash dump in its current folder,
// and an independent minidump reader (LLVM's obj2yaml) accepts it and finds the
// faulting thread in its exception and thread streams.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "src/main/crash/crash_handler.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

// Each crash test starts a separate program through the shell in a fresh temporary folder, lets it
// die of its fault and then judges what it left behind. The child's thread ids come back on
// stdout, while its stderr goes to a file beside the dump. The reader turns the dump into YAML,
// from which regular expressions take the ids and codes to compare. The test of dump names needs
// no child.
struct Output {
  std::string text;
  int status = 0;
};

Output Run(const std::string& command) {
  Output output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.text.append(buffer, n);
  // pclose waits for the command and gives a wait status, not a plain exit code, so CrashChild can
  // ask it for the signal.
  output.status = pclose(pipe);
  return output;
}

std::vector<std::filesystem::path> DumpsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> dumps;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("crash_")) dumps.push_back(entry.path());
  }
  return dumps;
}

// Runs the crashing program in its own folder, after the shell commands `before`,
// and returns the thread ids it printed.
std::set<std::string> CrashChild(const std::filesystem::path& folder, const std::string& mode,
                                 const std::string& before = "") {
  // exec puts the child in the shell's place, so its death by signal is what pclose reports; a
  // shell left waiting could turn it into an ordinary exit code such as 139. A limit set in
  // `before` also passes through exec to the child.
  const Output child = Run("cd '" + folder.string() + "' && " + before + "exec '" + std::string(QVR1_CRASH_CHILD) +
                           "' " + mode + " 2>stderr.txt");
  EXPECT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGSEGV) << "status " << child.status;
  std::set<std::string> ids;
  std::istringstream lines(child.text);
  for (std::string line; std::getline(lines, line);) {
    std::ostringstream hex;
    // The child prints decimal ids and the reader upper-case hexadecimal: 43981 becomes 0xABCD.
    hex << "0x" << std::uppercase << std::hex << std::stol(line);
    ids.insert(hex.str());
  }
  return ids;
}

std::string ReadDump(const std::filesystem::path& dump) {
  const Output reader = Run("'" + std::string(QVR1_OBJ2YAML) + "' '" + dump.string() + "' 2>&1");
  EXPECT_EQ(reader.status, 0) << reader.text;
  return reader.text;
}

// Gives the first group of the first match, or an empty string when nothing matches, which equals
// no thread id.
std::string Captured(const std::string& text, const std::string& pattern) {
  std::smatch match;
  return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : "";
}

TEST(CrashDumpTest, AFaultLeavesOneDumpThatAnIndependentReaderAccepts) {
  qvr1::testing::ScopedTempDir folder;
  const std::set<std::string> threads = CrashChild(folder.path(), "one");
  ASSERT_EQ(threads.size(), 1u);
  const std::vector<std::filesystem::path> dumps = DumpsIn(folder.path());
  ASSERT_EQ(dumps.size(), 1u);
  const std::string name = dumps[0].filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(crash_\d{8}_\d{6}\.dmp)"))) << name;

  const std::string yaml = ReadDump(dumps[0]);
  EXPECT_NE(yaml.find("Processor Arch:  AMD64"), std::string::npos) << yaml.substr(0, 2000);
  EXPECT_EQ(Captured(yaml, R"(Type:\s+Exception\s+Thread ID:\s+(0x[0-9A-F]+))"), *threads.begin());
  EXPECT_EQ(Captured(yaml, R"(Exception Code:\s+(0x[0-9A-F]+))"), "0xC0000005");
  // The pattern reaches just the first entry of the thread list, so the faulting worker must stand
  // there, ahead of the child's main thread.
  EXPECT_EQ(Captured(yaml, R"(Type:\s+ThreadList\s+Threads:\s+- Thread Id:\s+(0x[0-9A-F]+))"), *threads.begin());
  EXPECT_NE(yaml.find("Module Name:     '" + std::string(QVR1_CRASH_CHILD) + "'"), std::string::npos);
  EXPECT_NE(Captured(yaml, R"(Type:\s+MemoryList\s+Memory Ranges:\s+- Start of Memory Range:\s+(0x[0-9A-F]+))"), "");

  std::ifstream report(folder.path() / "stderr.txt");
  std::string line;
  std::getline(report, line);
  EXPECT_TRUE(std::regex_match(line, std::regex(R"(UNHANDLED EXCEPTION: Code=0xC0000005 Addr=0x[0-9a-f]+)"))) << line;
}

// The limit holds for stderr.txt too, so both messages have to fit within it. The failed write
// must not end the child by another signal, since CrashChild still expects SIGSEGV.
TEST(CrashDumpTest, ADumpTheFileSizeLimitCutsIsRemovedAndTheTerminalIsToldWhy) {
  qvr1::testing::ScopedTempDir folder;
  // A block or two: the dump's header and module list alone are larger.
  ASSERT_EQ(CrashChild(folder.path(), "one", "ulimit -f 2 && ").size(), 1u);
  EXPECT_TRUE(DumpsIn(folder.path()).empty());
  std::ifstream report(folder.path() / "stderr.txt");
  std::stringstream text;
  text << report.rdbuf();
  EXPECT_TRUE(std::regex_match(text.str(), std::regex("Crash dump not written to crash_\\d{8}_\\d{6}\\.dmp: File too "
                                                      "large\nUNHANDLED EXCEPTION: [^\n]*\n")))
      << text.str();
}

TEST(CrashDumpTest, TwoThreadsFaultingTogetherLeaveOneDumpNamingOneOfThem) {
  qvr1::testing::ScopedTempDir folder;
  const std::set<std::string> threads = CrashChild(folder.path(), "two");
  ASSERT_EQ(threads.size(), 2u);
  const std::vector<std::filesystem::path> dumps = DumpsIn(folder.path());
  ASSERT_EQ(dumps.size(), 1u);
  const std::string yaml = ReadDump(dumps[0]);
  // Either worker may be the one the dump names, so the id need only be among the two printed.
  EXPECT_EQ(threads.count(Captured(yaml, R"(Type:\s+Exception\s+Thread ID:\s+(0x[0-9A-F]+))")), 1u);
  std::ifstream report(folder.path() / "stderr.txt");
  std::stringstream text;
  text << report.rdbuf();
  EXPECT_EQ(std::regex_match(text.str(), std::regex("UNHANDLED EXCEPTION[^\n]*\n")), true) << text.str();
}

TEST(CrashDumpTest, DumpNamesCarryTheLocalTimeInTwentyFiveCharacters) {
  struct Case {
    int64_t seconds;
    const char* name;
  };
  // The names are UTC readings, so the test process needs UTC as its local zone. The cases include
  // a leap day, a month's last second and a count above 2147483647, which needs 64-bit seconds.
  // The length is 6 + 8 + 1 + 6 + 4 = 25.
  const Case cases[] = {
      {0, "crash_19700101_000000.dmp"},
      {951782400, "crash_20000229_000000.dmp"},
      {1706745599, "crash_20240131_235959.dmp"},
      {4102444800, "crash_21000101_000000.dmp"},
  };
  for (const Case& c : cases) {
    char name[32];
    qvr1::crash::FormatDumpName(c.seconds, name);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(std::strlen(name), 25u);
  }
}

}  // namespace
