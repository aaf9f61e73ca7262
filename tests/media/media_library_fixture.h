// A fixture for the started media library: a host folder mounted as "hdd:"
// and handed to MediaInit as the media root, and helpers that drive the
// server passes until a condition holds.
#pragma once

#include <string>

#include "sdk/sys/files.h"
#include "tests/media/media_fixture.h"
#include "tests/support/drive_until.h"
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

  template <typename Pass, typename Done>
  void DriveUntil(Pass pass, Done done) {
    qvr1::testing::DriveUntil(pass, done, "the media library");
  }

  TempFolder folder_;
  rex::filesystem::VirtualFileSystem vfs_;
};

}  // namespace qvr1::testing
