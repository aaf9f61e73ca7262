// Save-data and sign-in tests: the save layer over a temporary folder and a
// clock of the test's own, alone (SaveFixture) or beside other fixtures
// (SaveLayer).
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "game/platform/system/notify_listener.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/services/save/save_services.h"
#include "rex/filesystem/virtual_file_system.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/files.h"
#include "sdk/sys/profile_achievements.h"
#include "sdk/sys/users.h"
#include "sdk/test_seams.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

// The save layer as a test runs it: a profile signed in at slot 0 with its
// data in a temporary folder, the content services on an empty file system,
// the platform's notification listener in gSystem and a clock that moves only
// when a test moves it. Started after the guest thread, the memory pool and
// the system work block are up; stopped before they go.
class SaveLayer {
 protected:
  static uint32_t& Now() {
    static uint32_t now = 0;
    return now;
  }
  static uint32_t FakeTick() { return Now(); }

  void StartSaveLayer() {
    Now() = 50'000;
    SetSaveTickSource(&FakeTick);
    sdk::sys::SetProfileStorageRoot(folder_.path());
    sdk::sys::SignInLocalProfile(0, "Saver");
    sdk::sys::AttachFileSystem(&vfs_);
    listener_ = sdk::crt::malloc(sizeof(NotifyListener));
    NotifyListenerInit(listener_);
    NotifyListenerCreate(listener_);
    rex::Store<uint32_t>(SystemComponentRef(gSystem.address(), kSystemListener), listener_);
    SaveInit();
  }
  void StopSaveLayer() {
    NotifyListenerDestroy(listener_);
    sdk::crt::free(listener_);
    sdk::sys::AttachFileSystem(nullptr);
    sdk::sys::SetContentFreeSpaceForTesting(std::nullopt);
    for (uint32_t user = 1; user < sdk::sys::kUserSlots; ++user) sdk::sys::SignOutUser(user);
    sdk::sys::SignInLocalProfile(0, sdk::sys::DefaultProfileName());
    sdk::sys::SetProfileStorageRoot({});
    SetSaveTickSource(nullptr);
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
};

// The save layer over a memory pool for the read buffer (with an empty system work block).
class SaveFixture : public GuestTest, protected SaveLayer {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    PoolCreate(64 * 1024);
    work_ = sdk::crt::calloc(1, sizeof(SystemWork));  // empty data-block lists, for PoolFree
    *gSystemWork = work_;
    StartSaveLayer();
  }
  void TearDown() override {
    StopSaveLayer();
    sdk::crt::free(gPoolState->buffer);
    sdk::crt::free(work_);
    GuestTest::TearDown();
  }

  uint32_t work_ = 0;
};

}  // namespace qvr1::testing
