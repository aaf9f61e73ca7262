// The media server: which levels the per-frame pass runs and in what order,
// the server clock's tick wrap and sleeps, and the stop of a server thread
// that does not end.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media/os/player_lock.h"
#include "media/os/server_registry.h"
#include "media/server/media_server.h"
#include "rex/cpu/registration.h"
#include "rex/kernel/kernel.h"
#include "sdk/sys/threads.h"
#include "tests/media/media_fixture.h"

namespace {

// The levels the logging server ran on the test's thread, in order.
std::thread::id g_test_thread;
std::vector<uint32_t> g_levels_run;
uint32_t LogLevel(uint32_t level) {
  if (std::this_thread::get_id() == g_test_thread) g_levels_run.push_back(level);
  return 0;
}

// A server that says it runs and then waits for its release event.
uint32_t g_blocked_entered = 0;
uint32_t BlockUntilReleased(uint32_t release) {
  sdk::sys::SysSetEvent(g_blocked_entered);
  sdk::sys::SysWaitForSingleObject(release, rex::kernel::kInfinite);
  return 0;
}

}  // namespace

REX_FUNC(LogLevel);
REX_FUNC(BlockUntilReleased);

namespace {

constexpr uint32_t kEvent = 1;  // manual reset

class MediaServerTest : public qvr1::testing::MediaTest {};

TEST_F(MediaServerTest, ThePerFramePassRunsEveryLevelWithFiveBeforeFourOrLevelFiveAlone) {
  const std::vector<uint32_t> all = {0, 1, 2, 3, 5, 4, 6, 7};
  struct Case {
    const char* name;
    std::function<void()> start, finish;
    std::vector<uint32_t> levels;
  };
  const Case cases[] = {
      {"mode 1", [] { MediaServerInit(1, 0); }, [] { MediaServerFinish(); }, all},
      {"no init in force, no server thread", [] {}, [] {}, all},
      {"no init in force, with the threads that MediaServerSetParams started",
       [] {
         MediaPlayerLockInit();  // the threads' clock takes it
         MediaServerSetParams(0);
       },
       [] {
         MediaServerThreadsRelease();
         MediaPlayerLockFinish();
       },
       {5}},
      {"mode 0", [] { MediaServerInit(0, 0); }, [] { MediaServerFinish(); }, {5}},
  };
  g_test_thread = std::this_thread::get_id();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    MediaRegistryInit();
    test.start();
    for (uint32_t level = 0; level < 8; ++level) {
      ASSERT_EQ(MediaServerRegister(static_cast<int32_t>(level), rex::GuestAddressOfFunction<&LogLevel>(), level, 0),
                0);
    }
    g_levels_run.clear();
    EXPECT_EQ(MediaServerExec(), 0);
    EXPECT_EQ(g_levels_run, test.levels);
    test.finish();
    MediaRegistryFinish();
    EXPECT_EQ(gMediaServerRegistry->use_count, 0);
  }
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MediaServerTest, AnInvalidModeLeavesTheServerInitialisedUntilAFinish) {
  for (const int32_t mode : {3, -1}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(MediaServerInit(mode, 0), 0);
    EXPECT_EQ(MediaServerInit(0, 0), 0) << "the server stayed initialised";
    EXPECT_EQ(gMediaServer->exec_mode, 2);
    EXPECT_EQ(gMediaServer->thread_use_count, 0) << "no server thread";
    EXPECT_EQ(MediaServerFinish(), 0) << "the mode is invalid";
    EXPECT_EQ(gMediaServer->exec_mode, -1);
    EXPECT_EQ(gMediaPlayerLock->use_count, 0) << "the finish gives the player lock back";
    EXPECT_EQ(TakeReports().size(), 3u);
  }
  EXPECT_EQ(MediaServerInit(1, 0), 1);
  EXPECT_EQ(MediaServerFinish(), 1);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MediaServerTest, TheClockCountsTheTickCountsWrap) {
  MediaPlayerLockInit();
  gMediaServer->last_tick = 0xFFFFFFF0;
  const uint32_t before = sdk::sys::SysGetTickCount();
  const int64_t wrapped = MediaServerClock();
  const uint32_t after = sdk::sys::SysGetTickCount();
  // From 0xFFFFFFF0 past the wrap to the tick count read: 0x10 ms to the wrap, then the tick count.
  EXPECT_GE(wrapped - 0xFFFFFFF0, int64_t{before} + 0x10);
  EXPECT_LE(wrapped - 0xFFFFFFF0, int64_t{after} + 0x10);
  EXPECT_EQ(gMediaServer->tick_wraps, 1u);
  const int64_t later = MediaServerClock();
  EXPECT_GE(later, wrapped);
  EXPECT_EQ(later >> 32, 1) << "no second wrap";
  MediaPlayerLockFinish();
}

TEST_F(MediaServerTest, TheTickSleepsToTheNextSixtiethOfASecond) {
  struct Case {
    int64_t now;
    uint32_t sleep;
  } cases[] = {{1000, 17}, {1010, 7}, {1016, 1}, {1017, 17}};
  for (const Case& c : cases) EXPECT_EQ(MediaServerTickSleep(c.now), c.sleep) << c.now;
}

// The stop waits 30 times a second for the thread, so this test takes 30 s.
TEST_F(MediaServerTest, AThreadThatDoesNotEndIsReportedAndLetGoAfterThirtyWaits) {
  ASSERT_EQ(MediaServerInit(0, 0), 1);
  MediaRegistryInit();  // keeps the level locks for the thread that is let go inside its level
  g_blocked_entered = sdk::sys::SysCreateEvent(0, kEvent, 0, 0);
  const uint32_t release = sdk::sys::SysCreateEvent(0, kEvent, 0, 0);
  ASSERT_GE(MediaServerRegister(4, rex::GuestAddressOfFunction<&BlockUntilReleased>(), release, 0), 0);
  ASSERT_EQ(sdk::sys::SysWaitForSingleObject(g_blocked_entered, 20000), 0u) << "the level-4 thread runs its level";
  const std::shared_ptr<rex::kernel::KernelObject> blocked =
      rex::kernel::HandleTable::Instance().Lookup(gMediaServer->threads[1].handle);
  ASSERT_NE(blocked, nullptr);

  EXPECT_EQ(MediaServerFinish(), 1);
  const std::vector<std::string> reports = TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("level-4 thread did not end"), std::string::npos) << reports[0];
  for (const MediaServerThreadState& thread : gMediaServer->threads) EXPECT_EQ(thread.handle, 0u);
  EXPECT_EQ(gMediaServer->threads[0].stop_request, 0u);
  EXPECT_EQ(gMediaServer->threads[1].stop_request, 1u) << "the thread let go keeps its stop request";

  sdk::sys::SysSetEvent(release);
  rex::kernel::KernelObject* const objects[] = {blocked.get()};
  EXPECT_EQ(rex::kernel::WaitForObjects(objects, false, 20000), rex::kernel::kWaitObject0)
      << "the thread ends once it runs again";
  MediaRegistryFinish();
  sdk::sys::SysCloseHandle(release);
  sdk::sys::SysCloseHandle(g_blocked_entered);
}

}  // namespace
