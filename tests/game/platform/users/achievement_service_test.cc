/*
 * Runs the achievement service through its guest virtual slots and checks what its worker threads
 * leave behind: the profile's earned set, the overlay's list and the calls to the completion
 * callback. The fixture starts a fresh service for each test, with sign-in answered by two hooks
 * defined here. An accepted award adds a thread record to the service, so the tests wait on the
 * record's handle and then run the update before they look at results. The callback's log can be
 * touched from more than one thread and is guarded by a mutex.
 */
#include "game/platform/users/achievement_service.h"
#include "game/platform/users/signin_hooks.h"

#include <atomic>
#include <mutex>

#include "game/core/memory/mem_heap.h"
#include "game/platform/users/user_context_service.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/system_info.h"
#include "sdk/sys/threads.h"
#include "sdk/sys/xam.h"
#include "tests/game/platform/services_fixture.h"

namespace {
// The index the sign-in hook hands back; -1 means that nobody is active.
std::atomic<int32_t> g_active_user{0};
std::mutex g_calls_mutex;
std::vector<uint32_t> g_completion_calls;
}  // namespace

// The save-data layer's sign-in, as the test sets it, through the platform's hooks.
int32_t AchievementTestActiveUser() { return g_active_user; }
REX_FUNC(AchievementTestActiveUser);
uint32_t AchievementTestIsSignedIn(int32_t user) {
  return sdk::sys::SysUserGetSigninState(static_cast<uint32_t>(user));
}
REX_FUNC(AchievementTestIsSignedIn);

// The game's completion callback.
void AchievementTestCompletion(uint32_t id) {
  // push_back can move the vector's storage, so another caller or a reader must be kept out
  // meanwhile.
  std::lock_guard lock(g_calls_mutex);
  g_completion_calls.push_back(id);
}
REX_FUNC(AchievementTestCompletion);

// A stand-in worker that waits for the event given as its argument.
uint32_t AchievementTestWaitFor(uint32_t event) { return sdk::sys::SysWaitForSingleObject(event, 0xFFFFFFFF); }
REX_FUNC(AchievementTestWaitFor);

namespace {

namespace sys = sdk::sys;

class AchievementServiceTest : public qvr1::testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // These globals outlive a test, so each test starts again from user 0 and an empty log.
    g_active_user = 0;
    g_completion_calls.clear();
    // The hooks are in place before the service starts, so that its first question about sign-in
    // already gets the test's answer.
    gSigninHooks->active_user = rex::GuestAddressOfFunction<&AchievementTestActiveUser>();
    gSigninHooks->is_signed_in = rex::GuestAddressOfFunction<&AchievementTestIsSignedIn>();
    service_ = NewService();
  }
  void TearDown() override {
    // Shutdown waits for workers that still run, so it has to come before the service's memory
    // goes. Two tests have already shut this same service down by now, so the call must also work
    // on an empty thread list.
    Call(kAchievementShutdown);
    AchievementServiceDelete(service_, 1);
    *gAchievementCallback = 0;
    *gAchievementCount = 0;
    ServicesTest::TearDown();
  }

  static uint32_t NewService() {
    const uint32_t service = AchievementServiceConstruct(MemAlloc(kAchievementServiceSize));
    EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(service, kAchievementStart), 1u);
    return service;
  }
  uint32_t Call(uint32_t slot) { return rex::GuestVirtualCall<uint32_t>(service_, slot); }
  template <typename... Args>
  uint32_t Call(uint32_t slot, Args... args) {
    return rex::GuestVirtualCall<uint32_t>(service_, slot, args...);
  }
  // Copies the worker list, which holds 4-byte guest addresses from begin up to, not including,
  // end. Three workers give end - begin = 12, and begin == end gives an empty result.
  std::vector<uint32_t> Records() const {
    std::vector<uint32_t> records;
    const GuestVector& threads = rex::GuestPtr<AchievementService>(service_)->threads;
    for (uint32_t at = threads.begin; at != threads.end; at += 4) records.push_back(rex::Load<uint32_t>(at));
    return records;
  }
  // Waits for every worker's thread to end, then lets the frame update reap them.
  void FinishWorkers() {
    // The loop walks a copy of the list. All waits come before the update, because the update
    // reaps only threads that have ended and closes their handles.
    for (uint32_t record : Records()) {
      sys::SysWaitForSingleObject(rex::GuestPtr<AchievementThreadRecord>(record)->handle, 0xFFFFFFFF);
    }
    Call(kAchievementUpdate, 0u);
  }
  std::set<uint32_t> Earned() const { return sys::EarnedAchievements(sys::OfflineXuid("Tester")); }
  // Writes ids straight into the profile, both ends included, without the service: no worker runs
  // and no callback is made.
  void Earn(uint32_t first, uint32_t last) {
    for (uint32_t id = first; id <= last; ++id) sys::RecordAchievement(sys::OfflineXuid("Tester"), id);
  }
  std::vector<uint32_t> CompletionCalls() {
    std::lock_guard lock(g_calls_mutex);
    return g_completion_calls;
  }

  uint32_t service_ = 0;
};

TEST_F(AchievementServiceTest, AnAwardWithoutAnActiveUserStartsNothing) {
  g_active_user = -1;
  EXPECT_EQ(Call(kAchievementAward, 5u), 0u);
  EXPECT_TRUE(Records().empty());
  // The update asks the hook again and stores its answer, here -1, in the global word.
  Call(kAchievementUpdate, 0u);
  EXPECT_EQ(*gActiveUserWord, -1);
}

TEST_F(AchievementServiceTest, AnAwardIsStoredAndListedAgainAfterARestart) {
  Call(kAchievementSetCount, 44);
  ASSERT_EQ(Call(kAchievementAward, 5u), 1u);
  ASSERT_EQ(Records().size(), 1u);
  // The handle is read now, because after the reap the list no longer leads to its record.
  const uint32_t worker = rex::GuestPtr<AchievementThreadRecord>(Records()[0])->handle;
  FinishWorkers();
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(sys::SysWaitForSingleObject(worker, 0), 0xFFFFFFFFu);  // its handle is closed
  EXPECT_EQ(Earned(), std::set<uint32_t>{5});

  // Restart: the services are made again and the overlay starts empty.
  Call(kAchievementShutdown);
  AchievementServiceDelete(service_, 1);
  // With the overlay emptied, id 5 can only come back from what the profile stored.
  rex::ui::ClearAchievements();
  service_ = NewService();
  const uint32_t user_context = UserContextServiceInit(MemAlloc(kUserContextServiceSize));
  ASSERT_EQ(rex::GuestVirtualCall<uint32_t>(user_context, kUserContextStart), 1u);
  const auto overlay = rex::ui::ListAchievements();
  ASSERT_EQ(overlay.size(), 1u);
  EXPECT_EQ(overlay[0].id, 5u);
  EXPECT_TRUE(overlay[0].unlocked);
  rex::GuestVirtualCall(user_context, kUserContextStop);
  UserContextServiceDelete(user_context, 1);
}

TEST_F(AchievementServiceTest, TheLastButOneAwardEarnsTheCompletionAndCallsTheCallback) {
  Call(kAchievementSetCount, 44);
  Call(kAchievementSetCallback, rex::GuestAddressOfFunction<&AchievementTestCompletion>());
  Earn(2, 43);  // 42 of 44 earned
  // Ids 2 to 43 plus this award make 43, one short of the count of 44. The one left is the
  // completion, which the service then earns itself; the callback gets that id and not 44.
  ASSERT_EQ(Call(kAchievementAward, 44u), 1u);
  FinishWorkers();
  EXPECT_EQ(Earned().size(), 44u);
  EXPECT_TRUE(Earned().contains(kAchievementCompletion));
  EXPECT_EQ(CompletionCalls(), std::vector<uint32_t>{kAchievementCompletion});
  EXPECT_EQ(rex::ui::ListAchievements().size(), 44u);  // the title's list, as the enumeration declared it
}

TEST_F(AchievementServiceTest, AwardsAtTheSameTimeRunOneAfterAnotherAndCompleteOnce) {
  Call(kAchievementSetCount, 44);
  Call(kAchievementSetCallback, rex::GuestAddressOfFunction<&AchievementTestCompletion>());
  Earn(2, 40);
  // 39 ids are earned already, so only the last of these four writes reaches 43. Workers that
  // overlapped while counting could earn the completion twice or miss it, which the single
  // callback entry below rules out.
  for (uint32_t id : {41u, 42u, 43u, 44u}) ASSERT_EQ(Call(kAchievementAward, id), 1u);
  FinishWorkers();
  EXPECT_EQ(Earned().size(), 44u);
  EXPECT_EQ(CompletionCalls(), std::vector<uint32_t>{kAchievementCompletion});
}

TEST_F(AchievementServiceTest, WithFewerThanTwoAchievementsNothingIsEnumerated) {
  Call(kAchievementSetCallback, rex::GuestAddressOfFunction<&AchievementTestCompletion>());
  // The second round awards id 3 again: a worker still starts for it, and the earned set stays at
  // one entry.
  for (int32_t count : {0, 1}) {
    Call(kAchievementSetCount, count);
    ASSERT_EQ(Call(kAchievementAward, 3u), 1u);
    FinishWorkers();
  }
  EXPECT_EQ(Earned(), std::set<uint32_t>{3});
  EXPECT_EQ(rex::ui::ListAchievements().size(), 1u);  // only the award's own id: no enumeration declared more
  EXPECT_TRUE(CompletionCalls().empty());
}

TEST_F(AchievementServiceTest, AWriteThatCannotStartIsNotWaitedForAndEndsTheJob) {
  EXPECT_EQ(AchievementWriteSync(3, 5), 0u);  // nobody at slot 3: the request never starts
  g_active_user = 2;                          // active, but not signed in
  Call(kAchievementSetCount, 44);
  // The award needs only an active user, so it returns 1 even here; the failure shows later, in
  // the worker.
  ASSERT_EQ(Call(kAchievementAward, 5u), 1u);
  FinishWorkers();
  EXPECT_TRUE(Earned().empty());
}

TEST_F(AchievementServiceTest, UpdateReapsFinishedWorkersInOrderAndShutdownWaitsForTheRest) {
  // Two workers wait on this one event and it is set once, so it has to stay signalled until both
  // have passed.
  const uint32_t gate = sys::SysCreateEvent(0, 1, 0, 0);
  const uint32_t wait_for = rex::GuestAddressOfFunction<&AchievementTestWaitFor>();
  GuestVector& threads = rex::GuestPtr<AchievementService>(service_)->threads;
  std::vector<uint32_t> records;
  // Finished workers sit between and behind running ones, so the reaping must close a gap in the
  // middle without skipping the element that follows.
  for (bool running : {true, false, true, false}) {
    const uint32_t record = MemAlloc(sizeof(AchievementThreadRecord));
    auto* r = rex::GuestPtr<AchievementThreadRecord>(record);
    r->function = running ? wait_for : 0;
    // A worker given 0 has no event to wait for and ends by itself.
    r->handle = sys::SysCreateThread(0, 0, wait_for, running ? gate : 0, 0, 0);
    // Makes sure the thread has really ended before the update looks at it.
    if (!running) sys::SysWaitForSingleObject(r->handle, 0xFFFFFFFF);
    // The append takes its element by guest address, so the record's address goes through a guest
    // local.
    rex::GuestLocal<rex::be<uint32_t>> element;
    *element = record;
    GuestVectorAppend(rex::GuestAddressOf(&threads), element.address(), 4);
    records.push_back(record);
  }
  Call(kAchievementUpdate, 0u);
  EXPECT_EQ(Records(), (std::vector<uint32_t>{records[0], records[2]}));

  // The gate opens before the shutdown. The two workers left wait without a time limit, so a
  // shutdown that waits for them would otherwise never return.
  sys::SysSetEvent(gate);
  Call(kAchievementShutdown);
  EXPECT_TRUE(Records().empty());
  sys::SysCloseHandle(gate);
}

TEST_F(AchievementServiceTest, LanguageCallbackAndTheUnsettledSlots) {
  EXPECT_EQ(Call(kAchievementGetLanguage), sys::SysGetLanguage());
  // The address is only stored: no award follows in this test, so nothing calls it, and TearDown
  // clears it again.
  EXPECT_EQ(Call(kAchievementSetCallback, 0x1234u), 1u);
  EXPECT_EQ(*gAchievementCallback, 0x1234u);
  for (uint32_t slot : {2u, kAchievementGetMode}) EXPECT_EQ(Call(slot), 0u) << slot;
  EXPECT_EQ(Call(kAchievementGetStatus), kAchievementReady);
  Call(kAchievementSetCount, 44);
  // Setting a count leaves a non-zero details word, and the shutdown puts it back to 0.
  EXPECT_NE(*gAchievementDetails, 0u);
  Call(kAchievementShutdown);
  EXPECT_EQ(*gAchievementDetails, 0u);
}

}  // namespace
