// Start-up and shutdown in the resource loader's order with the server
// threads and file workers, file-read handles over the platform device, and
// the once-only guards of the start-up calls.
#include <gtest/gtest.h>

#include <string>

#include "media/file_handle/fs_handle.h"
#include "media/init/media_init.h"
#include "media/platform_fs/platform_device.h"
#include "media/server/media_server.h"
#include "sdk/sys/threads.h"
#include "tests/media/media_library_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// The value Windows gives as the exit code of a thread that has not ended.
constexpr uint32_t kStillActive = 259;

// The i / 509 term shifts the 256-byte cycle as the file goes on. Without it every 2048-byte
// sector would be the same; with it byte 0 is 0 and byte 2048 is 4, so a sector read from the
// wrong position is noticed.
std::string StartupPattern(size_t size) {
  std::string data(size, 0);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 13 + i / 509);
  return data;
}

bool ThreadRuns(uint32_t handle) {
  GuestBuffer code(4);
  sdk::sys::SysGetExitCodeThread(handle, code);
  return rex::Load<uint32_t>(code) == kStillActive;
}

// Leaves starting and stopping to the tests, since some check calls made before or after. A test
// that calls StartUp has to call ShutDown itself.
class MediaStartup : public qvr1::testing::MediaLibraryTest {
 protected:
  // The loader's five start-up calls, and the system initialisation's second server use.
  void StartUp(int32_t server_mode) {
    rex::Store<uint32_t>(config_ + 4, root_);
    MediaInit(config_);
    scan_ = MediaDirScanInit(work_, 0, 0, 0);
    // A failed ASSERT leaves only this helper, and the test that called it goes on.
    ASSERT_EQ(MediaServerInit(server_mode, 0), 1);
    MediaAudioOutSetup(0, 0);
    MediaStreamInit();
    if (server_mode == 0) MediaServerSetParams(0);
  }
  // The stream layer goes first because the audio output teardown and MediaFinish are refused
  // while it runs. A single MediaServerFinish is expected to end the threads even though mode 0
  // counted two uses.
  void ShutDown() {
    MediaStreamFinish();
    EXPECT_EQ(MediaAudioOutTeardown(), 0);
    MediaDirScanFinish(scan_);
    EXPECT_EQ(MediaServerFinish(), 1);
    MediaFinish();
  }
  // Polls the handle (each poll runs a server pass) until it leaves status 2.
  int32_t Settle(uint32_t handle) {
    int32_t status = 0;
    // The pass is empty because the status poll in the condition does the work. The condition also
    // stores the status, so the value returned is the one that ended the wait.
    DriveUntil([] {}, [&] { return (status = MediaFsGetStatus(handle)) != kMediaFsStatusRunning; });
    return status;
  }

  GuestBuffer config_{8}, root_{"hdd:\\"}, work_{64};
  uint32_t scan_ = 0;
};

TEST_F(MediaStartup, LoaderOrderStartsThreadsReadsAFileAndStopsEveryThread) {
  const std::string data = StartupPattern(300000);
  folder_.Write("data/file.bin", data);
  StartUp(0);
  EXPECT_NE(scan_, 0u);
  std::vector<uint32_t> threads;
  // The handles are copied while the threads run, because ShutDown sets the ones in the server's
  // records to 0.
  for (const MediaServerThreadState& thread : gMediaServer->threads) threads.push_back(thread.handle);
  threads.push_back(rex::GuestPtr<MediaThread>(gMediaPlatformDev->worker1)->thread);
  threads.push_back(rex::GuestPtr<MediaThread>(gMediaPlatformDev->worker2)->thread);
  for (uint32_t thread : threads) EXPECT_TRUE(ThreadRuns(thread));
  EXPECT_EQ(gMediaServer->thread_use_count, 2);

  const uint32_t handle = MediaFsOpen(GuestBuffer("data/file.bin"), 0);
  ASSERT_NE(handle, 0u);
  // 146 sectors hold 299,008 of the 300,000 bytes, so the rest needs a 147th. The comparison below
  // stops at data.size() and leaves out the filling of that last sector.
  ASSERT_EQ(MediaFsGetSectorCount(handle), 147);
  GuestBuffer destination(147 * 2048);
  EXPECT_EQ(MediaFsRead(handle, 200, destination), 147) << "cut to the rest of the file";
  EXPECT_EQ(Settle(handle), kMediaFsStatusComplete);
  EXPECT_EQ(std::string(rex::GuestPtr<const char>(destination), data.size()), data);
  EXPECT_EQ(MediaFsRead(handle, 1, destination), 0) << "at the end of the file";
  EXPECT_EQ(MediaFsGetStatus(handle), kMediaFsStatusComplete);
  MediaFsClose(handle);

  ShutDown();
  for (const MediaServerThreadState& thread : gMediaServer->threads) EXPECT_EQ(thread.handle, 0u);
  EXPECT_EQ(gMediaPlatformDev->worker1, 0u);
  EXPECT_EQ(gMediaPlatformDev->worker2, 0u);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MediaStartup, FileReadHandleEdgeCases) {
  folder_.Write("five.bin", StartupPattern(5 * 2048));
  StartUp(1);
  // Eight sectors, though the file has five, because a read of 8 is accepted further down.
  GuestBuffer destination(8 * 2048);
  EXPECT_EQ(MediaFsOpen(GuestBuffer("missing.bin"), 0), 0u);
  const uint32_t handle = MediaFsOpen(GuestBuffer("five.bin"), 0);
  ASSERT_NE(handle, 0u);
  // Drops what opening the missing file reported, so that the count below belongs to the refused
  // reads.
  TakeReports();
  struct Case {
    uint32_t handle;
    int32_t sectors;
    uint32_t destination;
    // The refused values are a destination off its 4-byte alignment, no handle, a negative count,
    // a count whose byte size is 0x100000 * 2048 = 2^31 and so too large for a signed 32-bit
    // number, and no destination.
    int32_t result;
  } refused[] = {{handle, 1, destination + 2, -3},
                 {0, 1, destination, -3},
                 {handle, -1, destination, -3},
                 {handle, 0x100000, destination, -3},
                 {handle, 1, 0, -3}};
  for (const Case& c : refused) EXPECT_EQ(MediaFsRead(c.handle, c.sectors, c.destination), c.result);
  EXPECT_EQ(TakeReports().size(), std::size(refused));
  EXPECT_EQ(MediaFsGetStatus(0), -3);

  EXPECT_EQ(MediaFsRead(handle, 0, destination), 0);
  EXPECT_EQ(MediaFsGetStatus(handle), kMediaFsStatusComplete) << "a read of 0 sectors";
  EXPECT_EQ(MediaFsStop(handle), 0);
  EXPECT_EQ(MediaFsGetStatus(handle), kMediaFsStatusIdle) << "a stop after completion makes the handle idle";
  EXPECT_EQ(MediaFsRead(handle, 3, destination), 3);
  EXPECT_EQ(MediaFsRead(handle, 3, destination), 0) << "a transfer is running";
  EXPECT_EQ(Settle(handle), kMediaFsStatusComplete);
  EXPECT_EQ(MediaFsRead(handle, 8, destination), 8) << "the size was never asked for, so nothing limits the read";
  EXPECT_EQ(Settle(handle), kMediaFsStatusComplete);
  // The first read moved the position to 3. The second was accepted for 8 sectors but found only
  // two more, so the position ends at 5 and not at 11.
  EXPECT_EQ(rex::GuestPtr<MediaFsHandle>(handle)->position, 5);

  std::vector<uint32_t> handles;
  // Counts from 1 because the handle opened above already holds a place in the table.
  for (int i = 1; i < kMediaFsHandleTableSize; ++i) handles.push_back(MediaFsOpen(GuestBuffer("five.bin"), 0));
  EXPECT_EQ(MediaFsOpen(GuestBuffer("five.bin"), 0), 0u) << "the 17th open";
  MediaFsClose(0);
  ShutDown();
  EXPECT_EQ(MediaFsHandleFindFree(), rex::GuestAddressOf(&gMediaFsHandles->handles[0])) << "shutdown closed all";
}

TEST_F(MediaStartup, OnceOnlyCallsReportMisuse) {
  EXPECT_EQ(MediaDirScanInit(work_, 0, 0, 0), 0u) << "before MediaInit";
  EXPECT_EQ(TakeReports().size(), 1u);
  StartUp(0);
  EXPECT_EQ(MediaServerInit(0, 0), 0);
  EXPECT_EQ(TakeReports().size(), 1u) << "a second MediaServerInit";
  MediaInit(config_);
  EXPECT_EQ(MediaAudioOutSetup(0, 0), -1);
  MediaFinish();
  EXPECT_EQ(MediaAudioOutTeardown(), -1);
  // One report for each of the four calls since the last count: the second MediaInit, the second
  // audio setup, the refused MediaFinish and the refused audio teardown.
  EXPECT_EQ(TakeReports().size(), 4u);
  EXPECT_NE(gMediaStartup->library_initialised, 0u) << "MediaFinish refused while the stream layer runs";

  // StartUp made the first init, so this is the second. The finish after it leaves one open, which
  // ShutDown closes, and only the finish after ShutDown has no init to match.
  MediaStreamInit();
  MediaStreamFinish();
  EXPECT_EQ(MediaStreamLayerActive(), 1) << "two inits need two finishes";
  ShutDown();
  MediaStreamFinish();
  EXPECT_EQ(TakeReports().size(), 1u) << "a finish without init";
}

}  // namespace
