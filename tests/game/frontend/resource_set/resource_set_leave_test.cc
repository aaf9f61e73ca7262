// The resource-set screen's confirm and leave: the confirm remembers the
// variant and starts the cover; on the 100th frame after it (and only then) the
// set is released, the stage table's entry of the variant goes into the game
// state and the battle parameters, and the front menu's entry mode picks the
// scene posted; with the rules switch on the stage's files are asked for
// instead; the alternate mode draws its candidate and column at random.
#include <gtest/gtest.h>

#include "game/battle/state/battle_work.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/resource_set/constants.h"
#include "game/frontend/resource_set/front_set_leave.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/services/effects/effect_tasks.h"
#include "tests/game/frontend/resource_set/resource_set_fixture.h"
#include "tests/game/services/loader_counts.h"

namespace {

using qvr1::testing::RequestsTaken;

class FrontSetLeaveTest : public qvr1::testing::ResourceSetTest {
 protected:
  void SetUp() override {
    ResourceSetTest::SetUp();
    for (int32_t v = 0; v < kFrontSetVariants; ++v) {
      (*gFrontSetStageTable)[v][0] = 2 * v;
      (*gFrontSetStageTable)[v][1] = 2 * v + 1;
    }
    *gSceneRequest = -1;
    gFrontMenu->variant = 2;
    FrontResourceSetLoad();
  }
  // The screen task confirming; the set holds it as its task 0, as the screen makes it.
  uint32_t Confirm() {
    const uint32_t task =
        TaskCreateNamed(rex::GuestAddressOfFunction<&FrontSetStateConfirm>(), 0, 0x6000, 8, 8, "resource set screen");
    gFrontResourceSet->tasks[kFrontSetScreenTask] = task;
    TaskRunAll();
    return task;
  }
  static void Frames(int n) {
    for (int f = 0; f < n; ++f) TaskRunAll();
  }
};

TEST_F(FrontSetLeaveTest, TheHundredthFrameReleasesTheSetStoresTheStageAndPostsTheMenusScene) {
  struct Case {
    uint8_t entry_mode;
    int32_t scene;
  };
  for (const Case c : {Case{2, 14}, Case{4, 20}, Case{3, -1}}) {
    SCOPED_TRACE(c.entry_mode);
    *gSceneRequest = -1;
    gFrontMenu->variant = c.entry_mode;
    gFrontResourceSet->variant = 6;
    gFrontResourceSet->alt_mode = 1;  // no cursor to place: the screen's group is not there
    gFrontResourceSet->level = 1;     // the one candidate is variant 4
    const uint32_t task = Confirm();
    EXPECT_EQ(*gFrontSetLastVariant, 6);
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, rex::GuestAddressOfFunction<&FrontSetStateLeave>());
    Frames(resource_set::kLeaveFrames - 1);
    EXPECT_EQ(RequestsTaken(), kFrontSetFiles) << "frames 1 to 99 change nothing";
    EXPECT_EQ(*gSceneRequest, -1);
    TaskRunAll();
    EXPECT_EQ(RequestsTaken(), 0) << "the set released";
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskDead) << "with the screen task";
    const int32_t stage = gGameState->stage_id;
    EXPECT_TRUE(stage == 8 || stage == 9) << "variant 4's row";
    EXPECT_EQ(gBattleWorkBlock->params.stage, stage);
    EXPECT_EQ(*gSceneRequest, c.scene);
    FrontResourceSetLoad();
  }
}

TEST_F(FrontSetLeaveTest, TheSelectionsVariantAndColumnPickTheStage) {
  gFrontResourceSet->alt_mode = 0;
  gFrontResourceSet->variant = 6;
  gFrontResourceSet->sub_choice = 1;
  (*gFrontSetStageTable)[6][1] = 0x1F3;
  // The confirm's cursor needs the screen's group; the leave alone is what is checked here.
  const uint32_t task =
      TaskCreateNamed(rex::GuestAddressOfFunction<&FrontSetStateLeave>(), 0, 0x6000, 8, 8, "resource set screen");
  gFrontResourceSet->tasks[kFrontSetScreenTask] = task;
  Frames(resource_set::kLeaveFrames);
  EXPECT_EQ(gGameState->stage_id, 0x1F3);
  EXPECT_EQ(gBattleWorkBlock->params.stage, 0xF3) << "the low byte";
  EXPECT_EQ(*gSceneRequest, 14);
}

TEST_F(FrontSetLeaveTest, TheAlternateModeDrawsACandidateAmongTheFirstLevelAndAColumn) {
  constexpr int32_t kOrder[] = {4, 3, 5, 2, 6, 1, 7, 0, 8};
  for (uint32_t seed : {0x2545F491u, 0x12345678u, 0xDEADBEEFu, 0x00000001u}) {
    for (int32_t level : {1, 5, 9}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " level " << level);
      *gRandomSeed = seed;
      const uint32_t first = RandomBits(32), second = RandomBits(32);
      const int32_t expected = (*gFrontSetStageTable)[kOrder[first % static_cast<uint32_t>(level)]][second & 1];
      *gRandomSeed = seed;
      gFrontResourceSet->alt_mode = 1;
      gFrontResourceSet->level = level;
      Confirm();
      Frames(resource_set::kLeaveFrames);
      EXPECT_EQ(gGameState->stage_id, expected);
      FrontResourceSetLoad();
    }
  }
}

TEST_F(FrontSetLeaveTest, WithTheRulesSwitchOnTheStagesFilesAreAskedForAndNoSceneIsPosted) {
  gGameState->settings.rules_switch = 1;
  gFrontResourceSet->alt_mode = 1;
  gFrontResourceSet->level = 1;
  Confirm();
  Frames(resource_set::kLeaveFrames);
  EXPECT_EQ(*gSceneRequest, -1);
  EXPECT_EQ(gEffectWork->stage_active, 1u);
  EXPECT_EQ(gEffectWork->pending.stage, gGameState->stage_id);
}

}  // namespace
