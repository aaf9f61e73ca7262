// Stream transfer objects over the test device: queued stretches stream one
// after the other through one read stream, a looped queue keeps streaming,
// the ring of 16 entries and its sequence numbers, a name changed after it
// was queued, and the clearing and stopping of the queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/stream_buffer.h"
#include "media/read_stream/media_stream.h"
#include "media/read_stream/transfer.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/player_fixture.h"
#include "tests/media/read_stream/test_device.h"

namespace {
// Counts calls of the drained hook. It lives outside the fixture because the hook is a plain guest
// function; SetUp puts it back to 0.
int32_t g_drained = 0;
}  // namespace

void TestQueueDrained(uint32_t, uint32_t) { ++g_drained; }
REX_FUNC(TestQueueDrained);

namespace {

using qvr1::testing::GuestBuffer;
using qvr1::testing::TestDevice;

constexpr int32_t kTransferRingBytes = 64 * 2048;

class Transfers : public qvr1::testing::PlayerTest {
 protected:
  // The order matters: the media file layer has to be up before the device is added, and the
  // transfer object needs the buffer and the stream that are made before it.
  void SetUp() override {
    PlayerTest::SetUp();
    StartUp(false);
    qvr1::testing::AddTestDevice();
    // The guest copy is 64 bytes longer than the ring, matching the two sizes passed after it.
    buffer_ = MediaSbufCreate(GuestCopy(std::string(kTransferRingBytes + 64, '\0')), kTransferRingBytes, 64);
    stream_ = MediaStreamAlloc(buffer_, 0);
    transfer_ = MediaTransferCreate(buffer_);
    ASSERT_NE(transfer_, 0u);
    MediaTransferSetStream(transfer_, stream_);
    gMediaTransferTable->drained_hook = rex::GuestAddressOfFunction<&TestQueueDrained>();
    g_drained = 0;
  }
  // Takes things down from the user to the used: the transfer object, then its stream, then the
  // buffer both were created on.
  void TearDown() override {
    MediaTransferDestroy(transfer_);
    MediaStreamDestroy(stream_);
    media::BufferRelease(buffer_);
    PlayerTest::TearDown();
  }
  MediaTransfer& Object() { return *rex::GuestPtr<MediaTransfer>(transfer_); }
  // The owner's step that no operation makes: the object is idle and takes entries.
  void MakeIdle() { Object().state = kMediaTransferIdle; }
  // Returns what the enqueue returns: the entry's sequence number, or -1 when it is refused.
  int32_t Queue(const GuestBuffer& name, int32_t sectors = 2) {
    return MediaTransferEnqueue(transfer_, name, 0, 0, sectors);
  }
  // Runs passes until the object's queue has drained (`drains` times).
  void RunUntilDrained(int32_t drains) {
    // `drains` is the total since SetUp and not a number of further drains, so a second call in
    // one test needs a larger value.
    DriveUntil([] { MediaServerExec(); }, [&] { return g_drained >= drains; });
  }

  uint32_t buffer_ = 0, stream_ = 0, transfer_ = 0;
  GuestBuffer a_{"TST:a"}, b_{"TST:b"}, c_{"TST:c"};
};

TEST_F(Transfers, QueuedEntriesStreamInOrderUntilTheQueueDrains) {
  MakeIdle();
  for (const GuestBuffer* name : {&a_, &b_, &c_}) Queue(*name);
  EXPECT_EQ(MediaTransferGetState(transfer_), kMediaTransferRunning);
  RunUntilDrained(1);
  ASSERT_EQ(TestDevice().opened.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(TestDevice().opened[i].find("abc"[i]), std::string::npos);
  EXPECT_EQ(MediaTransferGetState(transfer_), kMediaTransferIdle);
  EXPECT_EQ(Object().count, 0);
  // Three entries of the default 2 sectors each: 3 * 2 * 2048 = 12288 bytes.
  EXPECT_EQ(media::BufferBytes(buffer_, 1), 3 * 2 * 2048) << "every stretch in the buffer";
  EXPECT_EQ(g_drained, 1);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(Transfers, ALoopedEntryStreamsAgainAndAgain) {
  MakeIdle();
  Object().loop = 1;
  Queue(a_);
  RunUntilDrained(3);
  EXPECT_GE(TestDevice().opened.size(), 3u);
  EXPECT_EQ(Object().count, 1) << "queued again at the tail";
  EXPECT_EQ(MediaTransferGetState(transfer_), kMediaTransferRunning) << "running again in the step it drained";
}

TEST_F(Transfers, TheRingHolds16EntriesAndNumbersThemInTurn) {
  // The object is not made idle here, so entries pile up in the ring and the clearing further down
  // takes effect at once.
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(Queue(a_), i + 1);
  EXPECT_EQ(Queue(a_), -1) << "the 17th";
  EXPECT_TRUE(TakeReports().empty()) << "a full ring is refused without a report";
  MediaTransferClearQueue(transfer_);
  // Slot 15 took the 16th entry, so the next number follows from it. Planting the largest positive
  // value there tests the wrap without queueing two billion entries.
  Object().entries[15].sequence = 0x7FFFFFFF;
  EXPECT_EQ(Queue(a_), 0) << "after the largest number comes 0";
  EXPECT_EQ(MediaTransferEnqueue(transfer_, 0, 0, 0, 1), -1);
  EXPECT_EQ(MediaTransferEnqueue(0, a_, 0, 0, 1), -1);
  EXPECT_EQ(TakeReports().size(), 2u);
}

TEST_F(Transfers, ANameChangedAfterItWasQueuedFailsUntilItIsRestored) {
  MakeIdle();
  Queue(a_);
  // Offset 4 is the letter after "TST:", so the queued name becomes "TST:z" in the same guest
  // memory that the entry was queued with.
  rex::Store<char>(a_.address() + 4, 'z');
  // Each pass tries the entry again and reports again, so the entry stays queued and can still
  // stream once the letter is put back.
  for (int i = 0; i < 3; ++i) MediaServerExec();
  EXPECT_EQ(TakeReports().size(), 3u) << "a report on every step";
  EXPECT_TRUE(TestDevice().opened.empty());
  rex::Store<char>(a_.address() + 4, 'a');
  RunUntilDrained(1);
  EXPECT_EQ(TestDevice().opened.size(), 1u);
}

TEST_F(Transfers, ClearingWaitsForAStopWhichEmptiesTheQueue) {
  MakeIdle();
  Queue(a_);
  Queue(b_);
  MediaTransferClearQueue(transfer_);
  EXPECT_EQ(Object().count, 2) << "a running object keeps its queue";
  MediaTransferStop(transfer_);
  EXPECT_EQ(MediaTransferGetState(transfer_), kMediaTransferInactive);
  EXPECT_EQ(Object().count, 0);
  // A null object has no state to read and gives 255.
  EXPECT_EQ(MediaTransferGetState(0), 255u);
  EXPECT_EQ(TakeReports().size(), 1u);
}

}  // namespace
