// The battle scene's stage sub-module and the two lighting operations.
#include <gtest/gtest.h>

#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/scene/battle_scene/stage/scene_stage.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/scene/battle_scene/sub_module_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using qvr1::testing::Steps;

class StageTest : public qvr1::testing::SubModuleTest {};

TEST_F(StageTest, ACameraSetGoesToTheSingleLightAndTheFourSlotsInOrder) {
  rex::GuestLocal<SceneLightSet> set;
  const uint32_t s = set.address();
  SceneApplyCameraSet(s);
  ASSERT_EQ(recorder_.Names(),
            (Steps{"LightBuildSingle", "LightSetSlot", "LightSetSlot", "LightSetSlot", "LightSetSlot"}));
  EXPECT_EQ(recorder_.heard[0].arguments, (std::vector<StepValue>{s, s + 64, s + 112}));
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(recorder_.heard[1 + i].arguments,
              (std::vector<StepValue>{int32_t(i), int32_t{1}, s + 16 * i, s + 64 + 16 * i}))
        << "slot " << i;
  }
}

struct SelectionCase {
  int32_t stage;
  int32_t variant;
  int32_t cell;    // the light record index the stage table holds
  int32_t record;  // the record returned, -1 none
  bool logged;
};

TEST_F(StageTest, TheSelectedRecordFollowsTheStageTableWithinItsBounds) {
  const SelectionCase cases[] = {
      {0, 0, 0, 0, false},  {0, 1, 5, 5, false},  {18, 1, 19, 19, false}, {3, 0, -1, -1, false},
      {0, 0, 20, -1, true}, {19, 0, 0, -1, true}, {0, 2, 0, -1, true},    {-1, 0, 0, -1, true},
  };
  for (const SelectionCase& c : cases) {
    qvr1::testing::LogCapture log;
    gEffectWork->installed.stage = c.stage;
    gEffectWork->current_index = static_cast<uint32_t>(c.variant);
    if (c.stage >= 0 && c.stage < kStageCount && c.variant >= 0 && c.variant < kStageVariants) {
      (*gStageInfo)[c.stage].variants[c.variant].light_record = c.cell;
    }
    const uint32_t expected = c.record < 0 ? 0u : rex::GuestAddressOf(&(*gStageLightRecords)[c.record]);
    EXPECT_EQ(SceneGetSelectedRecord(), expected) << "stage " << c.stage << " variant " << c.variant;
    EXPECT_EQ(log.ContainsPrefix("SceneGetSelectedRecord:"), c.logged) << "stage " << c.stage;
  }
}

TEST_F(StageTest, TheStageIsRequestedInstalledStartedFrozenWithTwoDrawTasksStoppedAndReleased) {
  BattleSceneStageLoad();
  BattleSceneStageBind();
  BattleSceneStageStart();
  BattleSceneStageStop();
  BattleSceneStageRelease();
  EXPECT_EQ(recorder_.Names(), (Steps{"EffectStageRequest", "EffectStageInstall", "EffectSystemStart",
                                      "EffectSystemStop", "EffectSystemRelease"}));
  EXPECT_EQ(recorder_.ArgumentsOf("EffectStageRequest"), (std::vector<StepValue>{int32_t{0}}));
  EXPECT_EQ(recorder_.ArgumentsOf("EffectSystemStart"), (std::vector<StepValue>{int32_t{1}}));
  EXPECT_EQ(LiveTasks(), (std::vector<LiveTask>{{0x2100, 0x20, 0x80004}, {0x2500, 0x20, 0x80004}}));
}

TEST_F(StageTest, WhilePausedTheStageObjectsStandStillButAreDrawnEveryFrame) {
  BattleSceneStageStart();
  for (const int32_t paused : {0, 1}) {
    gBattleSceneWork->paused = paused;
    recorder_.heard.clear();
    RunFrame();
    Steps expected = {"LightBuildSingle", "LightSetSlot", "LightSetSlot", "LightSetSlot", "LightSetSlot"};
    if (paused == 0) expected.push_back("EffectTasksUpdate");
    for (const char* step : {"EffectFrameBegin", "EffectTasksDrawMain", "EffectTasksDrawLayers"})
      expected.push_back(step);
    EXPECT_EQ(recorder_.Names(), expected) << "paused " << paused;
  }
}

}  // namespace
