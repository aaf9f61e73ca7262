// Save-data and sign-in tests: a profile signed in at slot 0 with its data in
// a temporary folder, the content services on an empty file system, a memory
// pool for the read buffer (with an empty system work block), the platform's notification listener in gSystem,
// and a clock that moves only when a test moves it.
#pragma once

#include <gtest/gtest.h>

#include "game/render/resources/pool.h"
#include "game/platform/system/system_object.h"
#include "game/render/work/system_work.h"
#include "game/services/save/save_services.h"
#include "game/platform/system/notify_listener.h"
#include "game/platform/system/system_object.h"
#include "game/render/work/system_work.h"
#include "rex/filesystem/virtual_file_system.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/content.h"
#include "sdk/sys/files.h"
#include "sdk/sys/profile_achievements.h"
#include "sdk/sys/users.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/guest_test.h"

namespace qvr1::testing {

class SaveFixture : public GuestTest {
 protected:
  static uint32_t& Now() {
    static uint32_t now = 0;
    return now;
  }
  static uint32_t FakeTick() { return Now(); }

  void SetUp() override {
    GuestTest::SetUp();
    Now() = 50'000;
    SetSaveTickSource(&FakeTick);
    sdk::sys::SetProfileStorageRoot(folder_.path());
    sdk::sys::SignInLocalProfile(0, "Saver");
    sdk::sys::AttachFileSystem(&vfs_);
    PoolCreate(64 * 1024);
    work_ = sdk::crt::calloc(1, sizeof(SystemWork));  // empty data-block lists, for PoolFree
    *gSystemWork = work_;
    listener_ = sdk::crt::malloc(sizeof(NotifyListener));
    NotifyListenerInit(listener_);
    NotifyListenerCreate(listener_);
    rex::Store<uint32_t>(SystemComponentRef(gSystem.address(), kSystemListener), listener_);
    SaveInit();
  }
  void TearDown() override {
    NotifyListenerDestroy(listener_);
    sdk::crt::free(listener_);
    sdk::crt::free(gPoolState->buffer);
    sdk::crt::free(work_);
    sdk::sys::AttachFileSystem(nullptr);
    sdk::sys::SetContentFreeSpaceForTesting(std::nullopt);
    for (uint32_t user = 1; user < sdk::sys::kUserSlots; ++user) sdk::sys::SignOutUser(user);
    sdk::sys::SignInLocalProfile(0, sdk::sys::DefaultProfileName());
    sdk::sys::SetProfileStorageRoot({});
    SetSaveTickSource(nullptr);
    GuestTest::TearDown();
  }

  // One frame as the loop runs it for these services: the listener's poll,
  // then the operation's step.
  void Frame() {
    NotifyListenerPoll(listener_);
    SaveStep();
  }
  // Frames until the operation is done (at most `limit`); its result, or
  // nullopt when it is still busy.
  std::optional<int32_t> RunFrames(int limit = 20) {
    for (int frame = 0; frame < limit && gSaveState->state == kSaveStateBusy; ++frame) Frame();
    if (gSaveState->state != kSaveStateDone) return std::nullopt;
    return static_cast<int32_t>(gSaveState->result);
  }

  TempFolder folder_;
  rex::filesystem::VirtualFileSystem vfs_;
  uint32_t listener_ = 0;
  uint32_t work_ = 0;
};

}  // namespace qvr1::testing
