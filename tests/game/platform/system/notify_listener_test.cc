/*
 * Drives a notification listener through its guest operation table and checks what a poll yields
 * and what destruction closes. A test allocates and initialises a listener, opens it with
 * NotifyListenerCreate, posts to the SDK's queue and polls. Initialising and opening are separate
 * steps, so a listener can also be polled and destroyed unopened.
 */
#include "game/platform/system/notify_listener.h"
#include "game/core/memory/mem_heap.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "sdk/sys/notifications.h"
#include "tests/game/platform/platform_fixture.h"

namespace {

using qvr1::testing::PlatformTest;
namespace sys = sdk::sys;

class NotifyListenerTest : public PlatformTest {
 protected:
  uint32_t NewListener() { return NotifyListenerInit(MemAlloc(sizeof(NotifyListener))); }
  // A poll leaves its result in the listener, so the two reads must follow it.
  std::pair<uint32_t, uint32_t> Poll(uint32_t listener) {
    rex::GuestVirtualCall(listener, kNotifyListenerPoll);
    return {rex::GuestVirtualCall<uint32_t>(listener, kNotifyListenerLastId),
            rex::GuestVirtualCall<uint32_t>(listener, kNotifyListenerLastParam)};
  }
};

TEST_F(NotifyListenerTest, EachPollTakesOneNotificationAndAnEmptyPollReadsZero) {
  const uint32_t listener = NewListener();
  NotifyListenerCreate(listener);
  sys::PostNotification(sys::kNotifyAreaSystem, sys::kNotifySystemUi, 1);
  sys::PostNotification(sys::kNotifyAreaSystem, sys::kNotifySigninChanged, 0);
  sys::PostNotification(sys::kNotifyAreaMusicPlayer, 0x30, 7);

  EXPECT_EQ(Poll(listener), std::make_pair(sys::kNotifySystemUi, 1u));
  EXPECT_EQ(Poll(listener), std::make_pair(sys::kNotifySigninChanged, 0u));
  EXPECT_EQ(Poll(listener), std::make_pair(0x30u, 7u));
  EXPECT_EQ(Poll(listener), std::make_pair(0u, 0u));
  NotifyListenerDelete(listener, 1);
}

TEST_F(NotifyListenerTest, DestroyClosesOnlyAnOpenedListener) {
  const uint32_t never_opened = NewListener();
  EXPECT_EQ(Poll(never_opened), std::make_pair(0u, 0u));
  NotifyListenerDestroy(never_opened);
  EXPECT_EQ(rex::GuestPtr<NotifyListener>(never_opened)->table, PlatformObjectTable());

  const uint32_t listener = NewListener();
  NotifyListenerCreate(listener);
  // Copied before the destroy, which sets the field back to kNoListener.
  const uint32_t handle = rex::GuestPtr<NotifyListener>(listener)->handle;
  ASSERT_NE(handle, kNoListener);
  NotifyListenerDestroy(listener);
  EXPECT_EQ(rex::GuestPtr<NotifyListener>(listener)->handle, kNoListener);
  // With a notification posted, the zero below must come from the closed handle and not from an
  // empty queue.
  sys::PostNotification(sys::kNotifyAreaSystem, sys::kNotifySystemUi, 1);
  EXPECT_EQ(sys::XNotifyGetNext(handle, 0, 0, 0), 0u);  // the handle is closed
}

}  // namespace
