// AFS archives built by the independent packer (afs_pack.py): tables of
// contents read step by step, entries read back byte for byte, and archives
// that are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "media/file_handle/archive.h"
#include "media/file_handle/fs_handle.h"
#include "media/init/media_init.h"
#include "media/os/player_lock.h"
#include "media/server/media_server.h"
#include "tests/media/media_library_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Byte i is the low byte of i * (2 * seed + 1) + seed, so seed 1 gives 1, 4, 7 and so on. The
// multiplier is odd, so 256 bytes in a row are all different, and two small seeds already differ
// in their first byte, which shows an entry read from the wrong place.
std::string Pattern(size_t size, int seed) {
  std::string data(size, 0);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * (seed * 2 + 1) + seed);
  return data;
}

// Runs every test with the library, the server and the stream layer started, and takes them down
// in the opposite order. The tests make progress by calling MediaServerExec themselves, so an
// archive stays in the reading state until a test drives it.
class MediaArchives : public qvr1::testing::MediaLibraryTest {
 protected:
  void SetUp() override {
    MediaLibraryTest::SetUp();
    // The second word of the configuration is the guest address of the root path. Both buffers are
    // members, so the address stays valid until TearDown has run.
    rex::Store<uint32_t>(config_ + 4, root_);
    MediaInit(config_);
    MediaServerInit(1, 0);
    MediaStreamInit();
  }
  void TearDown() override {
    MediaStreamFinish();
    MediaServerFinish();
    MediaFinish();
    MediaLibraryTest::TearDown();
  }

  // Returns whole sectors, not the packed size: a 5000-byte entry comes back as 3 * 2048 = 6144
  // bytes. Callers therefore compare only the leading part with what they packed. An entry that
  // cannot be opened yields a text that fails that comparison.
  std::string ReadEntry(int32_t entry, int32_t archive_id = 3) {
    const uint32_t handle = MediaFsOpenEntry(archive_id, entry);
    if (handle == 0) return "(no handle)";
    const int32_t sectors = MediaFsGetSectorCount(handle);
    GuestBuffer destination(static_cast<uint32_t>(sectors) * 2048 + 4);
    EXPECT_EQ(MediaFsRead(handle, sectors, destination), sectors);
    DriveUntil([] { MediaServerExec(); }, [&] { return MediaFsGetStatus(handle) != kMediaFsStatusRunning; });
    EXPECT_EQ(MediaFsGetStatus(handle), kMediaFsStatusComplete);
    MediaFsClose(handle);
    return std::string(rex::GuestPtr<const char>(destination), static_cast<size_t>(sectors) * 2048);
  }

  // Starts opening, as id 7, the archive stored as `parent_entry` of archive 3, and polls it when it started.
  int32_t OpenNested(int32_t parent_entry, uint32_t record, int32_t buffer_bytes = 2048) {
    // The table buffer lives only as long as this call. That is enough because the function
    // returns either after a refused start or once the status has left the reading state. The
    // record belongs to the caller and has to live on while archive 7 is used.
    GuestBuffer buffer(4096);
    // The lock covers the start call alone. It is released when the lambda returns, before the
    // server passes below run.
    const int32_t started = [&] {
      media::PlayerLockScope hold;
      return MediaFsArchiveOpenCore({.archive_id = 7,
                                     .parent_archive_id = 3,
                                     .parent_entry = parent_entry,
                                     .path = 0,
                                     .mode = 0,
                                     .base_sector = 0,
                                     .sector_limit = kMediaFsUnknownSize,
                                     .record = record,
                                     .record_bytes = 0x1000,
                                     .buffer = buffer,
                                     .buffer_bytes = buffer_bytes,
                                     .size_form = AfsSizeForm::kSectors16});
    }();
    // A refused start gives its own code, such as -3, while a started one gives the archive
    // status. Tests can so tell a refusal at the call from a failure found while reading.
    if (started != 0) return started;
    int32_t status = 0;
    DriveUntil([] { MediaServerExec(); }, [&] { return (status = MediaFsArchiveStatus(7)) != kMediaArchiveReading; });
    return status;
  }

  static int32_t HandlesInUse() {
    int32_t count = 0;
    // Adds the flags up, which counts handles as long as in_use is 0 or 1.
    for (const MediaFsHandle& handle : gMediaFsHandles->handles) count += handle.in_use;
    return count;
  }

  // Valid only after OpenArchive, which creates the buffer behind record_.
  MediaFsArchive& Record() { return *rex::GuestPtr<MediaFsArchive>(*record_); }

  GuestBuffer config_{8}, root_{"hdd:\\"};
};

TEST_F(MediaArchives, EntriesReadBackAsPacked) {
  std::vector<std::string> names, contents;
  // The sizes take 1, 1, 35 and 3 sectors: a single byte, an exact sector, a long entry and one
  // with a partly filled last sector.
  for (size_t size : {1u, 2048u, 70000u, 5000u}) {
    names.push_back("e" + std::to_string(names.size()));
    // The new name is already in the list, so the seeds run from 1 to 4 and each entry has its own
    // pattern.
    contents.push_back(Pattern(size, static_cast<int>(names.size())));
    folder_.Write(names.back(), contents.back());
  }
  Pack("data.afs", names);
  ASSERT_EQ(OpenArchive("data.afs"), kMediaArchiveOpen);
  ASSERT_EQ(Record().entry_count, 4);
  for (int32_t entry = 0; entry < 4; ++entry) {
    const std::string read = ReadEntry(entry);
    ASSERT_GE(read.size(), contents[entry].size());
    EXPECT_EQ(read.substr(0, contents[entry].size()), contents[entry]) << "entry " << entry;
  }
  GuestBuffer words(16);
  // Entries count from 0, so 4 is the first invalid number. The start and size words must be set
  // to -1, so a caller that ignores the result does not go on with old values.
  EXPECT_EQ(MediaFsArchiveGetEntry(3, 4, 0, words, words + 4, words + 8), -3) << "one past the last";
  EXPECT_EQ(rex::Load<int32_t>(words + 4), -1);
  EXPECT_EQ(rex::Load<int32_t>(words + 8), -1);
  EXPECT_EQ(MediaFsArchiveGetEntry(3, 2, 0, words, words + 4, words + 8), 0);
  EXPECT_EQ(rex::Load<int32_t>(words + 4), 1 + 1 + 1) << "the 1-byte and the 2048-byte entry take a sector each";
  // 34 sectors hold 69,632 of the 70,000 bytes, and the other 368 need one more.
  EXPECT_EQ(rex::Load<int32_t>(words + 8), 35);
}

TEST_F(MediaArchives, TablesAcrossSectorsAndTheFirstOffset) {
  struct Case {
    int entries;
    std::string options;
    // The table takes 8 bytes plus 8 for each entry. 255 entries fill 2048 bytes exactly, so the
    // data starts at sector 1 and the second entry at 2; 256 entries need 2056 bytes and push both
    // on by one. A first offset of 2049 must give the same start as 2048 would.
    int32_t second_start;
  } cases[] = {{255, "", 2}, {256, "", 3}, {2, "--first-offset 2049", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    std::vector<std::string> entries(static_cast<size_t>(c.entries), "zeros:10");
    Pack("many.afs", entries, c.options);
    ASSERT_EQ(OpenArchive("many.afs"), kMediaArchiveOpen);
    EXPECT_EQ(Record().entry_count, c.entries);
    GuestBuffer words(12);
    EXPECT_EQ(MediaFsArchiveGetEntry(3, c.entries - 1, 0, words, words + 4, words + 8), 0);
    EXPECT_EQ(rex::Load<int32_t>(words + 8), 1) << "the last size came from the right word";
    EXPECT_EQ(MediaFsArchiveGetEntry(3, 1, 0, words, words + 4, words + 8), 0);
    EXPECT_EQ(rex::Load<int32_t>(words + 4), c.second_start);
  }
}

TEST_F(MediaArchives, BadArchivesAreRefused) {
  folder_.Write("not.afs", std::string(4096, 'x'));
  struct Case {
    std::string name;
    std::vector<std::string> entries;
    std::string options;
    // Large enough in the first three cases, so that the record's size is not what refuses them.
    // Only the last case is about the record: 300 sizes take 600 bytes even at two bytes each, and
    // it has 400.
    uint32_t record_bytes;
  } cases[] = {
      {"huge.afs", {"zeros:10", "zeros:134215681"}, "", 0x1000},  // 65,535 sectors + 1 byte
      {"truncated.afs", std::vector<std::string>(600, "zeros:4"), "--truncate 3000", 0x1000},
      {"lying.afs", {"zeros:4"}, "--count 60000", 0x40000},              // the table runs past the file
      {"roomy.afs", std::vector<std::string>(300, "zeros:4"), "", 400},  // the record cannot hold 300 sizes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pack(c.name, c.entries, c.options);
    EXPECT_EQ(OpenArchive(c.name, c.record_bytes), kMediaArchiveFailed);
    // TakeReports empties the list, so each case is held to exactly one report of its own.
    EXPECT_EQ(TakeReports().size(), 1u);
  }
  EXPECT_EQ(OpenArchive("not.afs"), kMediaArchiveFailed) << "no \"AFS\" signature";
  Pack("ok.afs", {"zeros:65535"});
  GuestBuffer record(0x1000);
  // No server pass runs between this call and the next two, so archive 4 is still being read when
  // the second open and the foreign poll arrive.
  ASSERT_EQ(MediaFsArchiveOpen(4, GuestBuffer("ok.afs"), 0, record, 0x1000), 0);
  EXPECT_EQ(MediaFsArchiveOpen(5, GuestBuffer("ok.afs"), 0, record, 0x1000), -1) << "one archive at a time";
  EXPECT_EQ(MediaFsArchiveStatus(5), -3) << "a poll for another id";
  int32_t status = 0;
  DriveUntil([] { MediaServerExec(); }, [&] { return (status = MediaFsArchiveStatus(4)) != kMediaArchiveReading; });
  EXPECT_EQ(status, kMediaArchiveOpen) << "the refused poll did not disturb the reading";
}

TEST_F(MediaArchives, AnArchiveStoredAsAnEntryOpensFromItsParent) {
  std::vector<std::string> names, contents;
  for (size_t size : {3000u, 1u, 9000u}) {
    names.push_back("inner" + std::to_string(names.size()));
    contents.push_back(Pattern(size, static_cast<int>(names.size()) + 5));
    folder_.Write(names.back(), contents.back());
  }
  Pack("inner.afs", names);
  // The lead entry takes 3 sectors, so the inner archive does not start right after the outer
  // table and a wrong base shows. It also serves below as an entry without an archive signature.
  folder_.Write("lead", Pattern(5000, 1));
  Pack("outer.afs", {"lead", "inner.afs"});
  ASSERT_EQ(OpenArchive("outer.afs"), kMediaArchiveOpen);

  GuestBuffer record(0x1000), words(12), name(256);
  ASSERT_EQ(OpenNested(1, record), kMediaArchiveOpen);
  const MediaFsArchive& nested = *rex::GuestPtr<MediaFsArchive>(record);
  ASSERT_EQ(nested.entry_count, 3);
  EXPECT_STREQ(nested.name, "outer.afs") << "entries are read from the parent's file";
  EXPECT_EQ(nested.base_sector, 1 + 3) << "after the outer table sector and the 3-sector lead entry";
  ASSERT_EQ(MediaFsArchiveGetEntry(7, 2, name, words, words + 4, words + 8), 0);
  EXPECT_EQ(rex::Load<int32_t>(words + 4), 4 + 1 + 2 + 1) << "parent base, inner table, entries 0 and 1";
  EXPECT_EQ(name.Text(), "outer.afs");
  for (int32_t entry = 0; entry < 3; ++entry) {
    const std::string read = ReadEntry(entry, 7);
    ASSERT_GE(read.size(), contents[entry].size());
    EXPECT_EQ(read.substr(0, contents[entry].size()), contents[entry]) << "entry " << entry;
  }
  EXPECT_EQ(HandlesInUse(), 0);
  // This also empties the list, so the count at the end covers the refusals alone.
  EXPECT_TRUE(TakeReports().empty());

  // Refusals take no handle and leave the open in the failed state.
  EXPECT_EQ(OpenNested(0, record), kMediaArchiveFailed) << "entry 0 is no archive";
  EXPECT_EQ(OpenNested(2, record), -3) << "outer.afs has no entry 2";
  EXPECT_EQ(MediaFsArchiveStatus(7), kMediaArchiveFailed);
  EXPECT_EQ(OpenNested(1, record, 2047), -3) << "a table buffer below one sector";
  EXPECT_EQ(HandlesInUse(), 0);
  EXPECT_EQ(TakeReports().size(), 4u) << "no signature; the lookup and the open; the buffer";
}

}  // namespace
