/*
 * Posts notifications and takes them back through listeners to check areas, order, filtering and
 * overflow, and checks how the language flag is mapped. The tests poll through one helper, which
 * returns the delivery flag together with both output words. These words lie at fixed guest
 * addresses shared by the polls, so the helper copies them out at once.
 */
#include <gtest/gtest.h>

#include "rex/cvar/runtime_flags.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/notifications.h"
#include "sdk/sys/system_info.h"
#include "sdk/sys/threads.h"

namespace {

using namespace sdk::sys;

constexpr uint32_t kId = 0x82008000;
constexpr uint32_t kParameter = 0x82008004;

struct Taken {
  uint32_t delivered;
  uint32_t id;
  uint32_t parameter;
};

// Marks both output words before it polls, so a poll that writes nothing can be told from one that
// delivers 0. A filter of 0 takes any id.
Taken Next(uint32_t listener, uint32_t filter = 0) {
  rex::Store<uint32_t>(kId, 0xAAAAAAAA);
  rex::Store<uint32_t>(kParameter, 0xAAAAAAAA);
  const uint32_t delivered = XNotifyGetNext(listener, filter, kId, kParameter);
  return {delivered, rex::Load<uint32_t>(kId), rex::Load<uint32_t>(kParameter)};
}

TEST(SysNotifications, ListenersTakeTheirAreasNotificationsOneAtATimeInOrder) {
  // The mask 0x23 combines several areas, the system area among them, as the deliveries below
  // show.
  const uint32_t system = SysNotifyCreateListener(0x23);
  const uint32_t live_only = SysNotifyCreateListener(kNotifyAreaLive);
  PostNotification(kNotifyAreaSystem, kNotifySystemUi, 1);
  PostNotification(kNotifyAreaSystem, kNotifySigninChanged, 0);

  const Taken first = Next(system);
  EXPECT_EQ(first.delivered, 1u);
  EXPECT_EQ(first.id, kNotifySystemUi);
  EXPECT_EQ(first.parameter, 1u);
  const Taken second = Next(system);
  EXPECT_EQ(second.delivered, 1u);
  EXPECT_EQ(second.id, kNotifySigninChanged);
  const Taken none = Next(system);
  EXPECT_EQ(none.delivered, 0u);
  EXPECT_EQ(none.id, 0xAAAAAAAAu) << "nothing is written without a notification";
  EXPECT_EQ(Next(live_only).delivered, 0u) << "another area's listener";

  SysCloseHandle(system);
  SysCloseHandle(live_only);
  EXPECT_EQ(Next(system).delivered, 0u) << "a closed listener";
}

TEST(SysNotifications, FilterTakesOnlyTheAskedIdAndAFullQueueDropsTheOldest) {
  const uint32_t listener = SysNotifyCreateListener(kNotifyAreaSystem);
  PostNotification(kNotifyAreaSystem, kNotifySystemUi, 1);
  PostNotification(kNotifyAreaSystem, kNotifySigninChanged, 0);
  // A filtered take passes over the older notification without dropping it; the next unfiltered
  // take still finds it.
  EXPECT_EQ(Next(listener, kNotifySigninChanged).id, kNotifySigninChanged);
  EXPECT_EQ(Next(listener).id, kNotifySystemUi);

  // The queue is empty here. Ids run from 100, one more than it can hold, so the last post pushes
  // out 100 and 101 becomes the oldest.
  for (uint32_t i = 0; i < kNotifyQueueCapacity + 1; ++i) PostNotification(kNotifyAreaSystem, 100 + i, 0);
  EXPECT_EQ(Next(listener).id, 101u);
  SysCloseHandle(listener);
}

TEST(SysSystemInfo, LanguageFollowsTheFlagWithinTheConsolesRange) {
  // The flag is global, so its value is saved here and put back for later tests.
  const uint32_t saved = FLAGS_user_language_storage_();
  // Values from the range 1 to 12 pass through; 0 and 13, just outside it, both fall back to 1.
  for (auto [flag, expected] : {std::pair{1u, 1u}, {3u, 3u}, {12u, 12u}, {0u, 1u}, {13u, 1u}}) {
    FLAGS_user_language_storage_() = flag;
    EXPECT_EQ(SysGetLanguage(), expected) << flag;
  }
  FLAGS_user_language_storage_() = saved;
}

}  // namespace
