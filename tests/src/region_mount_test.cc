// The region's folder served at the guest path of the "us" assets.
#include "src/region/region_mount.h"

#include <gtest/gtest.h>

#include <fstream>

#include "rex/filesystem/host_path_device.h"
#include "rex/runtime/runtime.h"
#include "src/launcher/settings/user_flags.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Applies the region mount against a temporary game folder and checks which host folder then
// answers for the guest path of the assets. The fixture writes a us and an eu folder with a
// which.txt in each. The tests with a mount build a Runtime, set the region flag and call
// ApplyRegionMount. The region flag is a global, so teardown sets it back to us.
constexpr const char* kProbe = "\\Device\\Harddisk0\\Partition1\\us\\which.txt";

class RegionMountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* region : {"us", "eu"}) {
      fs::create_directories(root_ / region);
      std::ofstream(root_ / region / "which.txt") << region;
    }
    // Sits beside the game folder, so "../outside" and the symlink's target both exist; their
    // refusal cannot come from a missing folder.
    fs::create_directories(temp_.path() / "outside");
  }
  void TearDown() override { FLAGS_qvr1_region_storage_() = "us"; }

  // The host folder of the device that serves the probe path now.
  fs::path ServingFolder(rex::Runtime& runtime) {
    auto resolved = runtime.file_system()->Resolve(kProbe);
    if (!resolved) return {};
    // An unresolved path or a device of another type ends as an empty path, which equals no
    // expected folder.
    auto* device = dynamic_cast<rex::filesystem::HostPathDevice*>(resolved->device.get());
    return device ? fs::canonical(device->host_folder()) : fs::path();
  }

  qvr1::testing::ScopedTempDir temp_;
  fs::path root_ = temp_.path() / "game";
};

TEST_F(RegionMountTest, WithoutARuntimeNothingIsMounted) {
  qvr1::testing::LogCapture log;
  EXPECT_FALSE(qvr1::ApplyRegionMount());
  EXPECT_TRUE(log.Contains("ApplyRegionMount: runtime/filesystem not ready"));
}

TEST_F(RegionMountTest, EachRegionIsServedOrRefused) {
  rex::PathConfig paths;
  paths.game_data_root = root_;
  rex::Runtime runtime(paths);
  // The default mapping covers the whole game folder, so a path under us reports root_ and not
  // root_/us.
  const fs::path us = fs::canonical(root_);  // the game data device
  const fs::path eu = fs::canonical(root_ / "eu");
  fs::create_symlink(temp_.path() / "outside", root_ / "linked");
  struct Case {
    const char* region;
    bool result;
    fs::path serving;
  };
  const Case cases[] = {
      {"eu", true, eu},          {"us", true, us},  // the earlier mount is removed, the default mapping serves
      {"eu", true, eu},          {"", true, us},        {"US", false, us},  // another folder name, which does not exist
      {"../outside", false, us}, {"linked", false, us}, {"/tmp", false, us},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    FLAGS_qvr1_region_storage_() = c.region;
    EXPECT_EQ(qvr1::ApplyRegionMount(), c.result);
    EXPECT_EQ(ServingFolder(runtime), c.serving);
  }
}

TEST_F(RegionMountTest, AMissingFolderIsReportedAndARelativeRootIsMadeAbsolute) {
  fs::remove_all(root_ / "eu");
  const fs::path previous = fs::current_path();
  // The root below is the relative text "game", which names the test folder only while this is the
  // working folder.
  fs::current_path(temp_.path());
  {
    rex::PathConfig paths;
    paths.game_data_root = "game";
    rex::Runtime runtime(paths);
    FLAGS_qvr1_region_storage_() = "eu";
    qvr1::testing::LogCapture log;
    EXPECT_FALSE(qvr1::ApplyRegionMount());
    EXPECT_TRUE(log.Contains("ApplyRegionMount: region folder 'eu' does not exist at " +
                             (fs::absolute("game") / "eu").string()));
    // The runtime is the same one, so the folder is looked for at each call.
    fs::create_directory(root_ / "eu");
    EXPECT_TRUE(qvr1::ApplyRegionMount());
    EXPECT_TRUE(log.Contains("ApplyRegionMount: MOUNTED " + (fs::absolute("game") / "eu").string() +
                             " at \\Device\\Harddisk0\\Partition1\\us"));
  }
  fs::current_path(previous);
}

}  // namespace
