// String wrappers, error reports, the server registry, locks and worker threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "media/base/media_error.h"
#include "media/base/media_string.h"
#include "media/os/media_lock.h"
#include "media/os/media_thread.h"
#include "media/os/server_registry.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/kernel/kernel.h"
#include "sdk/sys/threads.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Atomic because workers, posters and the test thread all touch it. The request functions take a
// single word, so the count and the event reach them through globals.
std::atomic<int> g_calls{0};
std::atomic<uint32_t> g_release_event{0};

// The two servers return different bits, so a level that runs both gives 1 | 2 = 3 and a missing
// one shows in the result.
uint32_t ServerOne(uint32_t) { return 1; }
uint32_t ServerTwo(uint32_t) { return 2; }
// A request that counts its runs; with a release event it first waits for it.
void CountingRequest(uint32_t) {
  if (const uint32_t event = g_release_event.load(); event != 0)
    rex::kernel::WaitForSingle(event, rex::kernel::kInfinite);
  ++g_calls;
}
constexpr int kRequestsPerPoster = 50;
// A poster thread: posts requests to one worker and waits for each.
uint32_t PostAndWait(uint32_t thread) {
  for (int posted = 0; posted < kRequestsPerPoster;) {
    const int32_t number = MediaThreadRequest(thread, rex::GuestAddressOfFunction<&CountingRequest>(), 0);
    // The worker holds one request at a time and refuses another with -1. The poster then gives up
    // its time slice and tries again, and `posted` counts accepted requests only.
    if (number == -1) {
      sdk::sys::SysSleep(0);
      continue;
    }
    MediaThreadWaitRequest(thread, number);
    ++posted;
  }
  return 0;
}
// A worker-thread body that adds to a counter under a media lock.
uint32_t LockedAdder(uint32_t lock) {
  for (int i = 0; i < 2000; ++i) {
    MediaLockEnter(lock);
    MediaLockEnter(lock);  // recursive
    // The counter lies at 64, behind the 32 bytes given to the lock. Load, add and store are
    // separate steps, so two threads inside the lock together would lose additions.
    rex::Store<uint32_t>(lock + 64, rex::Load<uint32_t>(lock + 64) + 1);
    MediaLockLeave(lock);
    // Entered twice, so it takes two leaves before another thread can get in.
    MediaLockLeave(lock);
  }
  return 0;
}

}  // namespace

REX_FUNC(ServerOne);
REX_FUNC(ServerTwo);
REX_FUNC(CountingRequest);
REX_FUNC(LockedAdder);
REX_FUNC(PostAndWait);

namespace {

class MediaOs : public qvr1::testing::MediaTest {};

TEST_F(MediaOs, StringWrappersKeepTheRuntimeResults) {
  GuestBuffer buffer(64);
  GuestBuffer too_long(std::string(70, 'x'));
  EXPECT_EQ(MediaStrCopy(buffer, 64, too_long), buffer.address());
  EXPECT_EQ(buffer.Text(), "") << "a source that does not fit leaves the buffer empty";
  MediaStrCopy(buffer, 64, GuestBuffer("a"));
  EXPECT_EQ(MediaStrAppend(buffer, 64, GuestBuffer("b")), buffer.address());
  EXPECT_EQ(buffer.Text(), "ab");

  GuestBuffer format("%s-%s"), first("one"), second("two");
  EXPECT_EQ(MediaSnprintf(buffer, 64, format, first, second, 0, 0, 0), 7);
  EXPECT_EQ(buffer.Text(), "one-two");
  GuestBuffer small(4);
  // Three characters and the terminator fill the four bytes. The cut is reported as -1, not as the
  // length the full text would have had.
  EXPECT_EQ(MediaSnprintf(small, 4, format, first, second, 0, 0, 0), -1);
  EXPECT_EQ(small.Text(), "one") << "a truncated text is still terminated";
}

TEST_F(MediaOs, ErrorReportsReachTheCallbackTerminatedOrNotAtAll) {
  GuestBuffer format("%s"), long_text(std::string(300, 'e'));
  MediaErrorf(format, long_text, 0, 0, 0, 0, 0, 0);
  auto reports = TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  // 300 characters are cut to 255.
  EXPECT_EQ(reports[0], std::string(255, 'e'));

  // In this state a report is dropped, not kept for later.
  gMediaError->callback_state = -1;
  MediaErrorReport(GuestBuffer("dropped"));
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MediaOs, ServerRegistryFillsLevelsAndOrsResults) {
  MediaRegistryInit();
  const uint32_t one = rex::GuestAddressOfFunction<&ServerOne>();
  const uint32_t two = rex::GuestAddressOfFunction<&ServerTwo>();
  EXPECT_EQ(MediaServerLevel(3), 0u);
  EXPECT_EQ(MediaServerRegister(3, one, 0, 0), 0);
  EXPECT_EQ(MediaServerRegister(3, two, 0, 0), 1);
  EXPECT_EQ(MediaServerLevel(3), 3u);
  EXPECT_EQ(rex::ReadGuestString(gMediaServerRegistry->slots[3][0].name), "media server");
  // Servers one and two hold slots 0 and 1, so four more fill the six slots of the level.
  for (int slot = 2; slot < 6; ++slot) EXPECT_EQ(MediaServerRegister(3, one, 0, 0), slot);
  EXPECT_EQ(MediaServerRegister(3, one, 0, 0), -1) << "a seventh server does not fit";
  EXPECT_EQ(MediaServerRegister(8, one, 0, 0), -1);
  // The full level and the refused level 8 each leave a report.
  EXPECT_EQ(TakeReports().size(), 2u);
  MediaServerUnregister(3, 1);
  // Slots 2 to 5 still hold ServerOne. Its bit stays set and only the bit of the server in slot 1
  // goes away.
  EXPECT_EQ(MediaServerLevel(3), 1u);
  MediaRegistryInit();
  MediaRegistryFinish();
  EXPECT_EQ(MediaServerLevel(3), 1u) << "a second init and one finish keep the servers";
  // Inits are counted. This finish pairs with the init at the top of the test.
  MediaRegistryFinish();
}

TEST_F(MediaOs, TestAndSetAcquiresOnce) {
  GuestBuffer word(4);
  // 1 means the word was free and is now taken, 0 that it was already held.
  EXPECT_EQ(MediaTestAndSet(word), 1);
  EXPECT_EQ(MediaTestAndSet(word), 0);
  EXPECT_EQ(MediaSetTestAndSet(rex::GuestAddressOfFunction<&MediaAtomicTestAndSet>()), 1);
  // ServerOne is refused as the test-and-set function. It would return 1 whatever the word holds,
  // so the closing 0 below shows that the atomic one is still in use.
  EXPECT_EQ(MediaSetTestAndSet(rex::GuestAddressOfFunction<&ServerOne>()), 0);
  rex::Store<uint32_t>(word, 0);
  EXPECT_EQ(MediaTestAndSet(word), 1);
  EXPECT_EQ(MediaTestAndSet(word), 0);
}

TEST_F(MediaOs, LocksAlignInOddBuffersAndRefuseMisuse) {
  GuestBuffer buffer(40);
  EXPECT_EQ(MediaLockCreate(buffer + 1, 31), 0u);
  const uint32_t lock = MediaLockCreate(buffer + 1, 32);
  // The address is rounded up from +1 to +4. The 28 bytes that destroying clears then end at +32,
  // still inside the 32 bytes handed over.
  EXPECT_EQ(lock, buffer + 4);
  EXPECT_EQ(MediaLockEnter(lock), 0);
  EXPECT_EQ(MediaLockLeave(lock), 0);
  EXPECT_EQ(MediaLockEnter(0), -1);
  MediaLockDestroy(lock);
  for (uint32_t i = 0; i < 28; ++i) EXPECT_EQ(rex::Load<uint8_t>(lock + i), 0) << i;
  // One report for the buffer that was too small, one for entering lock 0.
  EXPECT_EQ(TakeReports().size(), 2u);
}

TEST_F(MediaOs, LockSerialisesGuestThreadsUnderContention) {
  GuestBuffer block(128);
  const uint32_t lock = MediaLockCreate(block, 32);
  namespace k = rex::kernel;
  std::vector<k::Handle> threads;
  for (int i = 0; i < 4; ++i) threads.push_back(k::CreateThread(rex::GuestAddressOfFunction<&LockedAdder>(), lock, {}));
  for (k::Handle thread : threads) {
    k::WaitForSingle(thread, k::kInfinite);
    k::CloseHandle(thread);
  }
  // Four threads of 2000 additions each; all have been waited for, so the plain read sees the
  // final count.
  EXPECT_EQ(rex::Load<uint32_t>(lock + 64), 8000u);
}

class MediaThreads : public qvr1::testing::MediaTest {
 protected:
  // The thread system has to be up before a thread is created, and TearDown takes them down in the
  // opposite order. The count and event are globals, so both are cleared for each test.
  void SetUp() override {
    MediaTest::SetUp();
    g_calls = 0;
    g_release_event = 0;
    MediaThreadSysInit();
    // An uneven start with exactly the least size, 88 bytes; the record then begins at the next
    // multiple of four, +4.
    thread_ = MediaThreadCreate(buffer_ + 2, 88);
    ASSERT_NE(thread_, 0u);
  }
  void TearDown() override {
    if (thread_ != 0) MediaThreadDestroy(thread_);
    MediaThreadSysFinish();
    MediaTest::TearDown();
  }
  uint32_t Request() { return rex::GuestAddressOfFunction<&CountingRequest>(); }

  GuestBuffer buffer_{96};
  uint32_t thread_ = 0;
};

TEST_F(MediaThreads, CreateChecksTheBufferAndStartsUnmoved) {
  GuestBuffer small(96);
  EXPECT_EQ(MediaThreadCreate(small, 87), 0u);
  EXPECT_EQ(thread_, buffer_ + 4);
  auto* record = rex::GuestPtr<MediaThread>(thread_);
  EXPECT_EQ(record->processor, -1);
  EXPECT_EQ(record->requested_processor, -1);
  EXPECT_EQ(MediaThreadGetPriority(thread_), sdk::sys::SysGetThreadPriority(record->thread));
  EXPECT_EQ(MediaThreadRequest(0, Request(), 0), -1);
  // The short buffer and the request to thread 0 each leave a report.
  EXPECT_EQ(TakeReports().size(), 2u);
}

TEST_F(MediaThreads, BusyWorkerRefusesASecondRequestUntilTheFirstIsDone) {
  // Starts unset, so the first request is held inside the worker and the checks below see it busy
  // whatever the timing.
  const uint32_t release = sdk::sys::SysCreateEvent(0, 1, 0, 0);
  g_release_event = release;
  const int32_t first = MediaThreadRequest(thread_, Request(), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(MediaThreadRequest(thread_, Request(), 0), -1);
  EXPECT_EQ(MediaThreadIsDone(thread_, first), 0);
  EXPECT_EQ(MediaThreadIsBusy(thread_), 1);
  // Has to come before the wait, since the request cannot finish until the event is set.
  sdk::sys::SysSetEvent(release);
  MediaThreadWaitRequest(thread_, first);
  EXPECT_EQ(g_calls, 1) << "the request runs once, on the worker or on the waiting caller";
  EXPECT_EQ(MediaThreadIsDone(thread_, first), 1);
  EXPECT_EQ(MediaThreadIsBusy(thread_), 0);
  MediaThreadWaitRequest(thread_, first);
  EXPECT_EQ(g_calls, 1) << "a finished request is not run again";
  sdk::sys::SysCloseHandle(release);
  // Refusing a request because the worker is busy is normal and leaves no report.
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MediaThreads, RequestNumbersWrapToOne) {
  // One below the largest positive number. The next request starts again at 1, so a request number
  // never turns negative and cannot be taken for the -1 of a refusal.
  rex::GuestPtr<MediaThread>(thread_)->request_number = 0x7FFFFFFE;
  const int32_t number = MediaThreadRequest(thread_, Request(), 0);
  EXPECT_EQ(number, 1);
  MediaThreadWaitRequest(thread_, number);
}

TEST_F(MediaThreads, DestroyRunsThePendingRequestFirst) {
  ASSERT_GT(MediaThreadRequest(thread_, Request(), 0), 0);
  MediaThreadDestroy(thread_);
  // The record lies in the fixture's own buffer, so it can still be read after the thread is gone.
  EXPECT_EQ(rex::GuestPtr<MediaThread>(thread_)->valid, 0u);
  // Keeps TearDown from destroying the thread a second time.
  thread_ = 0;
  EXPECT_EQ(g_calls, 1);
}

TEST_F(MediaThreads, PostersOnManyThreadsRunEveryRequestOnce) {
  namespace k = rex::kernel;
  std::vector<k::Handle> posters;
  for (int i = 0; i < 4; ++i)
    posters.push_back(k::CreateThread(rex::GuestAddressOfFunction<&PostAndWait>(), thread_, {}));
  for (k::Handle poster : posters) {
    k::WaitForSingle(poster, k::kInfinite);
    k::CloseHandle(poster);
  }
  // Four posters with 50 requests each make 200. A lost request would lower the count, and one run
  // by both the worker and its waiting poster would raise it.
  EXPECT_EQ(g_calls, 4 * kRequestsPerPoster);
}

// The whole tag must fit inside the length: "xxRIFF" is found at 2 with length 6 but not with 5,
// although the last byte is there in memory.
TEST(MediaFindTag, FindsTheTagInsideTheLength) {
  struct Case {
    std::string data;
    int32_t length;
    int32_t result;
    uint32_t position;
  } cases[] = {
      {"RIFFxxxx", 8, 0, 0}, {"RIFF", 4, 0, 0}, {"RIF", 3, -1, 0}, {"xxRIFF", 6, 0, 2}, {"xxRIFF", 5, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    // This test has no fixture, so it sets up its own guest thread before making guest buffers.
    rex::GuestThreadScope thread;
    GuestBuffer data(c.data), position(4);
    // A value that no case expects, so the 0 after a failed search proves that the position was
    // written.
    rex::Store<uint32_t>(position, 0xFFFFFFFF);
    EXPECT_EQ(MediaFindTag(data, c.length, position), c.result);
    EXPECT_EQ(rex::Load<uint32_t>(position), c.position);
  }
}

}  // namespace
