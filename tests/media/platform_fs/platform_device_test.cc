// The platform file device over a host folder mounted as the media root.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "media/paths/media_path.h"
#include "media/platform_fs/chunk_transfer.h"
#include "media/platform_fs/platform_device.h"
#include "sdk/sys/last_error.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Exercises the platform file device, the transfer request below it and the mapping of names to
// full paths. Opens, reads, writes, size changes and commits are only accepted by their calls;
// ServeUntilIdle carries them out, so a test serves the handle before it checks the outcome. The
// request tests call MediaPlatformReqRead directly on the request inside a file record. Contents
// come from a pattern whose i / 251 term shifts it against its 256-byte period, so that a chunk
// put at the wrong offset shows. The path tests at the end have no fixture and set the global root
// themselves.
std::string DevicePattern(size_t size) {
  std::string data(size, 0);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  return data;
}

class MediaPlatformDev : public qvr1::testing::MediaFolderTest {
 protected:
  // Access 0 opens for reading and 1 for writing; other values are refused, as the failure test
  // shows with 2.
  uint32_t Open(const std::string& name, uint32_t access) { return MediaPlatformDevOpen(GuestBuffer(name), 0, access); }
  // The reference points into guest memory, so the fields read through it are current after each
  // service.
  MediaPlatformFile& Record(uint32_t handle) { return *rex::GuestPtr<MediaPlatformFile>(handle); }
};

TEST_F(MediaPlatformDev, ReadsAFileInChunksAsTheHostHasIt) {
  const std::string data = DevicePattern(300000);
  folder_.Write("sub/data.bin", data);
  const uint32_t handle = Open("sub/data.bin", 0);
  ASSERT_NE(handle, 0u);
  EXPECT_STREQ(Record(handle).path, "hdd:\\sub\\data.bin");
  ServeUntilIdle(handle);
  // 300000 / 2048 is about 146.5, and a started sector counts as a whole one.
  EXPECT_EQ(Record(handle).sectors, 147u);
  EXPECT_EQ(MediaPlatformDevControl(handle, kMediaFsSizeLow, 0, 0), 300000);

  GuestBuffer destination(148 * kMediaSectorSize);
  std::string read;
  // The first read gets all 100 sectors, the second only the 47 that are left.
  for (int32_t sectors : {100, 100}) {
    const int32_t accepted = MediaPlatformDevRead(handle, sectors, destination);
    EXPECT_EQ(accepted, std::min(sectors, 147 - static_cast<int32_t>(read.size() / kMediaSectorSize)));
    ServeUntilIdle(handle);
    EXPECT_EQ(MediaPlatformDevGetStatus(handle), kMediaFsComplete);
    read.append(rex::GuestPtr<const char>(destination), accepted * kMediaSectorSize);
  }
  // 147 sectors are 301056 bytes, 1056 more than the file has; that tail is checked separately
  // below.
  ASSERT_EQ(read.size(), 147u * kMediaSectorSize);
  EXPECT_TRUE(read.compare(0, data.size(), data) == 0);
  EXPECT_EQ(read.find_first_not_of('\0', data.size()), std::string::npos) << "the last sector is zero-filled";

  EXPECT_EQ(MediaPlatformDevRead(handle, 10, destination), 0) << "at the end of the file";
  EXPECT_EQ(MediaPlatformDevGetStatus(handle), kMediaFsComplete);
  // Origin 2 counts from the end, 1 from the current position and 0 from the start, and the result
  // is held between 0 and 147: 147 - 200 gives 0, and 500 gives 147. An unknown origin such as 3
  // is answered with 0 and no report.
  EXPECT_EQ(MediaPlatformDevSeek(handle, 0, 2), 147);
  EXPECT_EQ(MediaPlatformDevSeek(handle, -200, 1), 0);
  EXPECT_EQ(MediaPlatformDevSeek(handle, 500, 0), 147);
  EXPECT_EQ(MediaPlatformDevSeek(handle, 5, 3), 0);
  MediaPlatformDevClose(handle);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MediaPlatformDev, ReadRequestMovesChunksOfAtMost128KiB) {
  folder_.Write("big.bin", DevicePattern(310000));
  const uint32_t handle = Open("big.bin", 0);
  ServeUntilIdle(handle);
  GuestBuffer destination(310000);
  // A marker directly after the 147 sectors the request may fill. The file goes on past this
  // point, so reading too far would overwrite it.
  rex::Store<uint32_t>(destination + 301056, 0xA5A5A5A5);
  MediaPlatformTransferRequest& request = Record(handle).transfer_request;
  request.file = static_cast<uint32_t>(Record(handle).file);
  request.buffer = destination;
  request.bytes = 300000;
  MediaPlatformReqRead(rex::GuestAddressOf(&request));
  EXPECT_EQ(request.status, 0);
  // After two full chunks 300000 - 262144 = 37856 bytes remain, about 18.5 sectors, which become
  // 19 x 2048 = 38912.
  EXPECT_EQ(request.offset, 131072u + 131072u + 38912u) << "the last chunk is raised to whole sectors";
  EXPECT_EQ(std::string(rex::GuestPtr<const char>(destination), 301056), DevicePattern(301056));
  EXPECT_EQ(rex::Load<uint32_t>(destination + 301056), 0xA5A5A5A5u) << "nothing is read past the last chunk";

  // The request is set up again with work to do, so an unmoved offset can only come from the
  // cancel flag.
  request.cancel = 1;
  request.bytes = 4096;
  request.offset = 0;
  MediaPlatformReqRead(rex::GuestAddressOf(&request));
  EXPECT_EQ(request.offset, 0u) << "a cancelled request moves nothing";
  MediaPlatformDevClose(handle);
}

// A read of many chunks is shared with helper threads; it must move the same
// bytes and leave the request as the one-by-one read does.
TEST_F(MediaPlatformDev, ALargeReadMovesItsChunksAsOneByOne) {
  // One shared-read threshold of chunks and 50000 bytes more, so the file is large enough for the
  // helper threads to take part.
  constexpr uint32_t kFileBytes = media::kSharedReadChunks * kMediaChunkSize + 50000;
  constexpr uint32_t kStart = 5 * kMediaSectorSize;
  // The range starts 5 sectors in and ends 3 sectors after the file's last one. It is a whole
  // number of sectors, so no chunk is rounded up and the end offset is exactly kStart + kBytes.
  const uint32_t kBytes = (media::SectorsOf(kFileBytes) + 3) * kMediaSectorSize - kStart;  // past the end of the file
  folder_.Write("large.bin", DevicePattern(kFileBytes));
  const uint32_t handle = Open("large.bin", 0);
  ServeUntilIdle(handle);
  GuestBuffer destination(kBytes + 4);
  MediaPlatformTransferRequest& request = Record(handle).transfer_request;
  // Every run starts from the same request and a buffer filled with 0xA5, four bytes longer than
  // the read, so that untouched bytes can be told from zero-filled ones.
  const auto start = [&](uint32_t file, uint32_t cancel) {
    std::memset(rex::GuestPtr(destination), 0xA5, kBytes + 4);
    request.file = file;
    request.offset = kStart;
    // The position is kept twice, in the request and in its overlapped record, and both must start
    // at the same place.
    request.overlapped.offset_low = kStart;
    request.overlapped.offset_high = 0;
    request.buffer = destination;
    request.bytes = static_cast<int32_t>(kBytes);
    request.cancel = cancel;
    // Neither 0 nor -1, so the status checked afterwards must have been set by the read.
    request.status = 1;
    MediaPlatformReqRead(rex::GuestAddressOf(&request));
  };
  const uint32_t file = static_cast<uint32_t>(Record(handle).file);
  start(file, 0);
  EXPECT_EQ(request.status, 0);
  // However the chunks were shared out, offset, buffer and remaining bytes must end as if they had
  // been moved in order.
  EXPECT_EQ(request.offset, kStart + kBytes);
  EXPECT_EQ(request.overlapped.offset_low, kStart + kBytes);
  EXPECT_EQ(request.buffer, destination + kBytes);
  EXPECT_EQ(request.bytes, 0);
  const std::string read(rex::GuestPtr<const char>(destination), kBytes + 4);
  EXPECT_TRUE(read.compare(0, kFileBytes - kStart, DevicePattern(kFileBytes).substr(kStart)) == 0);
  EXPECT_EQ(read.substr(kFileBytes - kStart, kBytes - (kFileBytes - kStart)),
            std::string(kBytes - (kFileBytes - kStart), '\0'))
      << "past the end of the file the chunk is zero-filled";
  EXPECT_EQ(read.substr(kBytes), std::string(4, '\xA5')) << "nothing is written past the last chunk";

  start(file, 1);
  EXPECT_EQ(request.status, 0);
  EXPECT_EQ(request.offset, kStart) << "a cancelled request moves nothing";
  EXPECT_EQ(rex::Load<uint32_t>(destination), 0xA5A5A5A5u);

  // File 0 makes every chunk fail. The request must keep its start offset and full byte count,
  // with no progress recorded for chunks that helpers tried.
  start(0, 0);
  EXPECT_EQ(request.status, -1);
  EXPECT_EQ(request.error, sdk::sys::kErrorInvalidHandle) << "the first chunk's failure";
  EXPECT_EQ(request.offset, kStart);
  EXPECT_EQ(request.overlapped.offset_low, kStart);
  EXPECT_EQ(request.bytes, static_cast<int32_t>(kBytes));
  MediaPlatformDevClose(handle);
}

TEST_F(MediaPlatformDev, WritesSizesAndCommitsANewFile) {
  std::filesystem::create_directories(folder_.path() / "out");
  const uint32_t handle = Open("out/new.bin", 1);
  ASSERT_NE(handle, 0u);
  ServeUntilIdle(handle);
  ASSERT_EQ(MediaPlatformDevIsReady(handle), 1);
  const std::string data = DevicePattern(10 * kMediaSectorSize);
  GuestBuffer source(data.size());
  std::memcpy(rex::GuestPtr(source), data.data(), data.size());
  EXPECT_EQ(MediaPlatformDevWrite(handle, 10, source), 10);
  EXPECT_EQ(Record(handle).sectors, 10u);
  // The record already shows 10 x 2048 bytes when the write is accepted, before the file is
  // served.
  EXPECT_EQ(Record(handle).size, 20480u) << "recorded before the worker has written";
  ServeUntilIdle(handle);
  EXPECT_EQ(MediaPlatformDevGetStatus(handle), kMediaFsComplete);
  EXPECT_EQ(MediaPlatformDevSetSize(handle, 5000), 0);
  ServeUntilIdle(handle);
  // 5000 bytes take 3 sectors, yet the file on the host ends at byte 5000, as the last check
  // shows.
  EXPECT_EQ(Record(handle).sectors, 3u);
  EXPECT_EQ(MediaPlatformDevCommit(handle, 0), 0);
  ServeUntilIdle(handle);
  EXPECT_EQ(MediaPlatformDevIsReady(handle), 0);
  MediaPlatformDevClose(handle);
  EXPECT_EQ(folder_.Read("out/new.bin"), data.substr(0, 5000));
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MediaPlatformDev, FailuresAreReportedAndAnswered) {
  // Opening a missing file still yields a handle, because the host is asked later; the error shows
  // in the status once the handle is served, and reads then accept 0 sectors.
  const uint32_t missing = Open("missing.bin", 0);
  ASSERT_NE(missing, 0u);
  ServeUntilIdle(missing);
  EXPECT_EQ(MediaPlatformDevGetStatus(missing), kMediaFsError);
  GuestBuffer destination(kMediaSectorSize);
  EXPECT_EQ(MediaPlatformDevRead(missing, 1, destination), 0);
  EXPECT_EQ(TakeReports().size(), 1u);
  MediaPlatformDevClose(missing);

  EXPECT_EQ(Open("x", 2), 0u);
  EXPECT_EQ(MediaPlatformDevControl(0, 400, 0, 0), 1);
  EXPECT_EQ(MediaPlatformDevControl(0, 999, 0, 0), -1);
  EXPECT_EQ(MediaPlatformDevGetFileSize(GuestBuffer("missing.bin")), -1);
  // Of the refusals above, only one comes with a report.
  EXPECT_EQ(TakeReports().size(), 1u);
}

TEST_F(MediaPlatformDev, OpensOfOneFileShareItsSystemFile) {
  folder_.Write("shared.bin", DevicePattern(5000));
  const uint32_t first = Open("shared.bin", 0);
  ServeUntilIdle(first);
  // The name differs in case alone and must still find the open file. Nothing is left to wait for,
  // so the state is kMediaPlatformNone without any service.
  const uint32_t second = Open("SHARED.BIN", 0);
  EXPECT_EQ(Record(second).file, Record(first).file);
  EXPECT_EQ(Record(second).state, kMediaPlatformNone);
  // Closing the first handle must leave the shared system file open for the second, which goes on
  // to read all 3 sectors.
  MediaPlatformDevClose(first);
  GuestBuffer destination(3 * kMediaSectorSize);
  EXPECT_EQ(MediaPlatformDevRead(second, 3, destination), 3);
  ServeUntilIdle(second);
  EXPECT_EQ(MediaPlatformDevGetStatus(second), kMediaFsComplete);
  MediaPlatformDevClose(second);
}

TEST_F(MediaPlatformDev, NamesThatWouldLeaveTheRootAreRefused) {
  folder_.Write("inside.bin", "x");
  // The names climb above the root with either separator, name another drive, or reach for the
  // title drive while the root is elsewhere.
  for (const char* name :
       {"..\\outside.bin", "sub/../../outside.bin", "Y:\\a\\b", "game:\\default.xex", "d:\\title.bin", "hdd:\\..\\x"}) {
    SCOPED_TRACE(name);
    GuestBuffer full(kMediaPathSize);
    MediaFsFullPath(GuestBuffer(name), full);
    EXPECT_EQ(full.Text(), "");
    EXPECT_EQ(Open(name, 0), 0u);
    EXPECT_EQ(Open(name, 1), 0u);
    // One report for the path and one for each of the two opens.
    EXPECT_EQ(TakeReports().size(), 3u);
  }
  GuestBuffer full(kMediaPathSize);
  MediaFsFullPath(GuestBuffer("hdd:/inside.bin"), full);
  EXPECT_EQ(full.Text(), "hdd:\\inside.bin");
  // A leading separator without a drive means the top of the root's drive.
  MediaFsFullPath(GuestBuffer("/inside.bin"), full);
  EXPECT_EQ(full.Text(), "hdd:\\inside.bin");
}

TEST(MediaPaths, TitlePathsStayInsideTheDefaultRootOnly) {
  // There is no fixture here, so the test opens its own guest thread scope before it makes guest
  // calls.
  rex::GuestThreadScope thread;
  GuestBuffer full(kMediaPathSize);
  MediaFsSetRootDir(0);
  MediaFsFullPath(GuestBuffer("game:\\us\\data.afs"), full);
  EXPECT_EQ(full.Text(), "D:\\us\\data.afs") << "the default root is the whole title drive";
  MediaFsFullPath(GuestBuffer("game:\\..\\x"), full);
  EXPECT_EQ(full.Text(), "");
  // The same title path was accepted under the default root a moment ago; changing the root is all
  // it takes to refuse it.
  MediaFsSetRootDir(GuestBuffer("dvd:\\sub"));
  MediaFsFullPath(GuestBuffer("game:\\us\\data.afs"), full);
  EXPECT_EQ(full.Text(), "") << "a root inside the title drive keeps title paths out";
}

TEST(MediaPaths, RootAndFullPaths) {
  rex::GuestThreadScope thread;
  GuestBuffer root("X:/base"), full(kMediaPathSize);
  MediaFsSetRootDir(root);
  EXPECT_EQ(root.Text(), "X:\\base") << "the caller's string is changed too";
  // A separator is added at the end, so relative names can be appended directly.
  EXPECT_STREQ(gMediaFsRoot->path, "X:\\base\\");
  // A relative name is put after the root, a leading slash keeps only the root's drive, and an
  // empty name gives the root itself. A colon in first place names no drive, so ":odd" counts as
  // relative.
  struct Case {
    std::string name, full;
  } cases[] = {{"dir/file.bin", "X:\\base\\dir\\file.bin"},
               {"/other/a.bin", "X:\\other\\a.bin"},
               {"", "X:\\base\\"},
               {":odd", "X:\\base\\:odd"}};
  for (const Case& c : cases) {
    MediaFsFullPath(GuestBuffer(c.name), full);
    EXPECT_EQ(full.Text(), c.full) << c.name;
  }
  GuestBuffer title("GAME:\\media");
  MediaFsSetRootDir(title);
  EXPECT_STREQ(gMediaFsRoot->path, "D:\\media\\");
  // The index belongs to the translated path: "D:" has its colon at 1, while "dvd:" below has it
  // at 3.
  EXPECT_EQ(gMediaFsRoot->colon_index, 1);
  MediaFsFullPath(GuestBuffer("Game:\\media\\a.bin"), full);
  EXPECT_EQ(full.Text(), "D:\\media\\a.bin");
  EXPECT_EQ(MediaFsPathKind(full), 0);
  MediaFsSetRootDir(0);
  EXPECT_STREQ(gMediaFsRoot->path, "dvd:\\");
  EXPECT_EQ(gMediaFsRoot->colon_index, 3);
  // A root without a drive is not accepted and leaves the root empty, not at its previous value.
  MediaFsSetRootDir(GuestBuffer("x"));
  EXPECT_STREQ(gMediaFsRoot->path, "");
}

}  // namespace
