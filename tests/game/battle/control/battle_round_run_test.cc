// A whole battle with the stage absent: the battle loaded for a versus game of
// two computer fighters, its files served by the real loader from a test
// archive, started, and run on the real task list with every stage entry of
// the module table empty and the image's own copies of the battle's function
// tables overwritten. The round passes the intro and the ready call, a decision
// ends the fight, the result and the after-battle menu follow, the menu's
// choice reaches the flow, and the teardown leaves nothing behind; a battle of
// game mode 5's series, won or lost, hands its result to the series.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/control/battle_load.h"
#include "game/battle/control/battle_setup.h"
#include "game/battle/control/battle_start.h"
#include "game/battle/control/round_flow.h"
#include "game/battle/control/round_judges.h"
#include "game/battle/menu/battle_menu_open.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_words.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"
#include "rex/memory/guest_layout.h"
#include "tests/game/battle/control/battle_test_archive.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/image_tables/battle_image_tables.h"

// The after-battle menu's opening, its drawing tasks ended at once.
void RoundRunMenuOpen(uint32_t args) {
  BattleMenuOpen(args);
  TaskKillGroup(kHudGroup, kHudDrawClass, kKillAllClassBits);
}
REX_FUNC(RoundRunMenuOpen);

namespace {

using qvr1::testing::kSkip;

// The versus game and its layout of two computer fighters.
constexpr int32_t kVersusMode = 2;
constexpr int32_t kBothComputerLayout = 3;
constexpr int32_t kVersusWonScene = 5;
constexpr int32_t kVersusNextScene = 13;
// Game mode 5's series: a won battle goes on to the series' next position
// (scene 29, page C's tally), a lost one to screen G (scene 31).
constexpr int32_t kSeriesMode = 5;
constexpr int32_t kSeriesNextScene = 29;
constexpr int32_t kSeriesLostScene = 31;
constexpr uint32_t kOverwritten = 0xDEADBEEF;
// The image's copy of the start's install steps (one word a step, 0 ending
// them), after the default view record; the read-only data before the code
// holds the other constant tables (the data preparation's tags among them).
constexpr uint32_t kImageInstallSteps = 0x822F5800;
constexpr uint32_t kImageInstallStepsWindow = 0x100;

// Whether a global with a fixed address lies in [begin, end).
bool FixedGlobalIn(uint32_t begin, uint32_t end) {
  for (const rex::GuestGlobalSlot* slot : rex::GuestGlobals::Instance().slots()) {
    const uint32_t at = slot->fixed_address;
    if (at != 0 && at < end && at + slot->size > begin) return true;
  }
  return false;
}

void Overwrite(uint32_t begin, uint32_t end) {
  for (uint32_t at = begin; at < end; at += 4) {
    if (!FixedGlobalIn(at, at + 4)) rex::Store<uint32_t>(at, kOverwritten);
  }
}

class BattleRoundRunTest : public qvr1::testing::BattleArchiveTest {
 protected:
  void SetUp() override {
    BattleArchiveTest::SetUp();
    Overwrite(rex::memory::kImageBase, rex::memory::kImageCodeBase);
    Overwrite(kImageInstallSteps, kImageInstallSteps + kImageInstallStepsWindow);
    for (const qvr1::testing::ImageWord& word : qvr1::testing::BattleImageWords()) {
      rex::Store<uint32_t>(word.address, word.value);
    }
    for (int32_t character : {0, 1}) {
      qvr1::testing::RowOfBattleArchiveFiles(character, qvr1::testing::kBattleArchiveMotionTable);
    }
    for (uint32_t slot = kModuleEffectStageRequest; slot <= kModuleEffectMatrixSetup; ++slot) {
      gSceneModules->slots[slot] = 0u;
    }
    gGameState->game_mode = kVersusMode;
    gGameState->controller_layout = kBothComputerLayout;
    gGameState->fighters[0] = 0;
    gGameState->fighters[1] = 1;
    gGameState->stage_id = 0;
    // The sound driver finishes a bank load at once; the drawing (the HUD's tasks among it) and the flow's cover
    // stand in.
    for (const char* skipped :
         {"SoundCommandLoadBank", "ModelQueueFlush", "PrimGroupRun", "TransitionStartCover", "HudStart"}) {
      recorder_.stand_ins[skipped] = kSkip;
    }
    // The after-battle menu opens through its event's word, here a routine that ends its window and backdrop as
    // soon as they are made: they draw, and this run's renderer has no device; its control goes on and the test
    // chooses for it.
    BattleEventHandlersFill();
    menu_open_ = gBattleEventHandlers->slots[kEventMenuOpen];
    gBattleEventHandlers->slots[kEventMenuOpen] = rex::GuestAddressOfFunction<&RoundRunMenuOpen>();
    // The round's phases run here, so that the steps they take are heard (a step's own steps are not).
    recorder_.stand_ins["RoundEnterCurrentPhase"] = [](qvr1::testing::StepArguments arguments) {
      RoundEnterCurrentPhase(std::get<uint32_t>(arguments[0]));
      return std::optional<StepValue>(std::monostate{});
    };
    recorder_.stand_ins["RoundStepCurrentPhase"] = [](qvr1::testing::StepArguments arguments) {
      RoundStepCurrentPhase(std::get<uint32_t>(arguments[0]));
      return std::optional<StepValue>(std::monostate{});
    };
  }

  void TearDown() override {
    gBattleEventHandlers->slots[kEventMenuOpen] = menu_open_;
    BattleArchiveTest::TearDown();
  }

  static BattleWork& Work() { return *gBattleWorkBlock; }
  // One frame: the loader, then the task list; the phases met are noted.
  void Frame() {
    qvr1::testing::LoaderRig::Frame();
    TaskRunAll();
    if (*gBattleWork == 0u) return;
    const uint8_t phase = Work().round_phase;
    if (phases_.empty() || phases_.back() != phase) phases_.push_back(phase);
  }
  // The scenes the flow was asked for after the battle, in order.
  static std::vector<int32_t> PostedScenes() {
    std::vector<int32_t> scenes;
    for (const int32_t scene : {int32_t{*gSceneRequest}, int32_t{*gScenePending}}) {
      if (scene != kNoScene) scenes.push_back(scene);
    }
    return scenes;
  }
  void RunUntilPhase(RoundPhase phase, const char* what) {
    qvr1::testing::DriveUntil([this] { Frame(); }, [&] { return *gBattleWork != 0u && Work().round_phase == phase; },
                              what);
  }

  std::vector<uint8_t> phases_;
  uint32_t menu_open_ = 0;  // the menu event's word as the game fills it
};

TEST_F(BattleRoundRunTest, ARoundRunsFromTheIntroToTheFlowsResultWithoutTheStage) {
  enum class Decision { kForcedWinner0, kFighter1Down };  // fighter 0 wins either way
  struct Case {
    Decision decision;
    int32_t menu_choice;
    uint8_t result_kind;
    int32_t flow_scene;  // the scene the versus game's flow posts for the battle's result
  };
  // A won battle goes to scene 5; any other result of a versus game to scene 13.
  for (const Case c : {Case{Decision::kForcedWinner0, kMenuChoiceLeave, kResultForced, kVersusWonScene},
                       Case{Decision::kFighter1Down, kMenuChoiceEnd, kResultKnockOut, kVersusNextScene}}) {
    SCOPED_TRACE(testing::Message() << "menu choice " << c.menu_choice);
    phases_.clear();
    recorder_.heard.clear();
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
    BattleIf().menu_choice = kBattleMenuOpen;
    BattleLoad(0);
    ASSERT_EQ(Work().params.battle_kind, 1);
    BattleStart();
    ASSERT_NO_FATAL_FAILURE(RunUntilPhase(kRoundFight, "the fight"));
    EXPECT_EQ(phases_, (std::vector<uint8_t>{kRoundIntro, kRoundReady, kRoundFight}));
    for (const FighterWork& fighter : Work().fighters) {
      EXPECT_EQ(fighter.command.pad_slot, kFighterComputerPad) << "both fighters are the computer's";
    }
    if (c.decision == Decision::kForcedWinner0) {
      Work().forced_winner = 1;
    } else {
      Work().fighters[0].max_health = 100.0f;
      Work().fighters[0].health = 60.0f;  // hurt: a knock-out, not a perfect one
      Work().fighters[1].round_state = kFighterRoundDown;
    }
    ASSERT_NO_FATAL_FAILURE(RunUntilPhase(kRoundMenu, "the after-battle menu"));
    EXPECT_EQ(Work().winner, 0);
    EXPECT_EQ(Work().result_kind, c.result_kind);
    EXPECT_TRUE(PostedScenes().empty()) << "nothing reaches the flow before the menu";
    BattleIf().menu_choice = c.menu_choice;
    ASSERT_NO_FATAL_FAILURE(RunUntilPhase(kRoundExit, "the exit"));
    EXPECT_EQ(phases_, (std::vector<uint8_t>{kRoundIntro, kRoundReady, kRoundFight, kRoundDecided, kRoundResult,
                                             kRoundMenu, kRoundExit}));
    EXPECT_EQ(PostedScenes(), std::vector<int32_t>{c.flow_scene});

    BattleTeardown();
    qvr1::testing::ExpectBattleLeftNothing();
    for (uint32_t slot = kModuleEffectStageRequest; slot <= kModuleEffectMatrixSetup; ++slot) {
      EXPECT_EQ(gSceneModules->slots[slot], 0u) << "stage entry " << slot;
    }
  }
}

// A battle of game mode 5's series, the human's against the computer's, runs
// from its intro to its result and hands that to the series: a win counts and
// goes on to the next position, a loss leaves for screen G.
TEST_F(BattleRoundRunTest, ASeriesBattleRunsToItsResultAndTheSeriesGoesOnByIt) {
  struct Case {
    int32_t fighter_down;
    int32_t flow_scene;
    int32_t wins;
  };
  for (const Case c : {Case{1, kSeriesNextScene, 1}, Case{0, kSeriesLostScene, 0}}) {
    SCOPED_TRACE(testing::Message() << "fighter " << c.fighter_down << " down");
    phases_.clear();
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
    gGameState->game_mode = kSeriesMode;
    gGameState->screen_param = 0;  // the human's pad
    gGameState->win_counter = 0;
    BattleLoad(0);
    ASSERT_EQ(Work().params.battle_kind, 3) << "the series' points battle";
    BattleStart();
    ASSERT_NO_FATAL_FAILURE(RunUntilPhase(kRoundFight, "the fight"));
    Work().fighters[c.fighter_down].round_state = kFighterRoundDown;
    ASSERT_NO_FATAL_FAILURE(RunUntilPhase(kRoundExit, "the exit"));
    EXPECT_EQ(phases_,
              (std::vector<uint8_t>{kRoundIntro, kRoundReady, kRoundFight, kRoundDecided, kRoundResult, kRoundExit}));
    EXPECT_EQ(PostedScenes(), std::vector<int32_t>{c.flow_scene});
    EXPECT_EQ(gGameState->win_counter, c.wins);

    BattleTeardown();
    qvr1::testing::ExpectBattleLeftNothing();
  }
}

}  // namespace
