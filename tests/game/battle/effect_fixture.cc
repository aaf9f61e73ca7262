/*
 * Gives a test an empty effect world and lets it compare effect nodes by value. SetUp builds on
 * the fighter core's fixture, stores two float constants in guest memory and empties the node
 * list, the shot table and the battle slots. A test then starts a sequence or calls a spawner, and
 * TakeNodes copies the nodes that came out before it empties pool and list and reseeds the
 * generator, so that two runs can be compared from one starting state.
 */
#include "tests/game/battle/effect_fixture.h"

#include <cstring>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_homing.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/effect_sequences/fx_sequence_start.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/state/node_pool.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/fx_live_nodes.h"

namespace qvr1::testing {

void EffectTest::SetUp() {
  FighterCoreTest::SetUp();
  UseVertexBuilder();  // the sequences' trails draw their ribbons through it
  rex::Store<float>(qvr1::fx::kImageOne, 1.0f);
  rex::Store<float>(qvr1::fx::kImageMinusOne, -1.0f);
  FxNodesEmpty();
  FxHomingShotTableClear();
  BattleSlotListReset();
  gFxSpawnContext->time_step = 1.0f;
}

void EffectTest::TearDown() {
  FxListsReset();
  FighterCoreTest::TearDown();
}

uint32_t EffectTest::StartSequence(const TestSequence& plan) {
  rex::GuestLocal<Vec4> position;
  rex::GuestLocal<Vec4> velocity;
  *position = plan.position;
  *velocity = plan.velocity;
  const uint32_t work = FxSequenceStart(FxFighterOf(plan.owner), position.address(), velocity.address(), plan.mode,
                                        plan.state, plan.lifetime);
  EXPECT_NE(work, 0u);
  if (work == 0u) return 0u;
  // FxSequenceStart returns the address of the node's work area, so the node itself begins
  // offsetof(FxNode, work) bytes lower.
  const uint32_t node = work - static_cast<uint32_t>(offsetof(FxNode, work));
  FxSequenceSlot& s = SlotOfNode(node);
  s.hit_radius = plan.hit_radius;
  s.hit_value = plan.hit_value;
  FxSequenceWork& w = FxSequenceWorkOf(node);
  w.ribbon_width = 4.0f;
  w.width_factor = 1.0f;
  w.alpha_factor = 1.0f;
  w.interval = plan.interval;
  w.time_left = plan.interval;
  w.rate_a = 0.0f;
  w.rate_b = 0.0f;
  w.blend = 0u;
  w.colour_a = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  w.colour_b = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  return node;
}

std::vector<uint32_t> EffectTest::LiveNodes() { return FxLiveNodes(); }

NodeImage EffectTest::ImageOf(uint32_t n) {
  const FxNode& node = FxNodeAt(n);
  NodeImage image{node.update, node.exit, node.lifetime, node.id, node.kind, {}};
  // The work area is copied as raw bytes, so comparing two images also tells 0.0 from -0.0.
  std::memcpy(image.work.data(), node.work, kFxNodeWorkSize);
  return image;
}

std::vector<NodeImage> EffectTest::TakeNodes(uint32_t seed) {
  std::vector<NodeImage> images;
  for (const uint32_t n : LiveNodes()) images.push_back(ImageOf(n));
  NodePoolInit();
  FxListsReset();
  sdk::crt::srand(seed);
  return images;
}

void EffectTest::Frame() {
  BattleSlotListReset();
  TaskRunAll();
}

}  // namespace qvr1::testing
