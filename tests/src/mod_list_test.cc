// The launcher's list of mods over a temporary mods folder with a large mod: the
// mods' trees are walked when the folder changes or a rescan is asked for, not
// on every frame, and a folder that cannot be read is warned about once.
#include "src/launcher/launcher_state/mod_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/support/host/log_capture.h"
#include "tests/support/host/permission_override.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qvr1::launcher::ModList;
using qvr1::testing::WithoutPermissionOverride;

// Builds mod folders on disk, changes them between calls to the list, and reads the list's scan
// counter to tell a fresh walk from a remembered result. The fixture's list has a zero check
// interval, so a change at the top of a mod shows on the next call; one test makes its own list
// with a long interval instead. A requested rescan takes effect at the following call, not at the
// request.
constexpr int kLargeModFiles = 1000;

class ModListTest : public ::testing::Test {
 protected:
  void SetUp() override { File("small/manifest.txt", "name=Small\n"); }
  // Creates the missing parent folders and replaces a file that exists, so the same call adds a
  // mod or rewrites a manifest in place.
  void File(const std::string& relative, const std::string& text = "x") {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // An unknown folder gives an empty ModInfo, so a missing mod shows as a failed comparison. The
  // result otherwise points into `mods`.
  static const qvr1::ModInfo& Find(const std::vector<qvr1::ModInfo>& mods, const std::string& folder) {
    for (const qvr1::ModInfo& mod : mods) {
      if (mod.folder == folder) return mod;
    }
    static const qvr1::ModInfo none;
    return none;
  }

  // The order of these members matters: root_ is built from temp_, and list_ from root_.
  qvr1::testing::ScopedTempDir temp_;
  fs::path root_ = temp_.path() / "mods";
  ModList list_{root_, std::chrono::steady_clock::duration::zero()};  // looks at the folder on every call
};

TEST_F(ModListTest, TheTreesAreWalkedWhenTheFolderChangesOrOnRequestOnly) {
  const fs::path large = root_ / "large" / "us" / "data_us.afs";
  for (int folder = 0; folder < 10; ++folder) fs::create_directories(large / std::to_string(folder));
  for (int i = 0; i < kLargeModFiles; ++i) std::ofstream(large / std::to_string(i % 10) / std::to_string(i)) << 'x';
  for (int frame = 0; frame < 100; ++frame) list_.Current();
  EXPECT_EQ(list_.scans(), 1u);
  EXPECT_EQ(Find(list_.Current(), "large").file_count, kLargeModFiles);

  struct Change {
    const char* name;
    std::function<void()> make;
  };
  // The order counts: the rename needs the mod that the first change added.
  const Change changes[] = {
      {"a mod added", [&] { File("added/f"); }},
      {"a mod disabled by its marker", [&] { File("small/.disabled", "disabled\n"); }},
      {"a mod renamed", [&] { fs::rename(root_ / "added", root_ / "renamed"); }},
      {"a manifest rewritten in place", [&] { File("small/manifest.txt", "name=Smaller\n"); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const size_t before = list_.scans();
    change.make();
    // The first call must notice the change and walk once; the second must find nothing new, hence
    // before + 1.
    list_.Current();
    list_.Current();
    EXPECT_EQ(list_.scans(), before + 1);
  }
  EXPECT_EQ(Find(list_.Current(), "small").name, "Smaller");
  EXPECT_FALSE(Find(list_.Current(), "small").enabled);

  // A file deep inside a mod changes nothing the list looks at: it is counted once asked for.
  File("large/us/data_us.afs/extra/entry.bin");
  const size_t before = list_.scans();
  list_.Current();
  EXPECT_EQ(list_.scans(), before);
  list_.RequestRescan();
  EXPECT_EQ(Find(list_.Current(), "large").file_count, kLargeModFiles + 1);
}

TEST_F(ModListTest, WithinTheCheckIntervalTheFolderIsNotLookedAt) {
  ModList list(root_, std::chrono::hours(1));
  list.Current();
  File("added/f");
  list.Current();
  EXPECT_EQ(list.scans(), 1u);
  // The request overrides the hour's wait, which has hidden the added mod until now.
  list.RequestRescan();
  list.Current();
  EXPECT_EQ(list.scans(), 2u);
  EXPECT_EQ(Find(list.Current(), "added").file_count, 1);
}

TEST_F(ModListTest, AFolderThatCannotBeReadIsWarnedAboutOnce) {
  File("locked/us/f");
  fs::permissions(root_ / "locked" / "us", fs::perms::none);
  qvr1::testing::LogCapture log;
  // A process that may override permission bits would read the folder regardless, and no warning
  // would come.
  WithoutPermissionOverride([&] {
    for (int rescan = 0; rescan < 5; ++rescan) {
      list_.RequestRescan();
      list_.Current();
    }
  });
  // Access is given back so that the temporary tree can be deleted.
  fs::permissions(root_ / "locked" / "us", fs::perms::owner_all);
  EXPECT_EQ(list_.scans(), 5u);
  size_t warnings = 0;
  for (const std::string& message : log.messages()) {
    if (message.starts_with("qvr1: mods folder: cannot read " + (root_ / "locked").string())) ++warnings;
  }
  EXPECT_EQ(warnings, 1u);
}

}  // namespace
