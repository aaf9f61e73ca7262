/*
 * Keeps tasks as equal-sized guest records on a doubly linked list sorted by priority, with a
 * sentinel at each end. TaskSystemInit must run first: it allocates the records and fills the ring
 * that TaskCreate takes from. Killing a task runs its exit function and marks the record, while
 * unlinking and the return to the ring wait for the end of TaskRunAll. A record so moves from ring
 * to list and back, and live_count tells how many are out.
 */
#include "game/core/tasks/task_manager.h"

#include <cstddef>

#include "game/core/tasks/task_constants.h"
#include "game/core/tasks/task_priorities.h"
#include "game/core/tasks/texture_set.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/runtime.h"

REX_GLOBAL(TaskList, gTaskList);
REX_GLOBAL(rex::be<uint32_t>, gTaskCurData);
REX_GLOBAL(rex::be<uint32_t>, gTaskCurSection);
REX_GLOBAL(rex::be<uint32_t>, gTaskCurParam);

namespace {

constexpr uint32_t kSentinelClassBits = 1;
constexpr uint32_t kTrailerOffset = sizeof(TaskRecord);
constexpr uint32_t kTrailerSize = sizeof(TaskTrailer);

TaskRecord* Task(uint32_t address) { return rex::GuestPtr<TaskRecord>(address); }
uint32_t HeadAddress() { return gTaskList.address() + offsetof(TaskList, head); }
uint32_t TailAddress() { return gTaskList.address() + offsetof(TaskList, tail); }
// Works as a modulus only because record_count is a power of two: with 8 records the mask is 7, so
// index 7 + 1 wraps to 0.
uint32_t RingMask() { return gTaskList->record_count - 1; }
uint32_t RingSlot(uint32_t index) { return gTaskList->free_ring + index * 4; }

// The sentinels let LinkBefore and Unlink follow prev and next without null checks. Walks start at
// head.next and stop at the tail's address, so neither sentinel is run, killed or unlinked.
void MakeSentinel(uint32_t address, std::string_view name, uint32_t priority, uint32_t prev, uint32_t next) {
  TaskRecord* sentinel = Task(address);
  rex::WriteGuestString(address, name, sizeof(sentinel->name));
  sentinel->group_bits = 0;
  sentinel->class_bits = kSentinelClassBits;
  sentinel->priority = priority;
  sentinel->update = 0;
  sentinel->exit = 0;
  sentinel->prev = prev;
  sentinel->next = next;
  sentinel->guard = kTaskGuard;
}

// Rejects both special words, so one test serves update words (idle or dead) and exit words
// (none).
bool IsFunction(uint32_t word) { return word != 0 && word != kTaskDead; }

// `before` may be the tail but not the head, whose prev is 0.
void LinkBefore(uint32_t task, uint32_t before) {
  const uint32_t prev = Task(before)->prev;
  Task(task)->prev = prev;
  Task(task)->next = before;
  Task(prev)->next = task;
  Task(before)->prev = task;
}

void Unlink(uint32_t task) {
  const uint32_t prev = Task(task)->prev;
  const uint32_t next = Task(task)->next;
  Task(prev)->next = next;
  Task(next)->prev = prev;
}

// Call it after Unlink: a record in the ring can be handed out and linked again.
void ReturnToRing(uint32_t task) {
  rex::Store<uint32_t>(RingSlot(gTaskList->put), task);
  gTaskList->put = (gTaskList->put + 1) & RingMask();
  gTaskList->live_count = gTaskList->live_count - 1;
}

// Runs the task's update, timed from `started` (the clock when the previous
// update of the pass ended), and returns the clock when it ended: a pass reads
// the clock once a task. An idle or dead task runs nothing and takes 0 ms.
int32_t RunOne(uint32_t task, int32_t started) {
  const uint32_t update = Task(task)->update;
  int32_t ended = started;
  if (IsFunction(update)) {
    rex::GuestCall(update, task);
    ended = sdk::crt::clock();
  }
  // The trailer still belongs to this task even if the update killed it, because the record stays
  // out of the ring until the pass ends.
  TaskTrailer* trailer = TaskTrailerOf(task);
  // With started 100 and ended 103 the run is 3 ms, and a longest run of 5 stays.
  trailer->last_run_ms = ended - started;
  if (trailer->last_run_ms > trailer->longest_run_ms) trailer->longest_run_ms = trailer->last_run_ms;
  return ended;
}

}  // namespace

TaskTrailer* TaskTrailerOf(uint32_t task) {
  return rex::GuestPtr<TaskTrailer>(task + kTrailerOffset + gTaskList->user_size);
}

void TaskSystemInit(int32_t record_count, int32_t user_size) {
  const uint32_t count = static_cast<uint32_t>(record_count);
  // Rounds up to a multiple of 64: 100 becomes (100 + 63) & ~63 = 128, which gives records of 64 +
  // 128 + 16 = 208 bytes.
  const uint32_t user = (static_cast<uint32_t>(user_size) + kTaskUserAlignment - 1) & ~(kTaskUserAlignment - 1);
  const uint32_t record_size = kTrailerOffset + user + kTrailerSize;
  TaskList& list = *gTaskList;
  list.live_count = 0;
  list.take = 0;
  list.put = 0;
  // Stored before the loop below, because TaskTrailerOf uses it to find each trailer.
  list.user_size = user;
  list.record_count = count;
  list.records = sdk::crt::malloc(record_size * count);
  list.free_ring = sdk::crt::malloc(4 * count);
  MakeSentinel(HeadAddress(), kTaskHeadName, 0, 0, TailAddress());
  MakeSentinel(TailAddress(), kTaskTailName, 0xFFFFFFFF, HeadAddress(), 0);
  // The ring starts full with take and put both 0. The two are equal again when it is empty, so
  // live_count, not the indices, tells the states apart.
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t record = list.records + i * record_size;
    rex::Store<uint32_t>(RingSlot(i), record);
    Task(record)->guard = kTaskGuard;
    TaskTrailerOf(record)->guard = kTaskGuard;
  }
}

uint32_t TaskCreate(uint32_t update, uint32_t exit, uint32_t priority, uint32_t group_bits, uint32_t class_bits,
                    uint32_t name) {
  TaskList& list = *gTaskList;
  if (!TaskPriorityAllowed(update, priority)) {
    // The area is not null here: TaskPriorityAllowed refuses only functions that belong to one.
    rex::log::Cpu().error("TaskCreate: \"{}\" of {} may not take priority 0x{:X}; it is not created",
                          rex::ReadGuestString(name, kTaskNameLength), TaskPriorityArea(update)->area, priority);
    return 0;
  }
  if (list.live_count >= list.record_count) {
    rex::log::Cpu().error("TaskCreate: all {} task records are in use; \"{}\" is not created",
                          static_cast<uint32_t>(list.record_count), rex::ReadGuestString(name, kTaskNameLength));
    return 0;
  }
  const uint32_t task = rex::Load<uint32_t>(RingSlot(list.take));
  list.take = (list.take + 1) & RingMask();
  list.live_count = list.live_count + 1;

  TaskRecord* record = Task(task);
  // Clears all 16 name bytes and then copies at most 15, so the last stays NUL. The name is at
  // offset 0, so the record's address is also the name's.
  sdk::crt::memset(task, 0, sizeof(record->name));
  rex::GuestStrncpy(task, name, kTaskNameLength);
  TaskTrailer* trailer = TaskTrailerOf(task);
  trailer->last_run_ms = 0;
  trailer->longest_run_ms = 0;
  record->priority = priority;
  record->group_bits = group_bits;
  record->class_bits = class_bits;
  record->update = update;
  record->exit = exit;
  // A task must set up its user area itself: only the work words are cleared here.
  for (auto& word : record->work) word = 0;

  // Passing equal priorities keeps them in creation order: 0x2000 added to 0x1000, 0x2000, 0x3000
  // goes just before 0x3000. During a pass, a task linked after the running one still runs in that
  // pass, and one linked before it waits for the next.
  uint32_t before = list.head.next;
  while (before != TailAddress() && Task(before)->priority <= priority) before = Task(before)->next;
  LinkBefore(task, before);
  return task;
}

void TaskKillWord(rex::be<uint32_t>& word) {
  if (word == 0) return;
  TaskKill(word);
  // Cleared after the kill, so the exit function can still find the task through this word.
  word = 0u;
}

void TaskKill(uint32_t task) {
  TaskRecord* record = Task(task);
  if (record->update == kTaskDead) return;
  const uint32_t exit = record->exit;
  if (IsFunction(exit)) rex::GuestCall(exit, task);
  // Set after exit returns, so exit still sees the task's own update word.
  record->update = kTaskDead;
}

void TaskKillGroup(uint32_t group_mask, uint32_t class_mask, uint32_t mode) {
  // A zero mask becomes all ones, yet a task with no group bits is still skipped below;
  // TaskKillPriorityRange with a zero mask kills such tasks too.
  const uint32_t groups = group_mask == 0 ? 0xFFFFFFFF : group_mask;
  for (uint32_t task = gTaskList->head.next; task != TailAddress(); task = Task(task)->next) {
    const TaskRecord* record = Task(task);
    if ((record->group_bits & groups) == 0) continue;
    const uint32_t shared = record->class_bits & class_mask;
    bool matches = false;
    // Class bits 0x5 against mask 0x6 share 0x4, so modes 0 and 3 match and modes 1 and 2 do not.
    // With a class mask of 0, modes 1 and 2 match every task that passed the group test.
    switch (mode) {
      case 0:
        matches = shared != 0;
        break;
      case 1:
        matches = shared == class_mask;
        break;
      case 2:
        matches = shared == 0;
        break;
      case 3:
        matches = shared != class_mask;
        break;
      default:
        return;
    }
    if (matches) TaskKill(task);
  }
}

void TaskKillPriorityRange(uint32_t low, uint32_t high, uint32_t group_mask) {
  uint32_t task = gTaskList->head.next;
  while (task != TailAddress() && Task(task)->priority < low) task = Task(task)->next;
  // The list is sorted, so the walk can stop at the first priority above `high`.
  for (; task != TailAddress() && Task(task)->priority <= high; task = Task(task)->next) {
    if (group_mask == 0 || (Task(task)->group_bits & group_mask) != 0) TaskKill(task);
  }
}

void TaskRunAll() {
  int32_t clock_ms = sdk::crt::clock();
  for (uint32_t task = gTaskList->head.next; task != TailAddress(); task = Task(task)->next)
    clock_ms = RunOne(task, clock_ms);
  // Records are reclaimed only after the updates have run, so one killed in this pass cannot be
  // handed out again by a TaskCreate of the same pass.
  for (uint32_t task = gTaskList->head.next; task != TailAddress();) {
    const uint32_t next = Task(task)->next;
    if (Task(task)->update == kTaskDead) {
      Unlink(task);
      ReturnToRing(task);
    }
    task = next;
  }
}

// A null block's header is not read. Otherwise the section is an absolute guest address: data
// 0x1000 with a table offset of 0x20 gives 0x1020.
void TaskSetCurrentData(uint32_t data, uint32_t parameter) {
  *gTaskCurData = data;
  *gTaskCurParam = parameter;
  *gTaskCurSection = data == 0 ? 0 : data + rex::GuestPtr<TextureSetHeader>(data)->table_offset;
}

REX_FUNC(TaskSystemInit);
REX_FUNC(TaskCreate);
REX_FUNC(TaskKill);
REX_FUNC(TaskKillGroup);
REX_FUNC(TaskKillPriorityRange);
REX_FUNC(TaskRunAll);
REX_FUNC(TaskSetCurrentData);
