// The directory walk against find(1), and a copy through a temporary name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "media/paths/dir_walk.h"
#include "media/platform_fs/copy_requests.h"
#include "media/platform_fs/platform_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/threads.h"
#include "tests/media/media_fixture.h"

namespace {

// Checks the directory walk against the host's find command, and runs copy requests until they
// end. The walk calls RecordWalkedPath as a guest callback, which appends to g_walked and stops
// the walk at entry g_stop_at; both are globals, so the fixture resets them before each test. The
// copy tests fill a request in guest memory with Prepare, and RunCopy makes it the head of the
// global copy list and turns the device and list services until its status is final.
std::vector<std::string> g_walked;
int32_t g_stop_at = 0;  // the entry number whose callback answers -5; 0 = never

}  // namespace

int32_t RecordWalkedPath(uint32_t /*user*/, uint32_t path) {
  g_walked.push_back(rex::ReadGuestString(path));
  // The size is compared after the push, so entries count from 1 and a g_stop_at of 0 can't match.
  return static_cast<int32_t>(g_walked.size()) == g_stop_at ? -5 : 0;
}
REX_FUNC(RecordWalkedPath);

namespace {

using qvr1::testing::GuestBuffer;

class MediaDirWalkTest : public qvr1::testing::MediaFolderTest {
 protected:
  void SetUp() override {
    MediaFolderTest::SetUp();
    g_walked.clear();
    g_stop_at = 0;
    for (const char* file : {"a.bin", ".config", "sub/b.bin", "sub/deep/c.bin", ".cache/hidden.bin", "other/d.bin"}) {
      folder_.Write(file, "x");
    }
    // The buffer is passed one byte off on purpose, to make the walk align its own record. A
    // failed ASSERT here also keeps the test body from running without a walk.
    ASSERT_EQ(MediaDirWalkInit(buffer_ + 1, kMediaDirWalkBufferSize, result_), 0);
    walk_ = rex::Load<uint32_t>(result_);
    MediaDirWalkSetCallback(walk_, rex::GuestAddressOfFunction<&RecordWalkedPath>(), 0);
  }

  // What find(1) lists below the folder, hidden directories pruned, as guest paths.
  std::set<std::string> Find() {
    const std::string root = folder_.path().string();
    // The minimum depth leaves the root itself out. Only hidden directories are pruned, so the
    // file .config is still listed while .cache and its contents are not.
    const std::string command = "find '" + root + "' -mindepth 1 \\( -type d -name '.*' -prune \\) -o -print";
    std::set<std::string> paths;
    FILE* pipe = popen(command.c_str(), "r");
    char line[1024];
    // If the pipe can't be opened, the set stays empty and the comparison in the test fails.
    while (pipe != nullptr && std::fgets(line, sizeof(line), pipe) != nullptr) {
      // Cutting the root leaves "/sub/b.bin" and a newline; the newline is dropped and the
      // separators turned, which gives "hdd:\sub\b.bin".
      std::string path = std::string(line).substr(root.size());
      path.pop_back();
      std::replace(path.begin(), path.end(), '/', '\\');
      paths.insert("hdd:" + path);
    }
    if (pipe != nullptr) pclose(pipe);
    return paths;
  }

  GuestBuffer buffer_{300};
  GuestBuffer result_{4};
  GuestBuffer count_{4};
  uint32_t walk_ = 0;
};

TEST_F(MediaDirWalkTest, ReportsWhatFindListsDirectoriesFirst) {
  // An address one past the buffer's start rounds up to the next multiple of 4.
  EXPECT_EQ(walk_, buffer_ + 4);
  EXPECT_EQ(MediaDirWalkRun(walk_, GuestBuffer("hdd:\\"), -1, count_), 0);
  // Compared as sets, because neither side promises an order among siblings.
  EXPECT_EQ(std::set<std::string>(g_walked.begin(), g_walked.end()), Find());
  EXPECT_EQ(rex::Load<uint32_t>(count_), g_walked.size());
  const auto at = [&](const std::string& path) { return std::find(g_walked.begin(), g_walked.end(), path); };
  EXPECT_LT(at("hdd:\\sub"), at("hdd:\\sub\\deep"));
  EXPECT_LT(at("hdd:\\sub\\deep"), at("hdd:\\sub\\deep\\c.bin"));
}

TEST_F(MediaDirWalkTest, ModeDepthAndStoppingCallback) {
  MediaDirWalkSetMode(walk_, kMediaDirWalkDirectories);
  // Depth 0 stays in the root, so sub\deep is missing, and .cache is hidden.
  EXPECT_EQ(MediaDirWalkRun(walk_, GuestBuffer("hdd:"), 0, count_), 0);
  EXPECT_EQ(std::set<std::string>(g_walked.begin(), g_walked.end()),
            (std::set<std::string>{"hdd:\\sub", "hdd:\\other"}));

  // The callback counts by the size of this vector. With the two old entries left in, the next
  // walk would stop at its first entry instead of its third.
  g_walked.clear();
  g_stop_at = 3;
  MediaDirWalkSetMode(walk_, kMediaDirWalkFiles | kMediaDirWalkDirectories);
  EXPECT_EQ(MediaDirWalkRun(walk_, GuestBuffer("hdd:\\"), -1, count_), -5);
  // The entry whose callback stopped the walk is not counted, and the callback's own value becomes
  // the result.
  EXPECT_EQ(rex::Load<uint32_t>(count_), 2u);

  // The five characters of "hdd:\" and 254 more make a path of 259, which is refused.
  EXPECT_EQ(MediaDirWalkRun(walk_, GuestBuffer("hdd:\\" + std::string(254, 'd')), 0, count_), -1);
  EXPECT_EQ(MediaDirWalkInit(buffer_, kMediaDirWalkBufferSize - 1, result_), -1);
  EXPECT_EQ(rex::Load<uint32_t>(result_), 0u);
  // The long path and the short buffer are reported; the stop by the callback is not.
  EXPECT_EQ(TakeReports().size(), 2u);
}

class MediaCopy : public qvr1::testing::MediaFolderTest {
 protected:
  // Runs the copy as the media server would: device passes and the list service, until it ends.
  void RunCopy(MediaPlatformCopyRequest& copy) {
    gMediaPlatformCopyList->head = rex::GuestAddressOf(&copy);
    // Requested and running both lie at or below kMediaCopyRunning, so the loop ends on done or
    // failed. The pass limit turns a stuck copy into a failed check instead of a hang.
    for (int pass = 0; pass < 100000 && copy.status <= kMediaCopyRunning; ++pass) {
      MediaPlatformDevExecServer();
      MediaPlatformCopyListService();
      MediaPlatformDevControl(0, kMediaFsDeviceService, 0, 0);
      sdk::sys::SysSleep(0);
    }
    // The request lives in the fixture's memory, so the list must not keep pointing at it.
    gMediaPlatformCopyList->head = 0;
  }

  void Prepare(MediaPlatformCopyRequest& copy, const char* source, const char* temp, const char* final_name) {
    copy.source = MediaPlatformDevOpen(GuestBuffer(source), 0, 0);
    copy.destination = MediaPlatformDevOpen(GuestBuffer(temp), 0, 1);
    // The temporary name is taken from the opened file's record, so the rename gets the full path
    // and not the short name given here.
    rex::WriteGuestString(
        rex::GuestAddressOf(copy.temp_name),
        rex::ReadGuestString(rex::GuestAddressOf(rex::GuestPtr<MediaPlatformFile>(copy.destination)->path)),
        kMediaPathSize);
    GuestBuffer final_path(kMediaPathSize);
    MediaFsFullPath(GuestBuffer(final_name), final_path);
    rex::WriteGuestString(rex::GuestAddressOf(copy.final_name), final_path.Text(), kMediaPathSize);
    copy.buffers[0] = buffers_[0].address();
    copy.buffers[1] = buffers_[1].address();
    // Set last, once the handles, names and buffers are in place.
    copy.status = kMediaCopyRequested;
  }

  void SetUp() override {
    MediaFolderTest::SetUp();
    MediaPlatformCopyListStart();
  }
  void TearDown() override {
    MediaPlatformCopyListFinish();
    MediaFolderTest::TearDown();
  }

  GuestBuffer buffers_[2] = {GuestBuffer(131072), GuestBuffer(131072)};
  // Declared before copy_, which is a reference into this memory; members are initialised in order
  // of declaration.
  GuestBuffer copy_buffer_{sizeof(MediaPlatformCopyRequest)};
  MediaPlatformCopyRequest& copy_ = *rex::GuestPtr<MediaPlatformCopyRequest>(copy_buffer_);
};

TEST_F(MediaCopy, CopiesThroughATemporaryNameAndRenames) {
  const std::string data = std::string(131172, 'c');  // 64 sectors and 100 bytes
  folder_.Write("source.bin", data);
  Prepare(copy_, "source.bin", "final.tmp", "final.bin");
  RunCopy(copy_);
  EXPECT_EQ(copy_.status, kMediaCopyDone);
  // 131172 / 2048 is 64 with 100 bytes over. The total counts whole sectors only, yet the tail
  // must reach the final file.
  EXPECT_EQ(copy_.total_sectors, 64u);
  EXPECT_EQ(folder_.Read("final.bin"), data);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "final.tmp"));
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MediaCopy, ARefusedRenameIsAFailedCopy) {
  folder_.Write("source.bin", "");
  // The final name lies in a folder that doesn't exist, so the copy gets as far as the rename and
  // fails there.
  Prepare(copy_, "source.bin", "empty.tmp", "no/such/folder/final.bin");
  RunCopy(copy_);
  EXPECT_EQ(copy_.status, kMediaCopyFailed);
  EXPECT_EQ(folder_.Read("empty.tmp"), "");
  EXPECT_EQ(TakeReports().size(), 1u);
  MediaPlatformCopyReset(copy_buffer_.address());
}

}  // namespace
