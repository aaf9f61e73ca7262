// Housekeeping keeps the newest logs and dumps and touches nothing else.
#include "src/main/prune_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Writes files named prefix0 .. prefix(count-1), each newer than the one before.
void WriteAgedFiles(const fs::path& folder, const std::string& prefix, int count) {
  // One clock reading serves the whole loop, so the ages are exact whole hours: with a count of
  // 12, file 0 is 12 hours old and file 11 is one hour old.
  const fs::file_time_type now = fs::file_time_type::clock::now();
  for (int i = 0; i < count; ++i) {
    const fs::path file = folder / (prefix + std::to_string(i));
    std::ofstream(file) << i;
    // The time is set only after the temporary stream above has closed; a later flush would make
    // the file new again.
    fs::last_write_time(file, now - std::chrono::hours(count - i));
  }
}

// Lists one level only, folders included; the set makes the result independent of directory order.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(PruneFilesTest, KeepsTheNewestLogsAndDumpsAndNothingElseIsTouched) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path logs = folder.path() / "logs";
  // A folder that matches the prefix must neither be removed nor take one of the ten places.
  fs::create_directories(logs / "qvr1_folder");
  WriteAgedFiles(logs, "qvr1_", 12);
  std::ofstream(logs / "other.log") << "kept";
  WriteAgedFiles(folder.path(), "crash_", 5);
  // Older than all the numbered files, so a prune that ignored the prefix would remove other.log
  // first.
  fs::file_time_type oldest = fs::file_time_type::clock::now() - std::chrono::hours(100);
  fs::last_write_time(logs / "other.log", oldest);
  qvr1::testing::LogCapture log;

  qvr1::PruneOldFiles(logs, "qvr1_", 10);
  qvr1::PruneOldFiles(folder.path(), "crash_", 3);

  std::set<std::string> expected_logs{"other.log", "qvr1_folder"};
  // Of twelve logs the ten newest stay, so 0 and 1, aged 12 and 11 hours, go.
  for (int i = 2; i < 12; ++i) expected_logs.insert("qvr1_" + std::to_string(i));
  EXPECT_EQ(Names(logs), expected_logs);
  EXPECT_EQ(Names(folder.path()), (std::set<std::string>{"logs", "crash_2", "crash_3", "crash_4"}));
  for (const char* removed : {"logs/qvr1_0", "logs/qvr1_1", "crash_0", "crash_1"}) {
    EXPECT_EQ(log.Count("qvr1: pruned old file " + (folder.path() / removed).string()), 1u) << removed;
  }
}

TEST(PruneFilesTest, AtMostKeepFilesOrAMissingFolderChangeNothing) {
  qvr1::testing::ScopedTempDir folder;
  WriteAgedFiles(folder.path(), "qvr1_", 10);
  qvr1::testing::LogCapture log;
  qvr1::PruneOldFiles(folder.path(), "qvr1_", 10);
  // Keeping 0 would remove whatever matched, so these two calls show that nothing is found to
  // remove.
  qvr1::PruneOldFiles(folder.path() / "missing", "qvr1_", 0);
  qvr1::PruneOldFiles(folder.path() / "qvr1_0", "qvr1_", 0);  // a file, not a folder
  EXPECT_EQ(Names(folder.path()).size(), 10u);
  EXPECT_FALSE(log.ContainsPrefix("qvr1: pruned"));
}

TEST(PruneFilesTest, ALinkToAFileCountsAndIsRemovedItselfNotItsTarget) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path logs = folder.path() / "logs";
  fs::create_directories(logs);
  std::ofstream(folder.path() / "target") << "target";
  // The link is judged by its target's time: at 50 hours it is the oldest of three candidates,
  // beside files of 2 and 1 hours. By its own, just created, it would be the newest and qvr1_0
  // would go.
  fs::last_write_time(folder.path() / "target", fs::file_time_type::clock::now() - std::chrono::hours(50));
  fs::create_symlink(folder.path() / "target", logs / "qvr1_link");
  WriteAgedFiles(logs, "qvr1_", 2);
  qvr1::PruneOldFiles(logs, "qvr1_", 2);
  EXPECT_EQ(Names(logs), (std::set<std::string>{"qvr1_0", "qvr1_1"}));
  EXPECT_TRUE(fs::exists(folder.path() / "target"));
}

}  // namespace
