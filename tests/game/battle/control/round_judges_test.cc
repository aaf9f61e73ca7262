// The round judges: knock-outs, double knock-outs, perfects, time over and
// forced decisions of the standard judge, the forced judge that knows only the
// latter, and the two goal judges of fighter 0; the table's judge per battle kind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/battle/control/round_judges.h"
#include "game/battle/state/battle_work.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

// The judges write their verdict into one battle work shared by the whole process, so each test
// starts from Reset and the table-driven ones call it again per row. TearDown clears the battle
// pointer before the guest test underneath is taken down.
class RoundJudgesTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    Reset();
  }
  // A fresh battle work: both fighters fighting at full health, fighter 0 on pad 2, fighter 1 the computer.
  static void Reset() {
    // Zeroing leaves result_kind, winner and winner_pad at 0, which is what the undecided rows
    // expect: a judge that returns 0 must leave all three untouched.
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      FighterWork& f = Work().fighters[p];
      f.player_index = p;
      // Pad 2 differs from player index 0, so a judge that stored the winner's index in winner_pad
      // would be caught.
      f.command.pad_slot = static_cast<int16_t>(p == 0 ? 2 : kFighterComputerPad);
      f.health = 100.0f;
      f.max_health = 100.0f;
      f.round_state = kFighterRoundFighting;
    }
  }
  void TearDown() override {
    *gBattleWork = 0;
    GuestTest::TearDown();
  }
  static BattleWork& Work() { return *gBattleWorkBlock; }
};

// One row: the state to set up, then from decided on the return value and the three fields the
// judge has to leave behind.
struct JudgeCase {
  const char* what;
  int32_t (*judge)(uint32_t);
  bool down0, down1;
  float health0, health1;
  // A limit of 0 means none, so even a clock of 9999 decides nothing. Otherwise the round ends
  // once the clock reaches the limit: 600.0 against 600 is over, 599.9 is not.
  int32_t time_limit;
  float clock;
  // The winner's index plus one: 2 makes fighter 1 the winner, and 0 forces nothing.
  int8_t forced;
  // Goal A is reached at 15 and not at 14; the goal B rows use 5.
  int32_t goal_a, goal_b;
  uint8_t action_state0;
  int32_t decided;
  // In these rows 0 is a knock-out, 1 a double knock-out, 2 a perfect, 3 time over, 4 a forced
  // decision and 5 a goal.
  uint8_t result_kind;
  // A draw gives -1 for both. A win of fighter 1 gives winner 1 with pad -1, as the computer has
  // no pad.
  int8_t winner, winner_pad;
};

TEST_F(RoundJudgesTest, DecideAsTheirRulesSay) {
  const auto s = &RoundJudgeStandard;
  const auto f = &RoundJudgeForced;
  const auto a = &RoundJudgeGoalA;
  const auto b = &RoundJudgeGoalB;
  // Several rows meet two conditions at once to fix their order: forced comes before knock-out,
  // and knock-out before time over and before goal A. A perfect needs the winner at full health,
  // so 99.99 of 100 is a plain knock-out. When time runs out under goal A, fighter 1 wins although
  // both have 9 health, and also although the count stands at 15, so time is looked at before the
  // goal.
  const JudgeCase cases[] = {
      {"nothing yet", s, false, false, 100, 100, 5400, 10.0f, 0, 0, 0, 0, 0, 0, 0, 0},
      {"fighter 1 out, winner undamaged", s, false, true, 100, 50, 0, 0, 0, 0, 0, 0, 1, 2, 0, 2},
      {"fighter 1 out, winner hurt", s, false, true, 99.99f, 50, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2},
      {"fighter 0 out, computer wins", s, true, false, 0, 70, 0, 0, 0, 0, 0, 0, 1, 0, 1, -1},
      {"both out as the time runs out", s, true, true, 0, 0, 600, 600.0f, 0, 0, 0, 0, 1, 1, -1, -1},
      {"knock-out beats time over", s, false, true, 30, 80, 600, 700.0f, 0, 0, 0, 0, 1, 0, 0, 2},
      {"time over, more health wins", s, false, false, 30, 80, 600, 600.5f, 0, 0, 0, 0, 1, 3, 1, -1},
      {"time over, equal health", s, false, false, 40, 40, 600, 601.0f, 0, 0, 0, 0, 1, 3, -1, -1},
      {"time not yet over", s, false, false, 30, 80, 600, 599.9f, 0, 0, 0, 0, 0, 0, 0, 0},
      {"no time limit", s, false, false, 30, 80, 0, 9999.0f, 0, 0, 0, 0, 0, 0, 0, 0},
      {"forced for fighter 1", s, true, false, 0, 80, 0, 0, 2, 0, 0, 0, 1, 4, 1, -1},
      {"forced judge ignores knock-outs", f, true, true, 0, 0, 600, 900.0f, 0, 0, 0, 0, 0, 0, 0, 0},
      {"forced judge takes the forced one", f, false, false, 9, 9, 0, 0, 1, 0, 0, 0, 1, 4, 0, 2},
      {"goal A reached", a, false, false, 9, 9, 0, 0, 0, 15, 0, 0, 1, 5, 0, 2},
      {"goal A and a knock-out", a, true, false, 0, 9, 0, 0, 0, 15, 0, 0, 1, 0, 1, -1},
      {"goal A as the time runs out", a, false, false, 9, 9, 600, 600.0f, 0, 15, 0, 0, 1, 3, 1, -1},
      {"goal A ignores fighter 1", a, false, true, 9, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0},
      {"goal B reached", b, false, false, 9, 9, 0, 0, 0, 0, 5, 0, 1, 5, 0, 2},
      {"goal B held back by state 24", b, false, false, 9, 9, 0, 0, 0, 0, 5, 24, 0, 0, 0, 0},
  };
  for (const JudgeCase& c : cases) {
    Reset();
    BattleWork& work = Work();
    work.fighters[0].round_state = c.down0 ? kFighterRoundDown : kFighterRoundFighting;
    work.fighters[1].round_state = c.down1 ? kFighterRoundDown : kFighterRoundFighting;
    work.fighters[0].health = c.health0;
    work.fighters[1].health = c.health1;
    work.params.time_limit = c.time_limit;
    work.round_clock = c.clock;
    work.forced_winner = c.forced;
    work.fighters[0].goal_count_a = c.goal_a;
    work.fighters[0].goal_count_b = c.goal_b;
    work.fighters[0].action_state = c.action_state0;
    // The judge has to run first, since the three checks after it read what it wrote.
    EXPECT_EQ(c.judge(0), c.decided) << c.what;
    EXPECT_EQ(work.result_kind, c.result_kind) << c.what;
    EXPECT_EQ(work.winner, c.winner) << c.what;
    EXPECT_EQ(work.winner_pad, c.winner_pad) << c.what;
  }
}

// Taking a forced decision changes the state the next call sees: the request is used up and the
// loser's recovery is cleared, so the second call finds an ordinary knock-out.
TEST_F(RoundJudgesTest, AForcedDecisionIsTakenOnceAndClearsTheLosersGetUp) {
  BattleWork& work = Work();
  work.forced_winner = 1;
  work.fighters[1].round_state = kFighterRoundDown;
  // With a recovery other than 0 a fighter who is down does not count as out, so the repeated
  // decision below depends on the judge clearing this.
  work.fighters[1].recovery = 3;
  EXPECT_EQ(RoundJudgeStandard(0), 1);
  EXPECT_EQ(work.forced_winner, -1);
  EXPECT_EQ(work.fighters[1].recovery, 0);
  // Cleared so that the kind checked next can only come from the second call. It is a perfect,
  // because fighter 0 still has 100 of 100 health.
  work.result_kind = 0;
  EXPECT_EQ(RoundJudgeStandard(0), 1) << "the loser stays down";
  EXPECT_EQ(work.result_kind, kResultPerfect);
  // A fighter getting up is not out.
  work.fighters[1].recovery = 2;
  EXPECT_EQ(RoundJudgeStandard(0), 0);
}

// One state gives the judges different answers: the standard one sees a perfect, goal A ignores
// the fighter who is down and reports the goal, and the kinds expecting 0 react to neither.
TEST_F(RoundJudgesTest, TheTablePicksTheJudgeOfTheBattleKind) {
  struct Case {
    uint8_t kind;
    int32_t decided;  // with fighter 1 down and goal A reached
    uint8_t result_kind;
  };
  const Case cases[] = {
      {0, 1, kResultPerfect}, {3, 1, kResultPerfect}, {4, 0, 0}, {6, 1, kResultGoal}, {7, 0, 0}, {8, 0, 0}};
  for (const Case& c : cases) {
    Reset();
    Work().params.battle_kind = c.kind;
    Work().fighters[1].round_state = kFighterRoundDown;
    Work().fighters[0].goal_count_a = kGoalCountA;
    EXPECT_EQ(RoundJudge(0), c.decided) << int{c.kind};
    EXPECT_EQ(Work().result_kind, c.result_kind) << int{c.kind};
  }
}

TEST_F(RoundJudgesTest, AKindWithoutAJudgeIsLoggedOnceNotEveryFrame) {
  qvr1::testing::LogCapture log;
  Work().params.battle_kind = 9;
  // The return value stays 0 on each of the three frames, while the exact count below holds the
  // message to a single one.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(RoundJudge(0), 0);
  EXPECT_EQ(log.Count("battle: battle kind 9 has no judge; the round is not decided"), 1u);
}

}  // namespace
