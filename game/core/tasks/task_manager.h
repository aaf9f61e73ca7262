// The task manager: the game layer's scheduler. Every object that lives across
// frames is a task, a record on one doubly linked list kept in ascending
// priority, whose update function the frame loop calls once per frame through
// TaskRunAll. Records come from a pool made once by TaskSystemInit and are
// recycled through a ring of free pointers. A killed task stays linked (its
// update word set to kTaskDead) until the end of the next pass, so every walk
// stays valid while update and exit functions create and kill tasks.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kTaskDead = 0xFFFFFFFF;  // update word of a killed task
inline constexpr uint32_t kTaskIdle = 0;           // update word of a parked task
inline constexpr uint32_t kTaskGuard = 0x0D020A0C;
inline constexpr uint32_t kTaskNameLength = 15;
inline constexpr uint32_t kTaskUserAlignment = 64;

// The first 64 bytes of every record, and the whole of a sentinel.
struct TaskRecord {
  char name[16];                 // +0 always NUL-terminated
  rex::be<uint32_t> group_bits;  // +16
  rex::be<uint32_t> class_bits;  // +20
  rex::be<uint32_t> priority;    // +24 lower runs earlier
  rex::be<uint32_t> update;      // +28 guest function; kTaskIdle, kTaskDead
  rex::be<uint32_t> exit;        // +32 guest function; 0 or kTaskDead = none
  rex::gptr<TaskRecord> prev;    // +36
  rex::gptr<TaskRecord> next;    // +40
  rex::be<uint32_t> guard;       // +44
  rex::be<uint32_t> work[4];     // +48 cleared by TaskCreate
};
REX_CHECK_OFFSET(TaskRecord, group_bits, 16);
REX_CHECK_OFFSET(TaskRecord, update, 28);
REX_CHECK_OFFSET(TaskRecord, guard, 44);
REX_CHECK_OFFSET(TaskRecord, work, 48);
REX_CHECK_SIZE(TaskRecord, 64);

// What follows a record's user area.
struct TaskTrailer {
  rex::be<uint32_t> guard;          // +0
  rex::be<uint32_t> unused_4;       // +4
  rex::be<int32_t> last_run_ms;     // +8 time taken by the last update call
  rex::be<int32_t> longest_run_ms;  // +12 largest last run time since TaskCreate
};
REX_CHECK_SIZE(TaskTrailer, 16);

struct TaskList {
  rex::be<uint32_t> live_count;  // records handed out and not yet returned
  rex::be<uint32_t> take;        // free-ring index of the next record handed out
  rex::be<uint32_t> put;         // free-ring index where the next returned record goes
  TaskRecord head;
  TaskRecord tail;
  rex::be<uint32_t> user_size;
  rex::be<uint32_t> record_count;  // a power of two
  rex::be<uint32_t> records;       // the record block
  rex::be<uint32_t> free_ring;     // record_count record addresses
};
REX_CHECK_OFFSET(TaskList, head, 12);
REX_CHECK_OFFSET(TaskList, user_size, 140);

REX_DECLARE_GLOBAL(TaskList, gTaskList);
// The current data block selection (a texture set that drawing code binds from).
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gTaskCurData);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gTaskCurSection);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gTaskCurParam);

// Builds the pool (record_count must be a power of two) and the empty list.
void TaskSystemInit(int32_t record_count, int32_t user_size);
// A new record linked after every task of lower or equal priority; 0 (logged)
// when every record is live or killed but not yet returned, or when the
// priority map (task_priorities.h) does not allow the priority for the area of
// the update function.
uint32_t TaskCreate(uint32_t update, uint32_t exit, uint32_t priority, uint32_t group_bits, uint32_t class_bits,
                    uint32_t name);
// Runs the exit function once and marks the task dead; a dead task is left alone.
void TaskKill(uint32_t task);
// Kills the task a record's word holds, if any, and clears the word.
void TaskKillWord(rex::be<uint32_t>& word);
// Kills every task with a group bit in group_mask (0 = all) whose class bits
// pass the mode's test against class_mask: 0 any bit, 1 all bits, 2 no bit,
// 3 not all bits; any other mode kills nothing.
void TaskKillGroup(uint32_t group_mask, uint32_t class_mask, uint32_t mode);
// TaskKillGroup's modes: a class bit in common, every class bit.
inline constexpr uint32_t kKillAnyClassBit = 0;
inline constexpr uint32_t kKillAllClassBits = 1;
// Kills every task of priority low..high with a group bit in group_mask (0 = any).
void TaskKillPriorityRange(uint32_t low, uint32_t high, uint32_t group_mask);
// The per-frame pass: every live update function in list order with its run
// time measured, then the killed records go back to the ring.
void TaskRunAll();
// Selects the current data block; a null block selects no section.
void TaskSetCurrentData(uint32_t data, uint32_t parameter);

// The trailer of the record at `task`.
TaskTrailer* TaskTrailerOf(uint32_t task);
