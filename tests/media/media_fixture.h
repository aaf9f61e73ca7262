// Fixtures of the media library tests: reports captured from the error
// callback, and a host folder mounted as the media root "hdd:\".
#pragma once

#include <string>
#include <vector>

#include "rex/filesystem/virtual_file_system.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

class MediaTest : public GuestTest {
 protected:
  void SetUp() override;
  // The reports made since the last call.
  std::vector<std::string> TakeReports();
};

class MediaFolderTest : public MediaTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the device's collect and post passes until the handle has no operation waiting.
  void ServeUntilIdle(uint32_t handle);

  TempFolder folder_;
  rex::filesystem::VirtualFileSystem vfs_;
};

}  // namespace qvr1::testing
