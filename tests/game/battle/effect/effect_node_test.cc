// The effect node runner: updates and ageing with the lifetime's strict test,
// frozen frames and the focused player's nodes, kills by owner and kind, a
// node killed twice before it is reclaimed, and reclaiming into the pool.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/state/node_pool.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/effect_fixture.h"

namespace {

std::vector<uint32_t> gEffectNodeUpdates;
std::vector<uint32_t> gEffectNodeExits;

}  // namespace

void EffectNodeCountUpdate(uint32_t node) { gEffectNodeUpdates.push_back(node); }
REX_FUNC(EffectNodeCountUpdate);
void EffectNodeCountExit(uint32_t node) { gEffectNodeExits.push_back(node); }
REX_FUNC(EffectNodeCountExit);

namespace {

class EffectNodeTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    gEffectNodeUpdates.clear();
    gEffectNodeExits.clear();
  }
  static uint32_t Node(int32_t id, uint16_t kind, float lifetime = 0.0f) {
    const uint32_t node = FxNodeAlloc(id, kind);
    EXPECT_NE(node, 0u);
    FxNodeAt(node).update = rex::GuestAddressOfFunction<&EffectNodeCountUpdate>();
    FxNodeAt(node).exit = rex::GuestAddressOfFunction<&EffectNodeCountExit>();
    FxNodeAt(node).lifetime = lifetime;
    return node;
  }
  static bool Dead(uint32_t node) { return FxNodeAt(node).update == kFxNodeDead; }
};

TEST_F(EffectNodeTest, ANodeDiesInTheFrameItsAgePassesItsLifetime) {
  const struct {
    float lifetime;
    float step;
    int32_t dies_in_frame;  // 0: never within the frames run
  } cases[] = {{30.0f, 1.0f, 31}, {0.0f, 1.0f, 0}, {2.0f, 0.5f, 5}, {-1.0f, 1.0f, 0}};
  for (const auto& c : cases) {
    FxListsReset();
    NodePoolInit();
    gFxSpawnContext->time_step = c.step;
    const uint32_t node = Node(0, 2, c.lifetime);
    int32_t died = 0;
    for (int32_t frame = 1; frame <= 40 && died == 0; ++frame) {
      gEffectNodeExits.clear();
      FxNodeRunAll();
      if (!gEffectNodeExits.empty()) died = frame;
    }
    EXPECT_EQ(died, c.dies_in_frame) << "lifetime " << c.lifetime << " step " << c.step;
    if (died != 0) {
      EXPECT_EQ(gFxNodeList->count, 0u);
      EXPECT_EQ(gNodePool->count, 0) << "the block is back in the pool";
    } else {
      EXPECT_EQ(FxNodeAt(node).age_before + c.step, FxNodeAt(node).age);
    }
  }
}

TEST_F(EffectNodeTest, FrozenFramesAndTheFocusedPlayerRunWithoutAgeing) {
  const uint32_t mine = Node(0, 2);
  const uint32_t theirs = Node(1, 2);
  gFxSpawnContext->freeze = 1;
  FxNodeRunAll();
  EXPECT_EQ(gEffectNodeUpdates, (std::vector<uint32_t>{mine, theirs}));
  EXPECT_EQ(FxNodeAt(mine).age, 0.0f);
  EXPECT_EQ(FxNodeAt(theirs).age, 0.0f);
  gFxSpawnContext->freeze = 0;
  Work().focus_flag = 1;
  Work().focus_player = 0;
  FxNodeRunAll();
  EXPECT_EQ(FxNodeAt(mine).age, 0.0f) << "the focused player's effects hold";
  EXPECT_EQ(FxNodeAt(theirs).age, 1.0f);
  EXPECT_EQ(gEffectNodeUpdates.size(), 4u);
}

TEST_F(EffectNodeTest, KillsMatchTheOwnerAndShareAKindBit) {
  const struct {
    int32_t id;
    uint32_t mask;
    std::vector<bool> killed;  // nodes: p0 sequence, p0 sub-effect, p0 timeline, p1 sub-effect, unowned
  } cases[] = {
      {-1, 0xFFFF, {true, true, true, true, true}},
      {0, 0xFFFE, {false, true, true, false, false}},
      {1, 0x0002, {false, false, false, true, false}},
      {-1, 0x0001, {true, false, false, false, true}},
  };
  for (const auto& c : cases) {
    FxListsReset();
    NodePoolInit();
    const std::vector<uint32_t> nodes = {Node(0, 0x1), Node(0, 0x2), Node(0, 0x4), Node(1, 0x2), Node(-1, 0xFFFF)};
    FxNodeKill(c.id, c.mask);
    for (size_t i = 0; i < nodes.size(); ++i)
      EXPECT_EQ(Dead(nodes[i]), c.killed[i]) << c.id << " " << c.mask << " " << i;
  }
}

TEST_F(EffectNodeTest, AKillInThePassStopsTheUpdatesAndTheBlockIsReclaimed) {
  const uint32_t a = Node(0, 2);
  const uint32_t b = Node(0, 2);
  FxNodeKillOne(a);
  FxNodeRunAll();
  EXPECT_EQ(gEffectNodeUpdates, (std::vector<uint32_t>{b}));
  EXPECT_EQ(gFxNodeList->count, 1u);
  EXPECT_EQ(gFxNodeList->head.next, b);
  EXPECT_EQ(FxNodeAt(b).prev, rex::GuestAddressOf(&gFxNodeList->head));
  EXPECT_EQ(gNodePool->count, 1);
}

TEST_F(EffectNodeTest, ANodeKilledTwiceRunsItsExitTwiceAndTheSequenceExitGivesItsPointsBackOnce) {
  const uint32_t node = Node(0, 2);
  FxNodeKill(0, 0xFFFF);
  FxNodeKill(0, 0xFFFF);
  EXPECT_EQ(gEffectNodeExits, (std::vector<uint32_t>{node, node}));

  const uint32_t sequence = StartSequence({});
  EXPECT_EQ(*gFxVecPoolTake, 2u);
  FxNodeKill(0, kFxKindSequence);
  FxNodeKill(0, kFxKindSequence);
  EXPECT_EQ(*gFxVecPoolTake, 0u) << "the second exit finds nothing to give back";
  EXPECT_EQ(FxSequenceWorkOf(sequence).ring[0], 0u);
  FxNodeRunAll();
  EXPECT_EQ(gFxNodeList->count, 0u);
}

TEST_F(EffectNodeTest, AnEmptyPoolGivesNoNodeAndLeavesTheList) {
  while (NodePoolAlloc() != 0u) {
  }
  EXPECT_EQ(FxNodeAlloc(0, 2), 0u);
  EXPECT_EQ(gFxNodeList->count, 0u);
  EXPECT_EQ(gFxNodeList->head.next, rex::GuestAddressOf(&gFxNodeList->tail));
}

}  // namespace
