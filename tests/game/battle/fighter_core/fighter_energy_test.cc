// The energy gauge as the command tests ask it: paying and testing a cost
// with and without the cost modifier, a held gauge, and the skill and form
// tests over the skill table and the character's form entries.
#include <gtest/gtest.h>

#include <cstring>

#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/guest/guest_region.h"

namespace {

// Skill costs are stored in units, and the fixture makes one unit worth 2.0 energy. The zeroed
// table gives every skill no cost and no form limit until a test writes its record.
class FighterEnergyTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    rex::Store<float>(kEnergyUnitAddress, 2.0f);
    std::memset(rex::GuestPtr<uint8_t>(skills_.address()), 0, kSkillTableEntries * sizeof(SkillRecord));
    *gSkillTable = skills_.address();
  }
  // The global pointer is cleared first, because the region it points to goes away with the
  // fixture.
  void TearDown() override {
    *gSkillTable = 0u;
    FighterCoreTest::TearDown();
  }
  static SkillRecord& Skill(int32_t id) {
    // The lookup goes through the global pointer, so it works only between SetUp and TearDown.
    return *rex::GuestPtr<SkillRecord>(*gSkillTable + static_cast<uint32_t>(id) * sizeof(SkillRecord));
  }
  qvr1::testing::GuestRegion skills_{kSkillTableEntries * sizeof(SkillRecord)};
};

TEST_F(FighterEnergyTest, SpendingPaysTestsAndGains) {
  struct SpendCase {
    const char* what;
    float energy, cost, modifier;
    int32_t options;
    int8_t locked;
    int32_t answer;
    float after;
  };
  // The answer is the energy paid, cut to a whole number, or 1 for a free cost, a gain or a passed
  // test. With a modifier of 0.5 a cost of 10 becomes 15 and leaves 85. Paying 0.5 is cut to 0
  // although the gauge drops to 99.5.
  const SpendCase cases[] = {
      {"a cost of 0.0 caps an over-full gauge", 120.0f, 0.0f, 0.0f, 0, 0, 1, 100.0f},
      {"a gain fills up to the maximum", 90.0f, -30.0f, 0.0f, 0, 0, 1, 100.0f},
      {"a gain is only tested with option 2", 90.0f, -30.0f, 0.0f, 2, 0, 1, 90.0f},
      {"a short gauge is emptied and answers what it held", 20.0f, 30.0f, 0.0f, 0, 0, 20, 0.0f},
      {"option 1 fails a short gauge", 20.0f, 30.0f, 0.0f, 1, 0, 0, 20.0f},
      {"option 2 tests a short gauge", 20.0f, 30.0f, 0.0f, 2, 0, 0, 20.0f},
      {"option 2 passes a full enough gauge", 30.0f, 30.0f, 0.0f, 2, 0, 1, 30.0f},
      {"the modifier scales the cost", 100.0f, 10.0f, 0.5f, 0, 0, 15, 85.0f},
      {"option 4 does not", 100.0f, 10.0f, 0.5f, 4, 0, 10, 90.0f},
      {"a held gauge stays full", 5.0f, 30.0f, 0.0f, 0, 1, 30, 100.0f},
      {"half a unit paid answers 0", 100.0f, 0.5f, 0.0f, 0, 0, 0, 99.5f},
  };
  FighterWork& f = Fighter(0);
  f.energy_max = 100.0f;
  for (const SpendCase& sc : cases) {
    SCOPED_TRACE(sc.what);
    f.energy = sc.energy;
    f.cost_modifier = sc.modifier;
    // A count above 0 holds the gauge: 5.0 with a cost of 30 still answers 30 and ends at the
    // maximum of 100.
    f.skill_kind_count[kSkillKindGaugeLocked] = sc.locked;
    EXPECT_EQ(FighterSpendEnergy(FighterAt(0), sc.cost, sc.options), sc.answer);
    EXPECT_EQ(float{f.energy}, sc.after);
  }
}

TEST_F(FighterEnergyTest, SkillsAndFormsAreAffordable) {
  FighterWork& f = Fighter(0);
  FighterParams& list = *rex::GuestPtr<FighterParams>(f.params);
  list.skill_count = 2;
  list.skill_ids[0] = 30;
  list.skill_ids[1] = 31;
  // Byte 11 of the record is the cost in units, so 10 units of 2.0 make 20.0.
  rex::Store<uint8_t>(rex::GuestAddressOf(&Skill(30)) + 11, 10);  // costs 20.0
  rex::Store<uint8_t>(rex::GuestAddressOf(&Skill(31)) + 11, 1);
  rex::Store<uint8_t>(rex::GuestAddressOf(&Skill(31)) + 20, 2);  // only in form 1
  f.energy = 25.0f;
  f.energy_max = 100.0f;
  struct SkillCase {
    const char* what;
    int32_t skill;
    uint8_t form;
    float energy;
    int32_t answer;
  };
  const SkillCase cases[] = {
      {"owned and paid for", 30, 0, 25.0f, 1}, {"too little energy", 30, 0, 19.0f, 0}, {"not owned", 32, 0, 99.0f, 0},
      {"outside its forms", 31, 0, 99.0f, 0},  {"in its form", 31, 1, 99.0f, 1},
  };
  for (const SkillCase& sc : cases) {
    SCOPED_TRACE(sc.what);
    f.form = sc.form;
    f.energy = sc.energy;
    EXPECT_EQ(FighterFindAffordableForm(FighterAt(0), sc.skill, kEnergyTestOnly), sc.answer);
    EXPECT_EQ(float{f.energy}, sc.energy) << "only tested";
  }
  // Paying: a skill of half a unit is paid and used although no whole unit
  // was taken; a short gauge is drained and the skill used.
  rex::Store<float>(kEnergyUnitAddress, 0.5f);
  f.form = 0;
  f.energy = 25.0f;
  EXPECT_EQ(FighterFindAffordableForm(FighterAt(0), 31, 0), 0) << "outside its forms, though paid";
  f.form = 1;
  EXPECT_EQ(FighterFindAffordableForm(FighterAt(0), 31, 0), 1);
  // Both calls paid 0.5, the refused one included, so 25.0 has become 24.0.
  EXPECT_EQ(float{f.energy}, 24.0f);
  f.energy = 3.0f;
  // The gauge holds 3.0 of the 5.0 needed. Without the test option it is emptied and the skill
  // still counts as affordable.
  EXPECT_EQ(FighterFindAffordableForm(FighterAt(0), 30, 0), 1);
  EXPECT_EQ(float{f.energy}, 0.0f);
  // Back at 2.0 a unit, skill 30 costs 20.0 again, which the energies of 25.0 and 10.0 below lie
  // on either side of.
  rex::Store<float>(kEnergyUnitAddress, 2.0f);

  // The next form (1) is taken with skill 30.
  const uint32_t forms = f.character_row + kCharParamsFormSkills;
  // Entries are four bytes long, so offset 4 is the skill of form 1.
  rex::Store<int16_t>(forms + 4, 30);
  f.form = 0;
  f.form_available[1] = 1;
  f.energy = 25.0f;
  EXPECT_EQ(FighterCanAffordForm(FighterAt(0)), 1);
  // Scaling would double the cost to 40.0 and fail against 25.0.
  f.cost_modifier = 1.0f;
  EXPECT_EQ(FighterCanAffordForm(FighterAt(0)), 1) << "the form's cost is not scaled";
  f.energy = 10.0f;
  EXPECT_EQ(FighterCanAffordForm(FighterAt(0)), 0);
  f.energy = 25.0f;
  f.form_available[1] = 0;
  EXPECT_EQ(FighterCanAffordForm(FighterAt(0)), 0) << "a form the fighter may not take";
  f.form_available[1] = 1;
  // Offset 3 lies in the entry of form 0, the current form. A value other than 0 there ends the
  // chain, even though form 1 is available and paid for.
  rex::Store<uint8_t>(forms + 3, 1);
  EXPECT_EQ(FighterCanAffordForm(FighterAt(0)), 0) << "the last form of its chain";
}

}  // namespace
