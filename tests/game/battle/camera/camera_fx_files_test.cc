// The camera data files: each is requested once, slot 1 only with a
// character-15 fighter; the install takes over the handles, prepares the files
// and selects the common model; a refused file leaves its words 0 with its
// data released; the teardown releases everything (before the install it
// closes the requests) and a hard scene switch forgets the words.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/node_pool.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/steps/step_watch.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "tests/game/battle/camera_fx_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

using qvr1::testing::FileBytes;
using qvr1::testing::StepArguments;

class CameraFxFilesTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    recorder_.stand_ins["LoaderRequest"] = [this](StepArguments arguments) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(arguments[0]);
      if (id == kCameraMotionFileIds[0] && model_) return qvr1::testing::LoaderPools::Finished(model_->address());
      const auto file = files_.find(id);
      return file == files_.end() ? kLoaderNoRecord : Requested(file->second);
    };
  }
  void TearDown() override {
    model_.reset();
    CameraFxTest::TearDown();
  }
  // Every camera file well formed: the packages and the common model.
  void AllFiles() {
    files_.insert_or_assign(kCameraFileId, qvr1::testing::TexturePackage());
    for (int32_t slot = 1; slot < 3; ++slot) {
      files_.insert_or_assign(kCameraMotionFileIds[slot], qvr1::testing::TexturePackage());
    }
    model_.emplace(4096);
    const qvr1::testing::NodePlan node{.name = "node"};
    qvr1::testing::WriteModelFile(*model_, {node}, {qvr1::testing::SwitchPlan{-1, {node}}}, 1);
  }
  int32_t Requests() const {
    int32_t n = 0;
    for (const auto& step : recorder_.heard) n += step.name == "LoaderRequest";
    return n;
  }
  static CameraFileWords& Words() { return *gCameraFiles; }

  std::map<int32_t, FileBytes> files_;
  std::optional<qvr1::testing::GuestFile> model_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

TEST_F(CameraFxFilesTest, RequestsEachFileOnceAndSlotOneOnlyForCharacterFifteen) {
  AllFiles();
  CameraFileRequest();
  CameraFileRequest();
  EXPECT_EQ(Requests(), 3);
  EXPECT_NE(Words().file, 0u);
  EXPECT_NE(Words().motion_common, 0u);
  EXPECT_NE(Words().motion_slot[0], 0u);
  EXPECT_EQ(Words().motion_slot[1], 0u);

  Work().fighters[1].character = kCameraMotionSlot1Character;
  CameraMotionRequest();
  EXPECT_EQ(Requests(), 4);
  EXPECT_NE(Words().motion_slot[1], 0u);
}

TEST_F(CameraFxFilesTest, InstallTakesTheHandlesAndTheTeardownReleasesThem) {
  AllFiles();
  Work().fighters[0].character = kCameraMotionSlot1Character;
  CameraFileRequest();
  const int32_t pool_blocks = gPoolState->live_blocks;
  EXPECT_EQ(CameraFileInstall(0), 1);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 4);  // the common model's handle is the test's file's
  EXPECT_NE(Words().file_data, 0u);
  EXPECT_TRUE(PreparedBlockKnown(Words().file_data));
  for (uint32_t data : Words().motion_data) {
    EXPECT_NE(data, 0u);
    EXPECT_TRUE(PreparedBlockKnown(data));
  }
  EXPECT_NE(Words().motion_model, 0u);
  EXPECT_EQ(gPoolState->live_blocks, pool_blocks + 1);

  CameraTerm();
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 1);  // the test's model file's own
  // The selection is freed, and the three packages with their handles' last reference.
  EXPECT_EQ(gPoolState->live_blocks, pool_blocks - 3);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&Words());
  for (size_t i = 0; i < sizeof(CameraFileWords); ++i) ASSERT_EQ(bytes[i], 0) << i;
  // The release closes the node pool until the next camera start opens it.
  EXPECT_EQ(NodePoolAlloc(), 0u);
}

TEST_F(CameraFxFilesTest, ARefusedFileLeavesItsWordsEmpty) {
  files_.insert_or_assign(kCameraFileId, FileBytes(64, "???"));
  files_.insert_or_assign(kCameraMotionFileIds[0], qvr1::testing::TexturePackage());  // no model
  // Slot 0 is not in the archive: its request is refused.
  CameraFileRequest();
  EXPECT_EQ(Words().motion_slot[0], 0u);
  CameraFileInstall(0);
  EXPECT_EQ(Words().file, 0u);
  EXPECT_EQ(Words().file_data, 0u);
  EXPECT_EQ(Words().motion_common, 0u);
  EXPECT_EQ(Words().motion_model, 0u);
  for (uint32_t data : Words().motion_data) EXPECT_EQ(data, 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
}

TEST_F(CameraFxFilesTest, ATeardownBeforeTheInstallClosesTheRequests) {
  AllFiles();
  CameraFileRequest();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 3);
  CameraTerm();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 1);  // the test's model file's own
  EXPECT_EQ(Words().file, 0u);
}

TEST_F(CameraFxFilesTest, ASceneSwitchForgetsTheWordsWithoutReleasing) {
  AllFiles();
  CameraFileRequest();
  CameraFileInstall(0);
  const CameraFileWords held = Words();
  CameraReset();
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&Words());
  for (size_t i = 0; i < sizeof(CameraFileWords); ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(qvr1::testing::HandleReferences(held.file), 1);
  EXPECT_EQ(NodePoolAlloc(), 0u);
  // What the scene switch's reset of the loader and the pool would let go.
  for (uint32_t handle : {uint32_t{held.file}, uint32_t{held.motion_slot[0]}, uint32_t{held.motion_common}}) {
    LoaderReleaseData(handle);
  }
  PoolFree(held.motion_model);
}

}  // namespace
