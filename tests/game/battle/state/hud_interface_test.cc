// The battle interface's queries and the status files: the options of battle
// mode 4, the image of an id, the relocation of a status data file and the
// display index of a skill's icon.
#include <gtest/gtest.h>

#include <cstring>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/hud/status_files.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/hud_fixture.h"
#include "tests/game/render/game_pool.h"

namespace {

using qvr1::testing::HudTest;

class HudInterfaceTest : public HudTest {
 protected:
  // Clears the pointer before the base teardown, so no later test finds a battle work it did not
  // set up.
  void TearDown() override {
    *gBattleWork = 0;
    HudTest::TearDown();
  }
  static void UseBattleWork() {
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
  }
};

TEST_F(HudInterfaceTest, OptionsAnswerOnlyInBattleMode4) {
  UseBattleWork();
  BattleWork& work = *gBattleWorkBlock;
  work.com_option_a = 3;
  // As a signed byte 0xFE is 254 - 256 = -2, the answer the case for index 2 expects.
  work.com_option_b = 0xFE;  // option 2, signed
  work.com_option_c = 1;     // option 4
  BattleIf().option[5] = 3;
  struct Case {
    int16_t mode;
    int32_t index;
    int32_t expected;
  };
  // Index 5 comes from the interface's option[5], not the battle work. Indexes 6 and -1 answer 0,
  // and in mode 3 even the options set above do.
  const Case cases[] = {{4, 0, 3}, {4, 2, -2}, {4, 4, 1}, {4, 5, 3}, {4, 6, 0}, {4, -1, 0}, {3, 0, 0}, {3, 5, 0}};
  for (const Case& c : cases) {
    BattleIf().mode = c.mode;
    EXPECT_EQ(BattleGetOptionByte(c.index), c.expected) << "mode " << c.mode << " index " << c.index;
  }
  *gBattleWork = 0;
  EXPECT_EQ(BattleGetOptionByte(0), 0) << "no battle work";
}

TEST_F(HudInterfaceTest, ImagesComeFromTheListsThenTheCommonFile) {
  // Character 3: list 2 {10, 11}, list 1 {20, 10}; the common file holds {0, 182, 183, 300}.
  StatusTables& tables = *gStatusTables;
  StatusCharEntry& entry = tables.chars[3];
  // The middle index is one less than the list's number: [1] is list 2 and [0] is list 1.
  tables.lists[3][1][0] = 10;
  tables.lists[3][1][1] = 11;
  entry.list2_count = 2;
  tables.lists[3][0][0] = 20;
  tables.lists[3][0][1] = 10;
  entry.list1_count = 2;
  Status(1).character = 3;
  // Two different data words let each case tell whose file answered.
  gHudResourceHandles->slot[1].data = 0x1000u;
  gHudResourceHandles->slot[kHudCommonSlot].data = 0x2000u;
  struct Case {
    int32_t id;
    uint32_t data;
    int16_t index;
    int16_t source;
  };
  // List 2 is searched first and its entries take indexes 0 and 2, so 10, which is in both lists,
  // gives 0; list 1 goes on at 4 for 20. In the common file 183 is entry 2 and gives 2. Id 99 is
  // in no list and falls back to entry 0 with source 1.
  const Case cases[] = {{11, 0x1000u, 2, 0},  {10, 0x1000u, 0, 0}, {20, 0x1000u, 4, 0},
                        {183, 0x2000u, 2, 1}, {99, 0x2000u, 0, 1}, {0, 0x2000u, 0, 1}};
  rex::GuestLocal<HudImageRef> out;
  for (const Case& c : cases) {
    StatusLookupImage(1, c.id, out.address());
    EXPECT_EQ(out->data, c.data) << c.id;
    EXPECT_EQ(out->index, c.index) << c.id;
    EXPECT_EQ(out->source, c.source) << c.id;
  }
  // Id 0 reads no status record.
  BattleIf().status_records_a[1] = 0u;
  StatusLookupImage(1, 0, out.address());
  EXPECT_EQ(out->data, 0x2000u);
}

TEST_F(HudInterfaceTest, EveryCharactersDefaultSkillsHaveTheirImagesInItsOwnFile) {
  // The tables as the game fills them (another case rewrote a row).
  gStatusTables->filled = 0u;
  StatusTablesGet();
  gHudResourceHandles->slot[0].data = 0x1000u;
  rex::GuestLocal<HudImageRef> out;
  for (int32_t c = 0; c < kCharacterCount; ++c) {
    Status(0).character = static_cast<int16_t>(c);
    const CharacterRow& row = *CharacterRowOf(c);
    // With a count of 0 the loop below would check nothing and the test would pass.
    ASSERT_GT(row.skill_count, 0) << "character " << c;
    for (int32_t k = 0; k < row.skill_count; ++k) {
      StatusLookupImage(0, row.skill_ids[k], out.address());
      EXPECT_EQ(out->data, 0x1000u) << "character " << c << " skill " << row.skill_ids[k];
      // Source 1 would mean that the lookup fell back to the common file.
      EXPECT_EQ(out->source, 0) << "character " << c << " skill " << row.skill_ids[k];
    }
  }
}

TEST_F(HudInterfaceTest, AStatusDataFileIsRelocatedOnceAndOnlyWithinItself) {
  qvr1::testing::GamePool pool;
  const uint32_t file = qvr1::testing::GamePool::Block(64);
  // The top byte 0x23 is '#', stored first in big-endian order; relocation turns it into '!'.
  rex::Store<uint32_t>(file, 0x23000000u);
  rex::Store<uint32_t>(file + 8, 16u);
  StatusDataRelocate(file);
  EXPECT_EQ(rex::Load<uint8_t>(file), '!');
  EXPECT_EQ(rex::Load<uint32_t>(file + 8), file + 16);
  // A second relocation would make the word 2 * file + 16 if the file's address were added again.
  StatusDataRelocate(file);
  EXPECT_EQ(rex::Load<uint32_t>(file + 8), file + 16) << "a relocated file stays as it is";

  const uint32_t damaged = qvr1::testing::GamePool::Block(64);
  rex::Store<uint32_t>(damaged, 0x23000000u);
  // 0x10000 lies far outside the 64-byte block, so neither the mark nor the word may change.
  rex::Store<uint32_t>(damaged + 8, 0x10000u);
  StatusDataRelocate(damaged);
  EXPECT_EQ(rex::Load<uint8_t>(damaged), '#');
  EXPECT_EQ(rex::Load<uint32_t>(damaged + 8), 0x10000u);
}

TEST_F(HudInterfaceTest, SkillDisplayIndexesOutsideTheTableAreZero) {
  qvr1::testing::GuestRegion table(sizeof(SkillRecord) * kSkillTableEntries);
  std::memset(rex::GuestPtr(table.address()), 0, sizeof(SkillRecord) * kSkillTableEntries);
  auto* skills = rex::GuestPtr<SkillRecord>(table.address());
  // Records 0 and 319 are the table's ends; 320 and -1 fall just outside and must answer 0.
  skills[0].card_kind = 4;
  skills[319].card_kind = 2;
  *gSkillTable = table.address();
  for (const auto& [id, expected] : {std::pair{0, 4}, {319, 2}, {320, 0}, {-1, 0}}) {
    EXPECT_EQ(SkillRecordGetDisplayIndex(id), expected) << id;
  }
  *gSkillTable = 0u;  // a word of the image, which outlives the test's table
}

}  // namespace
