// The battle entry hands the arguments -2 and -1 to the battle-scene module
// and leaves it alone otherwise; without a fighting battle its start and
// teardown reach the module only while it is loaded; the round set-up puts the
// services back in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/battle/control/battle_load.h"
#include "game/battle/control/battle_setup.h"
#include "game/battle/control/battle_start.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

class BattleEntryTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    noted_.emplace();
    recorder_.stand_ins["LoaderRequest"] = qvr1::testing::Gives(0u);
    SceneLightPoolInit();
    BattleSceneReset();
    *gBattleWork = 0;  // a fixed-address word: an earlier case's battle may still be in it
  }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(BattleEntryTest, MinusTwoAndMinusOneLoadTheModuleAndOtherArgumentsDoNot) {
  struct Case {
    int32_t argument;
    int32_t variant;
  };
  for (const Case c : {Case{-2, 0}, Case{-1, 1}, Case{0, -1}, Case{-3, -1}, Case{1, -1}}) {
    BattleSceneReset();
    BattleLoad(c.argument);
    EXPECT_EQ(gBattleSceneWork->variant, c.variant) << "argument " << c.argument;
    EXPECT_EQ(gBattleSceneActive->address() != 0u, c.variant >= 0) << "argument " << c.argument;
  }
}

TEST_F(BattleEntryTest, StartAndTeardownReachOnlyALoadedModule) {
  BattleStart();
  BattleTeardown();
  EXPECT_TRUE(LivePriorities().empty());
  BattleLoad(-1);
  BattleStart();
  EXPECT_EQ(LivePriorities(), std::vector<uint32_t>{0x6000}) << "the wait for the module's files";
  BattleTeardown();
  TaskRunAll();
  EXPECT_TRUE(LivePriorities().empty());
  EXPECT_EQ(gBattleSceneWork->variant, -1) << "released";
}

TEST_F(BattleEntryTest, TheSystemsResetForgetsTheBattleWork) {
  BattleLoad(0);
  ASSERT_NE(*gBattleWork, 0u);
  BattleSystemsReset();
  EXPECT_EQ(*gBattleWork, 0u);
}

// The round set-up stops a running battle script, resets the round state and
// puts the services back in their order before it enters the round's phase.
TEST_F(BattleEntryTest, SetupRestartsTheServicesInOrder) {
  const qvr1::testing::Steps services = {
      "ScriptContextStop", "FighterResetAll", "FighterPrepareRound",   "BattleFxCameraReset",     "EffectSystemRestart",
      "HudRestart",        "CameraStart",     "SceneBattleRoundReset", "FighterObjectPoolsReset", "FxRestart",
      "AttachPartsStart",  "ComAiStart",      "BattleFxKillAll",       "RoundEnterCurrentPhase"};
  for (const char* skipped : {"ScriptContextStop", "RoundEnterCurrentPhase"}) {
    recorder_.stand_ins[skipped] = qvr1::testing::kSkip;
  }
  for (const int16_t script : {int16_t{0}, int16_t{1}}) {
    recorder_.heard.clear();
    BattleLoad(0);
    gBattleWorkBlock->script_active = script;
    gBattleWorkBlock->script_context = 1;
    BattleSetup();
    qvr1::testing::Steps heard;
    for (const std::string& name : recorder_.Names()) {
      if (std::find(services.begin(), services.end(), name) != services.end()) heard.push_back(name);
    }
    EXPECT_EQ(heard, qvr1::testing::Steps(services.begin() + (script != 0 ? 0 : 1), services.end())) << script;
    *gBattleWork = 0;
  }
}

}  // namespace
