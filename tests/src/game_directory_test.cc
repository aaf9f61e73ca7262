// The search for the game data: the command line's folder, else the nearest
// "assets" folder within the executable's folder and five parents.
#include "src/main/game_directory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

class GameDirectoryTest : public ::testing::Test {
 protected:
  // base/p5/p4/p3/p2/p1/exe: the executable's folder and its five parents below base.
  fs::path Ancestor(int depth) const {
    fs::path folder = executable_;
    for (int i = 0; i < depth; ++i) folder = folder.parent_path();
    return folder;
  }
  void SetUp() override { fs::create_directories(executable_); }

  qvr1::testing::ScopedTempDir temp_;
  fs::path executable_ = temp_.path() / "base" / "p5" / "p4" / "p3" / "p2" / "p1" / "exe";
};

TEST_F(GameDirectoryTest, TheNearestAssetsFolderWithinSixFoldersIsFound) {
  for (int depth = 0; depth < qvr1::kAssetsSearchDepth; ++depth) {
    SCOPED_TRACE(depth);
    fs::create_directory(Ancestor(depth) / "assets");
    EXPECT_EQ(qvr1::FindGameDataRoot(executable_, std::nullopt), Ancestor(depth) / "assets");
    fs::remove(Ancestor(depth) / "assets");
  }
  // Nearest wins when two qualify.
  fs::create_directory(Ancestor(1) / "assets");
  fs::create_directory(Ancestor(4) / "assets");
  EXPECT_EQ(qvr1::FindGameDataRoot(executable_, std::nullopt), Ancestor(1) / "assets");
}

TEST_F(GameDirectoryTest, TheSixthParentAndAFileNamedAssetsAreNotTaken) {
  fs::create_directory(Ancestor(6) / "assets");
  std::ofstream(Ancestor(0) / "assets") << "a file";
  EXPECT_EQ(qvr1::FindGameDataRoot(executable_, std::nullopt), executable_);
  fs::create_directory(Ancestor(2) / "assets");
  EXPECT_EQ(qvr1::FindGameDataRoot(executable_, std::nullopt), Ancestor(2) / "assets") << "the file is passed over";
}

TEST_F(GameDirectoryTest, AFolderFromTheCommandLineIsTakenUnchanged) {
  fs::create_directory(executable_ / "assets");
  EXPECT_EQ(qvr1::FindGameDataRoot(executable_, std::string("relative/game")), fs::path("relative/game"));
}

}  // namespace
