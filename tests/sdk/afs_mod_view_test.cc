// Archive mods as the game sees them: the game opens an archive through the SDK's
// file calls on the runtime's file system and reads an entry through the table;
// enabled mods' replacements are served, everything else is the archive's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

#include "rex/runtime/afs_mod_cache.h"
#include "rex/runtime/afs_mod_view.h"
#include "rex/runtime/runtime.h"
#include "sdk/runtime/runtime_link.h"
#include "sdk/sys/files.h"
#include "sdk/sys/threads.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qvr1::testing::GuestBuffer;
using Bytes = std::vector<uint8_t>;

Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Missing parent folders are made first, so a test can name a deep mod path in one call. An
// existing file is overwritten, which the damaged-archive test relies on for bad.afs.
void WriteText(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Lowest byte first, as the archive's table stores its numbers: 00 08 00 00 gives 0x800. Each byte
// is widened to uint32_t before its shift, since a shift by 24 in plain int could reach the sign
// bit. Four bytes must exist from `offset` on.
uint32_t LittleEndian32(const Bytes& bytes, size_t offset) {
  return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
         uint32_t{bytes[offset + 3]} << 24;
}

rex::PPCImageInfo TestImageInfo() {
  rex::PPCImageInfo info;
  info.image_base = qvr1::testing::kTestImageBase;
  info.image_size = qvr1::testing::kTestImageSize;
  return info;
}

// Runs a real runtime over a generated game folder, with a mods folder beside it that is absent
// until a test writes into it. A test writes its mods, calls AfsResetModCache so that they are
// noticed, then reads the archive through the SDK's calls and compares the bytes.
class AfsModViewTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    qvr1::testing::BuildTestGameData(game_);  // its us/data_us.afs holds original_
    rex::PathConfig paths;
    paths.game_data_root = game_;
    runtime_.emplace(paths);
    rex::RuntimeConfig config;
    // Has to come before Setup, which takes the config by move; the Sys file calls used below work
    // through this link.
    sdk::LinkToRuntime(config);
    ASSERT_EQ(runtime_->Setup(TestImageInfo(), std::move(config)), rex::kStatusSuccess);
    // Nothing in the fixture sets the mods root, so it must have been derived from game_data_root.
    ASSERT_EQ(rex::filesystem::AfsModsRoot(), mods_) << "the mods folder lies beside the assets folder";
  }
  void TearDown() override {
    // The runtime ends before the base fixture is torn down. The mods root is state outside the
    // runtime, so it is cleared separately; otherwise it would still name this test's temporary
    // folder.
    runtime_.reset();
    rex::filesystem::AfsSetModsRoot({});
    GuestTest::TearDown();
  }

  // `size` bytes at `offset` of an open file, through the SDK's file pointer and read.
  static Bytes ReadAt(uint32_t file, uint32_t offset, uint32_t size) {
    // The spare byte keeps the buffer from being empty when `size` is 0, as it is for the empty
    // archive.
    GuestBuffer buffer(size + 1), count(4);
    sdk::sys::SysSetFilePointer(file, static_cast<int32_t>(offset), 0, 0);
    // A short read counts as a failure too. The marker text is returned in place of data, so the
    // caller's comparison fails and prints it.
    if (sdk::sys::SysReadFile(file, buffer, size, count, 0) != 1 || rex::Load<uint32_t>(count) != size) {
      return ToBytes("<read failed>");
    }
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(buffer);
    return Bytes(bytes, bytes + size);
  }

  // The caller has to close the handle, after checking it against kInvalidHandleValue. The
  // temporary GuestBuffer lives until the full expression ends, so the path is valid throughout
  // the call.
  static uint32_t OpenArchive(const char* guest_path = "game:\\us\\data_us.afs") {
    return sdk::sys::SysCreateFile(GuestBuffer(guest_path), sdk::sys::kGenericRead, 1, 0, 3, 0, 0);
  }

  // The archive as the game reads it in one go.
  static Bytes ReadWhole(const char* guest_path = "game:\\us\\data_us.afs") {
    const uint32_t file = OpenArchive(guest_path);
    if (file == sdk::sys::kInvalidHandleValue) return ToBytes("<no file>");
    // The size is asked of the open handle, so with a mod in force it has to be the size of the
    // served view, not of the file on disk.
    Bytes bytes = ReadAt(file, 0, sdk::sys::SysGetFileSize(file, 0));
    sdk::sys::SysCloseHandle(file);
    return bytes;
  }

  // One entry as the game reads it: its table row, then the bytes the row names.
  static Bytes ReadEntry(uint32_t index) {
    const uint32_t file = OpenArchive();
    if (file == sdk::sys::kInvalidHandleValue) return ToBytes("<no file>");
    // The table follows eight bytes of magic and entry count, with eight bytes per row: offset,
    // then size. Entry 1's row is at 8 + 8 * 1 = 16, so its size is at 20.
    const Bytes row = ReadAt(file, 8 + 8 * index, 8);
    Bytes entry = ReadAt(file, LittleEndian32(row, 0), LittleEndian32(row, 4));
    sdk::sys::SysCloseHandle(file);
    return entry;
  }

  // Must stay ahead of game_ and mods_, whose initialisers use its path; members are initialised
  // in order of declaration.
  qvr1::testing::ScopedTempDir folder_;
  fs::path game_ = folder_.path() / "assets";
  fs::path mods_ = folder_.path() / "mods";
  std::vector<Bytes> original_ = qvr1::testing::TestArchiveEntries("us");
  // Optional, so that SetUp can build it once the game folder exists and a test can end it early;
  // the reset in TearDown then does nothing.
  std::optional<rex::Runtime> runtime_;
};

TEST_F(AfsModViewTest, AnEnabledModReplacesOneEntryUntilItIsDisabled) {
  // Read before any mod exists, so these are the archive's own bytes.
  const Bytes archive = ReadWhole();
  qvr1::testing::LogCapture log;
  WriteText(mods_ / "hero" / "us" / "data_us.afs" / "1" / "model.bin", "one from the mod, longer than the original");
  rex::filesystem::AfsResetModCache();
  EXPECT_EQ(ReadEntry(1), ToBytes("one from the mod, longer than the original"));
  EXPECT_EQ(ReadEntry(0), original_[0]);
  EXPECT_EQ(ReadEntry(2), original_[2]);

  // The view: the archive's bytes with entry 1's size rewritten and the mod's bytes
  // in its place (it still fits the entry's 2 KB, so nothing moves).
  Bytes expected = archive;
  const Bytes replacement = ToBytes("one from the mod, longer than the original");
  // Only the low byte of the size at 20 changes: the replacement is 42 bytes long and the original
  // is shorter, so the upper three bytes are zero already.
  expected[20] = static_cast<uint8_t>(replacement.size());
  // The number at 16 is entry 1's offset. The replacement is longer than the original, so it
  // covers all the old bytes and leaves no tail to account for.
  std::copy(replacement.begin(), replacement.end(), expected.begin() + LittleEndian32(archive, 16));
  EXPECT_EQ(ReadWhole(), expected);
  const std::vector<std::string> messages = log.messages();
  // The archive has been opened four times since the reset, by three ReadEntry calls and one
  // ReadWhole, yet one line is expected.
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) {
                            return m.ends_with("data_us.afs is served with 1 of its entries replaced");
                          }),
            1)
      << "once, however often the archive is opened";

  WriteText(mods_ / "hero" / ".disabled", "disabled\n");
  EXPECT_EQ(ReadEntry(1), replacement) << "the folder is read once until the cache is reset";
  rex::filesystem::AfsResetModCache();
  EXPECT_EQ(ReadEntry(1), original_[1]);
  EXPECT_EQ(ReadWhole(), archive);

  // The marker file goes first, so that only the folder's ".disabled" suffix can explain the
  // result below.
  fs::remove(mods_ / "hero" / ".disabled");
  fs::rename(mods_ / "hero", mods_ / "hero.disabled");
  rex::filesystem::AfsResetModCache();
  EXPECT_EQ(ReadEntry(1), original_[1]);
}

TEST_F(AfsModViewTest, EntryFilesArchiveNamesAndConflictsResolveByRule) {
  const Bytes archive = ReadWhole();
  WriteText(mods_ / "b_mod" / "US" / "DATA_US.AFS" / "2", "two from b");
  // Written after b_mod's file, so the order of creation cannot be what makes a_mod win.
  WriteText(mods_ / "a_mod" / "us" / "data_us.afs" / "2" / "entry.bin", "two from a");
  WriteText(mods_ / "a_mod" / "us" / "data_us.afs" / "0" / "first.bin", "x");
  WriteText(mods_ / "a_mod" / "us" / "data_us.afs" / "0" / "second.bin", "y");
  // This name and the other region's file below would both land on entry 1 if the index were
  // parsed loosely or the region ignored, hence the check that entry 1 is unchanged.
  WriteText(mods_ / "a_mod" / "us" / "data_us.afs" / "1x" / "entry.bin", "not an index");
  WriteText(mods_ / "a_mod" / "eu" / "data_us.afs" / "1" / "entry.bin", "other region");
  // A well-formed index, but one with no row in the table; it must not make the table grow.
  WriteText(mods_ / "a_mod" / "us" / "data_us.afs" / std::to_string(original_.size() + 4) / "entry.bin",
            "past the table");
  rex::filesystem::AfsResetModCache();
  EXPECT_EQ(ReadEntry(2), ToBytes("two from a")) << "the first mod by name wins";
  EXPECT_EQ(ReadEntry(0), original_[0]) << "an entry folder with two files replaces nothing";
  EXPECT_EQ(ReadEntry(1), original_[1]);
  const Bytes view = ReadWhole();
  EXPECT_EQ(LittleEndian32(view, 4), original_.size()) << "the table keeps its entry count";
  EXPECT_EQ(view.size(), archive.size()) << "entry 2's replacement fits its 2 KB";
}

TEST_F(AfsModViewTest, AReplacementThatLeadsOutOfItsModFolderIsRefused) {
  WriteText(folder_.path() / "outside" / "secret.bin", "secret");
  fs::create_directories(mods_ / "sneaky" / "us" / "data_us.afs");
  fs::create_symlink(folder_.path() / "outside" / "secret.bin", mods_ / "sneaky" / "us" / "data_us.afs" / "0");
  fs::create_directory_symlink(folder_.path() / "outside", mods_ / "sneaky" / "us" / "data_us.afs" / "1");
  // Lies outside the mod's archive folder but inside the mod, so the limit being tested is the mod
  // folder itself.
  WriteText(mods_ / "sneaky" / "inner.bin", "inside");
  fs::create_symlink(mods_ / "sneaky" / "inner.bin", mods_ / "sneaky" / "us" / "data_us.afs" / "2");
  // A mod folder that is a link: to a folder outside the mods folder, and to one inside it.
  WriteText(folder_.path() / "outside_mod" / "us" / "data_us.afs" / "3", "from a folder outside");
  fs::create_directory_symlink(folder_.path() / "outside_mod", mods_ / "linked");
  // `store` has no "us" folder directly inside it, so entry 4 can be reached only through the
  // `alias` link.
  WriteText(mods_ / "store" / "kept" / "us" / "data_us.afs" / "4", "kept in the mods folder");
  fs::create_directory_symlink(mods_ / "store" / "kept", mods_ / "alias");
  rex::filesystem::AfsResetModCache();
  EXPECT_EQ(ReadEntry(0), original_[0]);
  EXPECT_EQ(ReadEntry(1), original_[1]);
  EXPECT_EQ(ReadEntry(2), ToBytes("inside")) << "a link that stays inside the mod is fine";
  EXPECT_EQ(ReadEntry(3), original_[3]) << "a mod folder leading outside the mods folder";
  EXPECT_EQ(ReadEntry(4), ToBytes("kept in the mods folder")) << "a mod folder linked within the mods folder";
}

// What the archive folders of the mods hold but cannot use is logged, each by its
// path and why, and the entries keep their own bytes.
TEST_F(AfsModViewTest, WhatAModHoldsButCannotUseIsLoggedByItsPath) {
  const fs::path archive = mods_ / "odd" / "us" / "data_us.afs";
  fs::create_directories(archive / "2");  // an entry folder holding no file
  // Opening a FIFO for reading normally blocks until a writer appears, so its type has to be
  // checked before it is opened.
  ASSERT_EQ(mkfifo((archive / "0").c_str(), 0600), 0);
  fs::create_symlink("1", archive / "1");  // a link to itself
  // 3 and 3b point at each other. Entry 3 fails on the loop, while 3b is turned down for its name,
  // whatever it links to.
  fs::create_symlink("3b", archive / "3");
  fs::create_symlink("3", archive / "3b");
  WriteText(archive / "99999999999", "not an index");
  // This is 2 to the power of 64: a parser that wrapped at 64 bits would take it for entry 0. The
  // name above already exceeds 32 bits.
  WriteText(archive / "18446744073709551616", "not an index");
  WriteText(archive / "4x", "not an index");
  fs::create_directories(archive / "5");
  WriteText(archive / "5" / "entry.bin", "five");
  // The pipe is reported but does not count as a second file, so entry 5 is still replaced by
  // entry.bin.
  ASSERT_EQ(mkfifo((archive / "5" / "pipe").c_str(), 0600), 0);
  fs::create_symlink("loop", mods_ / "odd" / "loop");  // a looping region folder
  // A name holding a line feed stays on its line, the line feed written as "\n".
  const fs::path split = mods_ / "two\nlines" / "us" / "data_us.afs" / "x";
  WriteText(split, "not an index");
  // Taken from the standard library, so the expected text follows the platform's own wording.
  const std::string loop = std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
  const struct {
    fs::path path;
    std::string why;
  } cases[] = {
      {archive / "0", "it is neither a file nor a folder"},
      {archive / "1", loop},
      {archive / "2", "the entry's folder holds no file"},
      {archive / "3", loop},
      {archive / "3b", "its name is no entry index (0 to 4294967295)"},
      {archive / "4x", "its name is no entry index (0 to 4294967295)"},
      {archive / "99999999999", "its name is no entry index (0 to 4294967295)"},
      {archive / "18446744073709551616", "its name is no entry index (0 to 4294967295)"},
      {archive / "5" / "pipe", "it is not a file (an entry's folder is read for its one file)"},
      {mods_ / "odd" / "loop", loop},
      {mods_ / "two\\nlines" / "us" / "data_us.afs" / "x", "its name is no entry index (0 to 4294967295)"},
  };
  qvr1::testing::LogCapture log;
  rex::filesystem::AfsResetModCache();
  for (uint32_t entry = 0; entry < 5; ++entry) EXPECT_EQ(ReadEntry(entry), original_[entry]) << entry;
  EXPECT_EQ(ReadEntry(5), ToBytes("five"));
  for (const auto& c : cases) {
    // One line per path, although the reads above opened the archive six times.
    EXPECT_EQ(log.Count("mods: " + c.path.string() + " is not used: " + c.why), 1u) << c.path;
  }
}

TEST_F(AfsModViewTest, DamagedArchivesAndOtherFilesAreServedAsTheyAre) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The lengths are explicit because the text holds zero bytes. A count of 255 needs a table of 8
  // + 255 * 8 = 2048 bytes, but that file has 8. The last case puts 255 bytes at offset 16 of a
  // 16-byte file.
  const Case cases[] = {
      {"empty", ""},
      {"wrong magic", std::string("AFX\0\1\0\0\0", 8)},
      {"table past the end", std::string("AFS\0\xFF\0\0\0", 8)},
      {"entry past the end", std::string("AFS\0\1\0\0\0\x10\0\0\0\xFF\0\0\0", 16)},
  };
  // Replacements are on offer for both names in every round, so unchanged bytes show that the
  // files were left alone, not that there was nothing to apply.
  WriteText(mods_ / "hero" / "us" / "bad.afs" / "0", "replacement");
  WriteText(mods_ / "hero" / "us" / "notes.txt" / "0", "replacement");
  WriteText(game_ / "us" / "notes.txt", "AFS notes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(game_ / "us" / "bad.afs", c.bytes);
    // Each round rewrites the same path, so nothing remembered from the previous round may decide
    // this one.
    rex::filesystem::AfsResetModCache();
    EXPECT_EQ(ReadWhole("game:\\us\\bad.afs"), ToBytes(c.bytes));
  }
  EXPECT_EQ(ReadWhole("game:\\us\\notes.txt"), ToBytes("AFS notes"));
}

TEST_F(AfsModViewTest, TheFileWrappersReadThroughTheRuntimeUntilItGoes) {
  GuestBuffer path("game:\\us\\data_us.afs");
  EXPECT_EQ(sdk::sys::SysGetFileAttributes(path), sdk::sys::kFileAttributeNormal);
  runtime_.reset();
  // The attributes call reports failure with the same value that marks a bad handle.
  EXPECT_EQ(sdk::sys::SysGetFileAttributes(path), sdk::sys::kInvalidHandleValue) << "detached with the runtime";
}

}  // namespace
