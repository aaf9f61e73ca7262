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

// The stage and effect system's work record, as far as the effect list, the
// battle and the fighters read it; the stage and effect system fills it. While
// stage_active is 0, or on stage 6, the stage answers every height and contact
// query with nothing.
struct EffectWork {
  rex::be<int32_t> stage;  // +0 current stage number
  uint8_t unread_4[52];
  rex::be<uint32_t> entries;  // +56 table of kEffectWorkEntrySize-byte entries
  uint8_t unread_60[8];
  rex::be<uint32_t> current_index;  // +68 [current stage variant]
  uint8_t unread_72[4];
  rex::be<uint32_t> stage_active;  // +76
  rex::be<uint32_t> flags;         // +80 bit 1 cleared by the clash set-up; bit 2 an option of the contact query
  uint8_t unread_84[204];
};
REX_CHECK_OFFSET(EffectWork, stage, 0);
REX_CHECK_OFFSET(EffectWork, entries, 56);
REX_CHECK_OFFSET(EffectWork, current_index, 68);
REX_CHECK_OFFSET(EffectWork, stage_active, 0x4C);
REX_CHECK_OFFSET(EffectWork, flags, 0x50);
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

struct EffectTaskList {
  EffectTask head;
  EffectTask tail;
  rex::gptr<EffectTask> slots[kEffectTaskCapacity];  // 0 = free, else the record of that index
  EffectTask records[kEffectTaskCapacity];
  rex::be<uint32_t> live_count;
};

REX_DECLARE_GLOBAL(EffectTaskList, gEffectTaskList);

// Empties the list; records in use are dropped without a call.
void EffectTaskInit();
// A record in the first free slot from index live count on, linked after the
// records of lower or equal priority; its flags and work area keep what the
// slot held. 0 (logged) when all slots are taken.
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
