/*
 * Checks that a save inside a content package is replaced whole or not at all, and that the
 * package calls report their outcome correctly. ContentWrites uses a ContentDevice directly over a
 * temporary folder: written bytes reach the save only when the opened file object is destroyed.
 * ContentServices goes through the guest calls, which answer "pending" and leave the real result
 * in an overlapped record that Outcome reads. Between a successful create and its close, the
 * package is reachable in the virtual file system under its root name.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rex/filesystem/virtual_file_system.h"
#include "sdk/sys/content.h"
#include "sdk/sys/content_device.h"
#include "sdk/sys/files.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/overlapped.h"
#include "sdk/sys/profile_achievements.h"
#include "sdk/sys/threads.h"
#include "sdk/sys/users.h"
#include "sdk/test_seams.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/file_size_limit.h"
#include "tests/support/host/log_capture.h"

namespace {

using namespace sdk::sys;
namespace fs = rex::filesystem;
using qvr1::testing::GuestBuffer;

// A file that cannot be opened reads as empty text, so a missing save shows up as a failed
// comparison, not as an exception.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ContentWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("package/savedata", "old save");
    ASSERT_TRUE(device_.Initialize());
  }
  std::filesystem::path SaveFile() const { return folder_.path() / "package" / "savedata"; }
  // The package folder holds the save alone: no write left a temporary file.
  void ExpectTheSaveAlone() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"savedata"});
  }
  fs::OpenResult OpenSaveForWriting() {
    return device_.Open("\\savedata", fs::FileAccess::kWrite, fs::Disposition::kCreateAlways);
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void Write(fs::File& file, std::string_view bytes) {
    ASSERT_EQ(file.Write(0, bytes.data(), bytes.size()), bytes.size());
  }

  qvr1::testing::TempFolder folder_;
  // Declared after folder_, whose path its initializer reads; it is also destroyed first, while
  // the folder still exists.
  ContentDevice device_{"save:", folder_.path() / "package"};
};

TEST_F(ContentWrites, ClosedFileReplacesTheOldOneWhichStaysUntilThen) {
  fs::OpenResult opened = device_.Open("\\savedata", fs::FileAccess::kWrite, fs::Disposition::kCreateAlways);
  ASSERT_NE(opened.file, nullptr);
  Write(*opened.file, "new save!");
  EXPECT_EQ(Contents(SaveFile()), "old save") << "readers see the old save during the write";
  // Destroying the file object is the close, and this is the step that puts the new bytes in the
  // save's place.
  opened.file.reset();
  EXPECT_EQ(Contents(SaveFile()), "new save!");
  ExpectTheSaveAlone();
}

// Two copies of the program saving at once write temporary files of their own:
// each save is whole, the last one closed stays.
TEST_F(ContentWrites, TwoWritersOfOneSaveAtOnceEachReplaceItWhole) {
  fs::OpenResult first = OpenSaveForWriting();
  fs::OpenResult second = OpenSaveForWriting();
  ASSERT_TRUE(first.file && second.file);
  Write(*first.file, "first save");
  Write(*second.file, "second save");
  // reset() returns nothing, so a replacement that failed would have to show in the log.
  qvr1::testing::LogCapture log;
  first.file.reset();
  EXPECT_EQ(Contents(SaveFile()), "first save");
  second.file.reset();
  EXPECT_EQ(Contents(SaveFile()), "second save");
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
  ExpectTheSaveAlone();
}

// A write that meets the file-size limit (or a full disk) fails, and the file's
// close keeps the old save and says why.
TEST_F(ContentWrites, AWriteCutShortKeepsTheOldSaveAndSaysWhy) {
  fs::OpenResult opened = OpenSaveForWriting();
  ASSERT_NE(opened.file, nullptr);
  const std::string larger(8192, 'n');
  qvr1::testing::LogCapture log;
  {
    // The write of 8192 bytes crosses the 4096-byte limit and yields no count at all, not a
    // partial one. The limit ends with this block, before the close, so the old save survives
    // because the file remembers the failed write. "File too large" in the message is the system's
    // text for EFBIG.
    const qvr1::testing::ScopedFileSizeLimit limit(4096);
    EXPECT_FALSE(opened.file->Write(0, larger.data(), larger.size()).has_value());
  }
  opened.file.reset();
  EXPECT_EQ(Contents(SaveFile()), "old save");
  EXPECT_EQ(log.errors(), std::vector<std::string>{"the write of " + SaveFile().string() +
                                                   " failed (File too large); the previous file is kept"});
  ExpectTheSaveAlone();
}

TEST_F(ContentWrites, ProcessKilledDuringAWriteLeavesTheOldSave) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    fs::OpenResult opened = device_.Open("savedata", fs::FileAccess::kWrite, fs::Disposition::kCreateAlways);
    const std::string half(440, 'n');
    if (opened.file) opened.file->Write(0, half.data(), half.size());
    // SIGKILL cannot be caught and runs no destructors, so the file is never closed, and the child
    // never reaches the parent's checks below.
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Only the save's content is checked here: a killed process has no chance to remove its
  // temporary file.
  EXPECT_EQ(Contents(SaveFile()), "old save");
}

// A backslash within the name or a colon is denied, while the single leading backslash of
// "\\savedata" in the tests above is accepted.
TEST_F(ContentWrites, OnlyPlainNamesInsideThePackageCanBeWritten) {
  for (std::string_view path : {"..\\escape", "sub\\file", "a:b", ""}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(device_.Open(path, fs::FileAccess::kWrite, fs::Disposition::kCreateAlways).error,
              fs::FsError::kAccessDenied);
  }
  // "..\\escape" would land beside the package folder, directly in folder_.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "escape"));
}

class ContentServices : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    SetProfileStorageRoot(folder_.path());
    SignInLocalProfile(0, "Keeper");
    // The file system is attached by pointer to a member, so TearDown has to detach it before vfs_
    // is destroyed.
    AttachFileSystem(&vfs_);
    *rex::GuestPtr<XOverlapped>(overlapped_) = XOverlapped{};
  }
  void TearDown() override {
    AttachFileSystem(nullptr);
    SignInLocalProfile(0, DefaultProfileName());
    SetProfileStorageRoot({});
    GuestTest::TearDown();
  }
  // Refills the one shared record, so a second call overwrites what the first returned. The name
  // is copied without a terminator; the reset record supplies it, and the name must be shorter
  // than the field.
  uint32_t Content(std::string_view file_name, uint32_t device = kContentDeviceId) {
    auto* record = rex::GuestPtr<ContentData>(content_);
    *record = ContentData{};
    record->device_id = device;
    record->content_type = kContentTypeSavedGame;
    std::copy(file_name.begin(), file_name.end(), record->file_name);
    return content_;
  }
  // The request's status and extended error.
  std::pair<uint32_t, uint32_t> Outcome() const {
    return {SysGetOverlappedResultXam(overlapped_, 0, 0), SysGetOverlappedExtendedError(overlapped_)};
  }

  qvr1::testing::TempFolder folder_;
  fs::VirtualFileSystem vfs_;
  GuestBuffer content_{static_cast<uint32_t>(sizeof(ContentData))};
  GuestBuffer overlapped_{static_cast<uint32_t>(sizeof(XOverlapped))};
  // The root is given without a colon; paths into the package then begin with "save:".
  GuestBuffer root_{"save"};
};

// The order of the cases matters: "missing package" needs SAVE not to exist yet, "new package"
// creates it, and "existing package" opens what that left on disk.
TEST_F(ContentServices, PackagesOpenUnderTheirRootAndCloseAgain) {
  struct Case {
    const char* name;
    uint32_t user;
    uint32_t device;
    const char* file_name;
    uint32_t disposition;
    uint32_t error;
  } cases[] = {
      {"missing package", 0, kContentDeviceId, "SAVE", kContentOpenExisting, kErrorFileNotFound},
      {"new package", 0, kContentDeviceId, "SAVE", kContentCreateAlways, 0},
      {"existing package", 0, kContentDeviceId, "SAVE", kContentOpenExisting, 0},
      {"unknown device", 0, 9, "SAVE", kContentOpenExisting, kErrorDeviceNotConnected},
      {"nobody signed in", 2, kContentDeviceId, "SAVE", kContentOpenExisting, kErrorNoSuchUserSignin},
      {"name leaving the folder", 0, kContentDeviceId, "..", kContentCreateAlways, kErrorInvalidParameter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Even a request bound to fail returns "pending"; its error appears only in the overlapped
    // record.
    EXPECT_EQ(SysContentCreate(c.user, root_, Content(c.file_name, c.device), c.disposition, 0, 0, overlapped_),
              kErrorIoPending);
    EXPECT_EQ(Outcome(), std::make_pair(c.error, ContentHresult(c.error)));
    // Resolve succeeds for any name once the root is mounted, so "x" need not exist.
    EXPECT_EQ(vfs_.Resolve("save:\\x").has_value(), c.error == 0);
    // The close runs after failed creates too and must then report "file not found". After
    // successful ones it frees the root name for the next case.
    EXPECT_EQ(SysContentClose(root_, overlapped_), kErrorIoPending);
    EXPECT_EQ(Outcome().first, c.error == 0 ? 0 : kErrorFileNotFound);
  }
  EXPECT_TRUE(std::filesystem::is_directory(ContentFolder(SignedInProfile(0)->xuid) / "SAVE"));
}

TEST_F(ContentServices, CloseOfAPackageWhoseFileCouldNotTakeItsPlaceFails) {
  ASSERT_EQ(SysContentCreate(0, root_, Content("SAVE"), kContentCreateAlways, 0, 0, overlapped_), kErrorIoPending);
  ASSERT_EQ(Outcome().first, 0u);
  const std::filesystem::path save = ContentFolder(SignedInProfile(0)->xuid) / "SAVE" / "savedata";
  // A directory where the save belongs lets the open and the write succeed but makes the
  // replacement fail when the file is closed.
  std::filesystem::create_directory(save);
  fs::OpenResult opened = vfs_.Open("save:\\savedata", fs::FileAccess::kWrite, fs::Disposition::kCreateAlways);
  ASSERT_NE(opened.file, nullptr);
  ASSERT_EQ(opened.file->Write(0, "new", 3), 3u);
  opened.file.reset();
  // Destroying the file could not return an error, so the package keeps the failure and its close
  // reports it.
  EXPECT_EQ(SysContentClose(root_, overlapped_), kErrorIoPending);
  EXPECT_EQ(Outcome(), std::make_pair(kErrorIoDevice, ContentHresult(kErrorIoDevice)));
  EXPECT_TRUE(std::filesystem::is_directory(save)) << "what stood at the file's place stays";
  EXPECT_FALSE(vfs_.Resolve("save:\\x").has_value()) << "the package is closed all the same";
}

TEST_F(ContentServices, FullDeviceRefusesTheCreationOfAPackage) {
  // The device claims 4096 free bytes and the request asks for 8192. The setting outlasts the
  // call, so it is undone before the checks.
  SetContentFreeSpaceForTesting(0x1000);
  EXPECT_EQ(ContentCreateEx(0, root_, Content("SAVE"), kContentCreateAlways, 0, 0, 0, 0x2000, overlapped_),
            kErrorIoPending);
  SetContentFreeSpaceForTesting(std::nullopt);
  // 0x80070070 is the HRESULT form of Win32 error 112 (0x70), disk full: 0x80070000 with the code
  // in the low 16 bits.
  EXPECT_EQ(Outcome(), std::make_pair(kErrorDiskFull, 0x80070070u));
  EXPECT_FALSE(vfs_.Resolve("save:\\x").has_value());
}

}  // namespace
