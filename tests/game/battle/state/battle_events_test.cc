// The battle events' dispatcher: the last id, the ids battle mode 5 drops, the
// ids it refuses, the words as the raisers pass them by value; and the battle
// scene's words of the events and the menu's choice, which the fight's pause
// raises and reads.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "game/battle/battle_by_value.h"
#include "game/battle/control/battle_pause.h"
#include "game/battle/scene_join.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_work.h"
#include "game/services/input/pads.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"

namespace {

using qvr1::testing::HeardEvent;
using qvr1::testing::HeardEvents;
using Words = std::array<uint32_t, 4>;

class BattleEventsTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    qvr1::testing::HearEveryEvent();
  }
};

TEST_F(BattleEventsTest, ShapeModeDropsItsIdsAfterRecordingThem) {
  struct Case {
    int32_t id;
    bool dropped_in_mode5;
  };
  // In mode 5 a dropped id such as 4 is still stored as the last id but reaches no handler; modes
  // 0 and 4 pass all of these ids on.
  const Case cases[] = {{0, false}, {3, false},  {4, true},   {5, true},  {6, false},  {7, true},
                        {12, true}, {16, true},  {17, false}, {18, true}, {19, false}, {20, true},
                        {21, true}, {22, false}, {23, false}, {24, true}, {25, false}, {34, false}};
  for (const int16_t mode : {int16_t{0}, int16_t{4}, int16_t{5}}) {
    BattleIf().mode = mode;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " id " << c.id);
      // Clearing the list makes its size count this raise alone, and -7 matches no case, so
      // reading c.id back shows that this raise stored it.
      HeardEvents().clear();
      *gBattleEventId = -7;
      BattleRaiseEventValue(c.id, 1);
      EXPECT_EQ(*gBattleEventId, c.id);
      EXPECT_EQ(HeardEvents().size(), mode == 5 && c.dropped_in_mode5 ? 0u : 1u);
    }
  }
}

TEST_F(BattleEventsTest, IdsOutsideTheTableAreRefused) {
  *gBattleEventId = 9;
  // -1 and 35 lie just outside the ids 0 to 34, and 0x10000 would turn into 0 if cut to 16 bits.
  // The last id stays 9, so a refusal comes before the store, unlike a drop in mode 5.
  for (const int32_t id : {-1, 35, 0x10000}) {
    BattleRaiseEvent(id, ByValueWords(1), 0);
    EXPECT_EQ(*gBattleEventId, 9) << id;
  }
  EXPECT_TRUE(HeardEvents().empty());
}

TEST_F(BattleEventsTest, HandlersReadTheWordsAsRaised) {
  BattleRaiseEvent(kEventComboCount, ByValueWords(1, 7), 0);
  // The two arguments carry two words each, in order, so the handler sees {0, 250, 900,
  // 0xDEADBEEF}; a plain 0 as the last argument gives two zero words.
  BattleRaiseEvent(23, ByValueWords(0, 250), ByValueWords(900, 0xDEADBEEF));
  BattleRaiseEventValue(kEventRoundFlag, 1);
  ASSERT_EQ(HeardEvents().size(), 3u);
  EXPECT_EQ(HeardEvents()[0].id, kEventComboCount);
  EXPECT_EQ(HeardEvents()[0].words, (Words{1, 7, 0, 0})) << "event 18 is {opponent, count}";
  EXPECT_EQ(HeardEvents()[1].words, (Words{0, 250, 900, 0xDEADBEEF}));
  EXPECT_EQ(HeardEvents()[2].words, (Words{1, 0, 0, 0}));
}

TEST_F(BattleEventsTest, AnEmptySlotCallsNothing) {
  gBattleEventHandlers->slots[kEventFight] = 0;
  BattleRaiseEventValue(kEventFight, 1);
  // An empty slot is skipped only after the id is stored, as with a dropped id.
  EXPECT_EQ(*gBattleEventId, kEventFight);
  EXPECT_TRUE(HeardEvents().empty());
}

// The fight's pause raises and reads through the battle scene's words, as the battle scene does.
class SceneWordsTest : public BattleEventsTest {
 protected:
  void SetUp() override {
    BattleEventsTest::SetUp();
    BattleJoinSceneFlow();
    noted_.emplace();
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    // Pad p serves player p and counts as answered, so with the pad slots set below a press on pad
    // 0 belongs to fighter 0.
    for (uint32_t p = 0; p < kPadCount; ++p) {
      gPadBlock->player_map[p] = static_cast<int32_t>(p);
      gPadBlock->records[p].status = kPadStatusAnswered;
    }
    Work().fighters[0].command.pad_slot = 0;
    Work().fighters[1].command.pad_slot = 1;
    // Watched steps are skipped by default. The two with an empty answer go on to the real
    // routine, which the menu event needs to reach the recorded handlers.
    recorder_.otherwise = qvr1::testing::kSkip;
    recorder_.stand_ins.IfAsked("BattleRaiseEvent") = [](qvr1::testing::StepArguments) { return std::nullopt; };
    recorder_.stand_ins["BattleGetSubMode"] = [](qvr1::testing::StepArguments) { return std::nullopt; };
  }
  void TearDown() override {
    *gBattleWork = 0;
    BattleEventsTest::TearDown();
  }
  static BattleWork& Work() { return *gBattleWorkBlock; }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(SceneWordsTest, ThePauseOpensTheMenuAndFollowsItsChoice) {
  gPadBlock->records[0].pressed = PadBtnStart;
  ASSERT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kPaused);
  ASSERT_EQ(HeardEvents().size(), 1u);
  EXPECT_EQ(HeardEvents()[0].id, kEventMenuOpen);
  // The event carries the guest address of menu_request, not its contents; who is 0 because pad 0
  // pressed Start.
  EXPECT_EQ(HeardEvents()[0].words[0], rex::GuestAddressOf(&Work().menu_request));
  EXPECT_EQ(Work().menu_request.who, 0);

  // The open value keeps the battle paused; the choice 2 then ends the pause as a restart.
  BattleIf().menu_choice = kBattleMenuOpen;
  EXPECT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kPaused);
  BattleIf().menu_choice = 2;
  EXPECT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kRestart);
}

TEST_F(SceneWordsTest, APauseRequestWaitsForAFreshChoice) {
  BattleIf().menu_choice = 3;  // left by an earlier menu
  Work().pause_request = 4;
  ASSERT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kPaused);
  // Unlike the Start press, a request makes 4 the owner without raising a menu event.
  EXPECT_TRUE(HeardEvents().empty());
  EXPECT_EQ(Work().pause_owner, 4);
  EXPECT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kPaused) << "the stale choice does not end the battle";
  // A fresh 0 ends the pause as kRunning and clears the owner, where the 3 left over had changed
  // nothing.
  BattleIf().menu_choice = 0;
  EXPECT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kRunning);
  EXPECT_EQ(Work().pause_owner, 0);
}

}  // namespace
