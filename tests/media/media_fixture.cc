/*
 * Collects the media library's error reports and drives its file device for the tests. The error
 * callback appends each message to a list shared by the whole process, and a mutex guards it
 * because reports can come from several threads. The folder fixture mounts the host folder before
 * it starts the device and detaches it only after the device has finished.
 */
#include "tests/media/media_fixture.h"

#include <chrono>
#include <mutex>

#include "media/base/media_error.h"
#include "media/platform_fs/platform_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/files.h"
#include "sdk/sys/threads.h"
#include "tests/support/guest/host_folder_mount.h"

namespace {

std::mutex g_reports_mutex;
std::vector<std::string> g_reports;

}  // namespace

void CaptureMediaReport(uint32_t /*user*/, uint32_t message) {
  std::lock_guard lock(g_reports_mutex);
  g_reports.push_back(rex::ReadGuestString(message));
}
REX_FUNC(CaptureMediaReport);

namespace qvr1::testing {

void MediaTest::SetUp() {
  GuestTest::SetUp();
  // Drops reports left by an earlier test, since the list outlives the fixture.
  TakeReports();
  gMediaError->callback = rex::GuestAddressOfFunction<&CaptureMediaReport>();
}

std::vector<std::string> MediaTest::TakeReports() {
  std::lock_guard lock(g_reports_mutex);
  return std::exchange(g_reports, {});
}

void MediaFolderTest::SetUp() {
  MediaTest::SetUp();
  ASSERT_TRUE(AttachHostFolder(vfs_, folder_.path(), false));
  MediaPlatformDevStart();
  GuestBuffer root("hdd:\\");
  MediaPlatformDevSetRoot(root);
}

void MediaFolderTest::TearDown() {
  MediaPlatformDevFinish();
  sdk::sys::AttachFileSystem(nullptr);
  MediaTest::TearDown();
}

void MediaFolderTest::ServeUntilIdle(uint32_t handle) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto* record = rex::GuestPtr<MediaPlatformFile>(handle);
  // Both must clear: an operation may still be queued, or its status may still say running.
  while (record->state != kMediaPlatformNone || record->status == kMediaFsRunning) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the device never finished the operation";
    MediaPlatformDevControl(0, kMediaFsDeviceService, 0, 0);
    sdk::sys::SysSleep(0);  // yields to the workers; no timing is relied on
    MediaPlatformDevExecServer();
  }
}

}  // namespace qvr1::testing
