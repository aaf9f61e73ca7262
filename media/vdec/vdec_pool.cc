/*
 * Spreads the slices of one picture over a pool of threads that all decoders share. The pool
 * counts its references: the first start creates the lock and the threads, the last finish removes
 * them. A decoder takes part through a work record, which holds its processor mask and the rows of
 * the current picture. MediaVdecDecodeParallel scans a copy of the input for slices, enters their
 * rows and then lets pool threads and the calling thread run MediaVdecWorker. Workers draw rows
 * under the pool lock and write each result to the row's own entry; the caller waits, moves the
 * real input on and adds the results up.
 */
#include "media/vdec/vdec_pool.h"

#include <cstddef>
#include <cstring>

#include "media/base/guest_record.h"
#include "media/buffer/buffer_calls.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vdec_errors.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaVdecPool, gMediaVdecPool);
REX_GLOBAL(MediaVdecThreadPriorities, gMediaVdecThreadPriority);
REX_GLOBAL(MediaVdecThreadPriorities, gMediaVdecThreadSaved);

namespace {

// Lies on the guest stack of MediaVdecDecodeParallel, so that function must not return before the
// threads that were given one have finished.
struct PoolWorkerArg {
  rex::be<uint32_t> record;
  rex::be<uint32_t> context;
};

MediaVdecWorkRecord& PoolRecord(uint32_t record) { return *rex::GuestPtr<MediaVdecWorkRecord>(record); }

uint32_t PoolLock() { return gMediaVdecPool->lock.lock; }

// The job of slot `slot` of the record's job table.
uint32_t PoolJob(const MediaVdecWorkRecord& record, uint32_t slot) {
  return rex::Load<uint32_t>(record.job_table + 4 * slot);
}

}  // namespace

void MediaVdecPoolInit() {
  MediaVdecPool& pool = *gMediaVdecPool;
  pool.references = pool.references + 1;
  // Later references only count. With a single hardware thread the count is kept too but nothing
  // is created, and MediaVdecWorkRecordAcquire then gives out no records.
  if (pool.references != 1 || kMediaHardwareThreads <= 1) return;
  MediaGlobalLockInit();
  pool.lock.lock = MediaLockCreate(media::LockStorage(pool.lock), kMediaLockBufferSize);
  for (MediaVdecWorkRecord& record : pool.records) media::ClearRecord(record);
  for (MediaVdecPoolThread& thread : pool.threads) media::ClearRecord(thread);
  pool.thread_count = kMediaVdecPoolThreadCount;
  // The library sets no priority of its own for any pool thread.
  for (MediaVdecThreadPriorityEntry& entry : gMediaVdecThreadPriority->entries) {
    entry = MediaVdecThreadPriorityEntry{};
    entry.priority = static_cast<int32_t>(kMediaVdecUnsetMark);
  }
  MediaThreadSysInit();
  for (uint32_t index = 0; index < kMediaVdecPoolThreadCount; ++index) {
    MediaVdecPoolThread& thread = pool.threads[index];
    thread.handle = MediaThreadCreate(rex::GuestAddressOf(thread.object), kMediaThreadBufferSize);
    // A negative request means that there is nothing to wait for.
    thread.request = -1;
    if (thread.handle == 0) {
      MediaVdecError(0, kMediaVdecNoWorkerThread);
      // The remaining threads keep the handle 0 from the clearing above. The count still says the
      // full number, so loops over the pool have to test the handle.
      break;
    }
    MediaVdecThreadPriorityEntry& saved = gMediaVdecThreadSaved->entries[index];
    saved.first = -1;
    // Remembers the priority the thread was created with, which MediaVdecPoolApplyPriorities falls
    // back to.
    saved.priority = MediaThreadGetPriority(thread.handle);
  }
}

void MediaVdecPoolFinish() {
  MediaVdecPool& pool = *gMediaVdecPool;
  const int32_t references = pool.references;
  // The count does not go below 0, so a finish without a start does nothing. The test below uses
  // the old value, so only the step from 1 to 0 takes the pool down.
  pool.references = references > 0 ? references - 1 : 0;
  if (references != 1 || kMediaHardwareThreads <= 1) return;
  // Counts down, so the threads end in the reverse order of their creation.
  for (uint32_t index = pool.thread_count; index-- > 0;) {
    MediaVdecPoolThread& thread = pool.threads[index];
    if (thread.handle != 0) MediaThreadDestroy(thread.handle);
    thread.handle = 0;
  }
  MediaThreadSysFinish();
  // Destroyed only after the threads, because workers take this lock for every row.
  if (pool.lock.lock != 0) MediaLockDestroy(pool.lock.lock);
  pool.lock.lock = 0;
  MediaGlobalLockFinish();
}

uint32_t MediaVdecWorkRecordAcquire() {
  if (kMediaHardwareThreads <= 1) return 0;
  for (MediaVdecWorkRecord& record : gMediaVdecPool->records) {
    if (record.in_use != 0) continue;
    media::ClearRecord(record);
    record.in_use = 1;
    // Marks the mask as not yet assigned, so that the first real mask is not mistaken for an
    // unchanged one.
    record.mask = kMediaVdecUnsetMark;
    // Processors are numbered 0 to 31, so 32 stands for none.
    for (auto& processor : record.bound) processor = 32;
    return rex::GuestAddressOf(&record);
  }
  MediaVdecError(0, kMediaVdecNoWorkRecord);
  return 0;
}

void MediaVdecWorkRecordsFree() {
  for (MediaVdecWorkRecord& record : gMediaVdecPool->records) record.in_use = 0;
}

void MediaVdecDetachWorkRecord(uint32_t context_address) {
  auto& context = *rex::GuestPtr<VideoDecoder>(context_address);
  // A context without a record is left alone, so a repeated call does nothing.
  if (context.work_record == 0) return;
  PoolRecord(context.work_record).in_use = 0;
  context.work_record = 0;
}

void MediaVdecPoolApplyPriorities() {
  const MediaVdecPool& pool = *gMediaVdecPool;
  for (uint32_t index = 0; index < pool.thread_count; ++index) {
    const uint32_t handle = pool.threads[index].handle;
    if (handle == 0) continue;
    // The unset mark means that nobody chose a priority; the one saved at creation is used then.
    int32_t priority = gMediaVdecThreadPriority->entries[index].priority;
    if (priority == static_cast<int32_t>(kMediaVdecUnsetMark))
      priority = gMediaVdecThreadSaved->entries[index].priority;
    MediaThreadSetPriority(handle, priority);
  }
}

// Gives the processors in the mask to the threads in ascending order. With a mask of 0x16 and room
// for three, threads 0, 1 and 2 get processors 1, 2 and 4, and any further thread gets 32.
void MediaVdecPoolAssignProcessors(uint32_t record_address, uint32_t mask) {
  MediaVdecWorkRecord& record = PoolRecord(record_address);
  if (record.mask == mask) return;
  record.mask = mask;
  uint32_t bit = 0;
  uint32_t bound = 0;
  for (uint32_t index = 0; index < kMediaVdecPoolThreadCount; ++index) {
    while (bit < 32 && ((mask >> bit) & 1) == 0) ++bit;
    // One hardware thread fewer than there are can be bound, because the calling thread decodes
    // rows as well.
    if (bit < 32 && bound < static_cast<uint32_t>(kMediaHardwareThreads - 1)) {
      record.bound[index] = bit++;
      ++bound;
    } else {
      record.bound[index] = 32;  // no processor: the thread takes no rows of this record
    }
  }
}

int32_t MediaVdecWorkAddRow(uint32_t record_address, int32_t offset) {
  MediaVdecWorkRecord& record = PoolRecord(record_address);
  const int32_t count = record.entries_in_use;
  if (count >= kMediaVdecMaxRows) return -1;
  // Resets the entry, so that results of an earlier picture are not added to this one's sums.
  record.entries[count] = MediaVdecWorkEntry{};
  record.entries[count].offset = offset;
  record.entries_in_use = count + 1;
  return 0;
}

int32_t MediaVdecWorkNextRow(uint32_t record_address, uint32_t copy, uint32_t index) {
  MediaVdecWorkRecord& record = PoolRecord(record_address);
  // Reading the next index and advancing it happen under one lock, so no row goes to two workers.
  media::ScopedMediaLock hold(PoolLock());
  const int32_t next = record.next_entry;
  if (next >= record.released || next >= record.entries_in_use) return 1;
  rex::Store<int32_t>(index, next);
  // Each worker gets a copy of its own, moved on to its row, so that workers do not disturb each
  // other's read position. The row offsets count from the position dispatch_copy holds, which must
  // therefore stay where it is.
  std::memcpy(rex::GuestPtr<uint8_t>(copy), record.dispatch_copy, kMediaVdecInputCopyBytes);
  MediaSbufTransferBytes(copy, kMediaLaneData, record.entries[next].offset);
  record.next_entry = next + 1;
  return 0;
}

void MediaVdecWorkCancel(uint32_t record_address) {
  MediaVdecWorkRecord& record = PoolRecord(record_address);
  // Set before the lock is taken, so that workers can see it without waiting for the lock.
  record.abort = 1;
  media::ScopedMediaLock hold(PoolLock());
  // At this index no row is left to draw, since neither limit in MediaVdecWorkNextRow can exceed
  // it.
  record.next_entry = kMediaVdecMaxRows;
}

void MediaVdecWorker(uint32_t argument) {
  const auto& arg = *rex::GuestPtr<PoolWorkerArg>(argument);
  const uint32_t record_address = arg.record;
  const uint32_t context = arg.context;
  MediaVdecWorkRecord& record = PoolRecord(record_address);
  rex::GuestStackAllocation copy(kMediaVdecInputCopyBytes);
  rex::GuestLocal<rex::be<int32_t>> index;
  rex::GuestLocal<MediaVdecSliceResult> result;
  // The abort flag is read before each row, so a row already begun is left to the job itself.
  while (record.abort == 0 && MediaVdecWorkNextRow(record_address, copy.address(), index.address()) == 0) {
    // Job 0 decodes the row from the worker's copy of the input and fills in the result.
    rex::GuestCall(PoolJob(record, 0), context, copy.address(), result.address());
    // The drawn row belongs to this worker alone, so its entry is written without the lock.
    MediaVdecWorkEntry& entry = record.entries[int32_t{*index}];
    entry.damage = result->count_a_increase + result->slice_error;
    entry.count_b_increase = result->count_b_increase;
    entry.reserved[0] = result->reserved[0];
    entry.reserved[1] = result->reserved[1];
    // Ends only this worker's loop; the others go on drawing rows.
    if (result->complete == 1) break;
  }
}

int32_t MediaVdecDecodeParallel(uint32_t record_address, uint32_t input, uint32_t request_address) {
  MediaVdecWorkRecord& record = PoolRecord(record_address);
  auto& request = *rex::GuestPtr<MediaVdecWorkRequest>(request_address);
  request.sum_a = 0;
  request.sum_b = 0;
  request.handled = 0;
  // No processors were assigned, so handled stays 0 and the picture is left to the serial loop.
  // The return value is 0 in every case; handled is what tells the two outcomes apart.
  if (record.mask == 0 || record.mask == kMediaVdecUnsetMark) return 0;
  MediaVdecPoolApplyPriorities();
  record.job_table = request.job_table;
  record.next_entry = 0;
  record.released = kMediaVdecMaxRows;
  record.entries_in_use = 0;
  const uint32_t scan = rex::GuestAddressOf(record.scan_copy);
  // The global lock is held over both copies, so that they show the same state of the input. The
  // scan then moves one of them, while the other stays at the start for the workers.
  MediaGlobalLock();
  std::memcpy(record.scan_copy, rex::GuestPtr<uint8_t>(input), kMediaVdecInputCopyBytes);
  std::memcpy(record.dispatch_copy, rex::GuestPtr<uint8_t>(input), kMediaVdecInputCopyBytes);
  MediaGlobalUnlock();
  const int32_t start = media::BufferBytes(scan, kMediaLaneData);
  uint16_t slices = 0;
  uint32_t previous = 0;
  rex::GuestLocal<rex::be<uint32_t>> value;
  for (;;) {
    if (record.abort != 0) {
      request.handled = 1;
      return 0;
    }
    if ((MediaVdecNextStartCodeValue(scan, value.address()) & kMediaVideoClassSlice) == 0) break;
    ++slices;
    // Successive slices with the same start-code value share a row: the values 1, 1, 2 count as
    // three slices but two rows. The offset is the distance scanned so far, so 5000 bytes at the
    // start and 4200 left give 800.
    if (*value != previous) {
      previous = *value;
      if (MediaVdecWorkAddRow(record_address, start - media::BufferBytes(scan, kMediaLaneData)) != 0) {
        // Rather than leave rows out, the whole picture goes to the serial loop.
        MediaVdecError(request.context, kMediaVdecTooManyRows);
        return 0;
      }
    }
    // Steps over the start code just found, or the next search would find it again.
    MediaSbufTransfer(scan, kMediaLaneData, 4);
  }
  request.handled = 1;
  request.slice_count = slices;
  // Limits the workers to the rows actually entered.
  record.released = record.entries_in_use;
  MediaVdecPool& pool = *gMediaVdecPool;
  // One argument for each pool thread and a last one for the calling thread.
  rex::GuestLocal<PoolWorkerArg[kMediaVdecPoolThreadCount + 1]> args;
  const uint32_t threads =
      pool.thread_count < kMediaVdecPoolThreadCount ? uint32_t{pool.thread_count} : kMediaVdecPoolThreadCount;
  for (uint32_t index = 0; index < threads; ++index) {
    MediaVdecPoolThread& thread = pool.threads[index];
    PoolWorkerArg& arg = (*args)[index];
    arg = {};
    thread.request = -1;
    if (record.bound[index] > 31 || thread.handle == 0) continue;
    arg.record = record_address;
    // Job 1 supplies the context this thread decodes with, numbered from 1; the calling thread
    // uses the request's own context.
    arg.context = rex::GuestCall<uint32_t>(PoolJob(record, 1), uint32_t{request.context}, index + 1);
    MediaThreadSetProcessor(thread.handle, static_cast<int32_t>(uint32_t{record.bound[index]}));
    thread.request =
        MediaThreadRequest(thread.handle, rex::GuestAddressOfFunction<&MediaVdecWorker>(), rex::GuestAddressOf(&arg));
  }
  PoolWorkerArg& own = (*args)[kMediaVdecPoolThreadCount];
  own.record = record_address;
  own.context = request.context;
  // The calling thread draws rows like any other worker, so the picture is decoded even if no pool
  // thread took a request.
  MediaVdecWorker(rex::GuestAddressOf(&own));
  if (record.abort != 0) {
    for (uint32_t index = 0; index < threads; ++index)
      rex::GuestCall(PoolJob(record, 2), uint32_t{(*args)[index].context});
  }
  // The sums need every entry finished, and the arguments must outlive the threads' use of them.
  for (uint32_t index = 0; index < threads; ++index) {
    const MediaVdecPoolThread& thread = pool.threads[index];
    if (thread.request >= 0) MediaThreadWaitRequest(thread.handle, thread.request);
  }
  // The real input moves only now, by the distance the scan covered, and so stands at the first
  // start code that is not a slice.
  MediaSbufTransferBytes(input, kMediaLaneData, start - media::BufferBytes(scan, kMediaLaneData));
  for (int32_t index = 0; index < record.released; ++index) {
    request.sum_a = request.sum_a + record.entries[index].damage;
    request.sum_b = request.sum_b + record.entries[index].count_b_increase;
  }
  return 0;
}

REX_FUNC(MediaVdecPoolInit);
REX_FUNC(MediaVdecPoolFinish);
REX_FUNC(MediaVdecWorkRecordAcquire);
REX_FUNC(MediaVdecWorkRecordsFree);
REX_FUNC(MediaVdecDetachWorkRecord);
REX_FUNC(MediaVdecPoolApplyPriorities);
REX_FUNC(MediaVdecPoolAssignProcessors);
REX_FUNC(MediaVdecDecodeParallel);
REX_FUNC(MediaVdecWorker);
REX_FUNC(MediaVdecWorkCancel);
REX_FUNC(MediaVdecWorkAddRow);
REX_FUNC(MediaVdecWorkNextRow);
