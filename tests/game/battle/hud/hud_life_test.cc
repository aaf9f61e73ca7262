// The battle interface's life: set-up requests the HUD's and the status
// records' files, the load binds them, the start and restart create one
// instance of each HUD task, the kill ends them, and the teardown and the
// reset empty the interface, each raising event 25 once; the teardown gives
// every file back, also before the load; the load lays each player out on its
// own side.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/events/backdrop_tasks.h"
#include "game/battle/hud/hud_life.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/status_files.h"
#include "game/battle/state/battle_events.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/hud_fixture.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_pools.h"

namespace {

using qvr1::testing::GamePool;
using qvr1::testing::HeardEvents;
using qvr1::testing::HudTest;
using qvr1::testing::LoaderPools;

class HudLifeTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    pool_.emplace();
    loader_.emplace(32, 32);
    qvr1::testing::HearEveryEvent();
    SetupBlock().players[0].character = 2;
    SetupBlock().players[1].character = 3;
    SetupBlock().round_timer = 600;
  }
  void TearDown() override {
    loader_.reset();
    pool_.reset();
    HudTest::TearDown();
  }
  // The file words the set-up filled: the HUD's three, the status files of both players, the image files.
  static std::vector<rex::be<uint32_t>*> FileWords() {
    std::vector<rex::be<uint32_t>*> words = {&gHudResources->req_common, &gHudResources->req_sprites,
                                             &gHudResources->req_shapes};
    for (int32_t p = 0; p < kHudPlayers; ++p) {
      words.push_back(&Status(p).portrait_file);
      words.push_back(&Status(p).command_file);
    }
    for (auto& slot : gHudResourceHandles->slot) words.push_back(&slot.handle);
    return words;
  }
  // The loader (which has no archive here, so it refused every request) serves
  // every file: each word holds a finished request over a pool block of its own.
  static void ServeRequests() {
    for (rex::be<uint32_t>* word : FileWords()) {
      const uint32_t data = GamePool::Block(64);
      std::fill_n(rex::GuestPtr<uint8_t>(data), 64, uint8_t{0});
      *word = LoaderPools::Finished(data);
    }
  }
  static int32_t HudTasks() {
    int32_t count = 0;
    for (const BattleTaskKind& kind : qvr1::testing::LiveBattleTasks()) count += (kind.class_bits & 0x20000) != 0;
    return count;
  }
  static int32_t Heard25() {
    int32_t count = 0;
    for (const auto& e : HeardEvents()) count += e.id == kEventHudReset;
    HeardEvents().clear();
    return count;
  }

  std::optional<GamePool> pool_;
  std::optional<LoaderPools> loader_;
};

TEST_F(HudLifeTest, TheHudMovesThroughItsStates) {
  const int32_t requests = qvr1::testing::RequestsTaken();
  BattleInterfaceInit(0, BattleIf().setup);
  EXPECT_EQ(BattleIf().resources, gHudResources.address());
  for (rex::be<uint32_t>* word : FileWords()) EXPECT_EQ(*word, 0u) << "a refused request leaves its word empty";
  EXPECT_EQ(Status(1).character, 3);

  ServeRequests();
  ASSERT_EQ(HudLoadResources(0), 1);
  EXPECT_EQ(BattleIf().option[5], 3);
  EXPECT_EQ(gHudResources->has_set_a, 1);
  EXPECT_NE(gHudResources->common_data, 0u);
  EXPECT_NE(Status(0).portrait_data, 0u);

  HudStart();
  EXPECT_EQ(Heard25(), 1);
  EXPECT_EQ(HudTasks(), 4);
  EXPECT_EQ(Status(0).life_level, -1);
  const uint32_t banner = BattleTaskCreate(rex::GuestAddressOfFunction<&BackdropFillTask>(), kBackdropTask, "Banner");
  ASSERT_NE(banner, 0u);
  HudRestart();
  EXPECT_EQ(HudTasks(), 4) << "one instance of each task, the banner ended";
  EXPECT_FALSE(qvr1::testing::BattleTaskAlive(kBackdropTask));
  EXPECT_EQ(Heard25(), 1);

  HudKillTasks();
  EXPECT_EQ(HudTasks(), 0);

  const uint32_t records_b = BattleIf().status_records_b[1];
  BattleInterfaceTerm();
  EXPECT_EQ(Heard25(), 1);
  EXPECT_EQ(BattleIf().resources, 0u);
  EXPECT_EQ(BattleIf().status_records_a[0], 0u);
  EXPECT_EQ(BattleIf().status_records_b[1], records_b) << "the drawing pointers keep their last records";
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0) << "every file given back";
  EXPECT_EQ(qvr1::testing::RequestsTaken(), requests);
}

TEST_F(HudLifeTest, ATeardownBeforeTheLoadClosesTheRequests) {
  const int32_t requests = qvr1::testing::RequestsTaken();
  BattleInterfaceInit(0, BattleIf().setup);
  ServeRequests();
  EXPECT_GT(qvr1::testing::RequestsTaken(), requests);
  BattleInterfaceTerm();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), requests);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
}

// The records a battle's set-up finds are cleared ones: the load must still lay
// each player's slots out on the player's own side, from that side's layout.
TEST_F(HudLifeTest, TheLoadLaysEachPlayerOutOnItsOwnSide) {
  HudReset();
  std::memset(static_cast<void*>(gHudObjects->side1), 0, sizeof(gHudObjects->side1));
  BattleInterfaceInit(0, BattleIf().setup);
  ServeRequests();
  ASSERT_EQ(HudLoadResources(0), 1);
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    EXPECT_EQ(Status(side).side, side);
    for (const int32_t slot : {2, 5, 28}) {
      const HudElement& e = HudSlot(side, slot);
      const HudRect& corners = gHudObjects->blocks_b[side][slot];
      const HudRect& texels = gHudObjects->blocks_c[side][slot];
      EXPECT_EQ(e.draw_flags & 0x40001120u, 0x40001120u) << "side " << side << " slot " << slot;
      EXPECT_EQ(e.corner0.x, corners.x0) << "side " << side << " slot " << slot;
      EXPECT_EQ(e.tex_coord0.y, texels.y0) << "side " << side << " slot " << slot;
    }
  }
}

TEST_F(HudLifeTest, TheResetForgetsWithoutReleasing) {
  BattleInterfaceInit(0, BattleIf().setup);
  ServeRequests();
  HudLoadResources(0);
  const int32_t handles = qvr1::testing::HandlesTaken();
  HeardEvents().clear();
  HudReset();
  EXPECT_EQ(Heard25(), 1);
  EXPECT_EQ(BattleIf().resources, 0u);
  EXPECT_EQ(gHudResources->common_data, 0u);
  EXPECT_EQ(Status(0).portrait_data, 0u);
  EXPECT_EQ(gHudResourceHandles->slot[kHudCommonSlot].handle, 0u);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), handles) << "nothing is released";
}

}  // namespace
