// The scene file set over the real loader: the entries each set fills (pair
// files from 0 up to entry 6, the others from 7, the stage row's in place),
// the take-over of finished requests into shared handles, and the release
// that brings every reference back to zero, also when a set is loaded over
// one still held.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/tournament/scene_file_set.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/services/loader/loader.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/guest/guest_test.h"

namespace {

constexpr int32_t kEntries = 930;

class SceneFileSetTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    rig_.Start(32, 32, kEntries);
    std::vector<std::vector<uint8_t>> entries(kEntries);
    for (auto& entry : entries) entry.assign(64, 0x5A);
    rig_.OpenArchive(0, "data.afs", entries);
    StageInfo& row = (*gStageInfo)[kSceneFileSetStage];
    const int32_t files[4] = {500, 501, 502, -1};
    for (int32_t k = 0; k < 4; ++k) row.files[k] = files[k];
    for (int32_t k = 0; k < 3; ++k) row.battle_files[k] = 503 + k;
    *gSceneFileSet = SceneFileSet{};
  }
  void TearDown() override {
    SceneFileSetRelease();
    rig_.Stop();
    GuestTest::TearDown();
  }
  // The archive entry each word requests, 0 for none.
  template <size_t N>
  static std::vector<int32_t> Requested(const rex::be<uint32_t> (&words)[N]) {
    std::vector<int32_t> ids;
    for (const auto& word : words) ids.push_back(word == 0 ? 0 : LoadRequestAt(word).file_id & 0xFFFF);
    return ids;
  }
  static void LoadAll() {
    qvr1::testing::DriveUntil([] { qvr1::testing::LoaderRig::Frame(); },
                              [] { return qvr1::testing::RequestsTaken() == 0 || AllDone(); }, "the scene file set");
  }
  static bool AllDone() {
    const SceneFileSet& f = *gSceneFileSet;
    for (const auto& word : f.requests)
      if (word != 0 && LoadRequestAt(word).state != 3) return false;
    for (const auto& word : f.stage_requests)
      if (word != 0 && LoadRequestAt(word).state != 3) return false;
    return true;
  }
  qvr1::testing::LoaderRig rig_;
};

TEST_F(SceneFileSetTest, ASetFillsItsEntriesInOrderAndNoneAsMinusOne) {
  const std::vector<int32_t> none(15, 0);
  SceneFileSetLoad(-1, 0);
  EXPECT_EQ(Requested(gSceneFileSet->requests), none);
  EXPECT_EQ(Requested(gSceneFileSet->stage_requests), std::vector<int32_t>(7, 0)) << "not even the stage row";
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);

  // Set 3, variant 1: its two pairs, its one further file at 7, its last three after it.
  SceneFileSetLoad(3, 1);
  EXPECT_EQ(Requested(gSceneFileSet->requests),
            (std::vector<int32_t>{628, 629, 630, 631, 0, 0, 0, 823, 853, 878, 903, 0, 0, 0, 0}));
  EXPECT_EQ(Requested(gSceneFileSet->stage_requests), (std::vector<int32_t>{500, 501, 502, 0, 503, 504, 505}))
      << "a stage file of -1 leaves its own entry empty";

  // A set of more than seven pair files and gaps: the gaps take no entry, the eighth pair file none at all.
  SceneFileSetFiles files{};
  files.pairs = 5;
  for (int32_t& id : files.first) id = -1;
  for (int32_t& id : files.second) id = -1;
  for (int32_t i = 0; i < 5; ++i) {
    files.first[5 + i] = 700 + 2 * i;
    files.second[5 + i] = i == 1 ? -1 : 701 + 2 * i;
  }
  files.further[0] = files.further[2] = -1;
  files.further[1] = 800;
  files.further[3] = 801;
  files.last[0] = 802;
  files.last[1] = -1;
  files.last[2] = 803;
  SceneFileSetRequest(&files, 1);
  EXPECT_EQ(Requested(gSceneFileSet->requests),
            (std::vector<int32_t>{700, 701, 702, 704, 705, 706, 707, 800, 801, 802, 0, 803, 0, 0, 0}));
  SceneFileSetRelease();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0) << "the loads over the held sets let them go";
}

TEST_F(SceneFileSetTest, TheTakeOverKeepsSharedHandlesUntilTheReleaseBringsThemToZero) {
  SceneFileSetLoad(0, 0);
  const SceneFileSet before = *gSceneFileSet;
  SceneFileSetTakeData();
  for (int32_t i = 0; i < kSceneFileSetFiles; ++i) {
    EXPECT_EQ(gSceneFileSet->requests[i], before.requests[i]) << "nothing loaded yet: " << i;
    EXPECT_EQ(gSceneFileSet->data[i], 0u) << i;
  }
  LoadAll();
  SceneFileSetTakeData();
  const SceneFileSet& f = *gSceneFileSet;
  int32_t held = 0;
  for (int32_t i = 0; i < kSceneFileSetFiles; ++i) {
    EXPECT_EQ(f.requests[i], 0u) << i;
    EXPECT_EQ(f.data[i] != 0, before.requests[i] != 0) << i;
    if (f.data[i] != 0) {
      EXPECT_EQ(qvr1::testing::HandleReferences(f.data[i]), 1) << i;
    }
    held += f.data[i] != 0;
  }
  for (int32_t j = 0; j < kSceneFileSetStageFiles; ++j) EXPECT_EQ(f.stage_data[j] != 0, j != 3) << j;
  EXPECT_EQ(held, 8);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);

  // Another holder keeps its reference past the release.
  const uint32_t shared = f.data[0];
  LoadedDataAt(shared).count = LoadedDataAt(shared).count + 1;
  SceneFileSetRelease();
  EXPECT_EQ(qvr1::testing::HandleReferences(shared), 1);
  LoaderReleaseData(shared);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
  for (const auto& word : f.data) EXPECT_EQ(word, 0u);
  for (const auto& word : f.stage_data) EXPECT_EQ(word, 0u);

  // A load over a set still held releases it.
  SceneFileSetLoad(1, 0);
  LoadAll();
  SceneFileSetTakeData();
  SceneFileSetLoad(2, 1);
  SceneFileSetRelease();
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
}

}  // namespace
