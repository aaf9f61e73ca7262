// The resource loader over a real media library and AFS archives written by
// the test data builder: chunked reads, decompression on the worker, shared
// handles, failures that end only their own request, and path mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/render/resources/loaded_file.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_archives.h"
#include "game/services/loader/loader_paths.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/services/loader_rig.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/files/lzx_file.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::GuestBuffer;

std::vector<uint8_t> Pattern(size_t size, int seed) {
  std::vector<uint8_t> bytes(size);
  // Values wrap at 256: with seed 3 the bytes run 3, 10, 17 and so on. Another small seed shifts
  // every byte, so data from the wrong entry does not compare equal.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
  return bytes;
}

class LoaderTest : public qvr1::testing::GuestTest {
 protected:
  // The guest base comes up before the rig and goes down after it, because the rig's Stop still
  // works on guest memory.
  void SetUp() override {
    GuestTest::SetUp();
    rig_.Start();
  }
  void TearDown() override {
    rig_.Stop();
    GuestTest::TearDown();
  }

  static void Frame() { qvr1::testing::LoaderRig::Frame(); }
  static int FramesUntilOut(uint32_t request) { return qvr1::testing::LoaderRig::FramesUntilOut(request); }
  static bool Queued(uint32_t request) { return qvr1::testing::LoaderRig::Queued(request); }
  template <typename Pass, typename Done>
  void DriveUntil(Pass pass, Done done) {
    qvr1::testing::DriveUntil(pass, done, "the loader");
  }
  void OpenArchive(int32_t slot, const std::string& name, const std::vector<std::vector<uint8_t>>& entries) {
    rig_.OpenArchive(slot, name, entries);
  }
  // Reads through the request's handle, so the request must have asked for one and must not be
  // closed yet. The caller gives the size because the request's own total can be rounded up to
  // whole sectors.
  static std::vector<uint8_t> DataOf(uint32_t request, size_t size) {
    const uint8_t* bytes = rex::GuestPtr<const uint8_t>(LoadedDataAt(LoadRequestAt(request).handle).data);
    return {bytes, bytes + size};
  }

  // gtest builds a new fixture object for each test, so each test starts with an empty folder and
  // no archive open.
  qvr1::testing::LoaderRig rig_;
};

TEST_F(LoaderTest, AnEntryOfOneByteMoreThanAChunkTakesTwoReads) {
  // 0x80001 bytes are 256 sectors of 2048 bytes and one byte more, so the entry takes 257 sectors,
  // or 0x80800 bytes. The first read covers 0x80000 bytes and the second the last sector.
  const std::vector<uint8_t> big = Pattern(0x80001, 3);
  OpenArchive(0, "data.afs", {Pattern(10, 1), big});
  // The request's number carries the slot in its high 16 bits and the entry in its low ones: 1 is
  // entry 1 of slot 0. The zero buffer leaves the memory to the loader, and the last argument asks
  // for a handle.
  const uint32_t request = LoaderRequest(1, 0, 1);
  std::vector<int32_t> read_offsets;
  DriveUntil(
      [&] {
        Frame();
        // A read can stay issued for several frames, so an offset is noted only when it differs
        // from the last one noted.
        if (LoadRequestAt(request).state == kLoadIssued &&
            (read_offsets.empty() || read_offsets.back() != LoadRequestAt(request).bytes_done)) {
          read_offsets.push_back(LoadRequestAt(request).bytes_done);
        }
      },
      [&] { return !Queued(request); });
  EXPECT_EQ(read_offsets, (std::vector<int32_t>{0, 0x80000}));
  EXPECT_EQ(LoadRequestAt(request).state, kLoadDone);
  EXPECT_EQ(LoadRequestAt(request).sectors, 257);
  EXPECT_EQ(LoadRequestAt(request).total_bytes, 0x80800);
  EXPECT_EQ(DataOf(request, big.size()), big);
  LoaderClose(request, 0);
}

TEST_F(LoaderTest, ACompressedEntryIsDecompressedOnlyWhenLoadedFromAnArchive) {
  const std::vector<uint8_t> payload = Pattern(5000, 9);
  const std::vector<uint8_t> packed = qvr1::testing::CompressedFile(payload, 0x8000);
  OpenArchive(0, "data.afs", {packed});
  const uint32_t request = LoaderRequest(0, 0, 1);
  FramesUntilOut(request);
  ASSERT_EQ(LoadRequestAt(request).state, kLoadDone);
  // A decompressed entry counts its exact bytes, unlike a plain one, whose total is in whole
  // sectors.
  EXPECT_EQ(LoadRequestAt(request).total_bytes, 5000);
  EXPECT_EQ(DataOf(request, payload.size()), payload);
  LoaderClose(request, 0);

  // The stored file fits one sector; its header announces 9000 decompressed bytes, more than the caller's buffer.
  GuestBuffer small(2048);
  std::vector<uint8_t> grown = qvr1::testing::CompressedFile(Pattern(1500, 1), 0x8000);
  ASSERT_LE(grown.size(), 2048u);
  constexpr size_t kUncompressedSizeWord = 28;
  // The header word is big-endian: 9000 is 0x2328, so the four bytes become 00, 00, 23 and 28 in
  // hexadecimal.
  for (size_t i = 0; i < 4; ++i) grown[kUncompressedSizeWord + i] = static_cast<uint8_t>(9000u >> (24 - 8 * i));
  OpenArchive(1, "more.afs", {grown, Pattern(20, 2)});
  const uint32_t refused = LoaderRequest(1 << 16, small, 0);
  const uint32_t next = LoaderRequest((1 << 16) | 1, 0, 1);
  // Requests settle in the order they were queued, so once the second is out the refused one has
  // its final state too.
  FramesUntilOut(next);
  EXPECT_EQ(LoadRequestAt(refused).state, kLoadFailed) << "the decompressed size exceeds the caller's buffer";
  EXPECT_EQ(LoadRequestAt(next).state, kLoadDone) << "a failed request does not stop the others";
  LoaderClose(refused, 0);
  LoaderClose(next, 0);
}

// Screens wait only for the last request they queued: every earlier one is done
// by then, a decompressed entry between two plain ones included.
TEST_F(LoaderTest, RequestsCompleteInTheOrderTheyWereQueued) {
  const std::vector<uint8_t> payload = Pattern(0x30000, 4);
  OpenArchive(0, "data.afs", {Pattern(100, 1), qvr1::testing::CompressedFile(payload, 0x8000), Pattern(200, 2)});
  // Braced initialisers are evaluated from left to right, which makes the order in the array the
  // order in the queue.
  const uint32_t requests[] = {LoaderRequest(0, 0, 1), LoaderRequest(1, 0, 1), LoaderRequest(2, 0, 1)};
  const auto done = [&](int i) { return LoadRequestAt(requests[i]).state == kLoadDone; };
  DriveUntil(
      [&] {
        Frame();
        // Checked after every frame, because a look at the end alone would miss a plain entry
        // overtaking the one before it. Two requests may still finish within the same frame.
        for (int i = 1; i < 3; ++i) ASSERT_TRUE(!done(i) || done(i - 1)) << "request " << i << " done before " << i - 1;
      },
      [&] { return done(2); });
  EXPECT_TRUE(done(0) && done(1));
  EXPECT_EQ(DataOf(requests[1], payload.size()), payload);
  for (uint32_t request : requests) LoaderClose(request, 0);
}

TEST_F(LoaderTest, HandlesAreSharedInEverySlotAndFreedAtZero) {
  OpenArchive(1, "data.afs", {Pattern(100, 4)});
  const uint32_t first = LoaderRequest(1 << 16, 0, 1);
  FramesUntilOut(first);
  // The first request still holds the file through its handle, so this one gets the same handle
  // and adds a reference.
  const uint32_t second = LoaderRequest(1 << 16, 0, 1);
  Frame();
  ASSERT_FALSE(Queued(second)) << "a held file completes without reading";
  const uint32_t handle = LoadRequestAt(first).handle;
  EXPECT_EQ(LoadRequestAt(second).handle, handle);
  EXPECT_EQ(LoadedDataAt(handle).count, 2);
  for (uint32_t request : {first, second}) {
    // Clearing the word takes the reference away from the request. Closing it then leaves the
    // count at 2, and both references have to be given back by hand below.
    LoadRequestAt(request).handle = 0;
    LoaderClose(request, 0);
  }
  LoaderReleaseData(handle);
  EXPECT_EQ(LoadedDataAt(handle).count, 1);
  LoaderReleaseData(handle);
  // A free handle is marked by a count of -1, not 0, and its data address is cleared.
  EXPECT_EQ(LoadedDataAt(handle).count, -1);
  EXPECT_EQ(LoadedDataAt(handle).data, 0u);
  EXPECT_EQ(gLoader->handles.taken, 0);
}

TEST_F(LoaderTest, TheFileAroundAnAddressIsTheBytesItWasLoadedWithOnlyWhileItHoldsThemWhole) {
  const auto extent = [](uint32_t address) {
    const FileExtent file = FileExtentAround(address);
    return std::pair{file.start, file.size};
  };
  EXPECT_EQ(extent(0), std::pair(0u, 0u)) << "no file";
  const std::vector<uint8_t> payload = Pattern(5000, 9);
  OpenArchive(0, "data.afs", {qvr1::testing::CompressedFile(payload, 0x8000), Pattern(0x80001, 3)});
  const uint32_t packed = LoaderRequest(0, 0, 1);
  FramesUntilOut(packed);
  const uint32_t handle = LoadRequestAt(packed).handle;
  const uint32_t data = LoadedDataAt(handle).data;
  // With a block larger than the file, an answer of 5000 can only come from the loaded byte count
  // and not from the size of the pool block.
  ASSERT_GT(PoolBlockSize(data), 5000u) << "the pool block runs past the decompressed bytes";
  EXPECT_EQ(extent(data), std::pair(data, 5000u));
  EXPECT_EQ(extent(data + 4999), std::pair(data, 5000u)) << "an address inside the file";
  // Keeps the handle's reference past the close, so that the release two lines on is what ends the
  // file.
  LoadRequestAt(packed).handle = 0;
  LoaderClose(packed, 0);
  LoaderReleaseData(handle);
  EXPECT_EQ(extent(data), std::pair(0u, 0u)) << "released";

  // The next file takes the released handle, which still counts the last file's bytes while it loads.
  const uint32_t plain = LoaderRequest(1, 0, 1);
  // One frame issues the read without finishing it: the request has its buffer, but the bytes in
  // it are not complete.
  Frame();
  ASSERT_EQ(LoadRequestAt(plain).state, kLoadIssued);
  EXPECT_EQ(extent(LoadRequestAt(plain).data), std::pair(0u, 0u)) << "a file still loading";
  FramesUntilOut(plain);
  const uint32_t plain_handle = LoadRequestAt(plain).handle;
  const uint32_t loaded = LoadedDataAt(plain_handle).data;  // moved out of the temporary block
  // The address asked for is the file's last real byte, in its last sector. The extent still runs
  // to the end of that sector: 257 * 2048 = 0x80800.
  EXPECT_EQ(extent(loaded + 0x80000), std::pair(loaded, 0x80800u)) << "whole sectors";
  LoaderClose(plain, 0);
  EXPECT_EQ(extent(loaded), std::pair(0u, 0u)) << "closed with its request";

  // A file taken over without a handle is its owner's pool block.
  const uint32_t owned = qvr1::testing::GamePool::Block(256);
  EXPECT_EQ(extent(owned + 100), std::pair(owned, 256u));
  PoolFree(owned);
}

TEST_F(LoaderTest, ACorruptEntryFailsOnlyItsRequest) {
  std::vector<uint8_t> corrupt = qvr1::testing::CompressedFile(Pattern(3000, 5), 0x8000);
  corrupt.resize(60);  // the header promises blocks that are not there
  OpenArchive(0, "data.afs", {corrupt, Pattern(30, 6)});
  const uint32_t bad = LoaderRequest(0, 0, 1);
  const uint32_t good = LoaderRequest(1, 0, 1);
  // No such file exists in the mounted folder. The request is queued last, so waiting for it
  // settles the other two as well.
  const uint32_t missing = LoaderRequestByName(GuestBuffer("dvd:\\none.bin"), 0, 0);
  FramesUntilOut(missing);
  EXPECT_EQ(LoadRequestAt(bad).state, kLoadFailed);
  EXPECT_EQ(LoadRequestAt(good).state, kLoadDone);
  EXPECT_EQ(LoadRequestAt(missing).state, kLoadFailed);
  for (uint32_t request : {bad, good, missing}) LoaderClose(request, 0);
  // A failed request keeps its record until it is closed, just like a done one. After the three
  // closes none is taken.
  EXPECT_EQ(gLoader->requests.taken, 0);
}

// An archive whose table of contents the media library refuses: the loader's
// line gives the library's reason, and the slot still opens an archive that fits.
TEST_F(LoaderTest, AnArchiveTheTableReaderRefusesFailsWithTheReadersReason) {
  // One entry of 65,536 sectors, which the loader's 16-bit sector counts cannot hold.
  std::vector<uint8_t> oversized = {'A', 'F', 'S', 0, 1, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 8};
  // AFS numbers are little-endian: after the magic come one entry, its offset 0x800 and its size
  // 0x08000000, and 0x08000000 / 2048 = 65,536 sectors. The file itself is only two sectors long,
  // so the refusal rests on the table alone.
  oversized.resize(4096);
  std::ofstream(rig_.folder() / "oversized.afs", std::ios::binary)
      .write(reinterpret_cast<const char*>(oversized.data()), static_cast<std::streamsize>(oversized.size()));
  // The slots hold 64 entries each (the rig's limit); a mod's archive of 100 does not fit.
  qvr1::testing::WriteAfsArchive(rig_.folder() / "many.afs", std::vector<std::vector<uint8_t>>(100, Pattern(4, 1)));
  const struct {
    const char* archive;
    const char* reason;
  } cases[] = {
      {"many.afs", "the size table does not fit in the archive record"},
      {"oversized.afs", "an entry is larger than 65,535 sectors"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    // Made anew for each archive, so the errors searched below belong to this case only.
    qvr1::testing::LogCapture log;
    const uint32_t request = LoaderOpenArchive(0, GuestBuffer(std::string("dvd:") + c.archive), 0);
    // The refusal does not show when the archive is asked for: the request is accepted, and it
    // fails only while the frames run.
    ASSERT_NE(request, kLoaderNoRecord);
    FramesUntilOut(request);
    EXPECT_EQ(LoadRequestAt(request).state, kLoadFailed);
    EXPECT_EQ(LoaderArchiveState(0, 0), -2);
    const std::string line = std::string("the archive does not open in slot 0: ") + c.reason +
                             " (the slot's directory holds at most 64 entries)";
    const std::vector<std::string> errors = log.errors();
    // Only the end of each line is compared, so text logged before the reason does not matter.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.ends_with(line); }))
        << ::testing::PrintToString(errors);
    LoaderClose(request, 0);
  }
  // The slot that refused both archives is used again, which shows that a failed opening leaves it
  // usable.
  OpenArchive(0, "data.afs", {Pattern(10, 1)});
  const uint32_t loaded = LoaderRequest(0, 0, 1);
  FramesUntilOut(loaded);
  EXPECT_EQ(DataOf(loaded, 10), Pattern(10, 1));
  LoaderClose(loaded, 0);
}

TEST_F(LoaderTest, SlotsAndPathsAreChecked) {
  // The rig starts the loader with three slots, 0 to 2. Slot 3 is the first one past the end and
  // the shifted -1 gives a negative slot, so both ends of the range are tried.
  EXPECT_EQ(LoaderRequest(3 << 16, 0, 1), kLoaderNoRecord);
  EXPECT_EQ(LoaderRequest(-1 << 16, 0, 1), kLoaderNoRecord);
  EXPECT_EQ(LoaderOpenArchive(5, GuestBuffer("dvd:a.afs"), 1), kLoaderNoRecord);
  EXPECT_EQ(LoaderOpenArchive(0, GuestBuffer("dv"), 1), kLoaderNoRecord);
  EXPECT_EQ(LoaderArchiveState(7, 0), -2);
  // A path that is too long is refused outright, not cut short.
  EXPECT_EQ(LoaderRequestByName(GuestBuffer("dvd:\\" + std::string(300, 'a')), 0, 0), kLoaderNoRecord);
  // A refused call must not keep a request record, as the rig's loader has only eight to give.
  EXPECT_EQ(gLoader->requests.taken, 0);
}

TEST_F(LoaderTest, PathMapping) {
  struct Case {
    std::string source;
    std::string expected;
  } cases[] = {
      // The data root is empty here: paths stay relative to the media library's own root.
      {"dvd:\\data\\a.bin", "data/a.bin"},   {"dvd:/data/a.bin", "data/a.bin"},
      {"dvd:\\_xx_\\b.bin", "_us_/b.bin"},   {"dvd:\\x\\_xx_/c.bin", "x/_us_/c.bin"},
      {"hdd:\\other.bin", "hdd:/other.bin"},  // no game prefix: the source itself, never a stale path
  };
  for (const Case& c : cases) {
    // A missing path is turned into visible text, so that it cannot be mistaken for an empty one.
    EXPECT_EQ(LoaderBuildPathText(c.source).value_or("(none)"), c.expected) << c.source;
  }
  // An archive path is lower-cased and keeps its backslashes. The first four characters are
  // dropped whatever device they name, so "xyz:" works like "dvd:", and a text too short for that
  // prefix gives no path.
  EXPECT_EQ(LoaderArchivePathText("DVD:Data\\A.AFS").value_or(""), "data\\a.afs");
  EXPECT_EQ(LoaderArchivePathText("xyz:data\\a.afs").value_or(""), "data\\a.afs");
  EXPECT_FALSE(LoaderArchivePathText("dvd"));
}

}  // namespace
