// The battle scene's stage sub-module and the two lighting operations.
#include <gtest/gtest.h>

#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/render/state/draw_context.h"
#include "game/render/state/light_modes.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/scene/battle_scene/stage/scene_stage.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/scene/battle_scene/sub_module_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Steps;

class StageTest : public qvr1::testing::SubModuleTest {};

TEST_F(StageTest, ACameraSetGoesToTheSingleLightAndTheFourSlots) {
  // The set is built in guest memory because the call takes a guest address, not a host pointer.
  rex::GuestLocal<SceneLightSet> set;
  for (int i = 0; i < 4; ++i) {
    const float f = static_cast<float>(i);
    // The directions differ from slot to slot, so a mixed-up index would show. The w of 0.5
    // matters only for the last slot, where it weights the colour.
    set->direction[i] = Vec4{1.0f + f, 2.0f + f, 3.0f + f, 0.5f};
    set->colour[i] = Vec4{0.125f * (f + 1.0f), 0.25f, 0.375f, 0.5f};
  }
  SceneApplyCameraSet(set.address());
  const DrawContextBlock& draw = *gDrawContext;
  // The single light: the first direction and colour, the last colour as the ambient.
  EXPECT_EQ(float{draw.light_single_matrix.m[0]}, 0.125f * -1.0f);
  // Each direction component goes in negated and multiplied by the matching colour component, here
  // y: 0.25 times -2.0.
  EXPECT_EQ(float{draw.light_single_matrix.m[5]}, 0.25f * -2.0f);
  // The fourth colour's x, 0.125 * 4 = 0.5.
  EXPECT_EQ(float{draw.light_single_matrix.m[12]}, 0.5f);
  // The four slots, each enabled with its own direction and colour.
  EXPECT_TRUE(LightAnyEnabled());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Vec4& d = set->direction[i];
    // The direction table keeps a slot in a column, x at i and z at 8 + i, while the colour table
    // keeps it in a row starting at 4 * i.
    EXPECT_EQ(float{draw.light_dir_table.m[i]}, kLightDirectionScale * d.x);
    EXPECT_EQ(float{draw.light_dir_table.m[8 + i]}, kLightDirectionScale * d.z);
    const float weight = i == 3 ? 0.5f : 1.0f;  // the last slot's colour is weighted by its direction's w
    EXPECT_EQ(float{draw.light_color_table.m[4 * i]}, weight * set->colour[i].x);
  }
  EXPECT_TRUE(recorder_.heard.empty()) << "the lighting is set plainly";
}

struct SelectionCase {
  int32_t stage;
  int32_t variant;
  int32_t cell;    // the light record index the stage table holds
  int32_t record;  // the record returned, -1 none
  bool logged;
};

TEST_F(StageTest, TheSelectedRecordFollowsTheStageTableWithinItsBounds) {
  // The last valid values are stage 18, variant 1 and record 19; one step beyond each gives no
  // record and a log line. A cell of -1 is a regular "none": no record either, but nothing is
  // logged.
  const SelectionCase cases[] = {
      {0, 0, 0, 0, false},  {0, 1, 5, 5, false},  {18, 1, 19, 19, false}, {3, 0, -1, -1, false},
      {0, 0, 20, -1, true}, {19, 0, 0, -1, true}, {0, 2, 0, -1, true},    {-1, 0, 0, -1, true},
  };
  for (const SelectionCase& c : cases) {
    // A new capture for each case, so a line logged by an earlier one is not counted again.
    qvr1::testing::LogCapture log;
    gEffectWork->installed.stage = c.stage;
    gEffectWork->current_index = static_cast<uint32_t>(c.variant);
    // Only pairs inside the table are written; for the others this store would itself land outside
    // it.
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
  // Both draw tasks are still listed after the stop and the release. The three numbers are
  // priority, group bits and class bits.
  EXPECT_EQ(LiveTasks(), (std::vector<LiveTask>{{0x2100, 0x20, 0x80004}, {0x2500, 0x20, 0x80004}}));
}

TEST_F(StageTest, WhilePausedTheStageObjectsStandStillButAreDrawnEveryFrame) {
  BattleSceneStageStart();
  for (const int32_t paused : {0, 1}) {
    gBattleSceneWork->paused = paused;
    // Drops the steps of the start and of the previous pass, so the comparison covers this one
    // frame.
    recorder_.heard.clear();
    RunFrame();
    Steps expected;
    // The update is the only step a pause takes away; the frame begin and both draws stay, in the
    // same order.
    if (paused == 0) expected.push_back("EffectTasksUpdate");
    for (const char* step : {"EffectFrameBegin", "EffectTasksDrawMain", "EffectTasksDrawLayers"})
      expected.push_back(step);
    EXPECT_EQ(recorder_.Names(), expected) << "paused " << paused;
  }
}

}  // namespace
