// A fixture for the started media library: a host folder mounted as "hdd:"
// and handed to MediaInit as the media root, and helpers that drive the
// server passes until a condition holds.
#pragma once

#include <chrono>
#include <string>

#include "sdk/sys/files.h"
#include "sdk/sys/threads.h"
#include "tests/media/media_fixture.h"
#include "tests/support/host_folder_mount.h"

namespace qvr1::testing {

class MediaLibraryTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    ASSERT_TRUE(AttachHostFolder(vfs_, folder_.path(), false));
  }
  void TearDown() override {
    sdk::sys::AttachFileSystem(nullptr);
    MediaTest::TearDown();
  }

  // Runs `pass` until `done` holds; fails the test after 20 s.
  template <typename Pass, typename Done>
  void DriveUntil(Pass pass, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the media library never got there";
      pass();
      sdk::sys::SysSleep(0);  // yields to the workers; no timing is relied on
    }
  }

  TempFolder folder_;
  rex::filesystem::VirtualFileSystem vfs_;
};

}  // namespace qvr1::testing
