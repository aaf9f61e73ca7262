// The evaluation of a fighter under script control against its targets, the
// limit of evaluations with the count shown, the exempt player, the chain into
// the opponent's evaluation, and the side swap that undoes itself.
#include <gtest/gtest.h>

#include "game/battle/fighter/round/fighter_evaluate.h"
#include "tests/game/battle/fighter_motion_data.h"

namespace {

class FighterEvaluateTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    for (int32_t p = 0; p < 2; ++p) Fighter(p).params = rex::GuestAddressOf(&Work().params.fighter_params[p]);
  }
  static int32_t Evaluate(int32_t p) { return FighterEvaluateRecord(FighterAddress(p)); }
};

TEST_F(FighterEvaluateTest, TargetsNotReachedGiveAnOutcomeOneAtATime) {
  FighterWork& f = Fighter(0);
  EXPECT_EQ(Evaluate(0), 1) << "not under script control";
  EXPECT_EQ(f.eval_count, 0);
  f.round_state = kFighterRoundDown;
  f.skill_kind_count[1] = 3;
  f.eval_stat[0] = 1;
  f.eval_stat[1] = 5;
  f.eval_stat[2] = 5;
  EXPECT_EQ(Evaluate(0), 2);
  EXPECT_EQ(f.recovery, 10);
  EXPECT_EQ(f.eval_stat[0], 2);
  EXPECT_EQ(Work().clock_stopped, 1);
  EXPECT_EQ(Evaluate(0), 2) << "the outcome is pending";
  EXPECT_EQ(f.eval_stat[0], 2);
}

TEST_F(FighterEvaluateTest, TheLimitEndsTheEvaluationsAndTheOpponentMayGoOn) {
  FighterWork& f = Fighter(0);
  f.round_state = kFighterRoundDown;
  Work().params.fighter_params[0].count_byte = 3;
  Work().player_records[0].count_shown = -1;
  // The opponent is not under script control: its answer is not 0, so the fighter's evaluation goes on.
  EXPECT_EQ(Evaluate(0), 2);
  EXPECT_EQ(f.recovery, 13);
  EXPECT_EQ(f.eval_count, 1);
  EXPECT_EQ(Work().player_records[0].count_shown, 2);
  // The opponent stays out (its limit 0 is passed at once): the fighter stands.
  f.recovery = 0;
  Fighter(1).round_state = kFighterRoundDown;
  EXPECT_EQ(Evaluate(0), 1);
  EXPECT_EQ(Fighter(1).eval_count, 1);
  EXPECT_EQ(Work().player_records[0].count_shown, 1);
  EXPECT_EQ(Evaluate(0), 0) << "the third evaluation reaches the limit";
  EXPECT_EQ(f.eval_count, 3);
  EXPECT_EQ(Evaluate(0), 0);
  // The exempt player stays out at once.
  Fighter(1).recovery = 0;
  Work().forced_winner = -1;
  EXPECT_EQ(Evaluate(1), 0);
}

TEST_F(FighterEvaluateTest, TheSideSwapUndoesItself) {
  Fighter(0).command.pad_slot = 2;
  Fighter(1).command.pad_slot = -1;
  Fighter(0).side = 0;
  Fighter(1).side = 1;
  Work().winner = 1;
  Work().sides_swapped = 0;
  BattleSwapFighterSides();
  EXPECT_EQ(Fighter(0).command.pad_slot, -1);
  EXPECT_EQ(Fighter(1).command.pad_slot, 2);
  EXPECT_EQ(Fighter(0).side, 1);
  EXPECT_EQ(Work().winner, 0);
  EXPECT_EQ(Work().sides_swapped, 1);
  BattleSwapFighterSides();
  EXPECT_EQ(Fighter(0).command.pad_slot, 2);
  EXPECT_EQ(Fighter(0).side, 0);
  EXPECT_EQ(Work().winner, 1);
  EXPECT_EQ(Work().sides_swapped, 0);
  Work().winner = -1;
  BattleSwapFighterSides();
  EXPECT_EQ(Work().winner, -1) << "a draw stays";
}

}  // namespace
