// The test game data's files for the demo battle's computer fighters, read by
// the battle's own readers: the command table prepares as battle data and its
// tree is accepted, the computer opponent's data file installs for both slots
// with the level its battle kind picks, and with them the think step steps in
// from afar and attacks up close, where the command choice queues one of the
// commands whose reach covers the distance. The level options' five values
// pick levels that attack up close more often from one value to the next.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <optional>
#include <set>

#include "game/battle/com/com_ai_life.h"
#include "game/battle/com/com_ai_think.h"
#include "game/battle/command/com_command_step.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/command/command_state.h"
#include "game/battle/state/battle_data_prepare.h"
#include "game/render/resources/loaded_file.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/com/com_ai_fixture.h"
#include "tests/game/render/game_pool.h"
#include "tests/support/battle/demo_battle_command_files.h"

namespace {

using qvr1::testing::kDemoTreeCommands;

constexpr int32_t kDemoSeeds = 40;
constexpr uint32_t kDemoGroundActionAt = 24;

class ComAiDemoFilesTest : public qvr1::testing::ComAiTest {
 protected:
  void SetUp() override {
    ComAiTest::SetUp();
    pool_.emplace();
    recorder_.otherwise = {};  // every step runs
    const std::vector<uint8_t> data = qvr1::testing::DemoComAiDataFile();
    for (int32_t slot = 0; slot < kComAiSlots; ++slot) {
      installed_[slot] = ComAiInstallData(slot, PlaceFile(data), static_cast<uint32_t>(data.size()));
    }
    ComAiStart();
    const std::vector<uint8_t> table = qvr1::testing::DemoCommandTableFile();
    table_ = qvr1::testing::GamePool::Block(static_cast<uint32_t>(table.size()));
    std::memcpy(rex::GuestPtr<uint8_t>(table_), table.data(), table.size());
    handle_ = qvr1::testing::LoaderPools::Handle(1, table_, static_cast<uint32_t>(table.size()), true);
    BattleDataPrepareLoaded(table_);
    ASSERT_TRUE(CommandTableAccepted(table_, FileExtentAround(table_)));
    root_ = CommandTableRoot(table_);
    CommandState& c = Fighter(0).command;
    c.pad_slot = -1;
    c.command_table = table_;
    CommandStateReset(rex::GuestAddressOf(&c));
  }
  void TearDown() override {
    LoaderReleaseData(handle_);
    pool_.reset();
    ComAiTest::TearDown();
  }

  std::optional<qvr1::testing::GamePool> pool_;
  bool installed_[kComAiSlots] = {};
  uint32_t table_ = 0;  // a block of the game pool, freed with its handle
  uint32_t handle_ = 0;
  uint32_t root_ = 0;
};

TEST_F(ComAiDemoFilesTest, TheFilesPassTheirReaders) {
  for (int32_t slot = 0; slot < kComAiSlots; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(installed_[slot]);
    EXPECT_NE(Record(slot).level_entry, 0u);
    EXPECT_NE(Record(slot).char_entry, 0u);
    EXPECT_EQ(Record(slot).base_level, 4) << "battle kind 5's pick table";
  }
  const uint32_t root = root_;
  ASSERT_NE(root, 0u) << "the tree is accepted";
  const CommandNode& node = *rex::GuestPtr<CommandNode>(root);
  ASSERT_EQ(node.child_count, static_cast<int16_t>(std::size(kDemoTreeCommands)));
  for (int32_t k = 0; k < node.child_count; ++k) {
    const uint32_t child = rex::Load<uint32_t>(CommandChild(root, k));
    const CommandNode& command = *rex::GuestPtr<CommandNode>(child);
    EXPECT_EQ(command.direction, kDemoTreeCommands[k].direction) << "command " << k;
    EXPECT_EQ(command.buttons, kDemoTreeCommands[k].buttons) << "command " << k;
    EXPECT_EQ(rex::Load<int16_t>(child + kDemoGroundActionAt), kDemoTreeCommands[k].action) << "command " << k;
    EXPECT_EQ(command.child_count, 0);
  }
}

TEST_F(ComAiDemoFilesTest, TheComputerStepsInFromAfarAndAttacksUpClose) {
  struct Case {
    const char* what;
    float distance;
    std::set<int32_t> allowed;   // the think step's answers
    bool attacks;                // some seeds plan the commands
    std::set<int16_t> commands;  // the actions the command choice may queue
  };
  const Case cases[] = {
      {"far: stand or jump in", 400.0f, {0, 9}, false, {}},
      {"middle: the two longer commands reach", 180.0f, {0, 1, 2, 7, 8, 9}, true, {2, 3}},
      {"near: every command reaches", 100.0f, {0, 1, 2, 5, 6, 7, 8, 9}, true, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDistance(c.distance);
    bool attacked = false;
    std::set<int16_t> queued;
    for (uint32_t seed = 1; seed <= kDemoSeeds; ++seed) {
      *gRandomSeed = seed * 0x9E3779B9u;
      Record(0).hold = 0.0f;
      const int32_t answer = ComAiThinkStep(FighterAddress(0));
      EXPECT_TRUE(c.allowed.count(answer) != 0) << "answer " << answer;
      if (Record(0).plan != kComAiPlanCommands) continue;
      attacked = true;
      CommandState& state = Fighter(0).command;
      CommandStateReset(rex::GuestAddressOf(&state));
      FighterComCommandStep(rex::GuestAddressOf(&state));
      const CommandQueueEntry& e = state.queue[(state.queue_write - 1) & (kCommandQueueEntries - 1)];
      if (e.node == 0u) continue;
      queued.insert(rex::Load<int16_t>(e.node + kDemoGroundActionAt));
      EXPECT_EQ(rex::GuestPtr<CommandNode>(e.node)->direction, kCommandNoDirection)
          << "the computer chooses only the attacks it has a reach for";
    }
    EXPECT_EQ(attacked, c.attacks);
    EXPECT_EQ(queued, c.commands);
  }
}

// The battle kinds a level option sets (0: game mode 1's second presets, numbered 33 to 40; 1: its first presets
// and versus) pick one level for each of the option's five values, higher with each value, and from one value to
// the next the computer plans its commands up close at least as often, and EASY never.
TEST_F(ComAiDemoFilesTest, EachLevelOptionValueFightsHarderThanTheOneBefore) {
  struct Case {
    uint8_t kind;
    uint8_t battle;
  };
  const Case cases[] = {{0, 33}, {0, 40}, {1, 0}};
  constexpr int32_t kOptionValues = 5;
  const std::vector<uint8_t> data = qvr1::testing::DemoComAiDataFile();
  SetDistance(100.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "battle kind " << int{c.kind} << ", battle " << int{c.battle});
    int32_t previous_level = -1;
    std::vector<int32_t> attacks;
    for (int32_t option = 0; option < kOptionValues; ++option) {
      SCOPED_TRACE(option);
      Work().params.battle_kind = c.kind;
      Work().com_level = static_cast<uint8_t>(option);
      Work().battle_id = c.battle;
      ASSERT_TRUE(ComAiInstallData(0, PlaceFile(data), static_cast<uint32_t>(data.size())));
      ComAiStart();
      const int32_t level = Record(0).base_level;
      EXPECT_GT(level, previous_level);
      previous_level = level;
      int32_t planned = 0;
      for (uint32_t seed = 1; seed <= kDemoSeeds; ++seed) {
        *gRandomSeed = seed * 0x9E3779B9u;
        Record(0).hold = 0.0f;
        ComAiThinkStep(FighterAddress(0));
        if (Record(0).plan == kComAiPlanCommands) ++planned;
      }
      if (!attacks.empty()) {
        EXPECT_GE(planned, attacks.back());
      }
      attacks.push_back(planned);
    }
    EXPECT_EQ(attacks[0], 0) << "EASY never attacks";
  }
}

}  // namespace
