// A hit on a fighter: the damage formula as a table against the integer and
// single-precision arithmetic worked out apart (bonuses, defence, the combo
// cut, the strong and extra factors, the defence skills), the fight phase as
// its only rule, the unit the meter keeps, the refill, the knock-out with its
// events and scores, and the one-at-a-time vibration task with its ramp.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/fighter/fighter_hit.h"
#include "game/battle/fighter/fighter_skills.h"
#include "game/core/tasks/task_manager.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/guest_region.h"

namespace {

using qvr1::testing::HeardEvents;

// Serves twice in the expectations: as the health a spared fighter keeps, and as the ramp frames
// for each point of the amount, so an amount of 4 runs for 2 frames.
constexpr float kHitUnit = 0.5f;
constexpr float kHitRampLimit = 40.0f;
constexpr float kHitZeroRamp = 12.0f;
constexpr float kHitStrongRamp = 1.5f;
constexpr float kHitSkillScale = 0.01f;

// Two fighters at full meters of 1000 in the fight phase, with no pads and a skill table of the
// fixture's own. The base SetUp clears the battle work but sets neither health nor params, so they
// are filled in here; tests change the phase, the pad or the skills from this state.
class FighterHitTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    rex::Store<float>(0x82000A04, kHitUnit);
    rex::Store<float>(0x8201CE18, kHitRampLimit);
    rex::Store<float>(0x8201B240, kHitZeroRamp);
    rex::Store<float>(0x820009F4, kHitStrongRamp);
    rex::Store<float>(0x8201C994, kHitSkillScale);
    TaskSystemInit(16, 64);
    qvr1::testing::HearEveryEvent();
    *gSkillTable = skills_.address();
    Work().round_phase = kRoundFight;
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).params = rex::GuestAddressOf(&Work().params.fighter_params[p]);
      // Without a pad a hit starts no vibration task, so the tests that want a ramp give the
      // fighter a slot first.
      Fighter(p).command.pad_slot = -1;
      Fighter(p).max_health = 1000.0f;
      Fighter(p).health = 1000.0f;
    }
  }
  void TearDown() override {
    *gSkillTable = 0u;
    FighterMotionTest::TearDown();
  }
  FighterParams& List(int32_t p) { return Work().params.fighter_params[p]; }
  SkillRecord& Skill(int32_t id) { return rex::GuestPtr<SkillRecord>(skills_.address())[id]; }
  // Gives fighter 0 skills of these (kind, first parameter, second parameter).
  void GiveSkills(const std::vector<std::array<int8_t, 3>>& skills) {
    // The count is overwritten on every call, so an empty list takes away the skills of the case
    // before, even though their records stay in the table.
    List(0).skill_count = static_cast<int16_t>(skills.size());
    for (size_t i = 0; i < skills.size(); ++i) {
      const int32_t id = static_cast<int32_t>(i) + 1;
      Skill(id).kind = static_cast<uint8_t>(skills[i][0]);
      Skill(id).param_p = skills[i][1];
      Skill(id).param_q = skills[i][2];
      List(0).skill_ids[i] = static_cast<int16_t>(id);
    }
  }
  static int32_t Hit(int32_t amount, int32_t flags) { return FighterApplyHit(FighterAddress(0), amount, flags); }

  qvr1::testing::GuestRegion skills_{kSkillTableEntries * sizeof(SkillRecord)};
};

TEST_F(FighterHitTest, DamageFollowsTheFormula) {
  struct Case {
    const char* what;
    int32_t amount;
    int32_t flags;
    int32_t attack;   // the opponent's
    int32_t defence;  // the fighter's
    int32_t combo;    // the fighter's running hit count
    std::vector<std::array<int8_t, 3>> skills;
    float energy;
    int32_t damage;  // worked out apart
  };
  // The combo rows fit a cut of 7 in 100 for each hit after the first: 15 hits leave 100 - 14 x 7
  // = 2, and 16 would give -5, held at 1. Bonuses act as a percentage difference, so 100 points of
  // defence over attack leave 0. The single reducing row goes 77 x 1.13 = 87, x 0.86 = 74, x 0.80
  // = 59 with fractions dropped. The paying skill halves the damage at 200 energy, but 20 energy
  // takes off just 20 points.
  const std::vector<Case> cases = {
      {"plain", 100, 0, 0, 0, 1, {}, 0.0f, 100},
      {"combo of 15", 100, 0, 0, 0, 15, {}, 0.0f, 2},
      {"combo of 16 never cuts to 0", 100, 0, 0, 0, 16, {}, 0.0f, 1},
      {"no combo cut", 100, kHitNoComboCut, 0, 0, 16, {}, 0.0f, 100},
      {"strong", 100, kHitStrong, 0, 0, 1, {}, 0.0f, 125},
      {"strong and extra with bonuses", 100, kHitStrong | kHitExtra, 30, 10, 2, {}, 0.0f, 166},
      {"defence 100 above attack", 100, 0, 0, 100, 1, {}, 0.0f, 0},
      {"a reducing skill", 77, 0, 13, 0, 3, {{21, 20, 0}}, 0.0f, 59},
      {"two reducing skills and extra", 33, kHitExtra, 0, 0, 1, {{21, 35, 0}, {21, 10, 0}}, 0.0f, 23},
      {"a paying skill short of energy", 100, 0, 0, 0, 1, {{22, 50, 100}}, 20.0f, 80},
      {"a paying skill with energy", 100, 0, 0, 0, 1, {{22, 50, 100}}, 200.0f, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    f.health = 1000.0f;
    // A start other than 0 tells adding to the running total from overwriting it.
    f.react_aux = 5;
    f.energy = c.energy;
    f.energy_max = 1000.0f;
    f.defense_bonus = c.defence;
    f.event_count_a = c.combo;
    Fighter(1).attack_bonus = c.attack;
    GiveSkills(c.skills);
    // Heard events pile up across cases, so they are emptied to make front and back belong to this
    // hit.
    HeardEvents().clear();
    EXPECT_EQ(Hit(c.amount, c.flags), c.damage);
    EXPECT_EQ(f.health, 1000.0f - static_cast<float>(c.damage));
    EXPECT_EQ(f.react_aux, 5 + c.damage);
    ASSERT_FALSE(HeardEvents().empty());
    const qvr1::testing::HeardEvent& damage = HeardEvents().back();
    EXPECT_EQ(damage.id, 23);
    EXPECT_EQ(damage.words[0], 1u) << "the opponent's player index";
    EXPECT_EQ(damage.words[1], static_cast<uint32_t>(c.damage));
    EXPECT_EQ(damage.words[2], static_cast<uint32_t>(5 + c.damage));
    // A strong hit sends event 21 ahead of the damage event; without the flag the damage event is
    // also the first one heard.
    EXPECT_EQ(HeardEvents().front().id, (c.flags & kHitStrong) != 0 ? 21 : 23);
  }
}

TEST_F(FighterHitTest, OnlyTheFightPhaseTakesDamage) {
  for (const uint8_t phase : {kRoundReady, kRoundDecided, kRoundResult}) {
    Work().round_phase = phase;
    EXPECT_EQ(Hit(100, 0), 0);
    EXPECT_EQ(Fighter(0).health, 1000.0f);
  }
  Work().round_phase = kRoundFight;
  // Back in the fight phase, so the flag alone is what stops the damage here.
  EXPECT_EQ(Hit(100, kHitNoDamage), 0);
  EXPECT_EQ(Fighter(0).health, 1000.0f);
  EXPECT_TRUE(HeardEvents().empty());
}

TEST_F(FighterHitTest, AnEmptiedMeterKnocksOutUnlessItKeepsAUnit) {
  struct Case {
    const char* what;
    uint8_t kind;
    int32_t player;
    int32_t flags;
    bool knocked_out;
  };
  const Case cases[] = {
      {"kind 0", 0, 0, 0, true},
      {"the hit cannot knock out", 0, 0, kHitNoKnockOut, false},
      {"kind 4 keeps both", 4, 0, 0, false},
      {"kind 6 keeps player 1", 6, 1, 0, false},
      {"kind 7 does not keep player 0", 7, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Work().params.battle_kind = c.kind;
    FighterWork& f = Fighter(c.player);
    f.health = 50.0f;
    // Several cases share fighter 0, and one already knocked out would take no damage, so its
    // state is put back.
    f.round_state = 0;
    FighterApplyHit(FighterAddress(c.player), 100, c.flags);
    EXPECT_EQ(f.health, c.knocked_out ? 0.0f : kHitUnit);
    EXPECT_EQ(f.round_state, c.knocked_out ? kFighterRoundDown : 0);
  }
}

TEST_F(FighterHitTest, AKnockOutScoresForTheOpponent) {
  FighterWork& f = Fighter(0);
  f.health = 50.0f;
  f.event_count_a = 2;
  Work().script_active = 1;
  EXPECT_EQ(Hit(100, kHitCountBase), 86) << "the count is raised before the damage: combo 3";
  EXPECT_EQ(f.round_state, kFighterRoundDown);
  // 30 a hit for the counted hit, 60 for each hit of the combo, 2000 for the sequence.
  EXPECT_EQ(Fighter(1).score, 3 * 30 + 3 * 60 + 2000);
  ASSERT_EQ(HeardEvents().size(), 2u);
  EXPECT_EQ(HeardEvents()[0].id, 18);
  EXPECT_EQ(HeardEvents()[1].id, 23);
  // A knocked-out fighter takes no damage; a refill brings it back.
  EXPECT_EQ(Hit(100, 0), 0);
  // A negative amount refills: the call returns 0 while the meter goes from 0 to 30 and the down
  // state is lifted.
  EXPECT_EQ(Hit(-30, 0), 0);
  EXPECT_EQ(f.health, 30.0f);
  EXPECT_EQ(f.round_state, 0);
  EXPECT_EQ(Hit(-5000, 0), 0);
  EXPECT_EQ(f.health, 1000.0f) << "the refill stops at the full meter";
}

TEST_F(FighterHitTest, AKnockOutScoresNothingWithoutComboOrSequenceOrBeforeTheLimit) {
  // No hit is counted and no sequence runs, so this knock-out has nothing to score.
  Fighter(0).health = 50.0f;
  Hit(100, 0);
  EXPECT_EQ(Fighter(1).score, 0);
  Fighter(0).health = 50.0f;
  // The fighter is stood up again by hand, since a downed one takes no damage and the second
  // knock-out would not happen.
  Fighter(0).round_state = 0;
  Fighter(0).event_count_a = 1;
  List(0).count_byte = 3;  // the evaluations go on: evalCount 0 + 1 is below 3
  Hit(100, 0);
  EXPECT_EQ(Fighter(0).round_state, kFighterRoundDown);
  EXPECT_EQ(Fighter(1).score, 0);
}

TEST_F(FighterHitTest, AVibratingHitRunsOneRampAtATime) {
  Fighter(0).command.pad_slot = 1;
  // Outside the fight phase hits still vibrate but leave the health alone, so the three hits can
  // follow each other without a knock-out.
  Work().round_phase = kRoundDecided;
  struct Case {
    int32_t amount;
    int32_t flags;
    uint8_t start;
    float duration;
  };
  // An amount of 0 gets the fixed ramp of 12, 200 x 0.5 = 100 is held to the limit of 40, and a
  // strong 10 runs for 10 x 0.5 x 1.5 = 7.5.
  const Case cases[] = {
      {0, kHitVibrate, 128, kHitZeroRamp},
      {200, kHitVibrate, 255, kHitRampLimit},
      {10, kHitVibrate | kHitStrong, 50, 10 * kHitUnit * kHitStrongRamp},
  };
  for (const Case& c : cases) {
    Hit(c.amount, c.flags);
    std::vector<uint32_t> live;
    for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
         task = rex::GuestPtr<TaskRecord>(task)->next) {
      // Killed tasks can still be linked in the list, so a ramp that a later hit replaced is left
      // out of the count.
      if (rex::GuestPtr<TaskRecord>(task)->update != kTaskDead) live.push_back(task);
    }
    ASSERT_EQ(live.size(), 1u) << "amount " << c.amount;
    // The task's work holds the pad slot at byte 0, the start value at byte 2 and the ramp's
    // length as a float at byte 8.
    const uint8_t* work = rex::GuestPtr<uint8_t>(rex::GuestAddressOf(&rex::GuestPtr<TaskRecord>(live[0])->work[0]));
    EXPECT_EQ(rex::Load<int16_t>(rex::GuestAddressOf(work)), 1);
    EXPECT_EQ(work[2], c.start);
    EXPECT_EQ(work[3], 32);
    EXPECT_EQ(rex::Load<float>(rex::GuestAddressOf(work) + 8), c.duration);
  }
  EXPECT_EQ(Fighter(0).health, 1000.0f) << "no damage outside the fight phase";
  Fighter(1).command.pad_slot = -1;
  // Ends fighter 0's last ramp, which would otherwise be found by the alive check below.
  BattleTaskKillRun(kTeardownVibrationKill);
  FighterApplyHit(FighterAddress(1), 100, kHitVibrate);
  EXPECT_FALSE(qvr1::testing::BattleTaskAlive(kFighterVibrationTask)) << "a fighter without a pad does not vibrate";
}

TEST_F(FighterHitTest, TheRampEndsAndItsExitSilencesThePad) {
  Fighter(0).command.pad_slot = 0;
  Hit(-10, kHitVibrate);  // a refill: a ramp of no length
  ASSERT_TRUE(qvr1::testing::BattleTaskAlive(kFighterVibrationTask));
  recorder_.heard.clear();
  TaskRunAll();
  EXPECT_FALSE(qvr1::testing::BattleTaskAlive(kFighterVibrationTask));
  EXPECT_EQ(recorder_.Names(), qvr1::testing::Steps{"PadClearInput"});

  Hit(4, kHitVibrate);  // a ramp of 2 frames: run at 0, 1 and 2, then ended
  recorder_.heard.clear();
  // One run beyond the three that vibrate, so the end of the ramp is reached within the loop.
  for (int32_t frame = 0; frame < 4; ++frame) TaskRunAll();
  EXPECT_EQ(recorder_.Names(),
            (qvr1::testing::Steps{"PadVibratePattern", "PadVibratePattern", "PadVibratePattern", "PadClearInput"}));
}

}  // namespace
