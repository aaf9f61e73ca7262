/*
 * Checks the operation that makes a signed-in user active and the check that reports sign-in
 * changes to a callback. The callback stores its calls in a shared list, which is cleared before
 * each test. Notifications reach the listener only when it is polled, so Check polls first and
 * then looks for changes.
 */
#include "game/services/save/signin.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/notifications.h"
#include "tests/game/services/save_fixture.h"

namespace {

// The callback is a plain function without access to the fixture, so its record lives in a static
// list that outlasts a test.
std::vector<std::pair<int32_t, int32_t>>& Calls() {
  static std::vector<std::pair<int32_t, int32_t>> calls;
  return calls;
}

}  // namespace

// Records each sign-in change; answers 1 for user 0 and 4 for the others.
uint32_t SigninTestCallback(int32_t user, int32_t state) {
  Calls().emplace_back(user, state);
  // The different answers let the value returned by Check show which slot was reported.
  return user == 0 ? 1 : 4;
}
REX_FUNC(SigninTestCallback);

namespace {

class Signin : public qvr1::testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Calls().clear();
    DrainNotifications();
  }
  void DrainNotifications() {
    // One poll takes one notification, so emptying the queue takes many. Anything left from set-up
    // would otherwise be taken ahead of what a test posts.
    for (int frame = 0; frame < 70; ++frame) NotifyListenerPoll(listener_);
  }
  // Gives the callback's answer, or 0 when no change was reported.
  uint8_t Check() {
    NotifyListenerPoll(listener_);
    return SigninCheckChanged(rex::GuestAddressOfFunction<&SigninTestCallback>());
  }
};

TEST_F(Signin, SignedInUserBecomesActiveOnTheFirstFrameWithoutTheSigninScreen) {
  ASSERT_EQ(SaveBeginSignin(0, 1), 1u);
  EXPECT_EQ(SaveGetActiveUser(), kNoActiveUser);
  Frame();
  EXPECT_EQ(gSaveState->state, kSaveStateDone);
  EXPECT_EQ(gSaveState->result, 1);
  EXPECT_EQ(SaveGetActiveUser(), 0);
  // Polls once more so that a notification posted during the operation would be seen here.
  NotifyListenerPoll(listener_);
  EXPECT_EQ(NotifyListenerLastId(listener_), 0u) << "no screen was shown";
}

TEST_F(Signin, SigninScreenEndsWhenItsClosingNotificationArrivesInALaterFrame) {
  ASSERT_EQ(SaveBeginSignin(2, 1), 1u);
  // A result of 0 rather than nullopt shows that the operation ended instead of waiting on.
  EXPECT_EQ(RunFrames(), 0) << "nobody signed in at slot 2";
  EXPECT_EQ(SaveGetActiveUser(), kNoActiveUser);
}

TEST_F(Signin, WithoutTheScreenTheOperationWaitsWhileTheSystemInterfaceIsShown) {
  gSaveState->signin.system_ui_shown = 1;
  ASSERT_EQ(SaveBeginSignin(0, 0), 1u);
  EXPECT_EQ(RunFrames(), std::nullopt);
  gSaveState->signin.system_ui_shown = 0;
  // One frame is enough once the byte is clear, because slot 0 is already signed in.
  EXPECT_EQ(RunFrames(1), 1);
  EXPECT_EQ(SaveGetActiveUser(), 0);
  EXPECT_EQ(SaveIsUserSignedIn(0), 1u);
  EXPECT_EQ(SaveIsUserSignedIn(1), 0u);
}

TEST_F(Signin, ChangesReachTheCallbackAtOnceWhileSomeoneStaysSignedIn) {
  sdk::sys::SignInLocalProfile(1, "Second");
  EXPECT_EQ(Check(), 4);
  EXPECT_EQ(Calls(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}})) << "empty slots 2 and 3 stay quiet";

  Calls().clear();
  // Slot 0 was signed in before and still is, so a check of the signed-in state alone would miss
  // this change.
  sdk::sys::SignInLocalProfile(0, "Other");
  EXPECT_EQ(Check(), 1) << "another profile at slot 0 is a change";
  EXPECT_EQ(Calls(), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
}

TEST_F(Signin, SignOutOfTheLastUserIsReportedOneSecondLater) {
  sdk::sys::SignOutUser(0);
  EXPECT_EQ(Check(), 0);
  // Signed out at 50000, the user is still unreported at 50999 and is reported at 51000. Unlike
  // the save holds, this delay ends exactly at its limit.
  Now() += 999;
  EXPECT_EQ(Check(), 0);
  EXPECT_TRUE(Calls().empty());
  Now() += 1;
  EXPECT_EQ(Check(), 1);
  EXPECT_EQ(Calls(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  Calls().clear();
  Now() += 5000;
  EXPECT_EQ(Check(), 0);
  EXPECT_TRUE(Calls().empty()) << "the deferred re-read runs once";
}

TEST_F(Signin, SystemInterfaceNotificationsSetTheTableByte) {
  sdk::sys::PostNotification(sdk::sys::kNotifyAreaSystem, sdk::sys::kNotifySystemUi, 1);
  sdk::sys::PostNotification(sdk::sys::kNotifyAreaSystem, sdk::sys::kNotifySystemUi, 0);
  // Both notifications are already queued, but each Check takes just one: the first sets the byte
  // to 1, the second back to 0.
  Check();
  EXPECT_EQ(gSaveState->signin.system_ui_shown, 1);
  Check();
  EXPECT_EQ(gSaveState->signin.system_ui_shown, 0);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
