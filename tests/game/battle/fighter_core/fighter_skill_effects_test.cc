// The skill effects: the bonuses rebuilt every frame from the skill list (the
// kinds' rows, the list's stop at an id of 0, the timed kinds 5 and 8 with a
// zero period, records outside the table and kinds above 27) and the timed
// effects (the drains with their shield, the full gauge, the form's upkeep)
// under the fight phase only.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"

namespace {

// Checks the two skill passes by handing fighter 0 short skill lists and comparing its fields with
// sums worked by hand. Give writes fresh records into a guest-side table and puts their ids into
// the parameters that SetUp has linked to the fighter; the pass under test then works from that
// list, the table and the battle clock. Both passes write into the shared battle work, so later
// steps of a test start from what earlier ones left. The expected floats are formed from the same
// constants that SetUp stores in guest memory, which allows exact comparison.
constexpr float kSkillsScale = 0.01f;
constexpr float kSkillsFloor = 1.0f;
constexpr float kSkillsUpkeep = 0.5f;

class FighterSkillEffectsTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    rex::Store<float>(0x8201C994, kSkillsScale);
    rex::Store<float>(0x8201B20C, 10.0f);
    rex::Store<float>(0x8201CDD8, kSkillsFloor);
    rex::Store<float>(0x82023FB0, kSkillsUpkeep);
    *gSkillTable = table_.address();
    Work().round_phase = kRoundFight;
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).params = rex::GuestAddressOf(&Work().params.fighter_params[p]);
      Fighter(p).health = 100.0f;
    }
  }
  // The global pointer outlives the fixture while table_ does not, so it is cleared before the
  // region goes.
  void TearDown() override {
    *gSkillTable = 0u;
    FighterMotionTest::TearDown();
  }
  // Gives fighter p the skills (kind, p, q) as ids 1, 2, ...; an entry of kind -1 puts id `q` in the list.
  void Give(int32_t player, const std::vector<std::array<int32_t, 3>>& skills) {
    FighterParams& list = Work().params.fighter_params[player];
    // The count covers the whole list, so a pass that stops at an id of 0 has to do so before the
    // count runs out.
    list.skill_count = static_cast<int16_t>(skills.size());
    for (size_t i = 0; i < skills.size(); ++i) {
      // Ids go on rising over the calls of one test, so a later list gets new records. They have
      // to stay below kSkillTableEntries, as nothing here checks the index.
      const int16_t id = static_cast<int16_t>(next_id_++);
      SkillRecord& r = rex::GuestPtr<SkillRecord>(table_.address())[id];
      r.kind = static_cast<uint8_t>(skills[i][0]);
      r.param_p = static_cast<int8_t>(skills[i][1]);
      r.param_q = static_cast<int8_t>(skills[i][2]);
      // Kind -1 puts the raw q into the list, which allows ids such as 0 or 400; the record just
      // written then stays unreferenced.
      list.skill_ids[i] = skills[i][0] < 0 ? static_cast<int16_t>(skills[i][2]) : id;
    }
  }
  qvr1::testing::GuestRegion table_{kSkillTableEntries * sizeof(SkillRecord)};
  int32_t next_id_ = 1;
};

TEST_F(FighterSkillEffectsTest, BonusesFollowTheKindsRows) {
  struct Case {
    const char* what;
    std::vector<std::array<int32_t, 3>> skills;
    float battle_time;
    int32_t attack, defence, cost;
  };
  // The clock counts 60 per second: kind 5 with q = 3 ends at 3 × 60 = 180, and kind 8 with q = 10
  // has a period of 600. Kind 8 gives p for the first period and p more for each full one, up to
  // four times p: 2 × 2 = 4 at 600, 2 × 4 = 8 at 5000.
  const std::vector<Case> cases = {
      {"plain rows and the form", {{6, 5, 0}, {9, 3, 0}, {25, 4, 0}, {12, 1, 2}}, 0.0f, 5 + 1 + 20, 3 + 2, -4},
      {"the list stops at id 0", {{6, 5, 0}, {-1, 0, 0}, {6, 7, 0}}, 0.0f, 5 + 20, 0, 0},
      {"kind 5 before q seconds", {{5, 9, 3}}, 179.99f, 9 + 20, 0, 0},
      {"kind 5 at q seconds", {{5, 9, 3}}, 180.0f, 20, 0, 0},
      {"kind 8 below one period", {{8, 2, 10}}, 599.0f, 2 + 20, 0, 0},
      {"kind 8 from one period", {{8, 2, 10}}, 600.0f, 4 + 20, 0, 0},
      {"kind 8 stays at four", {{8, 2, 10}}, 5000.0f, 8 + 20, 0, 0},
      {"kind 8 with no period gives nothing", {{8, 2, 0}}, 600.0f, 20, 0, 0},
      {"kind 4 on a low meter", {{4, 6, 10}}, 0.0f, 6 + 20, 0, 0},
      {"kind 4 on a full meter", {{4, 6, 5}}, 0.0f, 20, 0, 0},
      {"an id outside the table and a kind above 27 do nothing",
       {{-1, 0, 400}, {30, 50, 50}, {9, 1, 0}},
       0.0f,
       20,
       1,
       0},
  };
  FighterWork& f = Fighter(0);
  // Form 2 accounts for the 20 in every expected attack sum.
  f.form = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvr1::testing::LogCapture log;
    Give(0, c.skills);
    Work().round_clock = c.battle_time;
    // The bonuses are not cleared between cases, so a pass that added to the old sums would fail
    // from the second case on.
    FighterSkillBonuses(FighterAddress(0));
    EXPECT_EQ(f.attack_bonus, c.attack);
    EXPECT_EQ(f.defense_bonus, c.defence);
    EXPECT_EQ(f.cost_bonus, c.cost);
    EXPECT_EQ(f.attack_scale, static_cast<float>(c.attack) * kSkillsScale);
    EXPECT_EQ(f.cost_modifier, static_cast<float>(c.cost) * kSkillsScale);
  }
  // Kind 13 with the evaluation values summing to 0 adds nothing; kind 7 counts its owner's events.
  f.eval_stat[0] = 2;
  f.eval_stat[1] = -2;
  f.skill_kind_count[7] = 3;
  Give(0, {{13, 5, 5}, {7, 4, 0}});
  FighterSkillBonuses(FighterAddress(0));
  // With a count of 3 and p = 4 the expected 8 is twice p, not three times.
  EXPECT_EQ(f.attack_bonus, 8 + 20);
  EXPECT_EQ(f.defense_bonus, 0);
}

TEST_F(FighterSkillEffectsTest, TimedEffectsDrainFillAndKeepTheForm) {
  Work().time_step = 2.0f;
  FighterWork& f = Fighter(0);
  FighterWork& o = Fighter(1);
  f.energy_max = 80.0f;
  f.energy = 10.0f;
  f.form = 1;
  Give(0, {{19, 0, 3}, {26, 0, 0}, {15, 0, 1}});
  FighterSkillTick(FighterAddress(0));
  // Over a time step of 2, kind 19 with q = 3 takes 6 and kind 15 with q = 1 takes 2, the latter
  // from the owner alone.
  EXPECT_EQ(f.health, 100.0f - 6.0f - 2.0f);
  EXPECT_EQ(o.health, 94.0f) << "kind 19 drains the opponent too";
  // The gauge starts at 10, so ending at 79 shows that it is filled to 80 before the upkeep of 2 ×
  // 0.5 comes off.
  EXPECT_EQ(f.energy, 80.0f - 2.0f * kSkillsUpkeep) << "full, less the form's upkeep";
  o.skill_kind_count[20] = 1;
  FighterSkillTick(FighterAddress(0));
  EXPECT_EQ(o.health, 94.0f) << "a kind-20 owner is shielded";
  // Read after the second tick, which may drain the owner again; the calls below must leave
  // exactly this value.
  const float before = f.health;
  for (const uint8_t phase : {kRoundReady, kRoundDecided}) {
    Work().round_phase = phase;
    FighterSkillTick(FighterAddress(0));
  }
  Work().round_phase = kRoundFight;
  Work().clock_stopped = 1;
  FighterSkillTick(FighterAddress(0));
  EXPECT_EQ(f.health, before) << "only the running fight phase ticks";
}

}  // namespace
