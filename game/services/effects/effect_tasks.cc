/*
 * Keeps prioritised effect records in a fixed array and calls their update and draw functions in
 * separate passes. A slot table says which records are in use, while a doubly linked list between
 * two sentinels gives the calling order. Creation and deletion change the slot, the links and the
 * live count together, and the three must stay in step. The draw passes share one walk and differ
 * in the flags they select and in whether they turn a draw state on around it.
 */
#include "game/services/effects/effect_tasks.h"

#include <cstddef>

#include "game/platform/system/system_object.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/text.h"

REX_GLOBAL_AT(EffectTaskList, gEffectTaskList, 0x8232EA98);
REX_GLOBAL_AT(EffectWork, gEffectWork, 0x822F3010);
// 1 once this frame has logged a record refused by the full list; the update pass clears it.
REX_GLOBAL(uint8_t, gEffectTaskFullLogged);

namespace {

constexpr uint32_t kDrawStateSwitch = 2;
constexpr uint32_t kPassFlag1 = 0x1;
constexpr uint32_t kPassFlag2 = 0x2;
constexpr uint32_t kPassFlag4 = 0x4;
constexpr uint32_t kPassFlag8 = 0x8;

EffectTask* EffectTaskAt(uint32_t address) { return rex::GuestPtr<EffectTask>(address); }
uint32_t HeadAddress() { return gEffectTaskList.address() + offsetof(EffectTaskList, head); }
uint32_t TailAddress() { return gEffectTaskList.address() + offsetof(EffectTaskList, tail); }
uint32_t RecordAddress(uint32_t index) {
  return gEffectTaskList.address() + offsetof(EffectTaskList, records) + index * sizeof(EffectTask);
}

// The sentinels give each record two neighbours, so no end case is needed. The removed record
// keeps its own prev and next words, which lets a pass continue from a record that deleted itself.
void Unlink(uint32_t task) {
  const uint32_t prev = EffectTaskAt(task)->prev;
  const uint32_t next = EffectTaskAt(task)->next;
  EffectTaskAt(next)->prev = prev;
  EffectTaskAt(prev)->next = next;
}

// The slot must be in use: a 0 entry would be unlinked as if it were a record.
void Free(uint32_t slot) {
  Unlink(gEffectTaskList->slots[slot]);
  gEffectTaskList->slots[slot] = 0;
  gEffectTaskList->live_count = gEffectTaskList->live_count - 1;
}

// Walks from the tail towards the head, calling the function at `function_offset`
// of every record that `selected` accepts; the prev word is read after each call.
template <typename Selected>
void Pass(uint32_t function_offset, Selected selected) {
  // A record created during a call joins this same pass if its priority is equal to or above that
  // of the calling record; a lower one is linked behind the walk and waits for the next pass.
  for (uint32_t task = EffectTaskAt(TailAddress())->prev; task != HeadAddress(); task = EffectTaskAt(task)->prev) {
    const uint32_t function = rex::Load<uint32_t>(task + function_offset);
    // The function is tested first, so a selector that counts, as in EffectTaskDrawFlag2, counts
    // only records that really have one.
    if (function != 0 && selected(*EffectTaskAt(task))) rex::GuestCall(function, task);
  }
}

void DrawPass(uint32_t flag) {
  Pass(offsetof(EffectTask, draw), [flag](const EffectTask& task) { return (task.flags & flag) != 0; });
}

void SwitchDrawState(uint32_t value) { DrawSwapStateFlag(kDrawStateSwitch, value); }

// Must accept the same records that the limited pass below counts, or the two totals would differ.
bool IsCappedDraw(const EffectTask& task) {
  return task.draw != 0 && (task.flags & kPassFlag2) != 0 && task.priority == kEffectCappedPriority;
}

}  // namespace

void EffectTaskInit() {
  // Zero bytes mark all slots free and the live count 0; the two links after it join the sentinels
  // into an empty list.
  sdk::crt::memset(gEffectTaskList.address(), 0, sizeof(EffectTaskList));
  gEffectTaskList->head.next = TailAddress();
  gEffectTaskList->tail.prev = HeadAddress();
}

uint32_t EffectTaskCreate(uint32_t priority, uint32_t name, uint32_t parameter, uint32_t draw, uint32_t update) {
  EffectTaskList& list = *gEffectTaskList;
  // Below the capacity at least one slot is free, which guarantees that the search for a slot
  // ends.
  if (list.live_count >= kEffectTaskCapacity) {
    if (*gEffectTaskFullLogged == 0) {
      rex::log::Cpu().error(
          "EffectTaskCreate: all {} effect task records are in use; \"{}\" and the other records refused this frame "
          "are not created",
          kEffectTaskCapacity, rex::ReadGuestString(name, sizeof(EffectTask::name)));
      *gEffectTaskFullLogged = 1;
    }
    return 0;
  }
  // With no gaps this index is free at once. After deletions it may not be: with slots 0, 1 and 3
  // in use the search starts at 3 and takes 4.
  uint32_t index = list.live_count;
  while (list.slots[index] != 0) index = (index + 1) % kEffectTaskCapacity;
  const uint32_t task = RecordAddress(index);
  list.slots[index] = task;

  // Walks headward past lower and equal priorities. A new 20 among 10, 20 and 30, seen from the
  // tail, lands between 20 and 30. The head test must come first, since the head's own priority of
  // 0 would pass the comparison.
  uint32_t after = list.tail.prev;
  while (after != HeadAddress() && EffectTaskAt(after)->priority <= priority) after = EffectTaskAt(after)->prev;
  const uint32_t before = EffectTaskAt(after)->next;
  EffectTaskAt(task)->prev = after;
  EffectTaskAt(task)->next = before;
  EffectTaskAt(after)->next = task;
  EffectTaskAt(before)->prev = task;
  list.live_count = list.live_count + 1;

  EffectTask* record = EffectTaskAt(task);
  // Copies at most 16 bytes and no terminator, so readers must bound the name by the field's size.
  sdk::crt::memcpy(task, name, sdk::crt::strnlen(name, sizeof(record->name)));
  record->parameter = parameter;
  record->draw = draw;
  record->update = update;
  record->priority = priority;
  return task;
}

void EffectTaskDelete(uint32_t task) {
  if (task == 0) return;  // a free slot holds 0
  // Searching the slots rather than using the address directly means that deleting a record twice
  // in a row changes nothing the second time.
  for (uint32_t slot = 0; slot < kEffectTaskCapacity; ++slot) {
    if (gEffectTaskList->slots[slot] == task) {
      Free(slot);
      return;
    }
  }
}

void EffectTaskDeleteByPriority(uint32_t priority) {
  for (uint32_t slot = 0; slot < kEffectTaskCapacity; ++slot) {
    const uint32_t task = gEffectTaskList->slots[slot];
    if (task != 0 && EffectTaskAt(task)->priority == priority) Free(slot);
  }
}

void EffectTaskRunAll() {
  *gEffectTaskFullLogged = 0;
  Pass(offsetof(EffectTask, update), [](const EffectTask&) { return true; });
}

void EffectTaskDrawDefault() {
  // Only the low four bits count: flags of 0x10 still draw here, while 0x5 draws in both the
  // flag-1 and the flag-4 pass.
  Pass(offsetof(EffectTask, draw), [](const EffectTask& task) { return (task.flags & kEffectPassMask) == 0; });
}

void EffectTaskDrawFlag1() {
  SwitchDrawState(1);
  DrawPass(kPassFlag1);
  SwitchDrawState(0);
}

void EffectTaskDrawFlag2() {
  // The capped records are counted beforehand, so the usual case can run the plain pass.
  uint32_t capped = 0;
  for (uint32_t task = gEffectTaskList->tail.prev; task != HeadAddress(); task = EffectTaskAt(task)->prev) {
    if (IsCappedDraw(*EffectTaskAt(task))) ++capped;
  }
  SwitchDrawState(1);
  if (capped <= kEffectCappedDrawLimit) {
    DrawPass(kPassFlag2);
  } else {
    uint32_t met = 0;
    Pass(offsetof(EffectTask, draw), [&met](const EffectTask& task) {
      if ((task.flags & kPassFlag2) == 0) return false;
      // met grows only for the capped priority, because the first test short-circuits. With 25
      // such records the 19 oldest are drawn and the 6 newest skipped; other priorities are not
      // limited.
      return task.priority != kEffectCappedPriority || ++met <= kEffectCappedDrawLimit;
    });
  }
  SwitchDrawState(0);
}

void EffectTaskDrawFlag4() {
  SwitchDrawState(1);
  DrawPass(kPassFlag4);
  SwitchDrawState(0);
}

// Unlike the other three flag passes, this one leaves the draw state as it is.
void EffectTaskDrawFlag8() { DrawPass(kPassFlag8); }

// Follows two pointers from the current entry: for index 2 the entry lies 72 bytes into the table
// and its record word at byte 84. Neither pointer is tested, so a stage's entries must be
// installed before the call.
uint32_t EffectCurrentResource() {
  const EffectWork& work = *gEffectWork;
  const uint32_t entry = work.installed.entries + work.current_index * kEffectWorkEntrySize;
  const uint32_t record = rex::Load<uint32_t>(entry + kEffectWorkEntryRecord);
  return rex::Load<uint32_t>(record + kEffectRecordResource);
}

REX_FUNC(EffectTaskInit);
REX_FUNC(EffectTaskCreate);
REX_FUNC(EffectTaskDelete);
REX_FUNC(EffectTaskDeleteByPriority);
REX_FUNC(EffectTaskRunAll);
REX_FUNC(EffectTaskDrawDefault);
REX_FUNC(EffectTaskDrawFlag1);
REX_FUNC(EffectTaskDrawFlag2);
REX_FUNC(EffectTaskDrawFlag4);
REX_FUNC(EffectTaskDrawFlag8);
REX_FUNC(EffectCurrentResource);
