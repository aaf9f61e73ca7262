// The fighters' trails: a ring holds the last 12 points of its slot and its
// ribbon grows to 11 segments; after the slot ends the ribbon shrinks from its
// old end and the entry frees itself; a slot followed by a fading ribbon gets
// a second entry; a paused battle draws without advancing, aging or claiming;
// 16 entries at most; a fighter without a pool block leaves no trails; the
// round reset and the release end what they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/battle/aura/aura_trails.h"
#include "game/battle/camera/camera_files.h"
#include "game/core/data/run_once.h"
#include "game/core/math/matrix_stack.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "tests/game/battle/aura/aura_fixture.h"

namespace {

using qvr1::testing::AuraTest;

class AuraTrailsTest : public AuraTest {
 protected:
  void SetUp() override {
    AuraTest::SetUp();
    gCameraFiles->file_data = Load(qvr1::testing::TexturePackage(1));
    RunOnce(gCameraFiles->file_data);
  }
  void TearDown() override {
    FighterObjectPoolsFree();
    gCameraFiles->file_data = 0u;
    AuraTest::TearDown();
  }
  static FighterPoint& Slot(int32_t slot) { return Work().fighters[0].points[slot]; }
  static void Create() { FighterObjectPoolsCreate(rex::GuestAddressOf(&Work().fighters[0]), 0u); }
  static TrailPool& Pool() { return *rex::GuestPtr<TrailPool>(gFighterObjectPools->pools[0]); }
  // One frame into an empty frame arena; the vertices of each ribbon drawn.
  std::vector<size_t> Frame() {
    RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    *gDrawAuxFlag = 1u;
    TaskRunAll();
    std::vector<size_t> ribbons;
    for (const auto& batch : TakeDrawnBatches()) ribbons.push_back(batch.vertices.size());
    if (!ribbons.empty()) {
      EXPECT_EQ(*gDrawAuxFlag, 0u) << "the ribbons are no screen-fixed sprites";
    }
    return ribbons;
  }
  // The vertices of a ribbon of `segments` segments, with or without the tail's box.
  static size_t Vertices(size_t segments, bool tail_box) { return 6 * ((tail_box ? 1 : 0) + 4 * segments); }
};

TEST_F(AuraTrailsTest, TheRingKeepsTheLastTwelvePointsAndShrinksAfterTheSlotEnds) {
  Create();
  Slot(3).active = 1;
  for (int32_t frame = 1; frame <= 20; ++frame) {
    Slot(3).point = Vec4{static_cast<float>(frame), 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(Frame(), std::vector<size_t>{Vertices(std::min(frame - 1, 11), true)}) << "frame " << frame;
  }
  const TrailEntry& e = Pool().entries[0];
  EXPECT_EQ(e.slot, 3);
  EXPECT_EQ(e.state, kTrailFollowing);
  // From the tail on, the nodes hold frames 9 to 20; the head is the node after the tail.
  uint32_t node = e.tail;
  for (int32_t frame = 9; frame <= 20; ++frame) {
    EXPECT_EQ(rex::GuestPtr<TrailNode>(node)->point.x, static_cast<float>(frame));
    node = node == e.last ? static_cast<uint32_t>(e.first) : node + static_cast<uint32_t>(sizeof(TrailNode));
    if (frame == 9) {
      EXPECT_EQ(node, e.head);
    }
  }
  for (int32_t k = 1; k < kTrailEntries; ++k) EXPECT_EQ(Pool().entries[k].task, 0u) << "one entry for the slot";

  // The slot ends: one more point and box, then the ribbon shrinks by a segment a frame.
  Slot(3).active = 0;
  EXPECT_EQ(Frame(), std::vector<size_t>{Vertices(11, true)});
  EXPECT_EQ(e.state, kTrailFading);
  for (size_t segments = 11; segments >= 1; --segments) {
    EXPECT_EQ(Frame(), std::vector<size_t>{Vertices(segments, false)});
  }
  EXPECT_NE(e.task, 0u);
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(e.task, 0u) << "the entry is free again";
}

TEST_F(AuraTrailsTest, TheBoxesGrowAndBrightenTowardsTheTailAndTheTailBoxIsYellow) {
  // Two frames of a slot moving 4 units along x: the tail's box, then the head's segment of three boxes towards
  // the tail (a quarter, a half and three quarters along) and its own box, at life 12 of 12 (u = (f + 11) / 12:
  // sides 0.3 u + 0.05, alpha 0.8 u) in the grey 0.5 + 0.5 (1 - 12 / 12).
  for (int i = 0; i < 16; ++i) {  // a view and model of no turn: the boxes face along z
    gViewMatrix->m[i] = gMatrixCurrent->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  }
  Create();
  Slot(2).active = 1;
  Slot(2).point = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  Frame();
  Slot(2).point = Vec4{4.0f, 0.0f, 0.0f, 1.0f};
  RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
  arena.top = arena.base;
  TaskRunAll();
  const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 1u);
  const std::vector<qvr1::testing::DrawnVertex>& v = batches[0].vertices;
  ASSERT_EQ(v.size(), Vertices(1, true));
  struct Box {
    float centre_x, side;
    uint32_t colour;
  };
  const auto alpha = [](float u) { return static_cast<uint32_t>(u * 0.8f * 255.0f) << 24; };
  const auto box = [&](float f) {
    const float u = (f + 11.0f) / 12.0f;
    return Box{4.0f * f, u * 0.3f + 0.05f, alpha(u) | 0x7F7F7Fu};
  };
  const Box expected[] = {{4.0f, 0.4f, 0xFFFFFF7Fu}, box(0.25f), box(0.5f), box(0.75f), box(0.0f)};
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    float left = v[6 * k].x, right = v[6 * k].x;
    for (size_t i = 6 * k; i < 6 * k + 6; ++i) {
      left = std::min(left, v[i].x), right = std::max(right, v[i].x);
      EXPECT_EQ(v[i].colour, expected[k].colour);
    }
    EXPECT_NEAR((left + right) / 2, expected[k].centre_x, 1e-5f);
    EXPECT_NEAR(right - left, expected[k].side, 1e-5f);
  }
}

TEST_F(AuraTrailsTest, AFadingRibbonLeavesItsSlotToASecondEntryAndAPauseHoldsEverything) {
  Create();
  Slot(5).active = 1;
  Frame();
  Frame();
  Slot(5).active = 0;
  Frame();
  ASSERT_EQ(Pool().entries[0].state, kTrailFading);
  Slot(5).active = 1;
  Frame();
  EXPECT_EQ(Pool().entries[1].slot, 5);
  EXPECT_EQ(Pool().entries[1].state, kTrailFollowing);

  // Paused: both ribbons are drawn, nothing moves or ages, slot 6 is not claimed.
  Work().pause_owner = 1;
  Slot(6).active = 1;
  const TrailPool before = Pool();
  const auto ribbons = Frame();
  EXPECT_EQ(ribbons.size(), 2u);
  for (int32_t k = 0; k < 2; ++k) {
    const TrailEntry& was = before.entries[k];
    const TrailEntry& now = Pool().entries[k];
    EXPECT_EQ(now.head, was.head);
    EXPECT_EQ(now.tail, was.tail);
    for (int32_t n = 0; n < kTrailNodes; ++n) {
      // The followed slot's tail takes its point again; no other node ages.
      if (rex::GuestAddressOf(&now.nodes[n]) == now.tail && k == 1) continue;
      EXPECT_EQ(now.nodes[n].life, was.nodes[n].life) << k << " node " << n;
    }
  }
  Work().pause_owner = 0;
  Work().focus_flag = 1;  // a focused battle holds them the same way
  Frame();
  EXPECT_EQ(Pool().entries[2].task, 0u);
}

TEST_F(AuraTrailsTest, SixteenEntriesAtMost) {
  Create();
  for (int32_t slot = 0; slot < kFighterPointCount; ++slot) Slot(slot).active = 1;
  Frame();
  Slot(0).active = 0;
  Frame();  // slot 0's ribbon fades and still holds its entry
  Slot(0).active = 1;
  Frame();
  for (const TrailEntry& e : Pool().entries) EXPECT_NE(e.task, 0u);
  EXPECT_EQ(Pool().entries[0].state, kTrailFading) << "no entry is free for the slot again";
}

TEST_F(AuraTrailsTest, ResetFreeAndAMissingPoolBlock) {
  Create();
  const uint32_t pool_task = Pool().task;
  Slot(1).active = 1;
  Frame();
  const uint32_t trail = Pool().entries[0].task;
  ASSERT_NE(trail, 0u);
  FighterObjectPoolsReset();
  EXPECT_FALSE(Live(trail));
  EXPECT_EQ(Pool().entries[0].task, 0u);
  EXPECT_TRUE(Live(pool_task));

  const int32_t blocks = gPoolState->live_blocks;
  FighterObjectPoolsFree();
  EXPECT_FALSE(Live(pool_task));
  EXPECT_EQ(gFighterObjectPools->pools[0], 0u);
  EXPECT_EQ(gPoolState->live_blocks, blocks - 1);

  // No block for the pool: that fighter leaves no trails, logged.
  while (PoolAlloc(0x8000, 0, 0, 0) != 0u) {
  }
  while (PoolAlloc(0x100, 0, 0, 0) != 0u) {
  }
  Create();
  EXPECT_EQ(gFighterObjectPools->pools[0], 0u);
  Frame();
  FighterObjectPoolsReset();
}

}  // namespace
