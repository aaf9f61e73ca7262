// The players' command lists: built from the command list file for the skills
// the player holds, with the special skill's placeholder copies, each record
// tied to its set-up entry; damaged files give only what lies inside them (the
// bytes the load counted, for a file a handle holds).
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "game/battle/hud/player_status.h"
#include "game/battle/hud/status_files.h"
#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/hud_fixture.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/services/loader_pools.h"

namespace {

using qvr1::testing::GamePool;
using qvr1::testing::HudTest;
using qvr1::testing::LoaderPools;

// SetUp gives both players this character, so the one table row List2 fills serves a build for
// either player.
constexpr int32_t kCharacter = 4;
// The file's count is the number of records given.
constexpr int32_t kAsListed = INT32_MIN;

// Builds run against a real block pool and loader, made anew for each test. SetUp leaves both
// players with no special skill and an empty list 2, and a test adds only the lists it is about.
class HudCommandListTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    loader_.emplace();
    pool_.emplace();
    for (int32_t p = 0; p < kHudPlayers; ++p) {
      Status(p).setup_record = BattleIf().setup + 64u * static_cast<uint32_t>(p);
      Status(p).hud_record = rex::GuestAddressOf(&BattleIf().player_block[p]);
      Status(p).character = kCharacter;
      // An index of -1 means the player has no special skill, so a failed entry search has nothing
      // to fall back on.
      Status(p).special_index = -1;
    }
    StatusTables& t = *gStatusTables;
    // The tables are global, so the count is cleared here to keep list 2 empty until a test calls
    // List2.
    t.chars[kCharacter].list2_count = 0;
  }
  // A relocated command list file of records with these skill ids (the inputs hold the record's index).
  static uint32_t CommandFile(const std::vector<int32_t>& ids, int32_t stated_count = kAsListed, uint32_t offset = 12) {
    // The file is a 12-byte header followed by 16 bytes per record, so two records take 44 bytes.
    // The header's third word is the records' offset from the file's start, hence the default of
    // 12.
    const uint32_t file = GamePool::Block(static_cast<uint32_t>(12 + 16 * ids.size()));
    rex::Store<uint32_t>(file, 0x23000000u);
    rex::Store<int32_t>(file + 4, stated_count == kAsListed ? static_cast<int32_t>(ids.size()) : stated_count);
    rex::Store<uint32_t>(file + 8, offset);
    auto* records = rex::GuestPtr<CommandRecord>(file + 12);
    for (size_t i = 0; i < ids.size(); ++i) {
      records[i] = CommandRecord{};
      records[i].skill_id = ids[i];
      // The index survives when a build replaces the skill id, so List can show which file record
      // an entry was copied from. It is stored in one byte, so it stays unique for up to 256
      // records.
      records[i].inputs[0] = static_cast<uint8_t>(i);
      records[i].inputs[1] = kCommandInputEnd;
    }
    StatusDataRelocate(file);
    return file;
  }
  void Entries(int32_t player, const std::vector<int16_t>& skills) {
    PlayerSkillRecord& block = SetupBlock().players[player];
    block.skill_count = static_cast<int16_t>(skills.size());
    for (size_t i = 0; i < skills.size(); ++i) block.skills[i].skill_id = skills[i];
  }
  static void List2(const std::vector<int16_t>& ids) {
    StatusTables& t = *gStatusTables;
    for (size_t i = 0; i < ids.size(); ++i) t.lists[kCharacter][1][i] = ids[i];
    t.chars[kCharacter].list2_count = static_cast<int32_t>(ids.size());
  }
  // {skill id, first input, entry index} of each record of the player's list.
  static std::vector<std::array<int32_t, 3>> List(int32_t player) {
    std::vector<std::array<int32_t, 3>> out;
    const auto* records = rex::GuestPtr<CommandRecord>(Status(player).command_list);
    for (int32_t i = 0; i < Status(player).command_count; ++i) {
      out.push_back({records[i].skill_id, records[i].inputs[0], records[i].entry_index});
    }
    return out;
  }

  std::optional<LoaderPools> loader_;
  std::optional<GamePool> pool_;
};

// All ten records are kept because a special skill is set. A record whose skill the player holds
// is tied to that skill's entry (7 to entry 0, 41 to entry 1), and the others are tied to special
// entry 2. The record with id -1, at index 4, is the placeholder: it becomes one copy for each id
// of list 2, in place, so ten records give twelve.
TEST_F(HudCommandListTest, TheSpecialSkillTakesEveryRecordWithPlaceholderCopies) {
  List2({40, 41, 42});
  Entries(0, {7, 41, 9});
  Status(0).special_index = 2;
  Status(0).command_data = CommandFile({1, 2, 3, 4, -1, 6, 7, 8, 9, 10});
  StatusBuildCommandList(0);
  using R = std::array<int32_t, 3>;
  EXPECT_EQ(List(0), (std::vector<R>{{1, 0, 2},
                                     {2, 1, 2},
                                     {3, 2, 2},
                                     {4, 3, 2},
                                     {40, 4, 2},
                                     {41, 4, 1},
                                     {42, 4, 2},
                                     {6, 5, 2},
                                     {7, 6, 0},
                                     {8, 7, 2},
                                     {9, 8, 2},
                                     {10, 9, 2}}));
  EXPECT_EQ(Status(0).command_data, 0u) << "the file is dropped once the list is built";
}

// Here the list follows the order of the held skills, not of the file. Entry 0 (skill 5) takes
// records 1 and 3, entry 1 (skill 40) takes the placeholder because 40 is in list 2, entry 2
// repeats skill 5 and adds nothing, and entry 3 takes record 0. Skill 8 is not held, so its record
// is left out.
TEST_F(HudCommandListTest, WithoutTheSpecialSkillEachHeldSkillCountsOnce) {
  List2({40});
  Entries(1, {5, 40, 5, 3});
  Status(1).command_data = CommandFile({3, 5, -1, 5, 8});
  StatusBuildCommandList(1);
  using R = std::array<int32_t, 3>;
  EXPECT_EQ(List(1), (std::vector<R>{{5, 1, 0}, {5, 3, 0}, {40, 2, 1}, {3, 0, 3}}));

  // No skills and no special skill: no list and no pool block; the file stays.
  Entries(0, {});
  const uint32_t file = CommandFile({3});
  Status(0).command_data = file;
  // Counted after the file has its own block, so a difference could come only from the build.
  const int32_t blocks = GamePool::BlocksInUse();
  StatusBuildCommandList(0);
  EXPECT_EQ(Status(0).command_count, 0);
  EXPECT_EQ(Status(0).command_list, 0u);
  EXPECT_EQ(GamePool::BlocksInUse(), blocks);
  EXPECT_EQ(Status(0).command_data, file);
}

TEST_F(HudCommandListTest, DamagedFilesGiveOnlyWhatLiesInsideThem) {
  struct Case {
    const char* what;
    std::vector<int32_t> ids;
    int32_t stated_count;
    uint32_t offset;
    bool relocate;
    uint32_t counted;  // the bytes a handle over the file counts; 0: the owner holds the pool block
    int32_t expected;
  };
  // Two records end at byte 44, yet the overstated count gives three, because the limit is then
  // the pool block, which has room up to 12 + 3 * 16 = 60 bytes. With a handle that counted 44
  // bytes the limit is (44 - 12) / 16 = 2.
  const Case cases[] = {
      {"no placeholder while list 2 is not empty", {1, 2, 3}, kAsListed, 12, true, 0, 3},
      {"a count past the file: the records its pool block holds", {1, 2}, 4000, 12, true, 0, 3},
      {"a count past the file: the records its load counted", {1, 2}, 4000, 12, true, 12 + 2 * 16, 2},
      {"a negative count", {1, 2}, -7, 12, true, 0, 0},
      {"records past the file's end", {1, 2}, kAsListed, 0x100000, true, 0, 0},
      {"a file not relocated", {1, 2}, kAsListed, 12, false, 0, 0},
  };
  List2({40, 41});
  Entries(0, {1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the list and count left by the previous case, and with them SetUp's values, so the
    // fields below are set again.
    Status(0) = PlayerStatus{};
    Status(0).setup_record = BattleIf().setup;
    Status(0).character = kCharacter;
    // With a special skill every readable record is taken, whether held or not, so the command
    // count equals the number of records the build accepted.
    Status(0).special_index = 0;
    uint32_t file = 0;
    if (c.relocate) {
      file = CommandFile(c.ids, c.stated_count, c.offset);
    } else {
      // The count and the records' address are already plausible here, but the file has not been
      // through StatusDataRelocate, and the build must take nothing from it.
      file = GamePool::Block(64);
      rex::Store<int32_t>(file + 4, 2);
      rex::Store<uint32_t>(file + 8, file + 12);
    }
    if (c.counted != 0) LoaderPools::Handle(1, file, c.counted);
    Status(0).command_data = file;
    StatusBuildCommandList(0);
    EXPECT_EQ(Status(0).command_count, c.expected);
  }
}

// The queries read the block that hud_record points to, so the skills go into the interface's
// player block and not through Entries. Index 7 lies past the five skills and gives the special
// entry's id, 103; the unheld id 999 gives the special index itself, 3. Without a special skill
// both give -1.
TEST_F(HudCommandListTest, EntryQueriesFallBackToTheSpecialEntry) {
  PlayerSkillRecord& copy = BattleIf().player_block[0];
  copy.skill_count = 5;
  for (int16_t i = 0; i < 5; ++i) copy.skills[i].skill_id = static_cast<int16_t>(100 + i);
  Status(0).special_index = 3;
  EXPECT_EQ(StatusGetEntryValue(0, 1), 101);
  EXPECT_EQ(StatusGetEntryValue(0, 7), 103);
  EXPECT_EQ(StatusFindEntry(0, 104), 4);
  EXPECT_EQ(StatusFindEntry(0, 999), 3);
  Status(0).special_index = -1;
  EXPECT_EQ(StatusGetEntryValue(0, 7), -1);
  EXPECT_EQ(StatusFindEntry(0, 999), -1);
}

}  // namespace
