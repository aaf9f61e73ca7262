/*
 * Drives the guest file calls against a real host folder mounted as `game:` and checks return
 * values, the last error and what is left on the host. SetUp writes three small files and mounts
 * only the `data` folder, so `game:\` stands for that folder and not for its parent. The tests
 * open files by guest path, in any letter case. The last error is shared by the calls, so it has
 * to be read right after the call it belongs to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "rex/filesystem/virtual_file_system.h"
#include "sdk/sys/files.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/threads.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/guest/host_folder_mount.h"

namespace {

using namespace sdk::sys;
using qvr1::testing::GuestBuffer;

class SysFiles : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    folder_.Write("data/Stage.afs", std::string(3000, 'S'));
    folder_.Write("data/adx_bgm.afs", "bgm");
    folder_.Write("data/sub/x.bin", "x");
    ASSERT_TRUE(qvr1::testing::AttachHostFolder(vfs_, folder_.path() / "data", false, "game:"));
  }
  void TearDown() override {
    // The file system is a member of the fixture and dies with it, so the file calls are detached
    // from it first; otherwise they would keep pointing at a destroyed object between tests.
    AttachFileSystem(nullptr);
    GuestTest::TearDown();
  }

  // The default flags suit the overlapped read test; the write test passes 0 and then writes
  // without an overlapped record. The share mode is fixed at 3.
  uint32_t Open(const char* path, uint32_t access, uint32_t disposition, uint32_t flags = 0x60000000) {
    return SysCreateFile(GuestBuffer(path), access, 3, 0, disposition, flags, 0);
  }

  qvr1::testing::TempFolder folder_;
  rex::filesystem::VirtualFileSystem vfs_;
};

TEST_F(SysFiles, OverlappedReadsArePendingThenCompleteAndReportTheEnd) {
  const uint32_t file = Open("game:\\STAGE.afs", kGenericRead, 3);
  ASSERT_NE(file, kInvalidHandleValue);
  const uint32_t event = SysCreateEvent(0, 1, 0, 0);
  GuestBuffer overlapped(20), buffer(2048), count(4);
  // The overlapped record is 20 bytes: the file offset sits at +8 and the event handle at +16.
  rex::Store<uint32_t>(overlapped + 16, event);

  // The file has 3000 bytes and each read asks for 2048. Offset 0 gives a full 2048, offset 2048
  // gives the remaining 3000 - 2048 = 952, and offset 4096 lies past the end, so it gives 0 with
  // the end-of-file error.
  struct Step {
    uint32_t offset;
    uint32_t result;  // of SysGetOverlappedResult
    uint32_t error;
    uint32_t transferred;
  } steps[] = {{0, 1, 0, 2048}, {2048, 1, 0, 952}, {4096, 0, kErrorHandleEof, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.offset);
    // This is a manual-reset event and stays signalled after a wait. Without the reset, the second
    // and third steps would pass on the signal of the step before.
    SysResetEvent(event);
    rex::Store<uint32_t>(overlapped + 8, step.offset);
    // A return of 0 with the pending error means that the read has started. The outcome, end of
    // file included, comes only from the overlapped result.
    EXPECT_EQ(SysReadFile(file, buffer, 2048, 0, overlapped), 0u);
    EXPECT_EQ(SysGetLastError(), kErrorIoPending);
    EXPECT_EQ(SysWaitForSingleObject(event, 0), 0u) << "the request's event is signalled on completion";
    EXPECT_EQ(SysGetOverlappedResult(file, overlapped, count, 1), step.result);
    if (step.result == 0) {
      EXPECT_EQ(SysGetLastError(), step.error);
    }
    EXPECT_EQ(rex::Load<uint32_t>(count), step.transferred);
  }
  EXPECT_EQ(rex::Load<uint8_t>(buffer + 951), 'S');
  // The low half of the size is the return value and the high half goes through the pointer.
  GuestBuffer high(4);
  EXPECT_EQ(SysGetFileSize(file, high), 3000u);
  EXPECT_EQ(rex::Load<uint32_t>(high), 0u);
  EXPECT_EQ(SysCloseHandle(file), 1u);
  EXPECT_EQ(SysReadFile(file, buffer, 16, count, overlapped), 0u);
  EXPECT_EQ(SysGetLastError(), kErrorInvalidHandle);
  SysCloseHandle(event);
}

TEST_F(SysFiles, WritesPointerAndEndOfFileChangeTheHostFile) {
  const uint32_t file = Open("game:\\save.bin", kGenericRead | kGenericWrite, 4, 0);
  ASSERT_NE(file, kInvalidHandleValue);
  EXPECT_EQ(SysGetLastError(), kErrorSuccess) << "a new file";
  GuestBuffer text("0123456789"), count(4);
  EXPECT_EQ(SysWriteFile(file, text, 10, count, 0), 1u);
  EXPECT_EQ(rex::Load<uint32_t>(count), 10u);
  // The pointer stands at 10 after the write. Moving by -4 from the current position (last
  // argument 1) gives 6, and the file is then cut there, which leaves "012345".
  EXPECT_EQ(SysSetFilePointer(file, -4, 0, 1), 6u);
  EXPECT_EQ(SysSetEndOfFile(file), 1u);
  // Counted from the start of the file (last argument 0), -1 would lie before its first byte. The
  // move is refused and the pointer call reports this with the same value as a bad handle.
  EXPECT_EQ(SysSetFilePointer(file, -1, 0, 0), kInvalidHandleValue);
  EXPECT_EQ(SysGetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(SysFlushFileBuffers(file), 1u);
  SysCloseHandle(file);
  EXPECT_EQ(folder_.Read("data/save.bin"), "012345");

  // Disposition 4 opens the file whether it exists or not, so only the last error tells the two
  // apart: success for a new file, already-exists for one that was found.
  const uint32_t again = Open("game:\\save.bin", kGenericWrite, 4, 0);
  EXPECT_EQ(SysGetLastError(), kErrorAlreadyExists) << "open-always found the file";
  SysCloseHandle(again);
  EXPECT_EQ(SysMoveFile(GuestBuffer("game:\\save.bin"), GuestBuffer("game:\\save2.bin")), 1u);
  EXPECT_EQ(SysGetFileAttributes(GuestBuffer("game:\\save2.bin")), kFileAttributeNormal);
  EXPECT_EQ(SysGetFileAttributes(GuestBuffer("game:\\sub")), kFileAttributeDirectory);
  // 0xFFFFFFFF is the failure value here: after the move the old name no longer leads to a file.
  EXPECT_EQ(SysGetFileAttributes(GuestBuffer("game:\\save.bin")), 0xFFFFFFFFu);
}

TEST_F(SysFiles, BadPathsFailWithClearErrors) {
  // A missing last component gives file-not-found, while a missing folder before it gives
  // path-not-found. The `..` case names a file that does exist on the host, but the path may not
  // climb out of the mount and back in. An unknown device counts as file-not-found.
  struct Case {
    std::string path;
    uint32_t error;
  } cases[] = {
      {"game:\\missing.afs", kErrorFileNotFound},
      {"game:\\..\\data\\Stage.afs", kErrorFileNotFound},
      {"game:\\nofolder\\a.afs", kErrorPathNotFound},
      {"nodevice:\\a", kErrorFileNotFound},
      {"game:\\" + std::string(300, 'a'), kErrorFilenameTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SysCreateFile(GuestBuffer(c.path), kGenericRead, 3, 0, 3, 0, 0), kInvalidHandleValue);
    EXPECT_EQ(SysGetLastError(), c.error);
  }
  EXPECT_EQ(SysCreateFile(0, kGenericRead, 3, 0, 3, 0, 0), kInvalidHandleValue);
  EXPECT_EQ(SysGetLastError(), kErrorInvalidParameter);
  // Creating a file does not create the folder above it, so even a create disposition fails with
  // path-not-found.
  EXPECT_EQ(Open("game:\\new\\a.bin", kGenericWrite, 2), kInvalidHandleValue);
  EXPECT_EQ(SysGetLastError(), kErrorPathNotFound);
  EXPECT_EQ(SysGetFileSize(0x1234, 0), kInvalidHandleValue);
  EXPECT_EQ(SysGetLastError(), kErrorInvalidHandle);
}

TEST_F(SysFiles, FindFirstAndNextWalkTheRealFolder) {
  GuestBuffer data(kFindDataSize);
  std::set<std::string> found;
  // `*.*` also matches "sub", which has no dot. The first call already fills the record, hence the
  // do-while loop: a plain while on the next call would lose the first entry.
  const uint32_t find = SysFindFirstFile(GuestBuffer("game:\\*.*"), data);
  ASSERT_NE(find, kInvalidHandleValue);
  do {
    const FindData& entry = *rex::GuestPtr<FindData>(data);
    // The name is copied out because the next find call writes into the same guest record.
    const std::string name = entry.name;
    found.insert(name);
    if (name == "sub") {
      EXPECT_EQ(entry.attributes, kFileAttributeDirectory);
    }
    if (name == "Stage.afs") {
      EXPECT_EQ(entry.size_low, 3000u);
    }
  } while (SysFindNextFile(find, data) == 1);
  // The next call returns 0 when it stops; the last error shows that it stopped at the end of the
  // folder. The set below also proves that no "." or ".." entries are listed.
  EXPECT_EQ(SysGetLastError(), kErrorNoMoreFiles);
  EXPECT_EQ(found, (std::set<std::string>{"Stage.afs", "adx_bgm.afs", "sub"}));
  EXPECT_EQ(SysFindClose(find), 1u);

  // The upper-case pattern finds a lower-case file, and the name comes back in the spelling used
  // on the host.
  const uint32_t archives = SysFindFirstFile(GuestBuffer("game:\\ADX_*"), data);
  ASSERT_NE(archives, kInvalidHandleValue);
  EXPECT_EQ(std::string(rex::GuestPtr<FindData>(data)->name), "adx_bgm.afs");
  EXPECT_EQ(SysFindNextFile(archives, data), 0u);
  SysCloseHandle(archives);
  // A pattern without a match in an existing folder and a pattern in a missing folder give
  // different errors.
  EXPECT_EQ(SysFindFirstFile(GuestBuffer("game:\\*.xyz"), data), kInvalidHandleValue);
  EXPECT_EQ(SysGetLastError(), kErrorFileNotFound);
  EXPECT_EQ(SysFindFirstFile(GuestBuffer("game:\\none\\*"), data), kInvalidHandleValue);
  EXPECT_EQ(SysGetLastError(), kErrorPathNotFound);
}

}  // namespace
