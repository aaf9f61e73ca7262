// Directory scans over a host folder: the measured buffer, and which paths an object covers by depth, without regard to
// case, and only past a separator after its directory.
#include <gtest/gtest.h>

#include <string>

#include "media/paths/dir_scan.h"
#include "rex/memory/guest_access.h"
#include "tests/media/player_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Creates scan objects over a small host tree and asks which paths they cover. Scan returns the
// handle of a new object, but Covered passes only a path, so its answer comes from whatever
// objects exist at that moment. A test therefore has to destroy one scan before it checks the
// next.
class DirScans : public qvr1::testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    for (const char* file :
         {"music/top.bin", "music/a/one.bin", "music/b/two.bin", "music/c/three.bin", "music2/other.bin"}) {
      folder_.Write(file, "x");
    }
    StartUp(false);
  }

  uint32_t Scan(const std::string& path, int32_t depth) {
    GuestBuffer out(4);
    // With no buffer and a size of 0, the object gets its memory from the heap.
    EXPECT_EQ(MediaDirScanCreate(GuestBuffer(path), depth, 0, 0, out), 0);
    return rex::Load<uint32_t>(out);
  }

  bool Covered(const std::string& path) {
    GuestBuffer out(4);
    EXPECT_EQ(MediaDirScanContains(GuestBuffer(path), out), 0);
    return rex::Load<uint32_t>(out) == 1;
  }
};

TEST_F(DirScans, TheBufferIsMeasuredWithAHandleSlotPerSubDirectory) {
  GuestBuffer bytes(4);
  EXPECT_EQ(MediaDirScanMeasure(GuestBuffer("hdd:\\music"), 0, bytes), 0);
  // The 12 bytes are 3 slots of 4 for a, b and c. They count even at depth 0, and music2 adds
  // none.
  EXPECT_EQ(rex::Load<int32_t>(bytes), 304 + 12 + 4);
  const uint32_t scan = Scan("hdd:\\music", 0);
  ASSERT_NE(scan, 0u);
  EXPECT_EQ(rex::GuestPtr<MediaDirScan>(scan)->capacity, 320) << "a heap buffer of the measured size";
  EXPECT_EQ(MediaDirScanDestroy(scan), 0);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(DirScans, PathsAreCoveredByDepthCaseBlindAndPastTheSeparatorOnly) {
  struct Case {
    const char* directory;
    // Depth 0 takes files directly in the directory, 1 goes one level further down, and -1 has no
    // limit.
    int32_t depth;
    const char* path;
    bool covered;
  };
  // Some of these paths, such as the one under deeper, were never written to the folder: coverage
  // is decided from the path alone.
  const Case cases[] = {
      {"hdd:\\music", 0, "hdd:\\music\\top.bin", true},
      {"hdd:\\music", 0, "hdd:\\music\\a\\one.bin", false},
      {"hdd:\\music", 1, "hdd:\\music\\a\\one.bin", true},
      {"hdd:\\music", -1, "hdd:\\music\\a\\deeper\\one.bin", true},
      {"hdd:\\music", 0, "HDD:\\MUSIC\\TOP.BIN", true},
      {"hdd:\\music\\", 0, "hdd:\\music\\top.bin", true},
      {"hdd:\\music", -1, "hdd:\\music2\\other.bin", false},
      {"hdd:\\music", -1, "hdd:\\musicother.bin", false},
  };
  for (const Case& c : cases) {
    const uint32_t scan = Scan(c.directory, c.depth);
    EXPECT_EQ(Covered(c.path), c.covered) << c.path << " in " << c.directory << " to depth " << c.depth;
    // A scan left alive could answer for a later row.
    MediaDirScanDestroy(scan);
  }
  EXPECT_FALSE(Covered("hdd:\\music\\top.bin")) << "no object left";
}

}  // namespace
