/*
 * Drives the user context service through its guest slots and checks which presence requests and
 * enumerations result. Queued contexts and properties wait in guest vectors until an update sends
 * them, while a refresh opens a request for a user that later updates count down and close.
 * Sign-in changes arrive as notifications, so the listener must be polled before an update can
 * follow them. Time is simulated by moving the service's stored tick marks, so no test has to
 * sleep.
 */
#include "game/platform/users/user_context_service.h"

#include "game/core/memory/mem_heap.h"
#include "rex/cpu/guest_call.h"
#include "sdk/sys/enumerators.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/notifications.h"
#include "sdk/sys/threads.h"
#include "sdk/sys/xam.h"
#include "tests/game/platform/services_fixture.h"

namespace {

namespace sys = sdk::sys;

constexpr uint32_t kSituation = 0x8001;

class UserContextServiceTest : public qvr1::testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    service_ = UserContextServiceInit(MemAlloc(kUserContextServiceSize));
  }
  void TearDown() override {
    // The system's shutdown stops the service before deleting it; a test that
    // left request buffers behind has them freed the same way.
    for (const auto& buffer : s()->buffers) {
      // One buffer left is reason enough for a stop. The loop ends there because a stop also takes
      // back a network start and must not run once for each buffer.
      if (buffer != 0) {
        Call(kUserContextStop);
        break;
      }
    }
    UserContextServiceDelete(service_, 1);
    ServicesTest::TearDown();
  }

  UserContextService* s() const { return rex::GuestPtr<UserContextService>(service_); }
  uint32_t Call(uint32_t slot) { return rex::GuestVirtualCall<uint32_t>(service_, slot); }
  void Queue(int32_t user, uint32_t id, uint32_t value) {
    rex::GuestVirtualCall(service_, kUserContextQueueContext, user, id, value);
  }
  // One frame as the system runs it: listener poll, update at the start, refresh at the end.
  void Frame() {
    // The poll comes first because the update acts on what the poll has taken in; a notice still
    // in the queue would not count in this frame.
    PollListener();
    Call(kUserContextUpdate);
    Call(kUserContextRefresh);
  }
  // Reads the queued contexts as user, id and value. The user is signed in the entry and is cast
  // so that all three fit one array; a user of -1 would show as 0xFFFFFFFF.
  std::vector<std::array<uint32_t, 3>> Contexts() const {
    std::vector<std::array<uint32_t, 3>> entries;
    for (uint32_t at = s()->contexts.begin; at != s()->contexts.end; at += sizeof(UserContextEntry)) {
      const auto* e = rex::GuestPtr<UserContextEntry>(at);
      entries.push_back({static_cast<uint32_t>(int32_t{e->user}), e->id, e->value});
    }
    return entries;
  }
  // Moves the service's clock marks back, as if `ms` had passed since.
  void AgeFlush(uint32_t ms) { s()->last_flush = sys::SysGetTickCount() - ms; }
  // The subtraction may wrap when the tick count is still small, and the distance survives it: at
  // tick 1000 with 2500 ms the mark becomes 4294965796, and 1000 minus that is 2500 again in 32
  // bits.
  void AgeRefresh(uint32_t record, uint32_t ms) { s()->users[record].last_tick = sys::SysGetTickCount() - ms; }
  // Starts the service and follows the sign-in announced by the online service's start.
  void StartAndFollowUsers() {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(Call(kUserContextStart), 1u);
    Frame();
  }

  uint32_t service_ = 0;
};

TEST_F(UserContextServiceTest, ConstructionHasNoUsersAndStartFollowsTheSignedInProfiles) {
  EXPECT_EQ(Call(kUserContextGetUserCount), 0u);
  // The bound is included on purpose: an index one past the last record must give -1, just like an
  // empty record.
  for (uint32_t i = 0; i <= kUserContextUsers; ++i) {
    EXPECT_EQ(rex::GuestVirtualCall<int32_t>(service_, kUserContextGetUserIndex, i), -1);
  }
  EXPECT_EQ(s()->buffer_attributes, 0u);

  sys::SignInLocalProfile(2, "Second");
  PollListener();  // the sign-in before the start is taken here
  StartAndFollowUsers();
  EXPECT_EQ(s()->buffer_attributes, kUserContextBufferAttributes);
  ASSERT_EQ(Call(kUserContextGetUserCount), 2u);
  EXPECT_EQ(rex::GuestVirtualCall<int32_t>(service_, kUserContextGetUserIndex, 0u), 0);
  // Records are filled without gaps, so a record's index is not the user's index: users 0 and 2
  // sit in records 0 and 1.
  EXPECT_EQ(rex::GuestVirtualCall<int32_t>(service_, kUserContextGetUserIndex, 1u), 2);
  EXPECT_EQ(s()->users[1].xuid, sys::OfflineXuid("Second"));
  EXPECT_EQ(s()->users[3].user_index, kUserContextNoUser);

  sys::SignOutUser(2);
  Frame();
  EXPECT_EQ(Call(kUserContextGetUserCount), 1u);
  EXPECT_EQ(s()->users[2].user_index, kUserContextNoUser);
}

TEST_F(UserContextServiceTest, EntriesOfOneFrameAccumulateAndTheNextFrameStartsANewList) {
  Queue(0, kSituation, 5);
  // Equal entries are not merged, so the same context posted twice counts twice.
  Queue(0, kSituation, 5);
  EXPECT_EQ(Contexts().size(), 2u);
  Call(kUserContextUpdate);
  EXPECT_EQ(Contexts().size(), 2u);  // the update leaves the list until something new comes
  Queue(-1, kSituation, 9);          // dropped, and the list stays stale
  EXPECT_EQ(s()->contexts_stale, 1);
  EXPECT_EQ(Contexts().size(), 2u);
  // The first accepted entry after an update empties the old list before it is added, so only the
  // value 6 remains.
  Queue(0, kSituation, 6);
  EXPECT_EQ(Contexts(), (std::vector<std::array<uint32_t, 3>>{{0, kSituation, 6}}));

  // Queueing needs neither a started service nor a signed-in user 1; of these two calls, only the
  // one with the negative user is dropped.
  rex::GuestVirtualCall(service_, kUserContextQueueProperty, 1, 0x10000001u, 4u, 9u);
  rex::GuestVirtualCall(service_, kUserContextQueueProperty, -1, 0x10000001u, 4u, 9u);
  EXPECT_EQ(GuestVectorCount(rex::GuestAddressOf(&s()->properties), sizeof(UserPropertyEntry)), 1u);
}

TEST_F(UserContextServiceTest, QueuesGoOutOnceEachWhenMoreThan2000MsHavePassed) {
  sys::SignInLocalProfile(1, "Second");
  PollListener();
  StartAndFollowUsers();
  ASSERT_EQ(Call(kUserContextGetUserCount), 2u);
  Queue(1, kSituation, 5);
  Queue(0, kSituation, 7);
  rex::GuestVirtualCall(service_, kUserContextQueueProperty, 0, 0x10000001u, 4u, 9u);

  // The tests compare with a starting count, so requests sent before this point do not matter.
  const uint64_t sent = sys::PresenceRequestCount();
  AgeFlush(1500);
  Frame();
  EXPECT_EQ(sys::PresenceRequestCount(), sent);

  AgeFlush(2500);
  Frame();
  // Two contexts and one property make 3. Sending the whole queue for each signed-in user would
  // give 6.
  EXPECT_EQ(sys::PresenceRequestCount(), sent + 3);  // each entry once, though two users are signed in
  EXPECT_EQ(sys::PresenceContext(1, kSituation), 5u);
  EXPECT_EQ(sys::PresenceContext(0, kSituation), 7u);
  EXPECT_EQ(sys::PresenceProperty(0, 0x10000001), std::make_pair(9u, 4u));  // sent as b, a
  // A send moves the mark to the present; the 1000 ms leave room for a slow run.
  EXPECT_LE(sys::SysGetTickCount() - s()->last_flush, 1000u);

  Frame();  // just sent
  EXPECT_EQ(sys::PresenceRequestCount(), sent + 3);
  AgeFlush(2500);
  Frame();  // the same set again until something new is posted
  EXPECT_EQ(sys::PresenceRequestCount(), sent + 6);
}

TEST_F(UserContextServiceTest, AnOpenSystemInterfaceHoldsTheSendForThatFrameOnly) {
  StartAndFollowUsers();
  Queue(0, kSituation, 5);
  const uint64_t sent = sys::PresenceRequestCount();
  AgeFlush(2500);
  sys::PostNotification(sys::kNotifyAreaSystem, sys::kNotifySystemUi, 1);
  Frame();
  EXPECT_EQ(sys::PresenceRequestCount(), sent);
  // The mark is not aged again here. That this frame sends shows that the held frame left the mark
  // where it was.
  Frame();
  EXPECT_EQ(sys::PresenceRequestCount(), sent + 1);
}

TEST_F(UserContextServiceTest, WithoutUsersASendSendsNothingButMovesTheMark) {
  ASSERT_EQ(Call(kUserContextStart), 1u);  // the start's sign-in notice is not taken
  Queue(0, kSituation, 5);
  const uint64_t sent = sys::PresenceRequestCount();
  AgeFlush(2500);
  Call(kUserContextUpdate);
  EXPECT_EQ(sys::PresenceRequestCount(), sent);
  // The mark moves although nothing went out, so the queued entry has to wait for another full
  // interval.
  EXPECT_LE(sys::SysGetTickCount() - s()->last_flush, 1000u);
}

TEST_F(UserContextServiceTest, RefreshStartsARequestEvery2000MsAndTheUpdateRetiresItWhenDone) {
  StartAndFollowUsers();
  UserContextRecord& record = s()->users[0];
  AgeRefresh(0, 1500);
  Call(kUserContextRefresh);
  EXPECT_EQ(record.request, 0u);

  AgeRefresh(0, 2500);
  ASSERT_EQ(Call(kUserContextRefresh), 1u);
  const uint32_t request = record.request;
  ASSERT_NE(request, 0u);
  EXPECT_NE(s()->buffers[0], 0u);
  EXPECT_EQ(record.countdown, kUserContextRequestCountdown);
  EXPECT_EQ(record.request_block.status, sys::kErrorNoMoreFiles);  // a local profile has no friends

  // Runs one update fewer than the countdown: with 100, the first 99 leave the request open and
  // the next one closes it.
  for (uint32_t k = 1; k < kUserContextRequestCountdown; ++k) Call(kUserContextUpdate);
  EXPECT_EQ(record.request, request);
  Call(kUserContextUpdate);
  EXPECT_EQ(record.request, 0u);
  // Uses the number saved earlier, because the record's own field is already 0.
  EXPECT_EQ(sys::SysEnumerate(request, s()->buffers[0], 64, 0, 0), sys::kErrorInvalidHandle);  // closed
}

TEST_F(UserContextServiceTest, APendingRequestStaysOpenAndIsLookedAtAgain100UpdatesLater) {
  StartAndFollowUsers();
  AgeRefresh(0, 2500);
  ASSERT_EQ(Call(kUserContextRefresh), 1u);
  UserContextRecord& record = s()->users[0];
  // Set by hand, because the request for a local profile has already ended by itself.
  record.request_block.status = sys::kErrorIoPending;
  for (uint32_t k = 0; k < kUserContextRequestCountdown; ++k) Call(kUserContextUpdate);
  EXPECT_NE(record.request, 0u);
  // When the countdown runs out on a pending request, it starts again from the full value and the
  // request stays open.
  EXPECT_EQ(record.countdown, kUserContextRequestCountdown);

  AgeRefresh(0, 2500);  // a refresh while the request runs starts nothing but resets the countdown
  // A value unlike the full countdown, so that the reset by the refresh can be seen.
  record.countdown = 3;
  const uint32_t request = record.request;
  Call(kUserContextRefresh);
  EXPECT_EQ(record.request, request);
  EXPECT_EQ(record.countdown, kUserContextRequestCountdown);

  record.request_block.status = 0;
  for (uint32_t k = 0; k < kUserContextRequestCountdown; ++k) Call(kUserContextUpdate);
  EXPECT_EQ(record.request, 0u);
}

TEST_F(UserContextServiceTest, ARefreshThatCannotStartARequestReturns0AndRetriesLater) {
  sys::SignInLocalProfile(1, "Second");
  PollListener();
  StartAndFollowUsers();
  sys::SignOutUser(0);  // not yet followed: record 0 names a user who has gone
  AgeRefresh(0, 2500);
  AgeRefresh(1, 2500);
  // Both records are due, but the first failure ends the call with 0 before record 1 is tried.
  EXPECT_EQ(Call(kUserContextRefresh), 0u);
  EXPECT_EQ(s()->users[0].request, 0u);
  // The failed attempt also moves the mark. Record 0 is therefore not due in the next frame and
  // cannot keep record 1 from its turn.
  EXPECT_LE(sys::SysGetTickCount() - s()->users[0].last_tick, 1000u);
  EXPECT_EQ(s()->users[1].request, 0u);  // left for a later frame
}

TEST_F(UserContextServiceTest, StopEndsRunningRequestsFreesBuffersAndStopsTheNetwork) {
  StartAndFollowUsers();
  AgeRefresh(0, 2500);
  ASSERT_EQ(Call(kUserContextRefresh), 1u);
  const uint32_t request = s()->users[0].request;
  Queue(0, kSituation, 5);
  const uint32_t starts = sys::NetworkStartCount();

  EXPECT_EQ(Call(kUserContextStop), 1u);
  EXPECT_TRUE(Contexts().empty());
  EXPECT_EQ(s()->users[0].request, 0u);
  EXPECT_EQ(s()->buffers[0], 0u);
  // The handle itself must be closed; clearing the record's field alone would leave the
  // enumeration open.
  EXPECT_EQ(sys::SysEnumerate(request, 0, 0, 0, 0), sys::kErrorInvalidHandle);
  EXPECT_EQ(sys::NetworkStartCount(), starts - 1);
}

TEST_F(UserContextServiceTest, AFailedStartLeavesTheFieldsAndStopStillCleansUp) {
  // Without a network the start fails before it writes its fields, so the attributes and the flush
  // mark keep their zeros.
  sys::SetNetworkAvailable(false);
  EXPECT_EQ(Call(kUserContextStart), 0u);
  sys::SetNetworkAvailable(true);
  EXPECT_EQ(s()->buffer_attributes, 0u);
  EXPECT_EQ(s()->last_flush, 0u);
  Queue(0, kSituation, 5);
  const uint32_t starts = sys::NetworkStartCount();
  // The result of a stop depends on whether there is a network start to take back, so the expected
  // value comes from the current count. The queue is cleared in both cases.
  EXPECT_EQ(Call(kUserContextStop), starts > 0 ? 1u : 0u);
  EXPECT_TRUE(Contexts().empty());
}

}  // namespace
