#include "tests/game/battle/effect_fixture.h"

#include "game/battle/battle_tasks.h"
#include "game/battle/control/node_pool.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_homing.h"
#include "game/battle/effect/fx_life.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/fighter/battle_slot_list.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"

namespace qvr1::testing {

void EffectTest::SetUp() {
  FighterCoreTest::SetUp();
  rex::Store<float>(qvr1::fx::kImageOne, 1.0f);
  rex::Store<float>(qvr1::fx::kImageMinusOne, -1.0f);
  NodePoolInit();
  FxContextClear();
  FxListsReset();
  FxHomingShotTableClear();
  BattleSlotListReset();
  gFxSpawnContext->time_step = 1.0f;
}

void EffectTest::TearDown() {
  FxListsReset();
  FighterCoreTest::TearDown();
}

uint32_t EffectTest::StartSequence(const TestSequence& plan) {
  const int32_t index = FxSequenceSlotFind();
  EXPECT_GE(index, 0);
  FxSequenceSlot& s = gFxSequenceSlots->slot[index];
  s = FxSequenceSlot{};
  s.position = plan.position;
  s.velocity = plan.velocity;
  s.mode = plan.mode;
  s.state = plan.state;
  s.owner = plan.owner;
  s.hit_radius = plan.hit_radius;
  s.hit_value = plan.hit_value;
  s.lifetime = plan.lifetime;
  const uint32_t slot = rex::GuestAddressOf(&s);
  const uint32_t task = TaskCreateNamed(
      rex::GuestAddressOfFunction<&FxSequenceSlotTask>(), rex::GuestAddressOfFunction<&FxSequenceTaskExit>(),
      kFxSequenceSlotTask.priority, kFxSequenceSlotTask.group_bits, kFxSequenceSlotTask.class_bits, "TestSequence");
  EXPECT_NE(task, 0u);
  rex::GuestPtr<TaskRecord>(task)->work[0] = slot;
  *gFxActiveSequences = *gFxActiveSequences + 1;
  const uint32_t node = FxNodeAlloc(plan.owner, kFxKindSequence);
  EXPECT_NE(node, 0u);
  FxNode& n = FxNodeAt(node);
  n.update = rex::GuestAddressOfFunction<&FxSequenceNodeTask>();
  n.exit = rex::GuestAddressOfFunction<&FxSequenceNodeExit>();
  n.lifetime = plan.lifetime;
  FxSequenceWork& w = FxSequenceWorkOf(node);
  w.slot = slot;
  w.head_size = 1.0f;
  w.ribbon_width = 4.0f;
  w.width_factor = 1.0f;
  w.alpha_factor = 1.0f;
  w.interval = plan.interval;
  w.time_left = plan.interval;
  w.colour_a = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  w.colour_b = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  w.ring[0] = FxVecPoolTake(rex::GuestAddressOf(&s.position));
  w.ring[1] = FxVecPoolTake(rex::GuestAddressOf(&s.position));
  w.head = 1;
  w.count = 2;
  return node;
}

void EffectTest::Frame() {
  BattleSlotListReset();
  TaskRunAll();
}

}  // namespace qvr1::testing
