// The effect task list: a second scheduler beside the main task list, for the
// stage scenery and the visual effect objects. At most kEffectTaskCapacity
// records in a fixed array, on one list kept in descending priority from head
// to tail; every pass walks from the tail towards the head, so it meets the
// records in ascending priority and, among equals, the older first. Tasks of
// the main list run one update pass and five draw passes each frame; each draw
// pass calls the draw function of the records whose flags select it.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// One stage's data as the stage and effect system holds it: the installed
// stage at EffectWork +0, the stage being loaded at +0xD8. The stage and effect
// system (game/stage) fills both.
struct StageDataBlock {
  rex::be<int32_t> stage;             // +0 stage number
  rex::be<uint32_t> requests[4];      // +4 load requests of files A to D while loading
  rex::be<uint32_t> last_request;     // +20 the request issued last; 0 after the take-over
  rex::be<uint32_t> handles[4];       // +24 loaded-data handles of files A to D
  rex::be<uint32_t> files[4];         // +40 data of files A to D
  rex::be<uint32_t> entries;          // +56 [StageVariant table] kEffectWorkEntrySize-byte entries
  rex::be<int32_t> model_slot_count;  // +60 file-level stage model slots
  rex::be<uint32_t> model_slots;      // +64 the file-level slots, 16 bytes each
};
REX_CHECK_OFFSET(StageDataBlock, requests, 4);
REX_CHECK_OFFSET(StageDataBlock, last_request, 20);
REX_CHECK_OFFSET(StageDataBlock, handles, 24);
REX_CHECK_OFFSET(StageDataBlock, files, 40);
REX_CHECK_OFFSET(StageDataBlock, entries, 56);
REX_CHECK_OFFSET(StageDataBlock, model_slot_count, 60);
REX_CHECK_OFFSET(StageDataBlock, model_slots, 64);
REX_CHECK_SIZE(StageDataBlock, 68);

inline constexpr int32_t kEffectPlayers = 2;
inline constexpr int32_t kFighterEffectIds = 7;
inline constexpr int32_t kEffectManagerTasks = 7;
inline constexpr uint32_t kStageHitEventSize = 48;

// The stage and effect system's work record. While stage_active is 0, or on
// stage 6, the stage answers every height and contact query with nothing.
struct EffectWork {
  StageDataBlock installed;         // +0 [stage: the installed stage number]
  rex::be<uint32_t> current_index;  // +68 [variantIndex] current stage variant
  rex::be<float> time_step;         // +72 effect time of this frame; negative stands time still
  rex::be<uint32_t> stage_active;   // +76 1 once a stage was requested
  rex::be<uint32_t>
      flags;  // +80 [effectFlags] 0x01 draw passes on, 0x20 stage fog on; bit 1 cleared by the clash set-up
  rex::be<int16_t> fighter_effect_count[kEffectPlayers];                   // +84
  rex::be<int16_t> fighter_effect_ids[kEffectPlayers][kFighterEffectIds];  // +88
  uint8_t unused_116[12];
  uint8_t last_hit_event[kStageHitEventSize];  // +128 [lastHitEvent] the last nearest hit's event block
  uint8_t unused_176[4];
  rex::be<int32_t> spawn_marker;                         // +180 set when the stage objects are spawned
  rex::be<int32_t> no_manager_tasks;                     // +184 the caller drives the system itself
  rex::be<uint32_t> manager_tasks[kEffectManagerTasks];  // +188 0 = not running
  StageDataBlock pending;                                // +216 the stage being loaded
  uint8_t unused_284[4];
};
REX_CHECK_OFFSET(EffectWork, installed, 0);
REX_CHECK_OFFSET(EffectWork, current_index, 0x44);
REX_CHECK_OFFSET(EffectWork, time_step, 0x48);
REX_CHECK_OFFSET(EffectWork, stage_active, 0x4C);
REX_CHECK_OFFSET(EffectWork, flags, 0x50);
REX_CHECK_OFFSET(EffectWork, fighter_effect_count, 0x54);
REX_CHECK_OFFSET(EffectWork, fighter_effect_ids, 0x58);
REX_CHECK_OFFSET(EffectWork, last_hit_event, 0x80);
REX_CHECK_OFFSET(EffectWork, spawn_marker, 0xB4);
REX_CHECK_OFFSET(EffectWork, no_manager_tasks, 0xB8);
REX_CHECK_OFFSET(EffectWork, manager_tasks, 0xBC);
REX_CHECK_OFFSET(EffectWork, pending, 0xD8);
REX_CHECK_SIZE(EffectWork, 288);
inline constexpr uint32_t kEffectWorkEntrySize = 36;
inline constexpr uint32_t kEffectWorkEntryRecord = 12;  // entry word: the record holding the resource
inline constexpr uint32_t kEffectRecordResource = 4;    // record word: the resource
REX_DECLARE_GLOBAL(EffectWork, gEffectWork);

inline constexpr uint32_t kEffectTaskCapacity = 256;
inline constexpr uint32_t kEffectPassMask = 0xF;  // flags bits that select the draw passes
inline constexpr uint32_t kEffectCappedPriority = 0x94000000;
inline constexpr uint32_t kEffectCappedDrawLimit = 19;  // draws of that priority in one flag-2 pass

struct EffectTask {
  char name[16];                // +0 the creator's name, not terminated
  rex::be<uint32_t> parameter;  // +16
  rex::be<uint32_t> draw;       // +20 guest function, 0 = none
  rex::be<uint32_t> update;     // +24 guest function, 0 = none
  rex::be<uint32_t> priority;   // +28
  rex::be<uint32_t> flags;      // +32 bits 0-3 select the draw passes
  rex::gptr<EffectTask> prev;   // +36 towards the head
  rex::gptr<EffectTask> next;   // +40 towards the tail
  uint8_t work[132];            // +44 the effect object's own state
};
REX_CHECK_OFFSET(EffectTask, draw, 20);
REX_CHECK_OFFSET(EffectTask, flags, 32);
REX_CHECK_OFFSET(EffectTask, work, 44);
REX_CHECK_SIZE(EffectTask, 176);

// At 0x8232EA98: the head sentinel (the end of every walk), the tail sentinel
// at 0x8232EB48 whose prev word is the first record a pass visits, the slot
// table at 0x8232EBF8, the records at 0x8232EFF8 and the live count at 0x82339FF8.
struct EffectTaskList {
  EffectTask head;
  EffectTask tail;
  rex::gptr<EffectTask> slots[kEffectTaskCapacity];  // 0 = free, else the record of that index
  EffectTask records[kEffectTaskCapacity];
  rex::be<uint32_t> live_count;
};
REX_CHECK_OFFSET(EffectTaskList, tail, 0xB0);
REX_CHECK_OFFSET(EffectTaskList, slots, 0x160);
REX_CHECK_OFFSET(EffectTaskList, records, 0x560);
REX_CHECK_OFFSET(EffectTaskList, live_count, 0xB560);

REX_DECLARE_GLOBAL(EffectTaskList, gEffectTaskList);

// Empties the list; records in use are dropped without a call.
void EffectTaskInit();
// A record in the first free slot from index live count on, linked after the
// records of lower or equal priority; its flags and work area keep what the
// slot held. 0 when all slots are taken, logged once a frame (the update pass
// starts a new frame).
uint32_t EffectTaskCreate(uint32_t priority, uint32_t name, uint32_t parameter, uint32_t draw, uint32_t update);
// Unlinks a record and frees its slot; a record not in the slot table is ignored.
void EffectTaskDelete(uint32_t task);
void EffectTaskDeleteByPriority(uint32_t priority);
void EffectTaskRunAll();
void EffectTaskDrawDefault();
void EffectTaskDrawFlag1();
void EffectTaskDrawFlag2();
void EffectTaskDrawFlag4();
void EffectTaskDrawFlag8();
// The resource of the effect work record's current entry.
uint32_t EffectCurrentResource();
