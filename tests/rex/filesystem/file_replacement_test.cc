// The replacement of a file of the program's own: the file is whole before and
// after, whatever the write meets, and nothing else is left in its folder.
#include "rex/filesystem/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/host/file_size_limit.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using rex::filesystem::FileReplacement;

// Reads the bytes unchanged. A missing file gives empty text, so a lost file also fails a
// comparison with its expected content.
std::string ReadWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Returns all names in the folder, so that a stray temporary file fails a test without the test
// knowing what it would be called.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A replacement is a new file under the old name, so the old permissions have to be carried over
// explicitly; otherwise a private file could become readable by others after a save.
TEST(FileReplacementTest, TheNewContentTakesThePlaceWithTheOldFilesPermissions) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path file = folder.path() / "list";
  std::ofstream(file) << "old";
  // Owner-only access differs from what a newly created file usually gets, so losing it would
  // show.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  std::string error;
  ASSERT_TRUE(rex::filesystem::WriteFileReplacing(file, "new content\n", &error)) << error;
  EXPECT_EQ(ReadWhole(file), "new content\n");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(rex::filesystem::CopyFileReplacing(file, folder.path() / "copy", &error)) << error;
  EXPECT_EQ(ReadWhole(folder.path() / "copy"), "new content\n");
  EXPECT_EQ(NamesIn(folder.path()), (std::set<std::string>{"list", "copy"}));
}

// Two writers of one file at once (two copies of the program on one folder)
// write temporary files of their own: each replacement is whole, the last wins.
TEST(FileReplacementTest, TwoWritersOfOneFileAtOnceEachWriteAFileOfTheirOwn) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path file = folder.path() / "settings.toml";
  std::string error;
  // Both replacements are open before either one writes, which is the overlap that a single fixed
  // temporary name could not survive.
  std::optional<FileReplacement> first = FileReplacement::Begin(file, &error);
  std::optional<FileReplacement> second = FileReplacement::Begin(file, &error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(first->temporary(), second->temporary());
  // The temporary file lies beside its target because a rename can replace a file in one step only
  // within one file system.
  EXPECT_EQ(first->temporary().parent_path(), folder.path());
  ASSERT_TRUE(first->Append("first", &error)) << error;
  ASSERT_TRUE(second->Append("second", &error)) << error;
  ASSERT_TRUE(first->Commit(&error)) << error;
  // The second writer has already written its text, but the target must not show it before its own
  // commit.
  EXPECT_EQ(ReadWhole(file), "first");
  ASSERT_TRUE(second->Commit(&error)) << error;
  EXPECT_EQ(ReadWhole(file), "second");
  EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"settings.toml"});
}

// Runs each way of failing against a fresh folder with one file in it. Afterwards the error must
// match in full, the old content must be there, and the folder must hold nothing else.
TEST(FileReplacementTest, AWriteThatFailsLeavesThePreviousFileWholeAndNoTemporaryFile) {
  constexpr uint64_t kLimit = 4096;
  // One byte more than the limit allows, the smallest content that has to fail.
  const std::string larger(kLimit + 1, 'x');
  struct Case {
    const char* what;
    // Returns what the call under test returned, so false is the expected result. It has to remove
    // any helper file it makes, since the folder is listed afterwards.
    std::function<bool(const fs::path& file, std::string* error)> write;
    const char* reason;
  };
  const Case cases[] = {
      {"a write past the file-size limit",
       [&](const fs::path& file, std::string* error) {
         const qvr1::testing::ScopedFileSizeLimit limit(kLimit);
         return rex::filesystem::WriteFileReplacing(file, larger, error);
       },
       "cannot write {file}: File too large"},
      {"a copy past the file-size limit",
       [&](const fs::path& file, std::string* error) {
         const fs::path source = file.parent_path() / "source";
         // Written before the limit is set, because the source is itself one byte too large for
         // it.
         std::ofstream(source) << larger;
         const qvr1::testing::ScopedFileSizeLimit limit(kLimit);
         const bool copied = rex::filesystem::CopyFileReplacing(source, file, error);
         // Removed here so that the folder listing contains just the target and whatever the
         // failed copy left.
         fs::remove(source);
         return copied;
       },
       "cannot write {file}: File too large"},
      {"a copy of a file that is not there",
       [](const fs::path& file, std::string* error) {
         return rex::filesystem::CopyFileReplacing(file.parent_path() / "missing", file, error);
       },
       "cannot read {folder}/missing: No such file or directory"},
      {"a replacement its writer drops uncommitted",
       [](const fs::path& file, std::string* error) {
         // Leaves the lambda without Commit, so destroying the object has to delete the temporary
         // file. Nothing has failed at that point, so the expected error is empty.
         std::optional<FileReplacement> replacement = FileReplacement::Begin(file, error);
         EXPECT_TRUE(replacement && replacement->Append("half", error)) << *error;
         // There is no failed call to report here; false merely fits the check that the cases
         // share.
         return false;
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvr1::testing::ScopedTempDir folder;
    const fs::path file = folder.path() / "save.bin";
    std::ofstream(file) << "previous";
    std::string error;
    EXPECT_FALSE(c.write(file, &error));
    std::string reason = c.reason;
    // The folder is new for each case, so the expected texts carry placeholders that are filled in
    // here; 6 and 8 are the lengths of "{file}" and "{folder}". A text without a placeholder stays
    // as it is.
    if (const size_t at = reason.find("{file}"); at != std::string::npos) reason.replace(at, 6, file.string());
    if (const size_t at = reason.find("{folder}"); at != std::string::npos)
      reason.replace(at, 8, folder.path().string());
    EXPECT_EQ(error, reason);
    EXPECT_EQ(ReadWhole(file), "previous");
    EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"save.bin"});
  }
}

// A missing folder is reported and not created. The error names the target the caller asked for,
// as the name of a temporary file would mean nothing to the user.
TEST(FileReplacementTest, AFileThatCannotBeCreatedNamesTheTargetAndTheReason) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path file = folder.path() / "no folder" / "list";
  std::string error;
  EXPECT_FALSE(FileReplacement::Begin(file, &error).has_value());
  EXPECT_EQ(error, "cannot create a file beside " + file.string() + ": No such file or directory");
  EXPECT_FALSE(rex::filesystem::WriteFileReplacing(file, "x", &error));
  // Neither attempt may have created the missing folder on its way to failing.
  EXPECT_FALSE(fs::exists(file.parent_path()));
}

}  // namespace
