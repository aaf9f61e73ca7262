/*
 * Runs the virtual file system against real files in a fresh host folder. The fixture mounts the
 * subfolder "game" read-only and links "game:" to it; the tests add mounts and links of their own.
 * A guest path goes from its link to the device with the longest matching mount and then to a host
 * file, and results are checked both through the guest side and directly on the host. Mounted host
 * folders have to exist before they are mounted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rex/filesystem/executable_folder.h"
#include "rex/filesystem/host_path_device.h"
#include "rex/filesystem/virtual_file_system.h"
#include "tests/rex/filesystem/temp_folder.h"

namespace {

using namespace rex::filesystem;
using qvr1::testing::TempFolder;

constexpr const char* kRegionMount = "\\Device\\Harddisk0\\Partition1\\us";

class VirtualFileSystemTest : public ::testing::Test {
 protected:
  VirtualFileSystemTest() {
    folder_.Write("game/default.xex", "XEX2");
    folder_.Write("game/Data/Stage_01.afs", "stage");
    // This lies beside the mounted folder, so an escape that worked would find a real file.
    folder_.Write("outside/secret.txt", "secret");
    Mount("\\Device\\Harddisk0\\Partition1", "game", true);
    vfs_.RegisterSymbolicLink("game:", "\\Device\\Harddisk0\\Partition1");
  }

  // False can mean that the host folder is missing or not a folder, in which case registration is
  // not tried, or that the mount path is taken. On success the file system owns the device.
  bool Mount(const std::string& mount, const std::string& sub, bool read_only) {
    auto device = std::make_unique<HostPathDevice>(mount, folder_.path() / sub, read_only, false);
    return device->Initialize() && vfs_.RegisterDevice(std::move(device));
  }

  // Any failed open gives "<error>", whatever the reason. The buffer gets its size from the file's
  // length and starts as zeros, so bytes a short read left out would show up in the comparison.
  std::string ReadAll(std::string_view guest_path) {
    OpenResult opened = vfs_.Open(guest_path, FileAccess::kRead, Disposition::kOpenExisting);
    if (!opened.file) return "<error>";
    std::string text(static_cast<size_t>(*opened.file->Length()), '\0');
    opened.file->Read(0, text.data(), static_cast<uint32_t>(text.size()));
    return text;
  }

  TempFolder folder_;
  VirtualFileSystem vfs_;
};

TEST_F(VirtualFileSystemTest, LinksAndMountsResolveWithoutRegardToCase) {
  EXPECT_EQ(ReadAll("game:\\default.xex"), "XEX2");
  EXPECT_EQ(ReadAll("GAME:\\DATA\\stage_01.AFS"), "stage");
  EXPECT_EQ(ReadAll("\\device\\harddisk0\\partition1\\data\\Stage_01.afs"), "stage");
  // Nothing named x was ever written, so resolving does not depend on the file being there. The
  // relative part keeps its leading separator and the caller's spelling.
  const auto resolved = vfs_.Resolve("game:\\Data\\x");
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->relative, "\\Data\\x");
}

TEST_F(VirtualFileSystemTest, TheLongestMountWinsAndUnmountingRestoresTheOuterDevice) {
  folder_.Write("eu/default.xex", "EU");
  folder_.Write("game/us/default.xex", "US");
  // With no mount of its own yet, "us" is an ordinary folder inside the outer device. The later
  // mount hides it, and unmounting brings it back.
  EXPECT_EQ(ReadAll("game:\\us\\default.xex"), "US");
  ASSERT_TRUE(Mount(kRegionMount, "eu", true));
  EXPECT_FALSE(Mount("\\DEVICE\\Harddisk0\\Partition1\\US", "eu", true)) << "the mount path is taken";
  EXPECT_EQ(ReadAll("game:\\us\\default.xex"), "EU");
  EXPECT_TRUE(vfs_.UnregisterDevice(kRegionMount));
  EXPECT_FALSE(vfs_.UnregisterDevice(kRegionMount));
  EXPECT_EQ(ReadAll("game:\\us\\default.xex"), "US");
}

TEST_F(VirtualFileSystemTest, InitialiseFailsForAMissingFolder) {
  HostPathDevice missing("x:", folder_.path() / "nothing", true, false);
  EXPECT_FALSE(missing.Initialize());
  // A path that exists but is a plain file has to be refused just like a missing one.
  folder_.Write("plain.txt", "");
  HostPathDevice file("y:", folder_.path() / "plain.txt", true, false);
  EXPECT_FALSE(file.Initialize());
  EXPECT_EQ(missing.Open("a", FileAccess::kRead, Disposition::kOpenExisting).error, FsError::kNotFound);
}

TEST_F(VirtualFileSystemTest, EveryEscapeFromTheDeviceFolderIsNotFound) {
  std::filesystem::create_symlink(folder_.path() / "outside", folder_.path() / "game" / "leak");
  std::filesystem::create_symlink(folder_.path() / "outside" / "secret.txt", folder_.path() / "game" / "file_leak");
  // The same folder is mounted again as writable, so a refusal on "w:" cannot come from the
  // read-only flag.
  ASSERT_TRUE(Mount("w:", "game", false));
  const std::string absolute = (folder_.path() / "outside" / "secret.txt").string();
  const char* escapes[] = {
      "game:\\..\\outside\\secret.txt",
      "game:\\Data\\..\\..\\outside\\secret.txt",
      "game:/../outside/secret.txt",
      "game:\\leak\\secret.txt",
      "game:\\file_leak",
      "w:\\leak\\secret.txt",
      "w:\\..\\outside\\new.txt",
      absolute.c_str(),
  };
  for (const char* path : escapes) {
    SCOPED_TRACE(path);
    EXPECT_EQ(vfs_.Open(path, FileAccess::kRead, Disposition::kOpenExisting).error, FsError::kNotFound);
    // The read-only "game:" paths must answer kNotFound here too and not kAccessDenied, so an
    // escape is reported as such before write permission matters.
    EXPECT_EQ(vfs_.Open(path, FileAccess::kReadWrite, Disposition::kCreateAlways).error, FsError::kNotFound);
    EXPECT_FALSE(vfs_.Stat(path));
  }
  // kCreateAlways could empty an existing file or make a new one before reporting an error, so the
  // host side is checked as well.
  EXPECT_EQ(folder_.Read("outside/secret.txt"), "secret");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "outside" / "new.txt"));
  const auto listing = vfs_.List("game:\\");
  ASSERT_TRUE(listing);
  for (const EntryInfo& entry : *listing) EXPECT_NE(entry.name, "leak") << "links out of the folder are not listed";
}

TEST_F(VirtualFileSystemTest, LinkLoopsAndOverlongPathsDoNotResolve) {
  vfs_.RegisterSymbolicLink("a:", "b:");
  vfs_.RegisterSymbolicLink("b:", "a:");
  // The two links only lead to each other and never reach a device, so resolving has to give up
  // instead of following them forever.
  EXPECT_FALSE(vfs_.Resolve("a:\\x"));
  // "game:\" is 6 characters long, so this path is 6 over the limit and the next one is exactly at
  // it. The limit applies to the path as given: replacing "game:" with its 28-character target
  // makes the second one longer than the limit, and it still resolves.
  EXPECT_FALSE(vfs_.Resolve("game:\\" + std::string(kMaxGuestPathLength, 'x')));
  EXPECT_TRUE(vfs_.Resolve("game:\\" + std::string(kMaxGuestPathLength - 6, 'x')));
  EXPECT_TRUE(vfs_.UnregisterSymbolicLink("a:"));
  EXPECT_FALSE(vfs_.Resolve("nodevice:\\x"));
}

TEST_F(VirtualFileSystemTest, ReadOnlyDevicesRefuseChangesAndWritableOnesMakeFiles) {
  EXPECT_EQ(vfs_.Open("game:\\default.xex", FileAccess::kReadWrite, Disposition::kOpenExisting).error,
            FsError::kAccessDenied);
  EXPECT_EQ(vfs_.Open("game:\\new.bin", FileAccess::kReadWrite, Disposition::kCreateAlways).error,
            FsError::kAccessDenied);
  EXPECT_EQ(vfs_.Move("game:\\default.xex", "game:\\moved.xex"), FsError::kAccessDenied);

  std::filesystem::create_directories(folder_.path() / "save");
  ASSERT_TRUE(Mount("save:", "save", false));
  OpenResult created = vfs_.Open("save:\\Slot.dat", FileAccess::kReadWrite, Disposition::kCreateNew);
  ASSERT_TRUE(created.file);
  EXPECT_TRUE(created.created);
  // Writing 4 bytes at offset 4 of an empty file leaves a gap of 4 bytes that reads as zeros, for
  // a length of 4 + 4 = 8.
  EXPECT_EQ(created.file->Write(4, "abcd", 4), 4u);
  EXPECT_EQ(created.file->Length(), 8u);
  // The file is closed first so that the host read below sees everything written.
  created.file.reset();
  EXPECT_EQ(folder_.Read("save/Slot.dat"), std::string("\0\0\0\0abcd", 8));
  // Names that differ only in case are the same file to the guest, even where the host would keep
  // both.
  EXPECT_EQ(vfs_.Open("save:\\SLOT.DAT", FileAccess::kReadWrite, Disposition::kCreateNew).error,
            FsError::kAlreadyExists);
  // Creating a file does not create its folder, and a missing folder has an error of its own,
  // apart from kNotFound.
  EXPECT_EQ(vfs_.Open("save:\\none\\a.dat", FileAccess::kReadWrite, Disposition::kCreateAlways).error,
            FsError::kPathNotFound);
  EXPECT_EQ(vfs_.Open("save:\\", FileAccess::kRead, Disposition::kOpenExisting).error, FsError::kNotAFile);
  // The source is found without regard to case, while the new name is stored as spelled.
  EXPECT_EQ(vfs_.Move("save:\\slot.dat", "save:\\Slot2.dat"), FsError::kNone);
  EXPECT_EQ(folder_.Read("save/Slot2.dat").size(), 8u);
  EXPECT_EQ(vfs_.Move("save:\\Slot2.dat", "game:\\Slot2.dat"), FsError::kAccessDenied) << "across devices";
}

TEST_F(VirtualFileSystemTest, ListingGivesTheRealFolderEntries) {
  const auto listing = vfs_.List("game:\\data");
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->size(), 1u);
  // The folder was asked for as "data", but entry names come back in the host's spelling.
  EXPECT_EQ((*listing)[0].name, "Stage_01.afs");
  EXPECT_EQ((*listing)[0].size, 5u);
  EXPECT_FALSE((*listing)[0].directory);
  // A bare link name without a separator lists the device's root, here default.xex and Data.
  const auto root = vfs_.List("game:");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->size(), 2u);
  EXPECT_FALSE(vfs_.List("game:\\default.xex"));
}

TEST_F(VirtualFileSystemTest, TheReadFilterSeesReadOnlyOpensByTheirPathAfterLinks) {
  std::vector<std::string> seen;
  vfs_.SetReadFilter([&](std::string_view guest_path, std::unique_ptr<File> file) {
    seen.emplace_back(guest_path);
    return file;
  });
  std::filesystem::create_directories(folder_.path() / "cache");
  ASSERT_TRUE(Mount("cache:", "cache", false));
  EXPECT_EQ(ReadAll("game:\\data\\stage_01.afs"), "stage");
  // An open for writing and the failed open below must both bypass the filter, so only the one
  // successful read is left in the list.
  EXPECT_TRUE(vfs_.Open("cache:\\new.bin", FileAccess::kReadWrite, Disposition::kCreateNew).file);
  EXPECT_EQ(ReadAll("game:\\missing.afs"), "<error>");
  EXPECT_EQ(seen, std::vector<std::string>{"\\Device\\Harddisk0\\Partition1\\data\\stage_01.afs"});

  vfs_.SetReadFilter([](std::string_view, std::unique_ptr<File>) -> std::unique_ptr<File> { return nullptr; });
  EXPECT_EQ(ReadAll("game:\\default.xex"), "<error>") << "the file the filter hands back is the one opened";
  // An empty function switches filtering off again.
  vfs_.SetReadFilter({});
  EXPECT_EQ(ReadAll("game:\\default.xex"), "XEX2");
}

TEST(ExecutableFolder, HoldsTheRunningProgram) {
  const auto folder = GetExecutableFolder();
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The test program has to be built under this name for the check to hold.
  EXPECT_TRUE(std::filesystem::exists(folder / "rex_filesystem_tests"));
}

}  // namespace
