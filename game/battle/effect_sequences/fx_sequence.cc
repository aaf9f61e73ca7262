/*
 * Moves, ages and trails the flying sequences. On each frame that is not frozen the slot task
 * steers a slot, moves it, posts its hit record and counts its lifetime, while the node task fades
 * the same slot, extends its trail and draws it. The slot's state ties the two together: at 0 or
 * below, each of them ends itself. Trail points are vectors from one shared stack, taken while a
 * node's ring fills and returned when the node exits.
 */
#include "game/battle/effect_sequences/fx_sequence.h"

#include <algorithm>
#include <cstring>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_hit_callback.h"
#include "game/battle/effect_sequences/fx_sequence_draw.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL_AT(FxSequenceSlots, gFxSequenceSlots, 0x823D8780);
REX_GLOBAL_AT(FxVecPool, gFxVecPool, 0x823D7D80);
REX_GLOBAL_AT(rex::be<uint32_t>, gFxActiveSequences, 0x823D8C80);
REX_GLOBAL_AT(rex::be<uint32_t>, gFxVecPoolTake, 0x823D8C84);

namespace {

using qvr1::gf::Fma;

// v += rate x step on x, y and z, each sum rounded once.
void SequenceAdvance(Vec4& v, const Vec4& rate, float step) {
  v.x = Fma(rate.x, step, v.x);
  v.y = Fma(rate.y, step, v.y);
  v.z = Fma(rate.z, step, v.z);
}

// Lowers the take index and stores the vector in the entry this uncovers, so vectors may come back
// in any order. With the index at 3 the vector lands in stack[2] and is the next one handed out.
// At 0 nothing is out, as after a reset, and the return is dropped, which keeps the unsigned index
// from wrapping.
void SequenceVecPoolReturn(uint32_t vector) {
  const uint32_t take = *gFxVecPoolTake;
  if (take == 0u) return;
  *gFxVecPoolTake = take - 1;
  gFxVecPool->stack[take - 1] = vector;
}

// A phase moved by its rate and brought back into [0, 1] by one turn.
float SequencePhase(float phase, float rate, float step) {
  // One turn is enough while rate x step stays within 1: 0.9 moved by 0.3 gives 0.2, and 0.1 moved
  // by -0.3 gives 0.8. A result of exactly 1 is kept.
  const float moved = Fma(rate, step, phase);
  if (moved > 1.0f) return moved - 1.0f;
  if (moved < 0.0f) return moved + 1.0f;
  return moved;
}

// The hit record of the slot's move this frame, aimed at the owner's opponent.
void SequencePostHit(uint32_t slot, const Vec4& previous, int32_t target) {
  const FxSequenceSlot& s = FxSequenceSlotAt(slot);
  rex::GuestLocal<BattleSlot> record;
  record->position = s.position;
  record->previous = previous;
  record->radius = float{s.hit_radius};
  record->callback = rex::GuestAddressOfFunction<&FxSequenceHitCallback>();
  // The owner here is the slot's guest address, which the callback needs to find the slot again,
  // and not a player index.
  record->owner = slot;
  record->hit_level = 2;
  record->target = static_cast<int16_t>(target);
  record->strength = static_cast<int16_t>(qvr1::gf::ToInt32Saturating(float{s.hit_value}));
  BattleSlotListAdd(record.address());
}

}  // namespace

// Only looks: the slot stays free until its state is written, so two calls in a row without that
// give the same index.
int32_t FxSequenceSlotFind() {
  for (int32_t i = 0; i < kFxSequenceSlots; ++i) {
    if (gFxSequenceSlots->slot[i].state == kFxSequenceFree) return i;
  }
  return -1;
}

uint32_t FxVecPoolTake(uint32_t v) {
  const uint32_t take = *gFxVecPoolTake;
  // The index counts the vectors that are out: at 127 the last one is still given, at 128 the
  // request is refused.
  if (take >= static_cast<uint32_t>(kFxVecPoolSize)) return 0;
  *gFxVecPoolTake = take + 1;
  const uint32_t vector = gFxVecPool->stack[take];
  *rex::GuestPtr<Vec4>(vector) = *rex::GuestPtr<Vec4>(v);
  return vector;
}

void FxSequenceSlotTask(uint32_t task) {
  const uint32_t slot = rex::GuestPtr<TaskRecord>(task)->work[0];
  FxSequenceSlot& s = FxSequenceSlotAt(slot);
  const FxSpawnContext& context = *gFxSpawnContext;
  // A freeze or focus also holds back the end of a dead slot, which therefore stays taken until
  // time runs on.
  if (context.freeze != 0 || gBattleWorkBlock->focus_flag != 0) return;
  // Catches the ended mark -1, and also the 0 that a reset of the lists writes under a task that
  // is still alive.
  if (s.state <= 0) {
    s.state = kFxSequenceFree;
    TaskKill(task);
    return;
  }
  const float step = context.time_step;
  const FighterWork& owner = FxFighterAt(FxFighterOf(s.owner));
  const FighterWork& opponent = FxFighterAt(owner.opponent);
  const uint32_t velocity = rex::GuestAddressOf(&s.velocity);
  // The wanted direction is given the homing speed, blended into the velocity, and the mix is
  // brought back to that speed, because blending two directions shortens the vector.
  if (s.mode == kFxSequenceHome) {
    rex::GuestLocal<Vec4> d;
    VecSubTo(d.address(), rex::GuestAddressOf(&opponent.ref_points[1]), rex::GuestAddressOf(&s.position));
    VecSetLengthTo(d.address(), d.address(), s.home_speed);
    VecLerp(velocity, velocity, d.address(), s.home_blend);
    VecSetLengthTo(velocity, velocity, s.home_speed);
    // Shrinks once per frame and not by battle time, so the shot steers less and less the longer
    // it flies.
    s.home_blend = s.home_blend * qvr1::fx::kSequenceHomingShrink;
  } else if (s.mode == kFxSequenceFall) {
    s.velocity.y = Fma(-qvr1::fx::kSequenceFall, step, s.velocity.y);
  }
  const Vec4 previous = s.position;
  if (s.mode != kFxSequenceHold) SequenceAdvance(s.position, s.velocity, step);
  // The hit callback sets the radius to 0 on a contact that spends the shot, which stops the
  // posting here.
  if (s.hit_radius > 0.0f) SequencePostHit(slot, previous, opponent.player_index);
  s.elapsed = s.elapsed + step;
  // Reaching the lifetime exactly ends the slot too. This frame's hit record is already posted;
  // the task itself goes on its next unfrozen run.
  if (!(s.lifetime > s.elapsed)) s.state = kFxSequenceEnded;
}

void FxSequenceTaskExit(uint32_t task) {
  *gFxActiveSequences = *gFxActiveSequences - 1;
  // A task whose slot word is 0 still lowers the count but has no slot to free.
  if (const uint32_t slot = rex::GuestPtr<TaskRecord>(task)->work[0]; slot != 0u) {
    FxSequenceSlotAt(slot).state = kFxSequenceFree;
  }
}

void FxSequenceNodeTask(uint32_t node) {
  FxSequenceWork& w = FxSequenceWorkOf(node);
  FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  // Tested before the freeze, so the node of an ended slot goes even while the effects stand
  // still.
  if (s.state <= 0) {
    FxNodeKillOne(node);
    return;
  }
  if (!FxFrozen() && FxNodeIsFocused(node) == 0) {
    // The alphas fall at a steady rate down to 0, while the velocity loses a share of itself each
    // frame. Once the speed is below the limit the slot is marked ended and this frame's drawing
    // is skipped; a fading slot with no velocity ends at once.
    if (s.state == kFxSequenceFading) {
      const float step = gFxSpawnContext->time_step;
      w.colour_a.w = std::max(Fma(-qvr1::fx::kSequenceFadeA, step, w.colour_a.w), 0.0f);
      w.colour_b.w = std::max(Fma(-qvr1::fx::kSequenceFadeB, step, w.colour_b.w), 0.0f);
      const float slow = qvr1::fx::kSequenceFadeB * step;
      s.velocity.x = Fma(-s.velocity.x, slow, s.velocity.x);
      s.velocity.y = Fma(-s.velocity.y, slow, s.velocity.y);
      s.velocity.z = Fma(-s.velocity.z, slow, s.velocity.z);
      if (VecLength(rex::GuestAddressOf(&s.velocity)) < qvr1::fx::kSequenceFadeA) {
        s.state = kFxSequenceEnded;
        return;
      }
    }
    FxSequenceTrailUpdate(node);
  }
  // Comes after the trail update, which may have moved the head. The newest point rides along with
  // the slot, and it stays behind as a fixed trail point only when the next one is added.
  if (const uint32_t head = w.ring[w.head]; head != 0u) *rex::GuestPtr<Vec4>(head) = s.position;
  FxSequenceDrawHead(node);
  FxSequenceDrawTrail(node);
}

void FxSequenceNodeExit(uint32_t node) {
  FxSequenceWork& w = FxSequenceWorkOf(node);
  // The slot is freed by its slot task, which ends on the mark.
  FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  if (s.state > 0) s.state = kFxSequenceEnded;
  for (auto& entry : w.ring) {
    if (entry == 0u) continue;
    SequenceVecPoolReturn(entry);
    // Cleared so that a vector is never returned twice.
    entry = 0u;
  }
}

void FxSequenceTrailUpdate(uint32_t node) {
  if (FxFrozen()) return;
  FxSequenceWork& w = FxSequenceWorkOf(node);
  const FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  const float step = gFxSpawnContext->time_step;
  // Counts down to the next point and adds one interval per point. With 0.5 left, a step of 2 and
  // an interval of 1, it falls to -1.5, adds two points and stops at 0.5.
  w.time_left = w.time_left - step;
  // At most a whole ring of points a frame: an interval of 0 or less would never end the loop.
  for (int32_t added = 0; w.time_left < 0.0f && added < kFxTrailPoints; ++added) {
    int32_t head = w.head + 1;
    if (w.count != kFxTrailPoints) w.count = w.count + 1;
    if (head == kFxTrailPoints) head = 0;
    w.head = head;
    // After the first lap the entry already has a vector, so the oldest point is reused and a ring
    // never holds more than eight. When the pool is empty the entry stays 0, the drawing skips it,
    // and the next lap asks again.
    if (w.ring[head] == 0u) w.ring[head] = FxVecPoolTake(rex::GuestAddressOf(&s.position));
    w.time_left = w.time_left + w.interval;
  }
  w.phase_a = SequencePhase(w.phase_a, w.rate_a, step);
  w.phase_b = SequencePhase(w.phase_b, w.rate_b, step);
}

void FxSequenceListsReset() {
  *gFxVecPoolTake = 0u;
  *gFxActiveSequences = 0u;
  std::memset(static_cast<void*>(&gFxSequenceSlots->slot[0]), 0, sizeof(FxSequenceSlots));
  // Every vector counts as free again, so no node may keep its ring across this call: its vectors
  // would be handed out a second time.
  for (int32_t i = 0; i < kFxVecPoolSize; ++i) gFxVecPool->stack[i] = rex::GuestAddressOf(&gFxVecPool->items[i]);
}

REX_FUNC(FxSequenceSlotFind);
REX_FUNC(FxVecPoolTake);
REX_FUNC_AT(FxSequenceSlotTask, 0x820FB1A8);
REX_FUNC_AT(FxSequenceTaskExit, 0x820F7BA8);
REX_FUNC_AT(FxSequenceNodeTask, 0x820FB398);
REX_FUNC_AT(FxSequenceNodeExit, 0x820F7BC0);
REX_FUNC(FxSequenceTrailUpdate);
