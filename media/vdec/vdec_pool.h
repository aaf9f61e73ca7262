// The video decoder's worker pool: five media threads shared by every decoder
// that decodes in parallel. Such a decoder owns a work record through which
// it hands out the macroblock rows (the slices of one slice start code) of
// the current picture: the calling thread scans the picture's slice start
// codes on a copy of the input, posts the worker threads on private copies of
// the decoder context, decodes rows itself, waits for the workers and then
// consumes the picture from the input. Each work record keeps its own
// binding of pool threads to processors, applied before its pictures.
#pragma once

#include <cstdint>

#include "media/os/media_lock.h"
#include "media/os/media_thread.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMediaVdecPoolThreadCount = 5;
inline constexpr uint32_t kMediaVdecWorkRecordCount = 8;
inline constexpr int32_t kMediaVdecMaxRows = 150;
inline constexpr uint32_t kMediaVdecUnsetMark = 0x5A5A5A5A;
inline constexpr int32_t kMediaHardwareThreads = 6;
inline constexpr uint32_t kMediaVdecInputCopyBytes = 72;  // a stream buffer handle
inline constexpr uint32_t kMediaVdecNoWorkRecord = 0xFF030601;
inline constexpr uint32_t kMediaVdecNoWorkerThread = 0xFF030602;
// A picture of more rows than a work record holds: decoded on the calling thread instead.
inline constexpr uint32_t kMediaVdecTooManyRows = 0xFF030603;

struct MediaVdecWorkEntry {
  rex::be<int32_t> offset;  // of the row's first slice start code from the picture's first
  rex::be<uint32_t> damage;
  rex::be<uint32_t> count_b_increase;
  rex::be<int32_t> reserved[2];
};

struct MediaVdecWorkRecord {
  rex::be<uint32_t> in_use;
  rex::be<uint32_t> job_table;
  rex::be<uint32_t> mask;   // the processor mask last applied
  rex::be<uint32_t> abort;  // set by a cancel, it stays set until the record is taken again
  rex::be<int32_t> next_entry;
  rex::be<int32_t> released;
  rex::be<int32_t> entries_in_use;
  // The processor each pool thread works on for this record; above 31: the thread takes no rows.
  rex::be<uint32_t> bound[kMediaVdecPoolThreadCount];
  uint8_t scan_copy[kMediaVdecInputCopyBytes];
  uint8_t dispatch_copy[kMediaVdecInputCopyBytes];
  MediaVdecWorkEntry entries[kMediaVdecMaxRows];
};

struct MediaVdecPoolThread {
  rex::be<uint32_t> handle;
  rex::be<int32_t> request;  // of the current picture, -1 for none
  uint8_t object[kMediaThreadBufferSize];
};

struct MediaVdecPool {
  rex::be<int32_t> references;
  rex::be<uint32_t> thread_count;
  MediaLockSlot lock;
  MediaVdecPoolThread threads[kMediaVdecPoolThreadCount];
  MediaVdecWorkRecord records[kMediaVdecWorkRecordCount];
};
REX_DECLARE_GLOBAL(MediaVdecPool, gMediaVdecPool);

// One entry per pool thread; the second word is the priority.
struct MediaVdecThreadPriorityEntry {
  rex::be<int32_t> first;
  rex::be<int32_t> priority;
  rex::be<int32_t> unused_8;
};
struct MediaVdecThreadPriorities {
  MediaVdecThreadPriorityEntry entries[kMediaVdecPoolThreadCount];
};
// The priority of each pool thread while it decodes, or kMediaVdecUnsetMark to keep the one it was created
// with; the pool's start fills it with the library's values (all unset).
REX_DECLARE_GLOBAL(MediaVdecThreadPriorities, gMediaVdecThreadPriority);
// The priority each pool thread had when it was created (first word -1).
REX_DECLARE_GLOBAL(MediaVdecThreadPriorities, gMediaVdecThreadSaved);

// What the picture loop hands the parallel decoder and gets back.
struct MediaVdecWorkRequest {
  rex::be<uint32_t> context;
  rex::be<uint32_t> job_table;
  rex::be<uint32_t> handled;  // 1 when the parallel decoder took the picture
  rex::be<uint32_t> sum_a;
  rex::be<uint32_t> sum_b;
  rex::be<uint16_t> slice_count;
  uint8_t unused_22[2];
};

// Reference-counted start and stop of the pool's threads and lock.
void MediaVdecPoolInit();
void MediaVdecPoolFinish();
// A free work record, cleared, or 0 (reported) when all are taken.
uint32_t MediaVdecWorkRecordAcquire();
// Frees every work record: their decoders are gone.
void MediaVdecWorkRecordsFree();
void MediaVdecDetachWorkRecord(uint32_t context);
// Gives every pool thread its priority of gMediaVdecThreadPriority, or its saved one where that is unset.
void MediaVdecPoolApplyPriorities();
// Binds the record's pool threads to the lowest set bits of `mask`, at most five.
void MediaVdecPoolAssignProcessors(uint32_t record, uint32_t mask);
int32_t MediaVdecDecodeParallel(uint32_t record, uint32_t input, uint32_t request);
// Decodes rows handed out by the record; the argument is {work record, context}.
void MediaVdecWorker(uint32_t argument);
void MediaVdecWorkCancel(uint32_t record);
int32_t MediaVdecWorkAddRow(uint32_t record, int32_t offset);
// 0 with a row's input copy and entry index, 1 when none is left.
int32_t MediaVdecWorkNextRow(uint32_t record, uint32_t copy, uint32_t index);
