/*
 * Turns the current stage variant's model slots into effect records and runs those records.
 * StageObjectsSpawnAll is the entry: it creates a base record, sets the light vector pair, runs
 * the stage's hook or the four list spawners, then adds the stage layer. The list spawners take
 * their slot range from StageListOf and store the slot's address as the record's parameter,
 * through which the update and draw callbacks find the slot again. Motion times live in the slot's
 * animation blocks and scroll offsets in the record's work area, so two records on one slot share
 * their motion but scroll separately.
 */
#include "game/stage/objects/stage_objects.h"

#include <algorithm>

#include "game/core/math/guest_float.h"
#include "game/core/motion/motion_binding.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/data/motion_file.h"
#include "game/model/hier/hier_attach.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/pose_blend.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_layer.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kStageBasePriority = 0x80000000;
constexpr uint32_t kStageListAPriority = 0x80000000;
constexpr uint32_t kStageListBCPriority = 0x81000000;
constexpr uint32_t kStageAnimatedPriority = 0x82000000;
constexpr uint32_t kStageBasePasses = 8;
constexpr uint32_t kStageObjectData = 0x50000000;
constexpr uint32_t kStageVectorPairSize = 32;

// `object` counts from the start of a list, not of the slot array. List B and the animated list
// search the same table, so an entry with object 2 applies to the third object of both.
struct StageScrollEntry {
  rex::be<int32_t> object;
  rex::be<float> rate_u;
  rex::be<float> rate_v;
};
REX_CHECK_SIZE(StageScrollEntry, 12);

// The work area of a scenery record: its scroll entry and its texture offsets.
struct StageObjectWork {
  rex::be<uint32_t> scroll;  // +0 StageScrollEntry, 0 = none
  rex::be<float> u;          // +4
  rex::be<float> v;          // +8
};

StageObjectWork& ObjectWork(uint32_t record) { return *rex::GuestPtr<StageObjectWork>(EffectWorkArea(record)); }
StageModelSlot& SlotOf(uint32_t record) { return *rex::GuestPtr<StageModelSlot>(EffectRecordAt(record).parameter); }
// Makes no bounds check: the list spawners pass indexes from StageListOf, whose range is already
// cut to the slot array.
uint32_t SlotAddress(const StageVariant& variant, uint32_t index) {
  return variant.slots + sizeof(StageModelSlot) * index;
}

// Null when the installed stage number is not valid, so callers test it before they read layer,
// scroll or speed data.
StageVariantCell* CurrentCell() {
  const int32_t stage = gEffectWork->installed.stage;
  return StageNumberValid(stage) ? &StageCell(stage, gEffectWork->current_index) : nullptr;
}

// A scenery record for a slot with its mark; 0 when the effect list is full (logged there).
uint32_t SpawnObject(uint32_t priority, uint32_t name, uint32_t slot, uint32_t draw, uint32_t update, uint32_t mark) {
  const uint32_t record = EffectTaskCreate(priority, name, slot, draw, update);
  // A mark of 0 leaves the record unmarked; StageObjectsSpawnB uses that to place the mark itself.
  if (record != 0 && mark != 0) EffectRecordMark(record, mark);
  return record;
}

void AdvanceScroll(StageObjectWork& work, float step) {
  const StageScrollEntry& entry = *rex::GuestPtr<StageScrollEntry>(work.scroll);
  // The overshoot is dropped at either edge: u = 0.95 with rate 0.1 and step 1 gives 1.05, which
  // becomes 0.0, not 0.05. An offset of exactly 1.0 is kept until the next step.
  const auto wrap = [](float offset) { return offset > 1.0f ? 0.0f : (offset < 0.0f ? 1.0f : offset); };
  work.u = wrap(qvr1::gf::Fma(entry.rate_u, step, work.u));
  work.v = wrap(qvr1::gf::Fma(entry.rate_v, step, work.v));
}

// The texture selection is shared state, so it is made again before each draw and not once at the
// spawn.
void DrawSlot(uint32_t record) {
  const StageVariant* variant = CurrentStageVariant();
  if (variant != nullptr) StageSelectScenery(*variant);
  const uint32_t states = SlotOf(record).states;
  if (states != 0) HierDrawB(states);
}

// The frame count of clip `entry` of a motion set; 0 for none.
float EntryFrames(uint32_t motion, int32_t entry) {
  if (motion == 0) return 0.0f;
  const MotionSet& set = *rex::GuestPtr<MotionSet>(motion);
  // An entry outside the set also counts as 0 frames, which makes the loop tests in the advance
  // functions put a non-negative time back to 0.
  if (entry < 0 || entry >= set.clip_count) return 0.0f;
  return static_cast<float>(int32_t{set.clips.get()[entry].frame_count});
}

}  // namespace

// The record stores its counts in the order A, B, animated, C, which is not the slot order. With
// counts 4, 3, 2 and 1 and 10 slots, A gets slots 0 to 3, B 4 to 6, C slot 7 and the animated list
// 8 and 9. Negative counts are read as 0.
StageList StageListOf(const StageVariant& variant, StageListKind kind) {
  const uint32_t record = variant.record;
  const auto count_at = [record](uint32_t list) {
    return static_cast<uint32_t>(std::max(rex::Load<int32_t>(record + st::kVariantListCounts + 4 * list), 0));
  };
  const uint32_t a = count_at(0);
  const uint32_t b = count_at(1);
  const uint32_t animated = count_at(2);
  const uint32_t c = count_at(3);
  const auto total = static_cast<uint32_t>(std::max<int32_t>(variant.slot_count, 0));
  StageList list;
  switch (kind) {
    case StageListKind::kA:
      list = {0, a};
      break;
    case StageListKind::kB:
      list = {a, b};
      break;
    case StageListKind::kC:
      list = {a + b, c};
      break;
    case StageListKind::kAnimated:
      // The min keeps the subtraction from wrapping when the count exceeds the slot total; the
      // check below then cuts the count itself.
      list = {total - std::min(animated, total), animated};
      break;
  }
  // Summed in 64 bits so that a large count cannot wrap past the test. With 10 slots, a list of 4
  // from slot 9 is cut to 1, and one that starts at slot 10 or later is cut to 0.
  if (uint64_t{list.first} + list.count > total) {
    rex::log::Get("stage").error("stage variant {}: a scenery list of {} objects from slot {} lies past its {} slots",
                                 static_cast<int32_t>(variant.number), list.count, list.first, total);
    list.count = list.first < total ? total - list.first : 0;
  }
  return list;
}

void StageSelectScenery(const StageVariant& variant) {
  const uint32_t texture = rex::Load<uint32_t>(variant.record + st::kVariantTexture);
  if (texture == 0) return;
  gRenderStateParams->word = 1;  // parts queued from here on carry the texture set
  TaskSetCurrentData(texture, kStageObjectData);
}

void StageObjectsSpawnA() {
  const StageVariant* variant = CurrentStageVariant();
  if (variant == nullptr) return;
  const StageList list = StageListOf(*variant, StageListKind::kA);
  for (uint32_t i = 0; i < list.count; ++i) {
    const uint32_t slot = SlotAddress(*variant, list.first + i);
    const uint32_t states = rex::GuestPtr<StageModelSlot>(slot)->states;
    if (states != 0) {
      // The first word of each node's entry goes back to 0 before the slot gets its record, so
      // values left from earlier use do not carry over.
      const int32_t nodes = rex::GuestPtr<NodeStateHeader>(states)->node_count;
      for (int32_t n = 0; n < nodes; ++n) {
        rex::Store<int32_t>(states + sizeof(NodeStateHeader) + kNodeStateEntrySize * static_cast<uint32_t>(n), 0);
      }
    }
    // A failed spawn means the effect list is full, so the remaining slots are not tried.
    if (SpawnObject(kStageListAPriority, st::kStageListARecordName, slot,
                    rex::GuestAddressOfFunction<&StageObjectDraw>(), rex::GuestAddressOfFunction<&StageObjectUpdate>(),
                    kStageMarkListA) == 0) {
      return;
    }
  }
}

// Without a scroll table each slot gets one plain record. With one, a slot gets a scrolling record
// for each entry that names it: entries for objects 0, 0 and 2 give the first object two records,
// the second none and the third one.
void StageObjectsSpawnB() {
  const StageVariant* variant = CurrentStageVariant();
  const StageVariantCell* cell = CurrentCell();
  if (variant == nullptr || cell == nullptr) return;
  const StageList list = StageListOf(*variant, StageListKind::kB);
  for (uint32_t k = 0; k < list.count; ++k) {
    const uint32_t slot = SlotAddress(*variant, list.first + k);
    uint32_t last = 0;
    if (cell->scrolls == 0) {
      last = SpawnObject(kStageListBCPriority, st::kStageListBRecordName, slot,
                         rex::GuestAddressOfFunction<&StageObjectDraw>(),
                         rex::GuestAddressOfFunction<&StageObjectUpdate>(), 0);
      if (last == 0) return;
    } else {
      for (int32_t e = 0; e < cell->scroll_count; ++e) {
        const uint32_t entry = cell->scrolls + sizeof(StageScrollEntry) * static_cast<uint32_t>(e);
        if (rex::GuestPtr<StageScrollEntry>(entry)->object != static_cast<int32_t>(k)) continue;
        last = SpawnObject(kStageListBCPriority, st::kStageListBRecordName, slot,
                           rex::GuestAddressOfFunction<&StageScrollObjectDraw>(),
                           rex::GuestAddressOfFunction<&StageScrollObjectUpdate>(), 0);
        if (last == 0) return;
        // The scrolling callbacks read this work area, so it must be filled before either of them
        // runs.
        ObjectWork(last) = StageObjectWork{entry, 0.0f, 0.0f};
      }
    }
    // The mark goes on one record per slot, the last one created, however many scroll entries name
    // the slot.
    if (last != 0) EffectRecordMark(last, kStageMarkListB);
  }
}

void StageObjectsSpawnC() {
  const StageVariant* variant = CurrentStageVariant();
  if (variant == nullptr) return;
  const StageList list = StageListOf(*variant, StageListKind::kC);
  for (uint32_t i = 0; i < list.count; ++i) {
    if (SpawnObject(kStageListBCPriority, st::kStageListCRecordName, SlotAddress(*variant, list.first + i),
                    rex::GuestAddressOfFunction<&StageObjectDraw>(), rex::GuestAddressOfFunction<&StageObjectUpdate>(),
                    kStageMarkListC) == 0) {
      return;
    }
  }
}

void StageObjectsSpawnAnimated() {
  const StageVariant* variant = CurrentStageVariant();
  const StageVariantCell* cell = CurrentCell();
  if (variant == nullptr || cell == nullptr) return;
  const StageList list = StageListOf(*variant, StageListKind::kAnimated);
  for (uint32_t k = 0; k < list.count; ++k) {
    const uint32_t slot = SlotAddress(*variant, list.first + k);
    const uint32_t record = SpawnObject(kStageAnimatedPriority, st::kStageAnimatedRecordName, slot,
                                        rex::GuestAddressOfFunction<&StageAnimatedObjectDraw>(),
                                        rex::GuestAddressOfFunction<&StageAnimatedObjectUpdate>(), kStageMarkAnimated);
    if (record == 0) return;
    // Cleared first because StageAnimatedObjectUpdate takes a nonzero scroll as the address of an
    // entry, and an object may have none.
    ObjectWork(record) = StageObjectWork{0, 0.0f, 0.0f};
    const uint32_t model_anim = rex::GuestPtr<StageModelSlot>(slot)->model_anim;
    if (cell->speeds != 0) {
      // The speed table is read for as many entries as the list has objects, so it must be at
      // least that long. The search does not stop at a match: the last entry for an object wins,
      // as in the scroll search below.
      for (uint32_t e = 0; e < list.count; ++e) {
        const StageSpeedEntry& entry = rex::GuestPtr<StageSpeedEntry>(cell->speeds)[e];
        if (entry.object == static_cast<int32_t>(k) && model_anim != 0) {
          rex::GuestPtr<StageModelAnim>(model_anim)->speed = static_cast<float>(entry.speed);
        }
      }
    }
    if (cell->scrolls != 0) {
      for (int32_t e = 0; e < cell->scroll_count; ++e) {
        const uint32_t entry = cell->scrolls + sizeof(StageScrollEntry) * static_cast<uint32_t>(e);
        if (rex::GuestPtr<StageScrollEntry>(entry)->object == static_cast<int32_t>(k)) {
          ObjectWork(record) = StageObjectWork{entry, 0.0f, 0.0f};
        }
      }
    }
  }
}

void StageObjectsSpawnAll() {
  gEffectWork->spawn_marker = 1;
  const uint32_t base =
      EffectTaskCreate(kStageBasePriority, st::kStageBaseRecordName, 0, rex::GuestAddressOfFunction<&StubNoOp>(), 0);
  if (base != 0) EffectRecordSetPasses(base, kStageBasePasses);
  // Copied before the hook runs, so a hook that sets its own pair replaces this one.
  StageVectorPairSet(st::kStageVectorPairBlock);
  const int32_t stage = gEffectWork->installed.stage;
  const uint32_t hook =
      StageNumberValid(stage) ? rex::Load<uint32_t>(st::kStageSpawnHooks + 4u * static_cast<uint32_t>(stage)) : 0u;
  // A hook takes the place of all four list spawners and has to call the ones it still wants. The
  // stage layer follows in both cases.
  if (hook != 0) {
    rex::GuestCall(hook);
  } else {
    StageObjectsSpawnA();
    StageObjectsSpawnB();
    StageObjectsSpawnC();
    StageObjectsSpawnAnimated();
  }
  StageLayerSpawnCurrent();
}

void StageVectorPairSet(uint32_t block) {
  if (SystemWorkBlock() == 0) return;
  // One copy writes both 16-byte vectors, starting at light_colour_a, so they must stay adjacent
  // in the system work block.
  sdk::crt::memcpy(rex::GuestAddressOf(&SystemWorkAt(SystemWorkBlock()).light_colour_a), block, kStageVectorPairSize);
}

uint32_t StageVariantSlot(uint32_t index, const char* who) {
  const StageVariant* variant = CurrentStageVariant();
  // Slot numbers start at 0: index 2 needs a slot_count of at least 3.
  if (variant == nullptr || variant->slot_count <= static_cast<int32_t>(index)) {
    rex::log::Get("stage").error("{}: the current stage variant has no model slot {}; not spawned", who, index);
    return 0;
  }
  return variant->slots + sizeof(StageModelSlot) * index;
}

void StageLayerSpawnCurrent() {
  const StageVariantCell* cell = CurrentCell();
  // A negative layer number means the variant has no layer. Otherwise it picks a 16-byte position:
  // layer 2 is read 32 bytes into the table.
  if (cell == nullptr || cell->layer < 0) return;
  rex::GuestLocal<StageLayerWork> block;
  sdk::crt::memcpy(rex::GuestAddressOf(&block->light),
                   st::kStageLayerPositions + 16u * static_cast<uint32_t>(static_cast<int32_t>(cell->layer)),
                   sizeof(Vec4));
  // Starting at 0 lets the layer's draw fade the glare in instead of showing it at full strength
  // at once.
  block->intensity = 0.0f;
  StageLayerSpawn(block.address());
}

void StageObjectDraw(uint32_t record) { DrawSlot(record); }

void StageObjectUpdate(uint32_t record) {
  const uint32_t slot = EffectRecordAt(record).parameter;
  if (rex::GuestPtr<StageModelSlot>(slot)->binding_anim != 0) StageObjectBindingAdvance(slot);
}

void StageObjectBindingAdvance(uint32_t slot) {
  const float step = EffectTimeStep();
  // Only a negative step skips the update; a step of 0 still evaluates the pose at the unchanged
  // time.
  if (step < 0.0f) return;
  StageModelAnim& anim = *rex::GuestPtr<StageModelAnim>(rex::GuestPtr<StageModelSlot>(slot)->binding_anim);
  if (anim.object == 0) return;  // no binding could be made
  // The upper half holds the motion slot plus 1 and the lower half the entry: slot 0 with entry 5
  // gives 0x00010005. The 16-bit cast keeps a negative entry from spilling into the upper half.
  const uint32_t selector =
      (static_cast<uint32_t>(anim.motion_slot + 1) << 16) | static_cast<uint16_t>(anim.motion_entry);
  MotionBindEvaluate(anim.object, selector, anim.time);
  // The time moves after the pose is evaluated, so time 0 is itself shown. The loop drops the
  // overshoot: at length 60, a time of 59.5 with speed 1 and step 1 reaches 60.5 and becomes 0,
  // not 0.5.
  anim.time = qvr1::gf::Fma(anim.speed, step, anim.time);
  if (anim.time >= StageBindingLength(anim)) anim.time = 0.0f;
}

float StageBindingLength(const StageModelAnim& anim) {
  if (anim.object == 0) return 0.0f;
  const auto& binding = *rex::GuestPtr<MotionBinding>(anim.object);
  const uint32_t motion_slot = static_cast<uint32_t>(static_cast<int32_t>(anim.motion_slot)) % kMotionBindSlots;
  return EntryFrames(binding.motion[motion_slot], anim.motion_entry);
}

void StageObjectAnimate(uint32_t slot) {
  const float step = EffectTimeStep();
  if (step < 0.0f) return;
  StageModelAnim& anim = *rex::GuestPtr<StageModelAnim>(rex::GuestPtr<StageModelSlot>(slot)->model_anim);
  if (anim.object == 0) return;  // no instance could be made
  ModelInstance& instance = InstanceAt(anim.object);
  // The slot's anim.time is the clock; the instance gets a copy before each pose. Attachments are
  // updated after the pose so that they follow it.
  instance.players[0].time = static_cast<float>(anim.time);
  MotionUpdateAndPose(anim.object, 0.0f, anim.blend);
  HierUpdateAttachments(anim.object);  // [HierDrawD]
  anim.time = qvr1::gf::Fma(anim.speed, step, anim.time);
  // The unsigned modulo gives an index from 0 to 15 even for a negative slot: -1 becomes 15.
  const uint32_t motion_slot = static_cast<uint32_t>(static_cast<int32_t>(anim.motion_slot)) % 16u;
  if (anim.time >= EntryFrames(instance.motions[motion_slot].address(), anim.motion_entry)) anim.time = 0.0f;
}

void StageScrollObjectUpdate(uint32_t record) {
  const float step = EffectTimeStep();
  if (step < 0.0f) return;
  // Needs no test for an entry, because StageObjectsSpawnB stores one in each record it gives this
  // callback.
  AdvanceScroll(ObjectWork(record), step);
  StageObjectUpdate(record);
}

// The scroll offsets are globals, so they have to be written before the draw call that is to use
// them.
void StageScrollObjectDraw(uint32_t record) {
  *gTextureScrollU = static_cast<float>(ObjectWork(record).u);
  *gTextureScrollV = static_cast<float>(ObjectWork(record).v);
  DrawSlot(record);
}

void StageAnimatedObjectUpdate(uint32_t record) {
  const StageVariantCell* cell = CurrentCell();
  StageObjectWork& work = ObjectWork(record);
  const float step = EffectTimeStep();
  // Unlike list B's scrolling records, an animated record can be without an entry, hence the test
  // of work.scroll.
  if (cell != nullptr && cell->scroll_count > 0 && step > 0.0f && work.scroll != 0) AdvanceScroll(work, step);
  const uint32_t slot = EffectRecordAt(record).parameter;
  if (SlotOf(record).binding_anim != 0) StageObjectBindingAdvance(slot);
  if (SlotOf(record).model_anim != 0) StageObjectAnimate(slot);
}

void StageAnimatedObjectDraw(uint32_t record) {
  const StageVariantCell* cell = CurrentCell();
  // A record without an entry writes its zero offsets too, so it does not take over those of the
  // record drawn before it.
  if (cell != nullptr && cell->scroll_count > 0) {
    *gTextureScrollU = static_cast<float>(ObjectWork(record).u);
    *gTextureScrollV = static_cast<float>(ObjectWork(record).v);
  }
  const StageModelSlot& slot = SlotOf(record);
  // Without an instance block the slot's static states are drawn. With a block whose instance
  // could not be made, nothing is drawn.
  if (slot.model_anim == 0) {
    DrawSlot(record);
    return;
  }
  if (const StageVariant* variant = CurrentStageVariant()) StageSelectScenery(*variant);
  const uint32_t instance = rex::GuestPtr<StageModelAnim>(slot.model_anim)->object;
  if (instance != 0) HierDrawC(instance);
}

REX_FUNC(StageObjectsSpawnAll);
REX_FUNC(StageObjectsSpawnA);
REX_FUNC(StageObjectsSpawnB);
REX_FUNC(StageObjectsSpawnC);
REX_FUNC(StageObjectsSpawnAnimated);
REX_FUNC(StageObjectDraw);
REX_FUNC(StageObjectUpdate);
REX_FUNC(StageScrollObjectDraw);
REX_FUNC(StageScrollObjectUpdate);
REX_FUNC(StageAnimatedObjectDraw);
REX_FUNC(StageAnimatedObjectUpdate);
REX_FUNC(StageObjectBindingAdvance);
REX_FUNC(StageObjectAnimate);
