// The computer opponent's think step: a table of situations over levels that
// allow one candidate (percentages of 0 and 100, so that no roll decides),
// the turn by facing and distance, the hold time counted down by the battle
// time step, and the gate's answers.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/battle/com/com_ai_think.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/com/com_ai_fixture.h"

namespace {

using qvr1::testing::ComAiFlatLevel;

// A level whose every situation factor is 1.0, whose hold pairs have range 0
// (bases 12, 20, 21, 22, 23, 24 and 25) and in which only candidate `only`
// has a percentage (100).
ComAiLevelEntry OnlyCandidate(int32_t only) {
  ComAiLevelEntry l = ComAiFlatLevel(0);
  for (auto& band : l.percent) band[only] = 100;
  for (auto* f : {&l.guard_held9, &l.guard_own23, &l.guard_low, &l.charge_full, &l.charge_low, &l.charge_opponent9,
                  &l.side_few, &l.side_many, &l.act_held9, &l.act_opponent95, &l.act_punish, &l.act_reach,
                  &l.act_hit_few, &l.act_hit_many, &l.act_facing}) {
    *f = 256;
  }
  l.act_far_percent = 100;
  // Each pair is base then range, and the bases all differ, so the hold a test reads back names
  // the pair it came from: 21 can only be the band 1 jump.
  l.hold_guard[0] = 12;
  l.hold_far_jump[0] = 20;
  l.hold_mid_jump[0] = 21;
  l.hold_mid_step[0] = 22;
  l.hold_near_jump[0] = 23;
  l.hold_near_step[0] = 24;
  l.hold_charge[0] = 25;
  return l;
}

class ComAiThinkTest : public qvr1::testing::ComAiTest {
 protected:
  // Refers to the entry in guest memory through slot 0's record, so Install must have run.
  // Assigning to it changes the level between two think steps without another reset of the
  // records.
  ComAiLevelEntry& Level() { return *rex::GuestPtr<ComAiLevelEntry>(Record(0).level_entry); }
};

TEST_F(ComAiThinkTest, EachSituationChoosesItsState) {
  struct Case {
    const char* what;
    int32_t candidate;
    float distance;
    int32_t result;
    int16_t plan;
    float hold;
    // Edits the level before Install copies it into guest memory.
    std::function<void(ComAiLevelEntry&)> level = nullptr;
    // Runs last before the think step, so it can override the positions SetDistance wrote.
    std::function<void()> situation = nullptr;
  };
  const auto opponent_state = [](int32_t s) { return [s] { Fighter(1).action_state = static_cast<uint8_t>(s); }; };
  // The columns are candidate, distance, expected result, expected plan and expected hold. With
  // bounds of 100 and 200, distance 50 is band 0, 150 band 1 and 250 band 2. A plan of -1 with a
  // hold of 0 means that no plan was chosen. A fighter in state 9 shifts the band: 210 gives the
  // hold 22 of band 1, and with both fighters in it 120 gives the hold 24 of band 0.
  const Case cases[] = {
      {"the neutral candidate", 0, 50, 0, 0, 0},
      {"the commands candidate: state 0 too, plan 5", 5, 50, 0, 5, 0},
      {"a guard", 1, 50, 1, 1, 12},
      {"no guard while the button rule is off", 1, 50, 0, 0, 0, {}, [] { Fighter(0).skill_kind_count[14] = 1; }},
      {"band 2: a jump-in", 2, 250, 9, 2, 20},
      {"band 1: a jump-in", 2, 150, 9, 2, 21, [](ComAiLevelEntry& l) { l.mid_jump_percent = 100; }},
      {"band 1: a step", 2, 150, 2, 2, 22},
      {"band 0 against an attack", 2, 50, 6, 2, 0, {}, opponent_state(13)},
      {"band 0: a jump-in", 2, 50, 9, 2, 23, [](ComAiLevelEntry& l) { l.near_jump_percent = 100; }},
      {"band 0: a dash", 2, 50, 5, 2, 0, [](ComAiLevelEntry& l) { l.near_dash_percent = 100; }},
      {"band 0: a step", 2, 50, 2, 2, 24, [](ComAiLevelEntry& l) { l.near_step_percent = 100; }},
      {"band 0: none of the three", 2, 50, 6, 2, 0},
      {"a fighter in state 9 counts as nearer", 2, 210, 2, 2, 22, {}, [] { Fighter(0).action_state = 9; }},
      {"both in state 9", 2, 120, 2, 2, 24, [](ComAiLevelEntry& l) { l.near_step_percent = 100; },
       [] { Fighter(0).action_state = Fighter(1).action_state = 9; }},
      {"a charge", 4, 50, 4, 4, 25},
      {"no charge at full energy", 4, 50, 0, 0, 0, {}, [] { Fighter(0).energy = 100.0f; }},
      {"a charge is no state for control level 1", 4, 50, 0, 4, 25, {}, [] { Fighter(0).round_state = 1; }},
      {"a side-step to the left in game mode 3",
       3,
       50,
       8,
       3,
       0,
       {},
       [] {
         gGameState->game_mode = 3;
         Fighter(0).ref_points[0].z = -10.0f;
         Fighter(1).ref_points[0].z = -10.0f;
       }},
      {"a side-step to the right in game mode 3",
       3,
       50,
       7,
       3,
       0,
       {},
       [] {
         gGameState->game_mode = 3;
         Fighter(0).ref_points[0].z = 10.0f;
         Fighter(1).ref_points[0].z = 10.0f;
       }},
      {"the swap window turns 7 into 8",
       3,
       50,
       8,
       3,
       0,
       {},
       [] {
         gGameState->game_mode = 3;
         // Both z stay 0 here, so the 8 comes from the angle of 16384 and not from the side the
         // fighters stand on, as it did two cases before.
         Fighter(0).facing_delta = 64u * 256u;
       }},
      {"the turn window turns a step into 11", 2, 50, 11, 2, 24, [](ComAiLevelEntry& l) { l.near_step_percent = 100; },
       [] { Fighter(0).facing_delta = 24u * 256u; }},
      {"the turn window keeps a charge", 4, 50, 4, 4, 25, {}, [] { Fighter(0).facing_delta = 24u * 256u; }},
      {"a jump-in close by becomes a dash",
       2,
       250,
       5,
       2,
       20,
       {},
       [] { Fighter(0).ref_points[3] = Fighter(1).ref_points[0]; }},
      {"kind 4, option 1",
       2,
       250,
       1,
       -1,
       0,
       {},
       [] {
         // Under kind 4 the option decides: 1 gives state 1 outright, 2 gives it while after_timer
         // runs and 0 otherwise, and 3 goes on to the ordinary choice.
         Work().params.battle_kind = 4;
         Work().com_option_a = 1;
       }},
      {"kind 4, option 2 with the after-timer running",
       2,
       250,
       1,
       -1,
       0,
       {},
       [] {
         Work().params.battle_kind = 4;
         Work().com_option_a = 2;
         Fighter(0).after_timer = 5.0f;
       }},
      {"kind 4, option 2 without it",
       2,
       250,
       0,
       -1,
       0,
       {},
       [] {
         Work().params.battle_kind = 4;
         Work().com_option_a = 2;
       }},
      {"kind 4, option 3 thinks",
       2,
       250,
       9,
       2,
       20,
       {},
       [] {
         Work().params.battle_kind = 4;
         Work().com_option_a = 3;
       }},
      {"a human fighter", 2, 250, 0, -1, 0, {}, [] { Fighter(0).round_state = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ComAiLevelEntry level = OnlyCandidate(c.candidate);
    if (c.level) c.level(level);
    Install(DataOf({level}));
    SetDistance(c.distance);
    if (c.situation) c.situation();
    EXPECT_EQ(ComAiThink(FighterAddress(0)), c.result);
    EXPECT_EQ(Record(0).plan, c.plan);
    EXPECT_EQ(float{Record(0).hold}, c.hold);
    TearDown();
  }
  // The last case took the fixture down; this leaves one standing for the TearDown that gtest runs
  // after the body.
  SetUp();
}

// State 14 changes what candidate 2 does in band 0: without it the table above expects 6 and no
// hold. The range of 5 to 9 lies below all the hold bases of the level, so the hold comes from
// none of its pairs; it is rolled, and hence tested by bounds.
TEST_F(ComAiThinkTest, AnOpponentOnTheFloorGivesAShortStep) {
  Install(DataOf({OnlyCandidate(2)}));
  Fighter(1).action_state = 14;
  EXPECT_EQ(ComAiThink(FighterAddress(0)), 2);
  EXPECT_GE(float{Record(0).hold}, 5.0f);
  EXPECT_LE(float{Record(0).hold}, 9.0f);
}

TEST_F(ComAiThinkTest, NoWeightAndPlanNineDrawNothing) {
  Install(DataOf({ComAiFlatLevel(0)}));
  const uint32_t seed = *gRandomSeed;
  EXPECT_EQ(ComAiThinkStep(FighterAddress(0)), 0);
  EXPECT_EQ(Record(0).plan, 0);
  // With a plan already set the step carries it out instead of choosing, although the level still
  // gives no weight.
  Record(0).plan = kComAiPlanGuard;
  EXPECT_EQ(ComAiThinkStep(FighterAddress(0)), 1);
  EXPECT_EQ(Record(0).action, 1);
  EXPECT_EQ(*gRandomSeed, seed) << "no draw";
}

TEST_F(ComAiThinkTest, TheHoldCountsDownByTheBattleTimeStep) {
  Install(DataOf({OnlyCandidate(1)}));
  Work().time_step = 2.5f;
  ASSERT_EQ(ComAiThink(FighterAddress(0)), 1);
  ASSERT_EQ(float{Record(0).hold}, 12.0f);
  // The level now allows only a charge, so a 1 returned below can come only from the guard still
  // being held.
  Level() = OnlyCandidate(4);
  // 12 less 2.5 per call gives 9.5, 7, 4.5 and 2; the fifth call would pass 0, so it chooses anew.
  for (const float left : {9.5f, 7.0f, 4.5f, 2.0f}) {
    EXPECT_EQ(ComAiThink(FighterAddress(0)), 1) << "held with " << left << " left";
    EXPECT_EQ(float{Record(0).hold}, left);
  }
  EXPECT_EQ(ComAiThink(FighterAddress(0)), 4) << "the hold ran out";
  EXPECT_EQ(float{Record(0).hold}, 25.0f);
  Fighter(0).energy = 100.0f;
  Level() = OnlyCandidate(0);
  EXPECT_EQ(ComAiThink(FighterAddress(0)), 0) << "full energy ends a charge's hold";
}

// The level of make_com_think_reference.py.
ComAiLevelEntry ReferenceLevel() {
  ComAiLevelEntry l = ComAiFlatLevel(0);
  // The rows are the bands. They add up to 140, 100 and 100, so a row need not make 100. The
  // reference was made from the same level: a change here needs the script changed and the file
  // made again.
  const uint8_t percent[3][6] = {{10, 20, 30, 15, 25, 40}, {5, 35, 20, 10, 30, 0}, {0, 10, 50, 20, 15, 5}};
  const uint16_t factor[6] = {256, 300, 200, 256, 128, 512};
  for (int32_t band = 0; band < 3; ++band) {
    for (int32_t i = 0; i < 6; ++i) l.percent[band][i] = percent[band][i];
  }
  for (int32_t i = 0; i < 6; ++i) l.factor[0][i] = factor[i];
  l.charge_full_percent = 40;
  l.charge_full = 384;
  l.guard_held9 = 192;
  l.act_held9 = 320;
  l.act_far_percent = 60;
  const auto pair = [](uint8_t* p, uint8_t base, uint8_t range) {
    p[0] = base;
    p[1] = range;
  };
  pair(l.hold_guard, 10, 7);
  pair(l.hold_far_jump, 20, 9);
  l.mid_jump_percent = 45;
  pair(l.hold_mid_jump, 15, 4);
  pair(l.hold_mid_step, 8, 3);
  l.near_jump_percent = 20;
  l.near_dash_percent = 30;
  l.near_step_percent = 25;
  pair(l.hold_near_jump, 12, 6);
  pair(l.hold_near_step, 6, 5);
  pair(l.hold_charge, 30, 11);
  return l;
}

// Each line of the reference is one run: seed, distance, the value of the next draw, the mark --,
// then one triple of plan, action and hold for each decision.
TEST_F(ComAiThinkTest, RollsFromASetSeedChooseAsTheReference) {
  Install(DataOf({ReferenceLevel()}));
  std::ifstream file(QVR1_COM_THINK_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_COM_THINK_REFERENCE;
  int32_t runs = 0;
  for (std::string line; std::getline(file, line); ++runs) {
    std::istringstream fields(line);
    uint32_t seed = 0, next = 0;
    float distance = 0;
    std::string mark;
    ASSERT_TRUE(fields >> seed >> distance >> next >> mark && mark == "--") << line;
    SCOPED_TRACE(line.substr(0, line.find(" --")));
    SetDistance(distance);
    // The action carries over from decision to decision inside a run, so each run has to start
    // from 0.
    Record(0).action = 0;
    *gRandomSeed = seed;
    int32_t decision = 0;
    for (int32_t choice = 0, action = 0, hold = 0; fields >> choice >> action >> hold; ++decision) {
      // A hold left from the last decision would only be counted down; 0 makes each call choose.
      Record(0).hold = 0.0f;
      EXPECT_EQ(ComAiThink(FighterAddress(0)), action) << "decision " << decision;
      EXPECT_EQ(Record(0).plan, choice) << "decision " << decision;
      EXPECT_EQ(float{Record(0).hold}, static_cast<float>(hold)) << "decision " << decision;
    }
    EXPECT_GT(decision, 0) << "a run without decisions";
    // One more draw must equal the reference's next value, which shows that the run left the
    // generator at the same point, even where all decisions agree.
    EXPECT_EQ(RandomBits(32), next) << "the draws the run took";
  }
  EXPECT_GT(runs, 0) << "an empty reference";
}

TEST_F(ComAiThinkTest, AHoldRangeOfZeroHoldsTheBaseWithoutADraw) {
  ComAiLevelEntry level = OnlyCandidate(4);
  level.hold_charge[1] = 0;
  Install(DataOf({level}));
  *gRandomSeed = 0x13579BDFu;
  // The seed after exactly one 32-bit draw is worked out first and the seed then put back, so that
  // the think step starts from the same point.
  const uint32_t after_choice = [] {
    RandomBits(32);
    return *gRandomSeed;
  }();
  *gRandomSeed = 0x13579BDFu;
  EXPECT_EQ(ComAiThink(FighterAddress(0)), 4);
  EXPECT_EQ(float{Record(0).hold}, 25.0f);
  EXPECT_EQ(*gRandomSeed, after_choice) << "only the choice drew";
}

}  // namespace
