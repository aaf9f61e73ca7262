// Read streams over a test device "TST" whose answers the test sets: file
// sizes of 2 GiB and more, a wait on a device that never completes, a
// restart while a read is in flight, and reads bounded by the end mark with
// their end callback; and a server pass reached from inside itself.
#include <gtest/gtest.h>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/stream_buffer.h"
#include "media/device/fs_device.h"
#include "media/read_stream/media_stream.h"
#include "media/read_stream/server_run.h"
#include "media/server/media_server.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/player_fixture.h"
#include "tests/media/read_stream/test_device.h"

namespace {
int32_t g_end_calls = 0;
}  // namespace

void TestEndCallback(uint32_t) { ++g_end_calls; }
REX_FUNC(TestEndCallback);

namespace {

using qvr1::testing::GuestBuffer;
using qvr1::testing::TestDevice;

constexpr int32_t kRingBytes = 8 * 2048;

class ReadStreams : public qvr1::testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    StartUp(false);
    qvr1::testing::AddTestDevice();
    ring_ = GuestCopy(std::string(kRingBytes + 64, '\0'));
    buffer_ = MediaSbufCreate(ring_, kRingBytes, 64);
    stream_ = MediaStreamAlloc(buffer_, 0);
    ASSERT_NE(stream_, 0u);
    g_end_calls = 0;
  }
  void TearDown() override {
    TestDevice().status = kMediaFsComplete;
    MediaStreamDestroy(stream_);
    media::BufferRelease(buffer_);
    PlayerTest::TearDown();
  }
  // Opens the whole file with the open argument (measured by seek and tell) or without (the size query).
  void Open(uint32_t open_argument) {
    MediaStreamRequestOpen(stream_, name_, open_argument, 0, static_cast<int64_t>(kMediaStreamWholeFile));
    MediaServerRun();
    MediaStreamSetEnd(stream_, -1);  // the end of the file
  }
  int32_t Free() { return media::BufferBytes(buffer_, 0); }
  int32_t Data() { return media::BufferBytes(buffer_, 1); }

  GuestBuffer name_{"TST:music"};
  uint32_t ring_ = 0, buffer_ = 0, stream_ = 0;
};

TEST_F(ReadStreams, FilesOf2GiBAndMoreAreMeasuredInFull) {
  struct Case {
    int64_t bytes;
    uint32_t open_argument;
    int32_t sectors;
  };
  const Case cases[] = {{100 * 2048 + 1, 0, 101},
                        {int64_t{1} << 31, 1, 0x100000},
                        {int64_t{3} << 30, 1, 0x180000},
                        {int64_t{3} << 30, 0, 0x180000},
                        {(int64_t{1} << 31) - 2048, 1, 0xFFFFF}};
  for (const Case& c : cases) {
    TestDevice().bytes = c.bytes;
    Open(c.open_argument);
    EXPECT_EQ(MediaStreamGetSize(stream_), c.sectors) << c.bytes << " bytes, open argument " << c.open_argument;
    EXPECT_EQ(MediaStreamGetRequestSize(stream_), c.open_argument != 0 ? int64_t{c.sectors} * 2048 : c.bytes);
    MediaStreamClose(stream_);
  }
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(ReadStreams, ReadsStopAtTheEndMarkAndCallItsCallbackOnce) {
  Open(0);
  MediaStreamSetFill(stream_, kRingBytes, 3 * 2048);
  MediaStreamSetEnd(stream_, 1);
  MediaStreamSetEndCallback(stream_, rex::GuestAddressOfFunction<&TestEndCallback>(), 0);
  MediaStreamStart(stream_);
  MediaServerRun();
  ASSERT_FALSE(TestDevice().reads.empty());
  EXPECT_EQ(TestDevice().reads[0], 1) << "a 3-sector region, the end mark 1 sector ahead";
  MediaServerRun();
  EXPECT_EQ(g_end_calls, 1);
  EXPECT_EQ(MediaStreamGetPosition(stream_), 1);
  EXPECT_EQ(Data(), 2048);
}

TEST_F(ReadStreams, AWaitOnADeviceThatNeverCompletesGivesUpWithAReport) {
  Open(0);
  MediaStreamStart(stream_);
  TestDevice().status = kMediaFsRunning;
  MediaServerRun();
  ASSERT_EQ(MediaStreamIsReading(stream_), 1);
  gMediaStreamTable->wait_limit_ms = 50;
  MediaStreamStopWait(stream_);
  EXPECT_EQ(TakeReports().size(), 1u) << "the wait gave up";
  EXPECT_EQ(MediaStreamIsReading(stream_), 1) << "the read is still the device's";
  TestDevice().status = kMediaFsComplete;
  MediaServerRun();
  EXPECT_EQ(MediaStreamGetStatus(stream_), kMediaStreamIdle) << "the deferred stop is done once the read settles";
}

TEST_F(ReadStreams, ARestartWhileAReadIsInFlightLosesNoRingCapacity) {
  Open(0);
  MediaStreamStart(stream_);
  TestDevice().status = kMediaFsRunning;
  MediaServerRun();
  ASSERT_EQ(MediaStreamIsReading(stream_), 1);
  MediaStreamStop(stream_);
  MediaStreamStart(stream_);
  EXPECT_EQ(Free() + Data(), kRingBytes - static_cast<int32_t>(media::StreamAt(stream_).region_length))
      << "the region of the read is taken";
  TestDevice().status = kMediaFsComplete;
  for (int i = 0; i < 4; ++i) MediaServerRun();
  EXPECT_EQ(MediaStreamGetStatus(stream_), kMediaStreamRunning);
  EXPECT_EQ(Free() + Data(), kRingBytes - static_cast<int32_t>(media::StreamAt(stream_).region_length))
      << "every region is the ring's again once its read settles";
  EXPECT_EQ(Data() % 2048, 0);
}

TEST_F(ReadStreams, AServerPassReachedFromInsideItselfReturnsAtOnce) {
  TestDevice().server_steps.clear();
  MediaServerRun();
  // The device pass runs at steps 3 and 7; the pass its server operation starts runs none of its own.
  EXPECT_EQ(TestDevice().server_steps, (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(gMediaServer->run_step, 0);
}

}  // namespace
