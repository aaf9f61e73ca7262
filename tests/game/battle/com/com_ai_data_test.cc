// The computer opponent's data file and records: the install's checks and its
// one relocation, the base level by battle kind, the per-round reset, the
// refused files and indexes (the fighter then waits), and the gates that
// answer for human fighters and under the battle-kind-4 lock.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/battle/com/com_ai_decisions.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/com/com_ai_pick.h"
#include "game/battle/com/com_ai_questions.h"
#include "game/battle/com/com_ai_think.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/com/com_ai_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::ComAiFlatLevel;
using qvr1::testing::ComAiTestData;

constexpr int32_t kLevels = 16;

// Sixteen levels told apart by their gauge base (30 + the level), and pick
// tables whose byte i is (table + i) mod 16.
ComAiTestData LevelData() {
  std::vector<ComAiLevelEntry> levels;
  for (int32_t i = 0; i < kLevels; ++i) {
    levels.push_back(ComAiFlatLevel(0));
    levels.back().gauge_base = static_cast<uint8_t>(30 + i);
  }
  ComAiTestData data = qvr1::testing::ComAiTest::DataOf(levels);
  for (int32_t t = 0; t < kComAiPickTables; ++t) {
    data.picks[static_cast<size_t>(t)].clear();
    for (int32_t i = 0; i < 4; ++i)
      data.picks[static_cast<size_t>(t)].push_back(static_cast<uint8_t>((t + i) % kLevels));
  }
  return data;
}

class ComAiDataTest : public qvr1::testing::ComAiTest {};

TEST_F(ComAiDataTest, TheBaseLevelComesFromTheBattleKindsTable) {
  struct Case {
    uint8_t kind;
    int8_t a;      // the battle's level byte
    int8_t b;      // the set-up's byte
    int32_t item;  // the game state's word 16 (kind 3)
    int32_t level;
  };
  const Case cases[] = {
      {0, 2, 1, 0, 2},  // b - 1: b = 1 takes the first byte
      {0, 4, 3, 0, 6}, {1, 3, 9, 0, 8}, {2, 1, 2, 0, 13}, {3, 0, 1, 2, 0}, {4, 3, 0, 0, 3},
      {5, 4, 3, 1, 1}, {6, 0, 0, 0, 2}, {7, 0, 0, 0, 3},  {8, 0, 0, 0, 7},  // above 7 keeps what the record held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " a " + std::to_string(c.a) + " b " + std::to_string(c.b));
    Work().params.battle_kind = c.kind;
    Work().com_level = static_cast<uint8_t>(c.a);
    Work().battle_id = static_cast<uint8_t>(c.b);
    gGameState->screen_m_item = c.item;
    Record(0).base_level = Record(1).base_level = 7;
    Install(LevelData());
    for (int32_t p = 0; p < kComAiSlots; ++p) {
      const ComAiRecord& r = Record(p);
      EXPECT_EQ(r.base_level, c.level);
      EXPECT_EQ(r.level, c.level);
      ASSERT_NE(ComAiLevelOf(r), nullptr);
      EXPECT_EQ(ComAiLevelOf(r)->gauge_base, 30 + c.level) << "the level entry in use";
      EXPECT_EQ(r.gauge, 30 + c.level) << "the gauge starts at the level's base";
    }
  }
}

TEST_F(ComAiDataTest, KindFourPicksItsLevelAgainAtEveryStart) {
  Work().params.battle_kind = 4;
  Work().com_level = 1;
  Install(LevelData());
  EXPECT_EQ(Record(0).level, 1);
  Work().com_level = 2;
  ComAiStart();
  EXPECT_EQ(Record(0).level, 2);
  EXPECT_EQ(ComAiLevelOf(Record(0))->gauge_base, 32);
}

TEST_F(ComAiDataTest, OneBufferForBothSlotsIsRelocatedOnce) {
  const std::vector<uint8_t> bytes = qvr1::testing::BuildComAiDataFile(LevelData());
  const uint32_t file = PlaceFile(bytes);
  const auto size = static_cast<uint32_t>(bytes.size());
  ASSERT_TRUE(ComAiInstallData(0, file, size));
  ASSERT_TRUE(ComAiInstallData(1, file, size));
  ComAiStart();
  const ComAiDataFile& header = *rex::GuestPtr<ComAiDataFile>(file);
  EXPECT_EQ(header.mark, kComAiMarkRelocated);
  EXPECT_EQ(header.character_table, file + qvr1::testing::kComAiTestHeaderSize);
  // The header, one character word and sixteen level words, then the character entry.
  constexpr uint32_t kFirstLevel = 100 + 4 + 4 * kLevels + 9;
  EXPECT_EQ(header.level_table, file + 104u);
  EXPECT_EQ(rex::Load<uint32_t>(header.level_table), file + kFirstLevel);
  EXPECT_EQ(header.pick_tables[0], file + kFirstLevel + 272u * kLevels);
  EXPECT_EQ(Record(0).char_entry, Record(1).char_entry);
  EXPECT_EQ(rex::GuestPtr<ComAiCharEntry>(Record(1).char_entry)->far_bound, qvr1::testing::kComTestFar);
}

TEST_F(ComAiDataTest, AFileOrIndexTheDataLacksLeavesTheFighterWaiting) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::function<void()> battle;
    std::string log;
  };
  const auto word = [](std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    const rex::be<uint32_t> w = value;
    std::memcpy(bytes.data() + at, &w, 4);
  };
  const Case cases[] = {
      {"a file shorter than its header", [](auto& b) { b.resize(50); }, [] {},
       "computer opponent: the data file holds 50 bytes, less than its header"},
      {"a file without the mark", [](auto& b) { b[0] = 'X'; }, [] {},
       "computer opponent: the data file starts with 0x58, not a data file's mark"},
      {"a character count past the file", [&](auto& b) { word(b, 4, 100000); }, [] {},
       "computer opponent: the data file's character table"},
      {"a level entry past the file", [&](auto& b) { word(b, 100 + 4, static_cast<uint32_t>(b.size()) - 10); }, [] {},
       "computer opponent: level entry 0 of the data file"},
      {"a character table over the header's pick tables", [&](auto& b) { word(b, 8, 20); }, [] {},
       "computer opponent: the data file's tables overlap; slot 0 has no data"},
      {"a pick table past the file", [&](auto& b) { word(b, 20 + 4 * 19, 0xFFFFFFF0u); }, [] {},
       "computer opponent: level-pick table 19 of the data file"},
      {"kind 0 with b = 0", [](auto&) {},
       [] {
         qvr1::testing::ComAiTest::Work().params.battle_kind = 0;
         qvr1::testing::ComAiTest::Work().battle_id = 0;
       },
       "computer opponent: level-pick table 0 has no entry -1"},
      {"kind 0 with a table it lacks", [](auto&) {},
       [] {
         qvr1::testing::ComAiTest::Work().params.battle_kind = 0;
         qvr1::testing::ComAiTest::Work().com_level = 7;
         qvr1::testing::ComAiTest::Work().battle_id = 1;
       },
       "computer opponent: battle kind 0 has no level-pick table 7"},
      {"a level the file lacks", [](auto& b) { b[b.size() - 1] = 99; }, [] {},
       "computer opponent: the data file has no level 99"},
      {"a character the file lacks", [](auto&) {}, [] { gComAiRecords->slots[0].character = 5; },
       "computer opponent: the data file has no character 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvr1::testing::LogCapture log;
    Work().params.battle_kind = 7;
    Work().com_level = Work().battle_id = 0;
    Record(0).character = 0;
    ComAiTestData data = DataOf();
    std::vector<uint8_t> bytes = qvr1::testing::BuildComAiDataFile(data);
    c.damage(bytes);
    c.battle();
    ComAiInstallData(0, PlaceFile(bytes), static_cast<uint32_t>(bytes.size()));
    ComAiStart();
    EXPECT_TRUE(log.ContainsPrefix(c.log)) << "logged";
    EXPECT_EQ(ComAiLevelOf(Record(0)), nullptr) << "no level in use";
    EXPECT_EQ(ComAiThink(FighterAddress(0)), 0) << "it waits";
    EXPECT_EQ(Record(0).plan, kComAiPlanNone);
  }
}

TEST_F(ComAiDataTest, TheTeardownReleasesAndTheResetForgetsTheFileWords) {
  Install(DataOf());
  Record(0).request = 0u;
  Record(0).handle = 0u;
  ComAiTerm();
  EXPECT_EQ(Record(0).data, 0u);
  EXPECT_EQ(ComAiLevelOf(Record(0)), nullptr) << "nothing reads the released file";
  Record(1).request = 0x1234u;
  Record(1).handle = 0x5678u;
  ComAiReset();
  EXPECT_EQ(Record(1).request, 0u);
  EXPECT_EQ(Record(1).handle, 0u);
}

// The answers of each gate for a human fighter, a fighter of control level 1
// and the battle-kind-4 lock, against the data's answer (all percentages 100).
TEST_F(ComAiDataTest, GatesAnswerForHumanFightersAndTheKindFourLock) {
  ComAiLevelEntry level = ComAiFlatLevel(100);
  level.gauge_base = 100;
  level.low_chance[0] = level.low_chance[1] = 100;
  Install(DataOf({level}));
  struct Case {
    const char* what;
    uint8_t control;
    uint8_t kind;
    uint8_t option0;
    uint8_t option2;
    uint8_t option4;
    int32_t column8, column6, gauge, variant, low;
  };
  const Case cases[] = {
      {"human", 0, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"level 1", 1, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"computer", 2, 5, 0, 0, 0, 1, 1, 1, -1, 1},
      {"kind 4 lock", 2, 4, 1, 2, 0xFE, -2, 1, 1, 2, 0},
      {"kind 4, option 3", 2, 4, 3, 2, 0xFE, 1, 1, 1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fighter(0).round_state = c.control;
    Work().params.battle_kind = c.kind;
    Work().com_option_a = c.option0;
    Work().com_option_b = c.option2;
    Work().com_option_c = c.option4;
    const uint32_t f = FighterAddress(0);
    EXPECT_EQ(ComAiQueryColumn8(f), c.column8);
    EXPECT_EQ(ComAiQueryColumn6(f), c.column6);
    EXPECT_EQ(ComAiQueryGauge(f), c.gauge);
    const int32_t variant = ComAiSelectVariant(f);
    if (c.variant < 0) {
      EXPECT_TRUE(variant >= 0 && variant <= 2) << variant;
    } else {
      EXPECT_EQ(variant, c.variant);
    }
    EXPECT_EQ(ComAiQueryLow(f), c.low);
  }
  rex::GuestLocal<ComAiCandidateList> list;
  *list.get() = ComAiCandidateList{};
  Work().params.battle_kind = 5;
  Fighter(0).round_state = 0;
  EXPECT_EQ(ComAiPickCommand(list.address()), kComAiPickNotNow) << "a human fighter";
  Fighter(0).round_state = 2;
  Work().params.battle_kind = 4;
  Work().com_option_a = 0;
  EXPECT_EQ(ComAiPickCommand(list.address()), kComAiPickNothing) << "the kind 4 lock";
}

// The fighter core's four questions, each answered by its roll of the computer
// fighter's level data, forced to yes (every chance 100) and to no (every
// chance 0); the plan a roll starts and the gauge's mark tell which roll
// answered. A fighter of control level 1 gets 0, and under the kind 4 lock
// only the throw escape is refused.
TEST_F(ComAiDataTest, TheFightersQuestionsAnswerByTheirRolls) {
  struct Question {
    const char* what;
    int32_t (*ask)(uint32_t);
    int16_t plan;        // the plan after a yes
    uint8_t gauge_mark;  // the gauge's mark after asking
    bool locked_out;     // 0 under the kind 4 lock
  };
  const Question questions[] = {
      {"throw escape", &ComAiTryThrowEscape, kComAiPlanNone, 0, true},
      {"window hold", &ComAiWindowHoldCheck, kComAiPlanColumn7, 0, false},
      {"window finish", &ComAiWindowFinishCheck, kComAiPlanGuard, 0, false},
      {"press", &ComPressChance, kComAiPlanNone, 1, false},
  };
  for (const uint8_t chance : {uint8_t{0}, uint8_t{100}}) {
    ComAiLevelEntry level = ComAiFlatLevel(chance);
    level.gauge_base = chance;
    level.low_chance[0] = level.low_chance[1] = chance;
    level.plan9_near = level.plan9_far = chance;
    Install(DataOf({level}));
    // Plan 9 asks for a marked opponent within reach and a lead in the state's time.
    Fighter(1).kind1_marked = 1;
    SetDistance(20.0f);
    Fighter(0).state_time = 50.0f;
    for (const Question& q : questions) {
      for (const uint8_t kind : {uint8_t{5}, uint8_t{4}}) {
        for (const uint8_t control : {uint8_t{1}, uint8_t{2}}) {
          SCOPED_TRACE(std::string(q.what) + " chance " + std::to_string(chance) + " kind " + std::to_string(kind) +
                       " control " + std::to_string(control));
          Work().params.battle_kind = kind;
          Work().com_option_a = 0;
          Fighter(0).round_state = control;
          Record(0).plan = kComAiPlanNone;
          Record(0).gauge_asked = 0;
          const bool rolls = control == 2 && !(kind == 4 && q.locked_out);
          const int32_t yes = rolls && chance == 100 ? 1 : 0;
          EXPECT_EQ(q.ask(FighterAddress(0)), yes);
          EXPECT_EQ(Record(0).plan, yes != 0 ? q.plan : kComAiPlanNone);
          EXPECT_EQ(Record(0).gauge_asked, rolls ? q.gauge_mark : 0);
        }
      }
    }
  }
}

}  // namespace
