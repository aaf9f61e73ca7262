// Sprite bursts and the frame every sub-effect shares, over the render core's
// recording renderer: the nodes a burst makes and their start velocities
// against an independent single-precision model of the generator and the
// random tilt, the owner a node takes from the spawn window, the gate of a
// frozen battle and of the focus, life and fading, growth and flight.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/node_pool.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/sub_effect_fixture.h"
#include "tests/support/guest/guest_region.h"

namespace {

constexpr uint32_t kSpriteBurstSeed = 77;

class SpriteBurstTest : public qvr1::testing::SubEffectDrawTest {
 protected:
  void SetUp() override {
    SubEffectDrawTest::SetUp();
    rex::Store<float>(qvr1::fx::kSpriteGravityScale, 0.5f);
    params_ = rex::GuestPtr<FxSpawnAParams>(params_region_.address());
    std::memset(static_cast<void*>(params_), 0, sizeof(FxSpawnAParams));
    params_->life = 5.0f;
    params_->speed = 2.5f;
    params_->size = 1.0f;
    params_->colour_a = Vec4{1.0f, 0.0f, 0.0f, 0.25f};
    params_->origin = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  }
  void TearDown() override {
    gBattleWorkBlock->focus_flag = 0;
    SubEffectDrawTest::TearDown();
  }

  // One burst node of a single sprite flying along +x at speed 1.
  uint32_t OneSprite() {
    rex::GuestLocal<Vec4> along_x;
    *along_x = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
    params_->speed = 1.0f;
    FxSpawnA(1, params_region_.address(), along_x.address(), 0.0f);
    const std::vector<uint32_t> nodes = Nodes();
    EXPECT_EQ(nodes.size(), 1u);
    return nodes.empty() ? 0u : nodes[0];
  }
  // The alpha byte of the frame's one sprite batch, or -1 when nothing was drawn.
  int32_t DrawnAlpha() {
    const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
    if (batches.empty()) return -1;
    EXPECT_EQ(batches.size(), 1u);
    return static_cast<int32_t>(batches[0].vertices.at(0).colour >> 24);
  }

  qvr1::testing::GuestRegion params_region_{sizeof(FxSpawnAParams)};
  FxSpawnAParams* params_ = nullptr;
};

TEST_F(SpriteBurstTest, ABurstMakesANodePerFourSpritesAndStartsThemAsTheSinglePrecisionModel) {
  std::ifstream file(QVR1_SPRITE_BURST_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_SPRITE_BURST_REFERENCE;
  rex::GuestLocal<Vec4> direction;
  std::vector<uint32_t> nodes;
  std::string line;
  int32_t sprites_checked = 0;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string word, spread, dx, dy, dz;
    int32_t count = 0;
    in >> word >> count >> spread >> dx >> dy >> dz;
    if (word == "burst") {
      FxListsReset();
      *direction = Vec4{qvr1::testing::ReferenceBits(dx), qvr1::testing::ReferenceBits(dy),
                        qvr1::testing::ReferenceBits(dz), 0.0f};
      const bool none = direction->x == 0.0f && direction->y == 0.0f && direction->z == 0.0f;
      sdk::crt::srand(kSpriteBurstSeed);
      FxSpawnA(count, params_region_.address(), none ? 0u : direction.address(), qvr1::testing::ReferenceBits(spread));
      nodes = Nodes();
      size_t expected_nodes = 0;
      in >> expected_nodes;
      ASSERT_EQ(nodes.size(), expected_nodes) << line;
      for (uint32_t node : nodes) {
        int32_t sprites = 0;
        in >> sprites;
        EXPECT_EQ(FxSpriteBurstWorkOf(node).count, sprites) << line;
        EXPECT_EQ(FxNodeAt(node).update, rex::GuestAddressOfFunction<&FxNodeTaskA>());
        EXPECT_EQ(FxNodeAt(node).id, -1);
        EXPECT_EQ(FxNodeAt(node).kind, kFxKindAll);
      }
      continue;
    }
    size_t node = 0;
    int32_t k = 0;
    std::string vx, vy, vz;
    in >> node >> k >> vx >> vy >> vz;
    ASSERT_LT(node, nodes.size()) << line;
    const FxSpriteBurstWork& w = FxSpriteBurstWorkOf(nodes[node]);
    EXPECT_EQ(w.velocities[k].x, qvr1::testing::ReferenceBits(vx)) << line;
    EXPECT_EQ(w.velocities[k].y, qvr1::testing::ReferenceBits(vy)) << line;
    EXPECT_EQ(w.velocities[k].z, qvr1::testing::ReferenceBits(vz)) << line;
    EXPECT_EQ(w.positions[k].z, 3.0f) << line;
    ++sprites_checked;
  }
  EXPECT_GT(sprites_checked, 0);
}

TEST_F(SpriteBurstTest, NodesTakeTheSpawnWindowsOwnerAndDieWithIt) {
  gFxSpawnContext->spawn_owner = 1;
  gFxSpawnContext->spawn_id = 0x10001;
  gFxSpawnContext->spawn_kind = 0x30002;
  FxSpawnA(6, params_region_.address(), 0, 0.0f);
  const std::vector<uint32_t> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 2u);
  for (uint32_t node : nodes) {
    EXPECT_EQ(FxNodeAt(node).id, 1);
    EXPECT_EQ(FxNodeAt(node).kind, 2u);
  }
  FxNodeKill(0, 2);
  EXPECT_EQ(Nodes().size(), 2u);
  FxNodeKill(1, 2);
  EXPECT_TRUE(Nodes().empty());
}

TEST_F(SpriteBurstTest, AnEmptyPoolKeepsTheNodesAlreadyMade) {
  for (int32_t i = 0; i < kNodePoolBlocks - 1; ++i) ASSERT_NE(NodePoolAlloc(), 0u);
  FxSpawnA(12, params_region_.address(), 0, 0.0f);
  EXPECT_EQ(Nodes().size(), 1u);
}

TEST_F(SpriteBurstTest, LifeFadesTheSpritesAndEndsTheNodeUndrawn) {
  params_->life = 2.0f;
  params_->life_rate = -1.0f;
  const uint32_t node = OneSprite();
  const struct {
    int32_t alpha;  // -1: not drawn
    bool alive;
  } frames[] = {{255, true}, {0, true}, {-1, false}};
  for (const auto& f : frames) {
    FxNodeTaskA(node);
    EXPECT_EQ(DrawnAlpha(), f.alpha);
    EXPECT_EQ(FxNodeAt(node).update != kFxNodeDead, f.alive);
  }
}

TEST_F(SpriteBurstTest, SpritesGrowAndFlyUnderAccelerationAndGravity) {
  // From (1, 2) at speed 1 along x; the gravity scale is 0.5; the position moves by the new velocity.
  const struct {
    float acceleration, gravity;
    struct {
      float vx, vy, x, y;
    } frames[3];
  } cases[] = {
      {0.0f, 0.0f, {{1.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 0.0f, 3.0f, 2.0f}, {1.0f, 0.0f, 4.0f, 2.0f}}},
      {0.0f, 2.0f, {{1.0f, -1.0f, 2.0f, 1.0f}, {1.0f, -2.0f, 3.0f, -1.0f}, {1.0f, -3.0f, 4.0f, -4.0f}}},
      {0.5f, 0.0f, {{1.5f, 0.0f, 2.5f, 2.0f}, {2.0f, 0.0f, 4.5f, 2.0f}, {2.5f, 0.0f, 7.0f, 2.0f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.acceleration << " " << c.gravity);
    FxListsReset();
    params_->size = 0.0f;
    params_->size_speed = 1.0f;
    params_->size_accel = 1.0f;
    params_->acceleration = c.acceleration;
    params_->gravity = c.gravity;
    const uint32_t node = OneSprite();
    const FxSpriteBurstWork& w = FxSpriteBurstWorkOf(node);
    // The size takes the speed before the speed's own change: 1, 3, 6.
    const float sizes[] = {1.0f, 3.0f, 6.0f};
    for (int32_t frame = 0; frame < 3; ++frame) {
      FxNodeTaskA(node);
      const auto& f = c.frames[frame];
      EXPECT_EQ(w.size, sizes[frame]);
      EXPECT_EQ(w.velocities[0].x, f.vx) << frame;
      EXPECT_EQ(w.velocities[0].y, f.vy) << frame;
      EXPECT_EQ(w.positions[0].x, f.x) << frame;
      EXPECT_EQ(w.positions[0].y, f.y) << frame;
    }
  }
}

TEST_F(SpriteBurstTest, AFrozenBattleOrTheFocusedPlayerHoldsTheNodeButDrawsIt) {
  const struct {
    uint16_t freeze;
    uint8_t focus_player;
    int16_t id;
    bool moves;
  } cases[] = {{1, 9, -1, false}, {0, 1, 1, false}, {0, 1, 0, true}, {0, 1, -1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.freeze << " " << int{c.focus_player} << " " << c.id);
    FxListsReset();
    params_->life = 0.5f;
    params_->life_rate = -0.25f;
    const uint32_t node = OneSprite();
    FxNodeAt(node).id = c.id;
    gFxSpawnContext->freeze = c.freeze;
    gBattleWorkBlock->focus_flag = c.focus_player != 9 ? 1 : 0;
    gBattleWorkBlock->focus_player = c.focus_player;
    FxNodeRunAll();
    const FxSpriteBurstWork& w = FxSpriteBurstWorkOf(node);
    EXPECT_EQ(w.positions[0].x, c.moves ? 2.0f : 1.0f);
    EXPECT_EQ(w.life, c.moves ? 0.25f : 0.5f);
    EXPECT_EQ(FxNodeAt(node).age, c.moves ? 1.0f : 0.0f);
    EXPECT_EQ(DrawnAlpha(), c.moves ? 63 : 127);
    gFxSpawnContext->freeze = 0;
  }
}

TEST_F(SpriteBurstTest, TheBlendFlagMovesColourAToColourBOverTheLifetime) {
  params_->flags = kFxSubEffectColourBlend;
  params_->lifetime = 4.0f;
  params_->colour_b = Vec4{0.0f, 0.0f, 1.0f, 0.0f};
  const uint32_t node = OneSprite();
  FxNodeAt(node).age = 1.0f;
  FxNodeTaskA(node);
  const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].vertices.size(), 6u);
  EXPECT_EQ(batches[0].vertices[0].colour, 0xFFBF003Fu);
}

}  // namespace
