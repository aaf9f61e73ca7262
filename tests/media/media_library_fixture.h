// A fixture for the started media library: a host folder mounted as "hdd:"
// and handed to MediaInit as the media root, helpers that drive the server
// passes until a condition holds, and archives of the packer opened as id 3.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "media/file_handle/archive.h"
#include "media/server/media_server.h"
#include "sdk/sys/files.h"
#include "tests/media/media_fixture.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/guest/host_folder_mount.h"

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

  // Runs the packer (afs_pack.py); `entries` are file names below the folder or "zeros:N".
  void Pack(const std::string& archive, const std::vector<std::string>& entries, const std::string& options = "") {
    // -S: the packer needs nothing beyond the standard library, and starts faster without the site set-up.
    std::string command = QVR1_PYTHON " -S " QVR1_AFS_PACKER " " + options + " " + (folder_.path() / archive).string();
    for (const std::string& entry : entries) {
      command += " " + (entry.rfind("zeros:", 0) == 0 ? entry : (folder_.path() / entry).string());
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Opens the archive as id 3 and polls until it is open or has failed.
  int32_t OpenArchive(const std::string& archive, uint32_t record_bytes = 0x40000) {
    record_.emplace(record_bytes);
    if (MediaFsArchiveOpen(3, GuestBuffer(archive), 0, *record_, record_bytes) != 0) return -1;
    int32_t status = 0;
    DriveUntil([] { MediaServerExec(); }, [&] { return (status = MediaFsArchiveStatus(3)) != kMediaArchiveReading; });
    return status;
  }

  TempFolder folder_;
  rex::filesystem::VirtualFileSystem vfs_;
  std::optional<GuestBuffer> record_;  // the open archive's record
};

}  // namespace qvr1::testing
