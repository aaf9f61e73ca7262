// Archives with mods in force, read by the game's archive reader: the runtime's
// view of an archive whose entries mods replace, behind the file system the media
// library reads through, opened as the loader opens archives (sector counts) and
// in the byte-size form. Every entry lies where the table's sizes put it and holds
// the mod's bytes or its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "media/file_handle/archive.h"
#include "media/file_handle/fs_handle.h"
#include "media/init/media_init.h"
#include "media/os/player_lock.h"
#include "media/server/media_server.h"
#include "rex/runtime/afs_mod_cache.h"
#include "rex/runtime/afs_mod_view.h"
#include "tests/media/media_library_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::GuestBuffer;

constexpr int32_t kViewSector = 2048;
constexpr int32_t kArchiveId = 3;
constexpr int32_t kBytesFormId = 8;

std::string EntryBytes(size_t size, int seed) {
  std::string data(size, 0);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * (seed * 2 + 1) + seed);
  return data;
}

int32_t ViewSectors(size_t bytes) { return static_cast<int32_t>((bytes + kViewSector - 1) / kViewSector); }

class ModdedArchives : public qvr1::testing::MediaLibraryTest {
 protected:
  void SetUp() override {
    MediaLibraryTest::SetUp();
    rex::Store<uint32_t>(config_ + 4, root_);
    MediaInit(config_);
    MediaServerInit(1, 0);
    MediaStreamInit();
    vfs_.SetReadFilter(rex::filesystem::ServeAfsModView);
    std::filesystem::create_directories(folder_.path() / "us");  // the region folder the archives lie in
    rex::filesystem::AfsSetModsRoot(mods_.path());
  }
  void TearDown() override {
    rex::filesystem::AfsSetModsRoot({});
    MediaStreamFinish();
    MediaServerFinish();
    MediaFinish();
    MediaLibraryTest::TearDown();
  }

  // The entry's sectors as the game reads them, through a handle on the archive.
  std::string ReadEntry(int32_t entry) {
    const uint32_t handle = MediaFsOpenEntry(kArchiveId, entry);
    if (handle == 0) return "(no handle)";
    const int32_t sectors = MediaFsGetSectorCount(handle);
    GuestBuffer destination(static_cast<uint32_t>(sectors) * kViewSector + 4);
    EXPECT_EQ(MediaFsRead(handle, sectors, destination), sectors);
    DriveUntil([] { MediaServerExec(); }, [&] { return MediaFsGetStatus(handle) != kMediaFsStatusRunning; });
    EXPECT_EQ(MediaFsGetStatus(handle), kMediaFsStatusComplete);
    MediaFsClose(handle);
    return std::string(rex::GuestPtr<const char>(destination), static_cast<size_t>(sectors) * kViewSector);
  }

  // Opens the archive in the byte-size form as kBytesFormId and polls it until it is open or has failed.
  int32_t OpenBytesForm(const std::string& archive) {
    bytes_record_.emplace(0x1000);
    bytes_buffer_.emplace(kViewSector);
    const int32_t started = [&] {
      media::PlayerLockScope hold;
      return MediaFsArchiveOpenCore({.archive_id = kBytesFormId,
                                     .parent_archive_id = 0,
                                     .parent_entry = 0,
                                     .path = path_.emplace(archive),
                                     .mode = 0,
                                     .base_sector = 0,
                                     .sector_limit = kMediaFsUnknownSize,
                                     .record = *bytes_record_,
                                     .record_bytes = 0x1000,
                                     .buffer = *bytes_buffer_,
                                     .buffer_bytes = kViewSector,
                                     .size_form = AfsSizeForm::kBytes32});
    }();
    if (started != 0) return started;
    int32_t status = 0;
    DriveUntil([] { MediaServerExec(); },
               [&] { return (status = MediaFsArchiveStatus(kBytesFormId)) != kMediaArchiveReading; });
    return status;
  }

  // The archive file as the view serves it, whole.
  std::string ServedBytes(const std::string& guest_path) {
    rex::filesystem::OpenResult opened =
        vfs_.Open(guest_path, rex::filesystem::FileAccess::kRead, rex::filesystem::Disposition::kOpenExisting);
    if (!opened.file) return "(no file)";
    std::string bytes(*opened.file->Length(), 0);
    if (opened.file->Read(0, bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) return "(short)";
    return bytes;
  }

  MediaFsArchive& Record() { return *rex::GuestPtr<MediaFsArchive>(*record_); }

  GuestBuffer config_{8}, root_{"hdd:\\"};
  qvr1::testing::TempFolder mods_;
  std::optional<GuestBuffer> bytes_record_, bytes_buffer_, path_;
};

TEST_F(ModdedArchives, EveryEntryLiesWhereTheTableSizesPutIt) {
  const std::vector<size_t> small = {3000, 0, 5000, 10};
  struct Case {
    const char* what;
    std::vector<size_t> sizes;           // the archive's entries
    std::map<int32_t, size_t> replaced;  // entry -> the size of the mod's file
  } cases[] = {
      {"an empty entry filled", small, {{1, 3000}}},
      {"the first entry grown", small, {{0, 7000}}},
      {"the first entry shrunk", small, {{0, 5}}},
      {"an entry emptied", small, {{2, 0}}},
      {"an entry grown within its sectors", small, {{2, 6000}}},
      {"the last entry grown", small, {{3, 9000}}},
      {"the last entry emptied", small, {{3, 0}}},
      {"the first and the last of a table over two sectors", std::vector<size_t>(300, 10), {{0, 4097}, {299, 2049}}},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string archive = "us/data" + std::to_string(round) + ".afs";
    const std::string guest_archive = "us\\data" + std::to_string(round) + ".afs";
    std::vector<std::string> names, expected;
    for (size_t entry = 0; entry < c.sizes.size(); ++entry) {
      names.push_back("case" + std::to_string(round) + "/" + std::to_string(entry));
      folder_.Write(names.back(), EntryBytes(c.sizes[entry], static_cast<int>(entry)));
      expected.push_back(EntryBytes(c.sizes[entry], static_cast<int>(entry)));
    }
    Pack(archive, names);
    for (const auto& [entry, size] : c.replaced) {
      expected[entry] = EntryBytes(size, 100 + entry);
      mods_.Write("mod/" + archive + "/" + std::to_string(entry), expected[entry]);
    }
    rex::filesystem::AfsResetModCache();

    ASSERT_EQ(OpenArchive(guest_archive), kMediaArchiveOpen);
    ASSERT_EQ(Record().entry_count, static_cast<int32_t>(expected.size()));
    ASSERT_EQ(OpenBytesForm(guest_archive), kMediaArchiveOpen);
    int32_t start = ViewSectors(8 + 8 * expected.size());
    for (int32_t entry = 0; entry < static_cast<int32_t>(expected.size()); ++entry) {
      SCOPED_TRACE("entry " + std::to_string(entry));
      GuestBuffer words(16);
      ASSERT_EQ(MediaFsArchiveGetEntry(kArchiveId, entry, 0, words, words + 4, words + 8), 0);
      EXPECT_EQ(rex::Load<int32_t>(words + 4), start);
      EXPECT_EQ(rex::Load<int32_t>(words + 8), ViewSectors(expected[entry].size()));
      ASSERT_EQ(MediaFsArchiveLookup(kBytesFormId, entry, 0, words, words + 4, words + 8, words + 12), 0);
      EXPECT_EQ(rex::Load<int32_t>(words + 4), start) << "the byte-size form agrees";
      EXPECT_EQ(rex::Load<int32_t>(words + 12), static_cast<int32_t>(expected[entry].size()));
      if (!expected[entry].empty()) {
        std::string padded = expected[entry];
        padded.resize(static_cast<size_t>(ViewSectors(padded.size())) * kViewSector, 0);
        EXPECT_EQ(ReadEntry(entry), padded);
      }
      start += ViewSectors(expected[entry].size());
    }
    EXPECT_TRUE(TakeReports().empty());
    ++round;
  }
}

TEST_F(ModdedArchives, AnEntryReplacedByItsOwnBytesLeavesTheArchiveAsItIs) {
  const std::vector<std::string> contents = {EntryBytes(26, 0), EntryBytes(4000, 1), EntryBytes(228, 2)};
  for (size_t entry = 0; entry < contents.size(); ++entry) folder_.Write(std::to_string(entry), contents[entry]);
  for (size_t entry : {0u, 2u}) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    const std::string archive = "own" + std::to_string(entry) + ".afs";
    Pack("us/" + archive, {"0", "1", "2"});
    mods_.Write("mod/us/" + archive + "/" + std::to_string(entry), contents[entry]);
    rex::filesystem::AfsResetModCache();
    EXPECT_EQ(ServedBytes("hdd:\\us\\" + archive), folder_.Read("us/" + archive));
    EXPECT_EQ(OpenArchive("us\\" + archive), kMediaArchiveOpen);
  }
}

// A replacement the game's table reader could not take is not used, logged with
// its file and why: one larger than 65,535 sectors, and those of entries past the
// table. The archive opens with those entries its own, and the largest entry the
// reader takes is served. The large files are sparse.
TEST_F(ModdedArchives, AReplacementTheTableReaderCannotTakeIsNotUsed) {
  const std::vector<std::string> contents = {EntryBytes(100, 0), EntryBytes(3000, 1), EntryBytes(10, 2)};
  for (size_t entry = 0; entry < contents.size(); ++entry) folder_.Write(std::to_string(entry), contents[entry]);
  Pack("us/limits.afs", {"0", "1", "2"});
  const uint64_t largest = rex::filesystem::kAfsMaxEntryBytes;
  const struct {
    const char* entry;
    uint64_t size;
    std::string why;  // empty when the file is used
  } files[] = {
      {"0", largest, ""},
      {"1", largest + 1,
       "its 134215681 bytes are more than the 134215680 (65535 sectors) an entry of hdd:\\us\\limits.afs can "
       "hold; entry 1 keeps its own"},
      {"3", 5, "hdd:\\us\\limits.afs holds 3 entries"},
      {"4294967295", 5, "hdd:\\us\\limits.afs holds 3 entries"},
  };
  std::vector<std::string> expected;
  for (const auto& file : files) {
    const std::filesystem::path path = mods_.Write(std::string("mod/us/limits.afs/") + file.entry, "");
    std::filesystem::resize_file(path, file.size);
    if (!file.why.empty()) {
      expected.push_back("mods: " + std::filesystem::canonical(path).string() + " is not used: " + file.why);
    }
  }
  expected.push_back("mods: hdd:\\us\\limits.afs is served with 1 of its entries replaced");
  qvr1::testing::LogCapture log;
  rex::filesystem::AfsResetModCache();

  ASSERT_EQ(OpenArchive("us\\limits.afs"), kMediaArchiveOpen) << ::testing::PrintToString(TakeReports());
  GuestBuffer words(12);
  ASSERT_EQ(MediaFsArchiveGetEntry(kArchiveId, 0, 0, words, words + 4, words + 8), 0);
  EXPECT_EQ(rex::Load<int32_t>(words + 8), 65535);
  EXPECT_EQ(ReadEntry(1).substr(0, contents[1].size()), contents[1]);
  EXPECT_EQ(ReadEntry(2).substr(0, contents[2].size()), contents[2]);
  std::vector<std::string> mods_lines = log.messages();
  std::erase_if(mods_lines, [](const std::string& m) {
    return !m.starts_with("mods: hdd") && m.find(" is not used: ") == std::string::npos;
  });
  EXPECT_EQ(mods_lines, expected);
}

}  // namespace
