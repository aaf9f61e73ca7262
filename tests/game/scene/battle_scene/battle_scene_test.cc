// The battle-scene module's work record after a reset, and its own files:
// requested by id, released once, cleared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/scene/battle_scene/battle_scene_files.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/constants.h"
#include "game/scene/flow/records/game_state.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::HandleReferences;
using qvr1::testing::LoaderPools;
using qvr1::testing::StepArguments;

// Fixture for the work record and the file table, without running any task. File requests are
// answered with made-up numbers, while the loader pools provide handles whose reference counts can
// be read.
class BattleSceneTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    noted_.emplace();
    loader_.emplace();
    recorder_.stand_ins.IfAsked("LoaderRequest") = [this](StepArguments arguments) -> std::optional<StepValue> {
      requested_.push_back(std::get<int32_t>(arguments[0]));
      // The size is taken after the push, so the answers are 0x1001, 0x1002 and so on. Each table
      // cell can thus be matched to the request that filled it.
      return uint32_t{0x1000} + static_cast<uint32_t>(requested_.size());
    };
  }

  std::vector<int32_t> requested_;
  std::optional<LoaderPools> loader_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

// The first two fields are what the game state holds before the reset, the last two what the work
// record must hold after it.
struct ResetCase {
  int32_t screen_param;
  uint8_t vibration_byte;
  int16_t player;
  int16_t vibration;
};

TEST_F(BattleSceneTest, AResetUnloadsTheModuleAndTakesThePlayerAndTheVibrationSetting) {
  const ResetCase cases[] = {
      {0, 1, 0, 1},
      {1, 0xFF, 1, -1},    // the setting is sign-extended
      {0x10001, 2, 1, 2},  // the player is the parameter's low 16 bits
  };
  const uint32_t handle = LoaderPools::Handle(1);
  for (const ResetCase& c : cases) {
    // Filling the record with 0x5A makes sure that the values checked below, zeros included, were
    // written by the reset and not left over.
    std::memset(static_cast<void*>(gBattleSceneWork.get()), 0x5A, sizeof(BattleSceneWork));
    *gBattleSceneActive = gBattleSceneWork.address();
    (*gBattleSceneFiles)[2].handles[1] = handle;
    gGameState->screen_param = c.screen_param;
    gGameState->settings.pad_maps[c.player][1] = c.vibration_byte;
    BattleSceneReset();
    const BattleSceneWork& work = *gBattleSceneWork;
    EXPECT_EQ(*gBattleSceneActive, 0u);
    EXPECT_EQ(work.variant, -1);
    EXPECT_EQ(work.phase, -1);
    EXPECT_EQ(work.exit_code, 2);
    EXPECT_EQ(work.player, c.player);
    EXPECT_EQ(work.vibration_setting, c.vibration);
    EXPECT_EQ(work.retry_count, 0);
    EXPECT_EQ(work.interface_record.time_display, 0);
    EXPECT_EQ((*gBattleSceneFiles)[2].handles[1], 0u) << "the handles are cleared, not released";
  }
  // The count is still 1 after three resets that each dropped the word. A reset therefore must not
  // be used in place of BattleSceneReleaseFileData, or the reference stays held.
  EXPECT_EQ(HandleReferences(handle), 1);
}

TEST_F(BattleSceneTest, APlayerWithoutAPadMapReadsAsVibrationOffAndIsLogged) {
  qvr1::testing::LogCapture log;
  // There is no pad map for player 7. The number is kept as the player, and the setting becomes 0
  // instead of being read from beyond the maps.
  gGameState->screen_param = 7;
  BattleSceneReset();
  EXPECT_EQ(gBattleSceneWork->player, 7);
  EXPECT_EQ(gBattleSceneWork->vibration_setting, 0);
  EXPECT_TRUE(log.ContainsPrefix("the battle scene's player 7 has no pad map"));
}

TEST_F(BattleSceneTest, TheFilesAreRequestedInTableOrderAndTheLastThirdColumnRequestIsWaitedFor) {
  BattleSceneReset();
  BattleSceneRequestFiles();
  // The expected order is row by row and left to right, leaving out the cells that hold
  // kBattleSceneNoFile.
  std::vector<int32_t> table;
  for (const auto& row : kBattleSceneFileIds) {
    for (int32_t id : row) {
      if (id != kBattleSceneNoFile) table.push_back(id);
    }
  }
  EXPECT_EQ(requested_, table);
  EXPECT_EQ(recorder_.ArgumentsOf("LoaderRequest"),
            (std::vector<StepValue>{kBattleSceneFileIds[0][0], 0u, int32_t{1}}));
  EXPECT_EQ(gBattleSceneWork->files.address(), gBattleSceneFiles.address());
  EXPECT_EQ((*gBattleSceneFiles)[0].handles[0], 0x1001u);
  // 0x100C is the twelfth answer, so the third column of the fourth row was the twelfth request.
  // The same number has to be the one waited for.
  EXPECT_EQ((*gBattleSceneFiles)[3].handles[2], 0x100Cu);
  EXPECT_EQ(gBattleSceneWork->last_file_request, 0x100Cu);
}

TEST_F(BattleSceneTest, ReleasingFreesEachHeldHandleOnceAndClearsIt) {
  BattleSceneReset();
  // The first handle starts with two references and the second with one, so one release leaves 1
  // on the first and ends the second, which then reads -1.
  const uint32_t first = LoaderPools::Handle(2), second = LoaderPools::Handle(1);
  (*gBattleSceneFiles)[0].handles[2] = first;
  (*gBattleSceneFiles)[3].handles[0] = second;
  BattleSceneReleaseFileData();
  // The second call finds only zeros. If the first had not cleared the words, the first handle
  // would lose its other reference too.
  BattleSceneReleaseFileData();
  EXPECT_EQ(HandleReferences(first), 1) << "released once";
  EXPECT_EQ(HandleReferences(second), -1);
  for (const BattleSceneFileEntry& entry : *gBattleSceneFiles) {
    for (const auto& handle : entry.handles) EXPECT_EQ(handle, 0u);
  }
}

}  // namespace
