// The stage under the battle: with the stage's words of the scene flow filled,
// the battle's set-up requests the stage and its three battle files, the
// battle's stage answers wait for the loads, the battle scene's bind installs
// the stage, and a fighter's ground query answers the stage's height.
#include <gtest/gtest.h>

#include "game/battle/control/battle_load.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/stage_answers.h"
#include "game/scene/battle_scene/stage/scene_stage.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_loading.h"
#include "game/stage/records/constants.h"
#include "game/stage/scene_join.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/services/loader_rig.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/guest/drive_until.h"

namespace qvr1::testing {
namespace {

class StageBattleTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StageJoinSceneFlow();
    for (const char* skipped : {"BattleInterfaceInit", "ComAiInit", "FxLoadFighterEffectFiles"}) {
      recorder_.stand_ins[skipped] = kSkip;
    }
  }
  void TearDown() override {
    EffectSystemShutdown();
    *gBattleWork = 0;
    StageTest::TearDown();
  }
};

TEST_F(StageBattleTest, TheBattlesSetUpLoadsTheStageTheSceneInstallsItAndAFighterStandsOnItsGround) {
  rex::GuestLocal<BattleParams> params;
  *params = BattleParamsDefaults();
  params->stage = 0;
  BattleWorkSetup(params.address(), 0);
  EXPECT_EQ(gEffectWork->pending.stage, 0);
  EXPECT_EQ(gEffectWork->stage_active, 1);
  EXPECT_EQ(BattleStageLoadCheck(), 0) << "the stage's files are on their way";
  const SoundBankSet& stage_bank = gBattleWorkBlock->sound_bank_sets[0];
  for (const auto& request : stage_bank.files) EXPECT_NE(uint32_t{request}, 0u) << "the stage's battle files";

  DriveUntil([] { LoaderRig::Frame(); }, [] { return BattleStageLoadCheck() == 1; }, "the stage's files");
  // The battle scene's bind installs the stage through the stage's module entry.
  BattleSceneStageBind();
  EXPECT_EQ(gEffectWork->installed.stage, 0);
  EXPECT_NE(gEffectWork->installed.entries, 0u);
  EXPECT_EQ(BattleStageFogPreset(),
            qvr1::stage::kFogPresets + 20u * static_cast<uint32_t>(kStageFogPreset[0]));  // an active stage's answer

  EffectSystemStart(0);
  FighterWork& fighter = gBattleWorkBlock->fighters[0];
  fighter.ref_points[0] = Vec4{50.0f, 20.0f, -50.0f, 1.0f};
  FighterQueryStage(rex::GuestAddressOf(&fighter));
  EXPECT_EQ(static_cast<float>(fighter.floor_height), 5.0f);
}

}  // namespace
}  // namespace qvr1::testing
