/*
 * Tests the services around a local user: sign-in, enumerators, network start-up, achievements and
 * presence. Calls given an overlapped record answer pending and leave their outcome in the record;
 * the same calls without one return the outcome directly. Achievement writes reach both the
 * profile's list on disk and the overlay. Profiles, storage root and overlay outlive a test, so
 * the fixture sets them up in order and puts them back afterwards.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include "rex/memory/guest_access.h"
#include "rex/ui/achievements.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/enumerators.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/network.h"
#include "sdk/sys/notifications.h"
#include "sdk/sys/overlapped.h"
#include "sdk/sys/profile_achievements.h"
#include "sdk/sys/threads.h"
#include "sdk/sys/users.h"
#include "sdk/sys/xam.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

using namespace sdk::sys;

class SysUserServices : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    SetProfileStorageRoot(folder_.path());
    rex::ui::ClearAchievements();
    SignInLocalProfile(0, "Tester");
    // Created after slot 0 has signed in, so the first notification a test reads is one it caused
    // itself and not the fixture's sign-in.
    listener_ = SysNotifyCreateListener(kNotifyAreaSystem);
  }
  void TearDown() override {
    SysCloseHandle(listener_);
    // Some tests sign in a second user at slot 1. Slot 0 goes back to the default profile, so
    // later tests do not find "Tester" there.
    SignOutUser(1);
    SignInLocalProfile(0, DefaultProfileName());
    SetProfileStorageRoot({});
    rex::ui::ClearAchievements();
    GuestTest::TearDown();
  }

  uint32_t Words(uint32_t count) { return sdk::crt::malloc(4 * count); }
  uint32_t Word(uint32_t address) { return rex::Load<uint32_t>(address); }
  // {user, id} records for an achievement write.
  uint32_t Writes(std::initializer_list<std::pair<uint32_t, uint32_t>> writes) {
    // Each record takes two words, so {0, 7} and {0, 3} need four words, or 16 bytes.
    const uint32_t block = Words(2 * static_cast<uint32_t>(writes.size()));
    auto* record = rex::GuestPtr<AchievementWrite>(block);
    for (auto [user, id] : writes) *record++ = AchievementWrite{user, id};
    return block;
  }
  uint32_t Overlapped() {
    const uint32_t overlapped = sdk::crt::malloc(sizeof(XOverlapped));
    *rex::GuestPtr<XOverlapped>(overlapped) = XOverlapped{};
    // An auto-reset event that starts unsignalled: a wait that succeeds at once proves the request
    // was completed, and it takes the signal with it.
    rex::GuestPtr<XOverlapped>(overlapped)->event = SysCreateEvent(0, 0, 0, 0);
    return overlapped;
  }
  // Takes the oldest notification as {id, parameter}, or {0, 0} when none is waiting.
  std::pair<uint32_t, uint32_t> NextNotification() {
    const uint32_t out = Words(2);
    if (XNotifyGetNext(listener_, 0, out, out + 4) == 0) return {0, 0};
    return {Word(out), Word(out + 4)};
  }

  qvr1::testing::ScopedTempDir folder_;
  uint32_t listener_ = 0;
};

TEST_F(SysUserServices, SignInAndOutTellListenersAndXuidsFollowTheProfileName) {
  SignInLocalProfile(1, "Second");
  // The parameter is a mask of the signed-in slots: slots 0 and 1 give 0b11, and 0b01 is left once
  // slot 1 signs out.
  EXPECT_EQ(NextNotification(), std::make_pair(kNotifySigninChanged, 0b11u));
  SignOutUser(1);
  EXPECT_EQ(NextNotification(), std::make_pair(kNotifySigninChanged, 0b01u));

  EXPECT_EQ(SysUserGetSigninState(0), kSigninStateSignedInLocally);
  EXPECT_EQ(SysUserGetSigninState(1), kSigninStateNotSignedIn);
  EXPECT_EQ(SysUserGetSigninState(7), kSigninStateNotSignedIn);
  const uint32_t xuid = Words(2);
  ASSERT_EQ(SysUserGetXUID(0, xuid), 0u);
  EXPECT_EQ(rex::Load<uint64_t>(xuid), OfflineXuid("Tester"));
  // The top 16 bits are 0xE000 and the id depends on the name. The tests below rely on this to
  // work out the profile's folder from "Tester".
  EXPECT_EQ(OfflineXuid("Tester") >> 48, 0xE000u);
  EXPECT_NE(OfflineXuid("Tester"), OfflineXuid("Tester2"));
  EXPECT_EQ(SysUserGetXUID(1, xuid), kErrorNoSuchUser);
  // Slots count from 0, so kUserSlots is the first number past the last slot and is refused.
  EXPECT_FALSE(SignInLocalProfile(kUserSlots, "Nobody"));
}

TEST_F(SysUserServices, EnumerationHandsOutWhatFitsUntilTheListEnds) {
  // Five items of 8 bytes, where each byte holds its own index. The first byte of a read therefore
  // tells where it began: 24 means item 3.
  std::vector<uint8_t> items(5 * 8);
  for (size_t k = 0; k < items.size(); ++k) items[k] = static_cast<uint8_t>(k);
  const uint32_t enumerator = CreateEnumerator(8, items);
  const uint32_t buffer = Words(8);
  const uint32_t count = Words(1);

  // Seven bytes cannot hold a single item. The refused call must not move the position, and the
  // next one still starts at item 0.
  EXPECT_EQ(SysEnumerate(enumerator, buffer, 7, count, 0), kErrorInsufficientBuffer);
  EXPECT_EQ(SysEnumerate(enumerator, buffer, 24, count, 0), 0u);
  EXPECT_EQ(Word(count), 3u);
  EXPECT_EQ(rex::Load<uint8_t>(buffer + 23), 23);
  const uint32_t overlapped = Overlapped();
  // The buffer has room for four items but only two are left. The count argument is 0 because the
  // number comes back through the overlapped result.
  EXPECT_EQ(SysEnumerate(enumerator, buffer, 32, 0, overlapped), kErrorIoPending);
  EXPECT_EQ(SysWaitForSingleObject(rex::GuestPtr<XOverlapped>(overlapped)->event, 0), 0u);
  EXPECT_EQ(SysGetOverlappedResultXam(overlapped, count, 1), 0u);
  EXPECT_EQ(Word(count), 2u);
  EXPECT_EQ(rex::Load<uint8_t>(buffer), 24);
  EXPECT_EQ(SysEnumerate(enumerator, buffer, 32, count, 0), kErrorNoMoreFiles);
  SysCloseHandle(enumerator);
  EXPECT_EQ(SysEnumerate(enumerator, buffer, 32, count, 0), kErrorInvalidHandle);

  // The status is set to pending by hand. With 0 as its last argument the result call must not
  // wait, so it reports the request as incomplete.
  rex::GuestPtr<XOverlapped>(overlapped)->status = kErrorIoPending;
  EXPECT_EQ(SysGetOverlappedResultXam(overlapped, 0, 0), kErrorIoIncomplete);
}

TEST_F(SysUserServices, NetworkStartUpsAreCountedAndCanBeRefused) {
  // The count belongs to the whole process and may not be 0 here, so the checks compare with this
  // value.
  const uint32_t before = NetworkStartCount();
  EXPECT_EQ(SysNetStartup(), 0);
  EXPECT_EQ(NetworkStartCount(), before + 1);
  EXPECT_EQ(SysNetCleanup(), 0);
  SetNetworkAvailable(false);
  EXPECT_EQ(SysNetStartup(), kNetErrorUnavailable);
  // Switched back on right away because later tests share the setting. The refused start-up must
  // not have raised the count.
  SetNetworkAvailable(true);
  EXPECT_EQ(NetworkStartCount(), before);
  // Only with no start-up left can a clean-up fail; otherwise it would undo a start-up made
  // outside this test.
  if (before == 0) {
    EXPECT_EQ(SysNetCleanup(), kNetErrorNotStarted);
  }
}

TEST_F(SysUserServices, AnAchievementWriteIsStoredWithTheProfileAndShownInTheOverlay) {
  const uint32_t overlapped = Overlapped();
  // The first argument is the number of records. The ids are written as 7 then 3 but stored in
  // ascending order, as the file contents below show.
  ASSERT_EQ(SysXamRequestA(2, Writes({{0, 7}, {0, 3}}), overlapped), kErrorIoPending);
  EXPECT_EQ(SysGetOverlappedResultXam(overlapped, 0, 1), 0u);
  EXPECT_EQ(SysXamRequestA(1, Writes({{0, 7}}), 0), 0u);  // earned twice: no change

  const uint64_t xuid = OfflineXuid("Tester");
  EXPECT_EQ(EarnedAchievements(xuid), (std::set<uint32_t>{3, 7}));
  // The profile's folder is named after its id, as 16 upper-case hex digits with leading zeros.
  const auto profile_folder = folder_.path() / fmt::format("{:016X}", xuid);
  std::ifstream list(profile_folder / "achievements");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(list), {}), "3\n7\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(profile_folder), {}), 1);  // no temporary left

  auto overlay = rex::ui::ListAchievements();
  ASSERT_EQ(overlay.size(), 2u);
  EXPECT_TRUE(overlay[0].unlocked && overlay[1].unlocked);

  // A later run: the overlay starts empty and learns the earned ones when the online service starts.
  rex::ui::ClearAchievements();
  EXPECT_EQ(SysXamMessageCallB(kXamMessageStart), 0u);
  // The start message also posts a sign-in notification. The achievement writes above posted none,
  // or one of those would come out first.
  EXPECT_EQ(NextNotification().first, kNotifySigninChanged);
  EXPECT_EQ(rex::ui::ListAchievements().size(), 2u);
}

// A damaged list: each word that is no decimal id of 32 bits is skipped, with a warning, and the ids after it are
// read and kept when the next id is recorded.
TEST_F(SysUserServices, AWordOfTheAchievementListThatIsNoIdIsSkippedAndTheIdsAfterItAreKept) {
  const uint64_t xuid = OfflineXuid("Tester");
  const auto list = folder_.path() / fmt::format("{:016X}", xuid) / "achievements";
  std::filesystem::create_directories(list.parent_path());
  // The words are split at white space, with \r and \t included. Skipped are -1 and +5 for their
  // sign, x, 12abc for its trailing letters, and 4294967296, which is 2^32 and one too large. That
  // makes five; 3, 9 and 4294967295 remain.
  std::ofstream(list) << "3\n-1\nx\n4294967296\n9 12abc\t+5\r\n4294967295\n";
  qvr1::testing::LogCapture log;
  EXPECT_EQ(EarnedAchievements(xuid), (std::set<uint32_t>{3, 9, 4294967295}));
  EXPECT_TRUE(log.Contains(fmt::format(
      "the achievement list {}: 5 words are no achievement id and are skipped (the first is \"-1\")", list.string())))
      << ::testing::PrintToString(log.messages());

  // Recording an id writes the whole list anew, so the damaged words disappear and 5 takes its
  // place in ascending order.
  ASSERT_TRUE(RecordAchievement(xuid, 5));
  std::ifstream written(list);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "3\n5\n9\n4294967295\n");
}

TEST_F(SysUserServices, AWriteThatCannotStartOrCannotBeStoredIsReported) {
  const uint32_t overlapped = Overlapped();
  // A write that cannot start returns its error at once, so the caller must not wait on the
  // record. A count of 0, below, is refused in the same way.
  EXPECT_EQ(SysXamRequestA(1, Writes({{2, 5}}), overlapped), kErrorFunctionFailed);  // nobody at slot 2
  EXPECT_EQ(rex::GuestPtr<XOverlapped>(overlapped)->status, 0u);                     // not touched
  EXPECT_EQ(SysXamRequestA(0, Writes({{0, 5}}), overlapped), kErrorFunctionFailed);

  // A plain file at the storage root makes it impossible to create the profile's folder. The
  // request itself still starts, so the failure arrives later, through the overlapped result.
  std::ofstream(folder_.path() / "blocked") << "a file where a folder belongs";
  SetProfileStorageRoot(folder_.path() / "blocked");
  ASSERT_EQ(SysXamRequestA(1, Writes({{0, 5}}), overlapped), kErrorIoPending);
  EXPECT_EQ(SysGetOverlappedResultXam(overlapped, 0, 1), kErrorIoDevice);
}

TEST_F(SysUserServices, AchievementEnumerationMarksTheEarnedOnesAndDeclaresTheTitlesList) {
  ASSERT_EQ(SysXamRequestA(1, Writes({{0, 2}}), 0), 0u);
  const uint32_t size = Words(1);
  const uint32_t handle = Words(1);
  // Nobody is signed in at slot 3, so no enumerator is made.
  EXPECT_EQ(SysUserCreateAchievementEnumerator(0, 3, 0, 1, 0, 4, size, handle), kErrorNoSuchUser);
  ASSERT_EQ(SysUserCreateAchievementEnumerator(0, 0, 0, 1, 0, 4, size, handle), 0u);
  // The size returned is the buffer needed for all the requested records, here four, and it is
  // used as it stands for the allocation below.
  EXPECT_EQ(Word(size), 4 * sizeof(AchievementDetails));
  const uint32_t buffer = sdk::crt::malloc(Word(size));
  const uint32_t count = Words(1);
  ASSERT_EQ(SysEnumerate(Word(handle), buffer, Word(size), count, 0), 0u);
  ASSERT_EQ(Word(count), 4u);
  const auto* details = rex::GuestPtr<AchievementDetails>(buffer);
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(details[k].id, k + 1);
    // The ids run from 1 to 4, and only id 2, written at the start, carries the earned flag.
    EXPECT_EQ(details[k].flags, k + 1 == 2 ? kAchievementEarned : 0u) << k;
  }
  SysCloseHandle(Word(handle));
  // The enumeration adds the title's achievements to the overlay. Id 2 came in with the write and
  // must not appear twice, so there are four entries and not five.
  EXPECT_EQ(rex::ui::ListAchievements().size(), 4u);
}

TEST_F(SysUserServices, PresenceKeepsTheLatestValuesOfSignedInUsers) {
  const uint64_t before = PresenceRequestCount();
  EXPECT_EQ(SysXamRequestB(0, 0x8001, 5), 0u);
  // The second value for the same context replaces the first, so 6 is read back below.
  EXPECT_EQ(SysXamRequestB(0, 0x8001, 6), 0u);
  EXPECT_EQ(SysXamRequestC(0, 0x10000001, 4, 9), 0u);
  EXPECT_EQ(SysXamRequestB(1, 0x8001, 5), kErrorNoSuchUser);
  EXPECT_EQ(PresenceContext(0, 0x8001), 6u);
  EXPECT_EQ(PresenceProperty(0, 0x10000001), std::make_pair(4u, 9u));
  // The three accepted requests count, with the replaced value among them; the one refused for
  // slot 1 does not.
  EXPECT_EQ(PresenceRequestCount(), before + 3);

  const uint32_t size = Words(1);
  const uint32_t handle = Words(1);
  ASSERT_EQ(SysXamMessageCallA(0, 0, 100, size, handle), 0u);
  // The size follows from the 100 records asked for and not from how many exist. The list is
  // empty, so the first enumeration already reports its end.
  EXPECT_EQ(Word(size), 100 * kFriendRecordSize);
  const uint32_t buffer = sdk::crt::malloc(Word(size));
  EXPECT_EQ(SysEnumerate(Word(handle), buffer, Word(size), 0, 0), kErrorNoMoreFiles);
  SysCloseHandle(Word(handle));
  EXPECT_EQ(SysXamMessageCallA(2, 0, 100, size, handle), kErrorNoSuchUser);
}

}  // namespace
