// A fixture for the started media library: a host folder mounted as "hdd:"
// and handed to MediaInit as the media root, and helpers that drive the
// server passes until a condition holds.
#pragma once

#include <chrono>
#include <string>

#include "rex/filesystem/host_path_device.h"
#include "sdk/sys/files.h"
#include "sdk/sys/threads.h"
#include "tests/media/media_fixture.h"

namespace qvr1::testing {

class MediaLibraryTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    auto device = std::make_unique<rex::filesystem::HostPathDevice>("hdd:", folder_.path(), false);
    ASSERT_TRUE(device->Initialize());
    ASSERT_TRUE(vfs_.RegisterDevice(std::move(device)));
    sdk::sys::AttachFileSystem(&vfs_);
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
