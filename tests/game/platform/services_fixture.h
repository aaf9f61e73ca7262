// The system's notification listener reachable through gSystem, a signed-in
// player profile whose achievements are kept in a temporary folder, and the
// network layer balanced again at the end.
#pragma once

#include "game/platform/system/notify_listener.h"
#include "game/platform/system/system_object.h"
#include "rex/ui/achievements.h"
#include "sdk/sys/network.h"
#include "sdk/sys/profile_achievements.h"
#include "sdk/sys/users.h"
#include "tests/game/platform/platform_fixture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace qvr1::testing {

class ServicesTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    sdk::sys::SetProfileStorageRoot(folder_.path());
    rex::ui::ClearAchievements();
    sdk::sys::SignInLocalProfile(0, "Tester");
    saved_system_ = *gSystem.address_slot();
    *gSystem.address_slot() = MemAlloc(sizeof(SystemObject));
    listener_ = NotifyListenerInit(MemAlloc(sizeof(NotifyListener)));
    NotifyListenerCreate(listener_);
    rex::Store<uint32_t>(SystemComponentRef(gSystem.address(), kSystemListener), listener_);
    network_starts_ = sdk::sys::NetworkStartCount();
  }
  void TearDown() override {
    while (sdk::sys::NetworkStartCount() > network_starts_) sdk::sys::SysNetCleanup();
    NotifyListenerDelete(listener_, 1);
    *gSystem.address_slot() = saved_system_;
    for (uint32_t user = 1; user < sdk::sys::kUserSlots; ++user) sdk::sys::SignOutUser(user);
    sdk::sys::SignInLocalProfile(0, sdk::sys::DefaultProfileName());
    sdk::sys::SetProfileStorageRoot({});
    rex::ui::ClearAchievements();
    PlatformTest::TearDown();
  }

  // The frame loop's poll of the listener: takes at most one notification.
  void PollListener() { NotifyListenerPoll(listener_); }

  ScopedTempDir folder_;
  uint32_t listener_ = 0;
  uint32_t saved_system_ = 0;
  uint32_t network_starts_ = 0;
};

}  // namespace qvr1::testing
