// The sequence starters: the slot, task and node each starter makes, the
// sixteen slots, a start without a node ending its slot, and the node tasks of
// the wave, trail and spin sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_draw.h"
#include "game/battle/effect_sequences/fx_sequence_start.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/state/node_pool.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/render/state/draw_context.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/model/support/drawn_models.h"
#include "tests/support/guest/guest_region.h"

namespace {

// Fixture for the sequence starters. The starters take guest addresses, so the start position and
// velocity live in a guest region, and the helpers turn what a starter returns back into its node
// and its slot. The velocity (0, 3, 4) has length 5, which makes a speed taken from it easy to
// tell apart from its components.
class EffectStartersTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    *position_ = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    *velocity_ = Vec4{0.0f, 3.0f, 4.0f, 0.0f};
  }
  // A starter returns the address of the node's work, not of the node, so the node is found by
  // stepping back over the fields before it. A result of 0 would wrap to a meaningless address, so
  // the tests assert that the work is nonzero first.
  static uint32_t NodeOf(uint32_t work) { return work - static_cast<uint32_t>(offsetof(FxNode, work)); }
  // The work of each of the four sequence nodes begins with a word naming its slot, so one load
  // serves them all.
  static FxSequenceSlot& SlotOfWork(uint32_t work) { return FxSequenceSlotAt(rex::Load<uint32_t>(work)); }
  // Counts nodes by their update routine while walking from the head to the tail sentinel. A node
  // that has ended but is still linked is not counted, since its update has become kFxNodeDead.
  static int32_t LiveNodes(uint32_t update) {
    int32_t n = 0;
    const uint32_t tail = rex::GuestAddressOf(&gFxNodeList->tail);
    for (uint32_t node = gFxNodeList->head.next; node != tail; node = FxNodeAt(node).next) {
      if (FxNodeAt(node).update == update) ++n;
    }
    return n;
  }
  // The same walk over the task list, counting the tasks that run a sequence slot.
  static int32_t SlotTasks() {
    int32_t n = 0;
    const uint32_t update = rex::GuestAddressOfFunction<&FxSequenceSlotTask>();
    for (uint32_t task = gTaskList->head.next; task != rex::GuestAddressOf(&gTaskList->tail);
         task = rex::GuestPtr<TaskRecord>(task)->next) {
      if (rex::GuestPtr<TaskRecord>(task)->update == update) ++n;
    }
    return n;
  }

  // The start position and velocity given to the starters.
  qvr1::testing::GuestRegion vectors_{2 * sizeof(Vec4)};
  // Holds a guest address and translates it again at each dereference. It owns nothing: the memory
  // belongs to vectors_, so it must not be used after the fixture is gone.
  struct StartVector {
    uint32_t at;
    uint32_t address() const { return at; }
    Vec4& operator*() const { return *rex::GuestPtr<Vec4>(at); }
  };
  // These two initialisers read vectors_.address(), so vectors_ has to stay declared before them;
  // members are initialised in declaration order.
  StartVector position_{vectors_.address()};
  StartVector velocity_{vectors_.address() + static_cast<uint32_t>(sizeof(Vec4))};
};

// Runs the four starters once each and compares every slot and node with its row. The rows also
// show where the starters differ: in the start position, the homing, the two lifetimes and the
// exit routine.
TEST_F(EffectStartersTest, EachStarterFillsItsSlotAndMakesItsNode) {
  const uint32_t fighter = FxFighterOf(1);
  // The starters run while this array is being initialised. Braced initialisers are evaluated from
  // first to last, so row i took slot i, and reordering the rows changes which slot each one gets.
  const struct {
    const char* name;
    uint32_t work;
    int16_t mode, state;
    // The spin starts at z 7, the position's 3 plus the velocity's 4, while the others start at 3.
    // A home_speed of 5 is the length of (0, 3, 4); the spin and the wave do not home and have 0.
    // The slot and its node have separate lifetimes, which are equal where the caller gives the
    // lifetime.
    float start_z, hit_radius, home_speed, lifetime, node_lifetime;
    uint32_t update, exit;
  } cases[] = {
      {"general", FxSequenceStart(fighter, position_.address(), velocity_.address(), 2, 3, 40.0f), 2, 3, 3.0f,
       qvr1::fx::kStartHitRadius, 5.0f, 40.0f, 40.0f, rex::GuestAddressOfFunction<&FxSequenceNodeTask>(),
       rex::GuestAddressOfFunction<&FxSequenceNodeExit>()},
      {"spin", FxSequenceStartSpin(fighter, position_.address(), 2, velocity_.address()), 2, kFxSequenceSpinState, 7.0f,
       qvr1::fx::kStartHitRadius, 0.0f, qvr1::fx::kSpinLifetime, qvr1::fx::kSpinWaveNodeLifetime,
       rex::GuestAddressOfFunction<&FxSequenceSpinNodeTask>(), 0u},
      {"wave", FxSequenceStartWave(fighter, position_.address(), velocity_.address()), 0, kFxSequenceWaveState, 3.0f,
       0.0f, 0.0f, qvr1::fx::kWaveLifetime, qvr1::fx::kSpinWaveNodeLifetime,
       rex::GuestAddressOfFunction<&FxSequenceWaveNodeTask>(), 0u},
      {"trail", FxSequenceStartTrail(fighter, position_.address(), velocity_.address(), 2, 30.0f), 2,
       kFxSequenceTrailState, 3.0f, qvr1::fx::kStartHitRadius, 5.0f, 30.0f, 30.0f,
       rex::GuestAddressOfFunction<&FxSequenceTrailNodeTask>(), 0u},
  };
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed start returns 0, which must not be followed as a work address, so the test stops
    // here instead of going on.
    ASSERT_NE(c.work, 0u);
    const FxSequenceSlot& s = SlotOfWork(c.work);
    // Compares addresses, so this checks which slot was taken and not merely that its contents
    // look alike.
    EXPECT_EQ(&s, &gFxSequenceSlots->slot[index++]);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.state, c.state);
    EXPECT_EQ(s.owner, 1);
    EXPECT_EQ(s.position.z, c.start_z);
    EXPECT_EQ(s.velocity.y, 3.0f);
    EXPECT_EQ(s.hit_radius, c.hit_radius);
    EXPECT_EQ(s.home_speed, c.home_speed);
    // The homing blend goes with the homing speed: a sequence that has no speed to home with gets
    // no blend either.
    EXPECT_EQ(s.home_blend, c.home_speed != 0.0f ? qvr1::fx::kStartHomingBlend : 0.0f);
    EXPECT_EQ(s.lifetime, c.lifetime);
    const FxNode& n = FxNodeAt(NodeOf(c.work));
    EXPECT_EQ(n.id, 1);
    EXPECT_EQ(n.kind, kFxKindSequence);
    EXPECT_EQ(n.lifetime, c.node_lifetime);
    EXPECT_EQ(n.update, c.update);
    EXPECT_EQ(n.exit, c.exit);
  }
  // One active count and one slot task for each of the four starts.
  EXPECT_EQ(*gFxActiveSequences, 4u);
  EXPECT_EQ(SlotTasks(), 4);
  // A fresh general sequence already has two entries in its ring, with the head at index 1. The
  // entries must be two different guest blocks, or writing one position would change the other;
  // the one at the head holds the start position, z 3.
  const FxSequenceWork& w = FxSequenceWorkOf(NodeOf(cases[0].work));
  EXPECT_EQ(w.count, 2);
  EXPECT_EQ(w.head, 1);
  ASSERT_NE(w.ring[0], 0u);
  ASSERT_NE(w.ring[1], w.ring[0]);
  EXPECT_EQ(rex::GuestPtr<Vec4>(w.ring[1])->z, 3.0f);
}

// Fills the slots one by one and checks that each start takes the lowest one still free, then that
// one start too many is refused.
TEST_F(EffectStartersTest, SixteenSlotsTakeSixteenStartsInOrder) {
  for (int32_t i = 0; i < kFxSequenceSlots; ++i) {
    const uint32_t work = FxSequenceStart(FxFighterOf(0), position_.address(), velocity_.address(), 0, 3, 10.0f);
    ASSERT_NE(work, 0u) << i;
    EXPECT_EQ(&SlotOfWork(work), &gFxSequenceSlots->slot[i]);
  }
  // The refused start returns 0 and leaves both the active count and the number of tasks at
  // sixteen.
  EXPECT_EQ(FxSequenceStart(FxFighterOf(0), position_.address(), velocity_.address(), 0, 3, 10.0f), 0u);
  EXPECT_EQ(*gFxActiveSequences, 16u);
  EXPECT_EQ(SlotTasks(), 16);
}

// The slot is what hits and the node is what shows, so a start that gets a slot but no node has to
// give the slot back.
TEST_F(EffectStartersTest, AStartWithoutANodeEndsItsSlotAndTaskSoNothingHitsUnseen) {
  // Takes nodes until the pool answers 0 and keeps them all, so the starters below find none.
  while (NodePoolAlloc() != 0u) {
  }
  EXPECT_EQ(FxSequenceStart(FxFighterOf(0), position_.address(), velocity_.address(), 0, 3, 10.0f), 0u);
  EXPECT_EQ(FxSequenceStartWave(FxFighterOf(0), position_.address(), velocity_.address()), 0u);
  // Both failed starts have undone their count and freed the slot by the time they return. The
  // tasks are counted after a frame has run, so the test asks that they are gone by then, not at
  // once.
  EXPECT_EQ(*gFxActiveSequences, 0u);
  EXPECT_EQ(gFxSequenceSlots->slot[0].state, kFxSequenceFree);
  Frame();
  EXPECT_EQ(SlotTasks(), 0);
  EXPECT_EQ(gBattleSlotList->head, 0u);
}

// Calls the node task by hand, so each call is exactly one step of the wave.
TEST_F(EffectStartersTest, AWaveGrowsItsHitRadiusUnlessFrozenAndEndsWithItsSlot) {
  const uint32_t work = FxSequenceStartWave(FxFighterOf(0), position_.address(), velocity_.address());
  ASSERT_NE(work, 0u);
  // The wave starts with a hit radius of 0, so one step of 2.0 at a growth of 1.5 gives 0 + 1.5 *
  // 2.0 = 3.0.
  rex::GuestPtr<FxSequenceWaveWork>(work)->growth = 1.5f;
  FxSequenceSlot& s = SlotOfWork(work);
  gFxSpawnContext->time_step = 2.0f;
  FxSequenceWaveNodeTask(NodeOf(work));
  EXPECT_EQ(s.hit_radius, 3.0f);
  // A frozen step must leave the radius at 3.0; another growth step would make it 6.0.
  gFxSpawnContext->freeze = 1;
  FxSequenceWaveNodeTask(NodeOf(work));
  EXPECT_EQ(s.hit_radius, 3.0f);
  // The freeze is still on here, so this also shows that a frozen wave notices the end of its
  // slot.
  s.state = kFxSequenceEnded;
  FxSequenceWaveNodeTask(NodeOf(work));
  EXPECT_EQ(FxNodeAt(NodeOf(work)).update, kFxNodeDead);
}

// A frame's two particles share one sprite node with a count of 2, so the test counts one new node
// for each step that emits.
TEST_F(EffectStartersTest, ATrailEmitsTwoOwnedParticlesAFrameUntilItsSlotIsFree) {
  const uint32_t work = FxSequenceStartTrail(FxFighterOf(1), position_.address(), velocity_.address(), 0, 30.0f);
  ASSERT_NE(work, 0u);
  FxSequenceSlot& s = SlotOfWork(work);
  const uint32_t particles = rex::GuestAddressOfFunction<&FxNodeTaskA>();
  // The node counts are running totals over the four steps: 1 after the first, unchanged while
  // frozen, 2 after the next, unchanged at the end. An ended slot still emits and keeps the trail
  // alive; the trail's node dies when the slot is free.
  const struct {
    int16_t state;
    uint16_t freeze;
    int32_t particle_nodes;
    bool trail_alive;
  } frames[] = {{kFxSequenceTrailState, 0, 1, true},
                {kFxSequenceTrailState, 1, 1, true},
                {kFxSequenceEnded, 0, 2, true},
                {kFxSequenceFree, 0, 2, false}};
  for (const auto& f : frames) {
    SCOPED_TRACE(testing::Message() << f.state << " " << f.freeze);
    s.state = f.state;
    gFxSpawnContext->freeze = f.freeze;
    // The task is called directly and no frame runs, so the particle nodes do not age away between
    // the counts.
    FxSequenceTrailNodeTask(NodeOf(work));
    EXPECT_EQ(LiveNodes(particles), f.particle_nodes);
    EXPECT_EQ(FxNodeAt(NodeOf(work)).update != kFxNodeDead, f.trail_alive);
    // The trail lends its player to the particles through the spawn owner and must clear it again
    // on each path, including the frozen and the ending one.
    EXPECT_EQ(gFxSpawnContext->spawn_owner, 0u);
  }
  const uint32_t tail = rex::GuestAddressOf(&gFxNodeList->tail);
  for (uint32_t node = gFxNodeList->head.next; node != tail; node = FxNodeAt(node).next) {
    // Passes over nodes that are not particles, such as the trail's own.
    if (FxNodeAt(node).update != particles) continue;
    EXPECT_EQ(FxNodeAt(node).id, 1);
    EXPECT_EQ(FxNodeAt(node).kind, 2u);
    EXPECT_EQ(FxSpriteBurstWorkOf(node).count, 2);
    EXPECT_EQ(FxSpriteBurstWorkOf(node).positions[1].z, 3.0f);
  }
}

// Builds by hand just the parts of a model instance that the spin follows, then reads from the
// recorded draws what was drawn, in which order and under which light.
TEST_F(EffectStartersTest, ASpinTurnsUnlessFrozenAndDrawsTheFightersModelPartsEveryFrame) {
  // A model instance whose node arrays lead to the drawn node and the placed part: the spin draws node 2 of three
  // sibling nodes (each drawn as its index), then the part's tree (drawn as kPartBatch).
  constexpr uint32_t kPartBatch = 9;
  std::vector<qvr1::testing::NodePlan> siblings;
  // Each sibling's mesh is drawn under its own index, so a drawn id of 2 proves that node 2 was
  // chosen.
  for (uint32_t n = 0; n < 3; ++n) siblings.push_back({.name = "n", .mesh = qvr1::testing::DrawnMesh(geometry(), n)});
  const uint32_t nodes = qvr1::testing::WriteNodeTree(file(), siblings);
  const uint32_t part_tree = qvr1::testing::WriteDrawnTree(file(), geometry(), kPartBatch);
  qvr1::testing::GuestRegion model{0x1000};
  const uint32_t m = model.address();
  // Stores a pointer from one place in the region to another: both arguments are offsets from its
  // start.
  const auto word = [m](uint32_t at, uint32_t value) { rex::Store<uint32_t>(m + at, m + value); };
  // The instance's first pointer leads to the placed parts: 0x000 to 0x100 to 0xA00, whose word at
  // +20 gives the node array at 0x300. The second pointer, at 0x004, leads to the nodes the spin
  // draws from.
  word(0x000, 0x100);
  word(0x004, 0x200);
  word(0x100, 0xA00);
  word(0xA00 + 20, 0x300);                      // the placed parts' node array
  rex::Store<uint32_t>(m + 0x200 + 20, nodes);  // the nodes the spin draws from
  word(0x300 + 516, 0x600);
  word(0x600 + 8, 0x700);  // the part's placement: a quaternion and a position
  // With x, y and z at zero, a w of 1 makes the quaternion no turn at all and the position, 16
  // bytes further on, the origin.
  rex::Store<float>(m + 0x700 + 12, 1.0f);
  rex::Store<float>(m + 0x710 + 12, 1.0f);
  word(0x300 + 548, 0x800);
  rex::Store<uint32_t>(m + 0x800 + 24, part_tree);  // the part's tree
  FighterWork& f = FxFighterAt(FxFighterOf(0));
  f.model_instance = m;
  // Picks the node to draw out of the three siblings.
  f.extra_pattern_node = 2;
  // The fighter's camera lights: the spin draws in the camera's light mode with their first colour live.
  SceneLightSet& lights = *rex::GuestPtr<SceneLightSet>(rex::GuestAddressOf(&f.light_set[0]));
  lights = SceneLightSet{};
  lights.colour[0] = Vec4{0.25f, 0.5f, 0.75f, 1.0f};
  // The draw state is cleared so that the light mode 1 and the colour 0.75 seen below can only
  // have been set by the spin.
  gDrawContext->light_mode = 0;
  gDrawContext->light_color_matrix = Matrix44{};
  const uint32_t work = FxSequenceStartSpin(FxFighterOf(0), position_.address(), 0, velocity_.address());
  ASSERT_NE(work, 0u);
  FxSequenceSpinWork& w = *rex::GuestPtr<FxSequenceSpinWork>(work);
  gFxSpawnContext->time_step = 2.0f;
  FxSequenceSpinNodeTask(NodeOf(work));
  EXPECT_FLOAT_EQ(w.angle, 2.0f * qvr1::fx::kStartAlphaFactor);
  // Freezing stops the turn but not the drawing, so the second call adds the same two draws again.
  gFxSpawnContext->freeze = 1;
  FxSequenceSpinNodeTask(NodeOf(work));
  EXPECT_FLOAT_EQ(w.angle, 2.0f * qvr1::fx::kStartAlphaFactor);
  std::vector<uint32_t> drawn;
  // The record holds the draws of both calls, which is why the expected list has node 2 and the
  // part twice.
  for (const qvr1::testing::DrawnPart& part : TakeDrawn()) {
    drawn.push_back(part.id);
    EXPECT_EQ(part.light_mode, 1) << "batch " << part.id;
    EXPECT_EQ(part.first_light_colour[2], 0.75f) << "batch " << part.id;
  }
  EXPECT_EQ(drawn, (std::vector<uint32_t>{2, kPartBatch, 2, kPartBatch}));
  // The freeze is still on, so a frozen spin must also notice that its slot is free.
  SlotOfWork(work).state = kFxSequenceFree;
  FxSequenceSpinNodeTask(NodeOf(work));
  EXPECT_EQ(FxNodeAt(NodeOf(work)).update, kFxNodeDead);
  EXPECT_TRUE(TakeDrawn().empty()) << "an ended spin draws nothing";
  // The region is local to this test, so the fighter must not keep an address into it.
  f.model_instance = 0u;
}

// Draws each sequence twice, first flying along the facing and then standing still, and compares
// the two world matrices.
TEST_F(EffectStartersTest, AStandingSequenceTurnsItsHeadAndSpinModelAlongItsFightersFacing) {
  // A quarter turn of facing: the head and the spin model of a sequence without
  // velocity take the same turn as those flying along the facing.
  rex::Store<float>(qvr1::fx::kAimAngleToRadians, 6.2831855f / 65536.0f);
  // A full turn is 65536 units, so 0x4000, or 16384, times 2 pi / 65536 is pi / 2.
  FxFighterAt(FxFighterOf(0)).facing = 0x4000u;
  // Each mesh lies at its node's origin: the world matrix it is drawn under is the turn it was drawn in.
  gFxSpawnContext->common.models[0] = qvr1::testing::WriteDrawnSelection(file(), geometry(), {1});
  // The spin draws the fighter's model node under its turn: a model instance whose node array leads to it.
  qvr1::testing::GuestRegion model{0x400};
  const uint32_t m = model.address();
  rex::Store<uint32_t>(m + 0x004, m + 0x100);
  rex::Store<uint32_t>(m + 0x100 + 20, qvr1::testing::WriteDrawnTree(file(), geometry(), 2));
  FxFighterAt(FxFighterOf(0)).model_instance = m;
  gFxSpawnContext->freeze = 1;  // the spin stays at angle 0
  rex::GuestLocal<Vec4> facing;
  FxFacingDirection(facing.address(), FxFighterOf(0));
  const uint32_t head = FxSequenceStart(FxFighterOf(0), position_.address(), velocity_.address(), 0, 3, 100.0f);
  const uint32_t spin = FxSequenceStartSpin(FxFighterOf(0), position_.address(), 0, velocity_.address());
  ASSERT_NE(head, 0u);
  ASSERT_NE(spin, 0u);
  for (const uint32_t work : {head, spin}) {
    SCOPED_TRACE(work == head ? "head" : "spin");
    std::vector<qvr1::testing::Floats16> turns;
    // The order matters: turns[0] is the flying case and serves as the reference, turns[1] the
    // standing one.
    for (const Vec4& v : {*facing, Vec4{0.0f, 0.0f, 0.0f, 0.0f}}) {
      SlotOfWork(work).velocity = v;
      // The head has a draw routine of its own, while the spin draws from within its node task.
      if (work == head) {
        FxSequenceDrawHead(NodeOf(work));
      } else {
        FxSequenceSpinNodeTask(NodeOf(work));
      }
      const std::vector<qvr1::testing::DrawnPart> drawn = TakeDrawn();
      ASSERT_FALSE(drawn.empty());
      EXPECT_EQ(drawn[0].id, work == head ? 1u : 2u);
      turns.push_back(drawn[0].world);
    }
    // Compares the three axis rows of the matrix, its first twelve floats, and leaves out the last
    // row.
    for (int32_t i = 0; i < 12; ++i) EXPECT_NEAR(turns[1][i], turns[0][i], 1e-6f) << i;
    // The head's z axis and the spin model's x axis lie along the facing.
    const int32_t axis_row = work == head ? 8 : 0;
    // Both turns could agree and still be wrong, so the axis is also checked against the facing
    // itself.
    EXPECT_NEAR(turns[1][axis_row], facing->x, 1e-6f);
    EXPECT_NEAR(turns[1][axis_row + 1], facing->y, 1e-6f);
    EXPECT_NEAR(turns[1][axis_row + 2], facing->z, 1e-6f);
  }
  FxFighterAt(FxFighterOf(0)).model_instance = 0u;
}

}  // namespace
