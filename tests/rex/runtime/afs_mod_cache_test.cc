/*
 * Checks which file, if any, stands in for an entry of an AFS archive when mods are present. Each
 * test starts with a three-entry archive in a temporary folder, lays out files as mod, region,
 * archive name and entry index below the mods root, and reads entries through AfsArchive. The mods
 * root and the cached view of it are shared by the whole process, so the fixture sets and clears
 * the root, and a change made after a read counts only after AfsResetModCache.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "rex/runtime/afs_archive.h"
#include "rex/runtime/afs_mod_cache.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using rex::filesystem::AfsArchive;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Missing parent folders are made first because a file stream does not create them. The temporary
// stream closes at the end of its statement, so the text is on disk before the next read.
void WriteText(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class AfsModCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::vector<uint8_t>> entries = {Bytes("zero"), Bytes("one original"), Bytes("two")};
    qvr1::testing::WriteAfsArchive(game_ / "us" / "data_us.afs", entries);
    // Setting the root does not fix what it holds: the first test adds its mod afterwards and sees
    // it without a reset.
    rex::filesystem::AfsSetModsRoot(mods_);
  }
  // An empty root keeps later code in the process from looking into the deleted temporary folder.
  void TearDown() override { rex::filesystem::AfsSetModsRoot({}); }

  std::vector<uint8_t> ReadEntry(uint32_t index) {
    auto archive = AfsArchive::Open(game_ / "us" / "data_us.afs");
    EXPECT_TRUE(archive);
    // The two placeholder texts turn a failed open or read into a visible mismatch instead of an
    // access to an empty optional.
    return archive ? archive->ReadEntry(index).value_or(Bytes("<none>")) : Bytes("<no archive>");
  }

  // Must stay the first member: the two paths below are initialised from it.
  qvr1::testing::ScopedTempDir folder_;
  fs::path game_ = folder_.path() / "assets";
  fs::path mods_ = folder_.path() / "mods";
};

TEST_F(AfsModCacheTest, AnEnabledModReplacesOneEntryUntilItIsDisabled) {
  WriteText(mods_ / "hero" / "us" / "data_us.afs" / "1" / "model.bin", "one from the mod");
  EXPECT_EQ(ReadEntry(1), Bytes("one from the mod"));
  EXPECT_EQ(ReadEntry(0), Bytes("zero"));
  EXPECT_EQ(ReadEntry(2), Bytes("two"));

  WriteText(mods_ / "hero" / ".disabled", "disabled\n");
  EXPECT_EQ(ReadEntry(1), Bytes("one from the mod")) << "the folder is read once until the cache is reset";
  rex::filesystem::AfsResetModCache();
  EXPECT_EQ(ReadEntry(1), Bytes("one original"));

  // The marker file goes first, so that only the folder's ".disabled" suffix can be what turns the
  // mod off.
  fs::remove(mods_ / "hero" / ".disabled");
  fs::rename(mods_ / "hero", mods_ / "hero.disabled");
  rex::filesystem::AfsResetModCache();
  EXPECT_EQ(ReadEntry(1), Bytes("one original"));
}

TEST_F(AfsModCacheTest, EntryFilesArchiveNamesAndConflictsResolveByRule) {
  // This mod is written first and gives its entry as a plain file under upper-case names, so the
  // win of a_mod comes from its name and not from the order of creation.
  WriteText(mods_ / "b_mod" / "US" / "DATA_US.AFS" / "2", "two from b");
  WriteText(mods_ / "a_mod" / "us" / "data_us.afs" / "2" / "entry.bin", "two from a");
  WriteText(mods_ / "a_mod" / "us" / "data_us.afs" / "0" / "first.bin", "x");
  WriteText(mods_ / "a_mod" / "us" / "data_us.afs" / "0" / "second.bin", "y");
  // The whole folder name must be a number; a parse that stopped at the "x" would replace entry 1.
  WriteText(mods_ / "a_mod" / "us" / "data_us.afs" / "1x" / "entry.bin", "not an index");
  rex::filesystem::AfsResetModCache();
  EXPECT_EQ(ReadEntry(2), Bytes("two from a")) << "the first mod by name wins";
  EXPECT_EQ(ReadEntry(0), Bytes("zero")) << "an entry folder with two files replaces nothing";
  EXPECT_EQ(ReadEntry(1), Bytes("one original"));
  EXPECT_EQ(rex::filesystem::AfsFindModReplacement("eu", "data_us.afs", 2), std::nullopt) << "other region";
}

TEST_F(AfsModCacheTest, AReplacementThatLeadsOutOfItsModFolderIsRefused) {
  WriteText(folder_.path() / "outside" / "secret.bin", "secret");
  fs::create_directories(mods_ / "sneaky" / "us" / "data_us.afs");
  fs::create_symlink(folder_.path() / "outside" / "secret.bin", mods_ / "sneaky" / "us" / "data_us.afs" / "0");
  // The linked folder holds exactly one file, so it would count as a valid entry folder if the
  // link were followed out of the mod.
  fs::create_directory_symlink(folder_.path() / "outside", mods_ / "sneaky" / "us" / "data_us.afs" / "1");
  WriteText(mods_ / "sneaky" / "inner.bin", "inside");
  fs::create_symlink(mods_ / "sneaky" / "inner.bin", mods_ / "sneaky" / "us" / "data_us.afs" / "2");
  rex::filesystem::AfsResetModCache();
  EXPECT_EQ(ReadEntry(0), Bytes("zero"));
  EXPECT_EQ(ReadEntry(1), Bytes("one original"));
  EXPECT_EQ(ReadEntry(2), Bytes("inside")) << "a link that stays inside the mod is fine";
}

TEST_F(AfsModCacheTest, DamagedArchivesAreRefused) {
  const fs::path path = folder_.path() / "bad.afs";
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The lengths are given because the literals contain zero bytes, at which a plain string would
  // end. The third case claims 255 entries in a file of 8 bytes; the last has one entry of 255
  // bytes at offset 16, where its file ends.
  const Case cases[] = {
      {"empty", ""},
      {"wrong magic", std::string("AFX\0\1\0\0\0", 8)},
      {"table past the end", std::string("AFS\0\xFF\0\0\0", 8)},
      {"entry past the end", std::string("AFS\0\1\0\0\0\x10\0\0\0\xFF\0\0\0", 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(path, c.bytes);
    EXPECT_FALSE(AfsArchive::Open(path));
  }
  auto archive = AfsArchive::Open(game_ / "us" / "data_us.afs");
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->entry_count(), 3u);
  // Entries run from 0 to 2, so 3 is the first index past the end and gives no value.
  EXPECT_EQ(archive->ReadEntry(3), std::nullopt);
}

}  // namespace
