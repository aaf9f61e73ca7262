/*
 * Turns a stage's data file A into run-time tables in pool memory: a variant table, arrays of
 * model slots, and the animation blocks the slots own. StageTablesBuild makes the variants' slots
 * first, then the file-level slots, and links last, because linking finds a slot through the node
 * state table that building gave it. The words read from the file are used directly as addresses
 * and counts, so the file must already be relocated. Linking also writes slot addresses back into
 * the file's object entries. StageTablesRelease frees the same tree and still reads the variant
 * count from the file.
 */
#include "game/stage/records/stage_tables.h"

#include "game/core/data/prepared_blocks.h"
#include "game/core/motion/motion_binding.h"
#include "game/model/create/instance_create.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/resources/pool.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

namespace st = qvr1::stage;

// These numbers go to PoolAlloc beside the source name and tell the allocation sites apart;
// SlotsBuild serves two sites, so its caller passes the number.
constexpr uint32_t kLineFileSlots = 1824;
constexpr uint32_t kLineVariantTable = 1912;
constexpr uint32_t kLineVariantSlots = 1962;
constexpr uint32_t kLineModelAnim = 2059;
constexpr uint32_t kLineBindingAnim = 2086;
constexpr uint32_t kLineBinding = 2091;
constexpr uint32_t kMotionFrameWord = 16;
constexpr uint32_t kFirstMotionKey = 0x10000;  // slot 0 + 1 in the high half, entry 0
constexpr int32_t kMeshIndexModels = 2;        // model data word +32 from which the mesh index is set

// A cleared pool block; 0 (logged) when the pool cannot give one.
uint32_t StagePoolBlock(uint32_t size, uint32_t line) {
  const uint32_t block = PoolAlloc(size, 0, st::kStagePoolSourceName, line);
  if (block == 0) {
    rex::log::Get("stage").error("the stage tables need {} bytes of the memory pool, which has none left", size);
    return 0;
  }
  // The builders rely on the clearing: a field they never reach stays 0, which the release code
  // takes as nothing to free and the linking as no state table.
  sdk::crt::memset(block, 0, size);
  return block;
}

uint32_t FileWord(uint32_t record, uint32_t at) { return rex::Load<uint32_t>(record + at); }
int32_t FileCount(uint32_t record, uint32_t at) { return rex::Load<int32_t>(record + at); }

uint32_t MotionFrames(uint32_t motion) { return motion != 0 ? rex::Load<uint32_t>(motion + kMotionFrameWord) : 0; }

// A motion chunk of the stage's data as the run-once registry left it: 0
// (logged) when it was refused, whose words would be taken for addresses.
uint32_t PreparedMotion(uint32_t motion) {
  if (PreparedBlockKnown(motion)) return motion;
  rex::log::Get("stage").error("the stage's motion at 0x{:08X} was not prepared; its slot is left unbound", motion);
  return 0;
}

// Each animation block holds the only address the slot has of its instance or binding, so that
// object is freed before the block. The state table both were made from goes last. Zeroing the
// slot at the end makes a second call harmless.
void SlotRelease(StageModelSlot& slot) {
  if (slot.model_anim != 0) {
    const uint32_t instance = rex::GuestPtr<StageModelAnim>(slot.model_anim)->object;
    if (instance != 0) PoolFree(instance);
    PoolFree(slot.model_anim);
  }
  if (slot.binding_anim != 0) {
    const uint32_t binding = rex::GuestPtr<StageModelAnim>(slot.binding_anim)->object;
    if (binding != 0) PoolFree(binding);
    PoolFree(slot.binding_anim);
  }
  if (slot.states != 0) PoolFree(slot.states);
  slot = StageModelSlot{};
}

void SlotsRelease(uint32_t slots, int32_t count) {
  if (slots == 0) return;
  for (int32_t k = 0; k < count; ++k) SlotRelease(rex::GuestPtr<StageModelSlot>(slots)[k]);
  PoolFree(slots);
}

// The slots of `count` model records of the table at `models`; 0 when the pool runs out.
uint32_t SlotsBuild(uint32_t models, int32_t count, uint32_t line) {
  // The callers pass only a positive count; 3 models take 48 bytes. Only a failure of this array
  // is reported: a slot that could not get its state table or animation stays partly empty and the
  // others are still built.
  const uint32_t slots = StagePoolBlock(static_cast<uint32_t>(count) * sizeof(StageModelSlot), line);
  if (slots == 0) return 0;
  for (int32_t k = 0; k < count; ++k) {
    StageModelSlotBuild(FileWord(models, 4u * static_cast<uint32_t>(k)),
                        slots + sizeof(StageModelSlot) * static_cast<uint32_t>(k));
  }
  return slots;
}

// Every node of the variant's first model shows the mesh the stage row names.
// The row is that of the stage installed while the tables are built (kept as
// the stage system always did: the previous stage's row, row 0 after a shutdown).
void FirstModelMeshIndexSet(const StageVariant& entry, uint32_t variant) {
  if (entry.slot_count <= 0) return;
  const uint32_t states = rex::GuestPtr<StageModelSlot>(entry.slots)->states;
  if (states == 0) return;
  const NodeStateHeader& table = *rex::GuestPtr<NodeStateHeader>(states);
  // A model file with fewer than 2 alternatives keeps the mesh indices its state table was created
  // with.
  if (rex::GuestPtr<ModelFile>(table.model)->alternative_count < kMeshIndexModels) return;
  const int32_t stage = gEffectWork->installed.stage;
  if (!StageNumberValid(stage)) return;
  const int32_t mesh = StageCell(stage, variant).mesh_index;
  for (int32_t m = 0; m < table.node_count; ++m) {
    rex::Store<int32_t>(NodeStateMeshIndexAt(states, static_cast<uint32_t>(m)), mesh);
  }
}

// Matches by model data address, not by model record, so slots of different records can share a
// match. An entry without a match keeps the words it had.
void LinkEntries(uint32_t list, int32_t count, uint32_t size, uint32_t slots, int32_t slot_count) {
  const uint32_t model_at = size == 32 ? st::kEntry32Model : st::kEntry48Model;
  for (int32_t e = 0; e < count; ++e) {
    StageEntryModelLink& link = *rex::GuestPtr<StageEntryModelLink>(list + size * static_cast<uint32_t>(e) + model_at);
    for (int32_t s = 0; s < slot_count; ++s) {
      const uint32_t slot = slots + sizeof(StageModelSlot) * static_cast<uint32_t>(s);
      const uint32_t states = rex::GuestPtr<StageModelSlot>(slot)->states;
      // The search does not stop at a match, so the last one wins: if slots 0 and 2 both use the
      // entry's model data, the entry ends up with slot 2.
      if (states == 0 || rex::GuestPtr<NodeStateHeader>(states)->model != link.model) continue;
      link.states = states;
      link.slot = slot;
    }
  }
}

}  // namespace

// Expects a cleared slot, since the two animation fields are written only when the model record
// has motions of that kind. Without a state table neither animation is built.
void StageModelSlotBuild(uint32_t model, uint32_t address) {
  StageModelSlot& slot = *rex::GuestPtr<StageModelSlot>(address);
  slot.model = model;
  slot.states = SwitchSelectionCreate(FileWord(model, st::kModelData), 0);
  const int32_t instance_motions = FileCount(model, st::kModelInstanceMotionCount);
  if (instance_motions > 0 && slot.states != 0) {
    const uint32_t block = StagePoolBlock(sizeof(StageModelAnim), kLineModelAnim);
    // Stored before the instance is created, so that a failure there still leaves the block where
    // SlotRelease finds it, with object 0.
    slot.model_anim = block;
    const uint32_t instance = block != 0 ? ModelInstanceFromFile(slot.states, 0, 0) : 0;
    if (instance != 0) {
      StageModelAnim& anim = *rex::GuestPtr<StageModelAnim>(block);
      anim.object = instance;
      const uint32_t motions = FileWord(model, st::kModelInstanceMotions);
      for (int32_t k = 0; k < instance_motions; ++k) {
        // A refused motion does not shift the later ones: with motion 1 of 0 to 2 refused, the
        // others are still bound as 0 and 2.
        const uint32_t motion = PreparedMotion(FileWord(motions, 4u * static_cast<uint32_t>(k)));
        if (motion != 0) MotionBind(instance, k, motion);
      }
      anim.blend = st::ImageFloat(st::kOne);
      anim.speed = st::ImageFloat(st::kOne);
      anim.running = 1;
      // Read back from the instance rather than from the file, so a refused motion 0 shows as null
      // and gives a frame count of -1.
      const uint32_t first = InstanceAt(instance).motions[0].address();
      anim.frame_count = first != 0 ? static_cast<int32_t>(MotionFrames(first)) : -1;
      ModelSetMotion(instance, 0, kFirstMotionKey);
      // The block was cleared, so this starts the player at time 0; it follows ModelSetMotion so
      // that the block's time is the one that stands.
      InstanceAt(instance).players[0].time = static_cast<float>(anim.time);
    }
  }
  // Independent of the model instance above: a model record with both kinds of motion gets two
  // blocks on the same state table.
  const int32_t binding_motions = FileCount(model, st::kModelBindingMotionCount);
  if (binding_motions > 0 && slot.states != 0) {
    const uint32_t block = StagePoolBlock(sizeof(StageModelAnim), kLineBindingAnim);
    slot.binding_anim = block;
    const uint32_t binding = block != 0 ? StagePoolBlock(sizeof(MotionBinding), kLineBinding) : 0;
    if (binding != 0) {
      StageModelAnim& anim = *rex::GuestPtr<StageModelAnim>(block);
      anim.object = binding;
      MotionBindInit(binding, slot.states);
      const uint32_t motions = FileWord(model, st::kModelBindingMotions);
      for (int32_t k = 0; k < binding_motions; ++k) {
        const uint32_t motion = PreparedMotion(FileWord(motions, 4u * static_cast<uint32_t>(k)));
        if (motion != 0) MotionBindSet(binding, k, motion);
      }
      anim.speed = st::ImageFloat(st::kOne);
      anim.running = 1;
      // Unlike the instance case, a null motion 0 gives a frame count of 0 here, not -1.
      anim.frame_count = static_cast<int32_t>(MotionFrames(rex::GuestPtr<MotionBinding>(binding)->motion[0]));
    }
  }
}

// Returns 0 both for a file without variants and for an exhausted pool; StageTablesBuild checks
// the count first, so there 0 means failure.
uint32_t StageVariantTableBuild(uint32_t file) {
  const int32_t count = FileCount(file, st::kDataCount);
  if (count <= 0) return 0;
  const uint32_t table = StagePoolBlock(static_cast<uint32_t>(count) * kEffectWorkEntrySize, kLineVariantTable);
  if (table == 0) return 0;
  const uint32_t records = FileWord(file, st::kDataVariants);
  for (int32_t i = 0; i < count; ++i) {
    StageVariant& entry = rex::GuestPtr<StageVariant>(table)[i];
    const uint32_t record = FileWord(records, 4u * static_cast<uint32_t>(i));
    entry.number = i;
    entry.record = record;
    entry.slot_count = FileCount(record, st::kVariantModelCount);
    if (entry.slot_count > 0) {
      entry.slots = SlotsBuild(FileWord(record, st::kVariantModels), entry.slot_count, kLineVariantSlots);
      // Keeps the entry usable without slots: the loops over slot_count then never index an array
      // at address 0. The build goes on with the next variant.
      if (entry.slots == 0) entry.slot_count = 0;
    }
    // Must follow SlotsBuild, as it writes into the state table of the entry's slot 0.
    FirstModelMeshIndexSet(entry, static_cast<uint32_t>(i));
  }
  return table;
}

void StageVariantLink(uint32_t record, uint32_t address) {
  const StageVariant& entry = *rex::GuestPtr<StageVariant>(address);
  for (uint32_t list = 0; list < 4; ++list) {
    // Lists 0 and 2 hold 32-byte entries, lists 1 and 3 hold 48-byte ones. For list 3 the address
    // is at 172 + 12 = 184 and the count at 148 + 12 = 160.
    const uint32_t size = list % 2 == 0 ? 32 : 48;
    LinkEntries(FileWord(record, st::kVariantObjectLists + 4 * list),
                FileCount(record, st::kVariantObjectCounts + 4 * list), size, entry.slots, entry.slot_count);
  }
}

// Variant lists are matched only against their own variant's slots, and the two file-level lists
// only against the file-level slots.
void StageVariantLinkAll(uint32_t address) {
  const StageDataBlock& block = *rex::GuestPtr<StageDataBlock>(address);
  const uint32_t file = block.files[0];
  if (block.entries != 0) {
    const int32_t count = FileCount(file, st::kDataCount);
    const uint32_t records = FileWord(file, st::kDataVariants);
    for (int32_t i = 0; i < count; ++i) {
      StageVariantLink(FileWord(records, 4u * static_cast<uint32_t>(i)),
                       block.entries + kEffectWorkEntrySize * static_cast<uint32_t>(i));
    }
  }
  LinkEntries(FileWord(file, st::kDataList32), FileCount(file, st::kDataList32Count), 32, block.model_slots,
              block.model_slot_count);
  LinkEntries(FileWord(file, st::kDataList48), FileCount(file, st::kDataList48Count), 48, block.model_slots,
              block.model_slot_count);
}

// A count of 0 leaves the matching fields unwritten, so the block must come in with them cleared.
// On false, nothing is rolled back: if the file-level slots fail, the variant table stays in the
// block for StageTablesRelease to free.
bool StageTablesBuild(uint32_t address) {
  StageDataBlock& block = *rex::GuestPtr<StageDataBlock>(address);
  const uint32_t file = block.files[0];
  if (FileCount(file, st::kDataCount) > 0) {
    block.entries = StageVariantTableBuild(file);
    if (block.entries == 0) return false;
  }
  const int32_t models = FileCount(file, st::kDataModelCount);
  if (models > 0) {
    block.model_slots = SlotsBuild(FileWord(file, st::kDataModels), models, kLineFileSlots);
    if (block.model_slots == 0) return false;
    block.model_slot_count = models;
  }
  StageVariantLinkAll(address);
  return true;
}

void StageTablesRelease(uint32_t address) {
  StageDataBlock& block = *rex::GuestPtr<StageDataBlock>(address);
  if (block.entries != 0) {
    // The table does not store its own length, so file A must still be in memory here.
    const int32_t count = FileCount(block.files[0], st::kDataCount);
    for (int32_t i = 0; i < count; ++i) {
      const StageVariant& entry = rex::GuestPtr<StageVariant>(block.entries)[i];
      SlotsRelease(entry.slots, entry.slot_count);
    }
    PoolFree(block.entries);
    block.entries = 0;
  }
  SlotsRelease(block.model_slots, block.model_slot_count);
  block.model_slots = 0;
}

REX_FUNC(StageVariantTableBuild);
REX_FUNC(StageModelSlotBuild);
REX_FUNC(StageVariantLinkAll);
REX_FUNC(StageVariantLink);
