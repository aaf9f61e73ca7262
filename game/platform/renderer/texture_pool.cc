/*
 * Decodes images into textures on worker threads while the submitting side keeps its own record of
 * each job. A submit puts one copy of the job in the pending list and one in a worker's queue; the
 * worker decodes its copy and sets done_event, and a poll or cancel then closes the events,
 * updates load_state and erases the pending copy. The locks guard only the queues, so calls that
 * touch the pending list or next_worker must not run at the same time. The order is init, start,
 * stop, destroy.
 */
#include "game/platform/renderer/texture_pool.h"

#include <cstddef>

#include "game/platform/decompress/decompress_worker.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/texture_pool_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/threads.h"

namespace sys = sdk::sys;

namespace {

constexpr uint32_t kQuitIndex = 1;

TextureWorkerPool* Pool(uint32_t pool) { return rex::GuestPtr<TextureWorkerPool>(pool); }
TextureWorker* Worker(uint32_t worker) { return rex::GuestPtr<TextureWorker>(worker); }
TextureJob* Job(uint32_t job) { return rex::GuestPtr<TextureJob>(job); }

uint32_t WorkerAddress(uint32_t pool, uint32_t index) {
  return pool + offsetof(TextureWorkerPool, workers) + index * sizeof(TextureWorker);
}
uint32_t Lock(uint32_t worker) { return worker + offsetof(TextureWorker, lock); }

// Appends a copy of the job that holds a use of its texture of its own.
void AppendJobCopy(uint32_t vector, uint32_t job) {
  if (!GuestVectorAppend(vector, job, sizeof(TextureJob))) return;
  const uint32_t copy = rex::GuestPtr<GuestVector>(vector)->end - sizeof(TextureJob);
  // The appended bytes include a texture reference for which no use was counted. It is cleared
  // first so that SharedPtrAssign adds a use without releasing one that this copy never held.
  Job(copy)->texture = {};
  SharedPtrAssign(copy + offsetof(TextureJob, texture), job + offsetof(TextureJob, texture));
}

// Erases a job record and drops its use of the texture.
void EraseJob(uint32_t vector, uint32_t job) {
  // The control address is read before the erase, because the record's storage may hold another
  // job afterwards.
  const uint32_t control = Job(job)->texture.control;
  GuestVectorErase(vector, job, sizeof(TextureJob));
  StdSharedRelease(control);
}

// The pending job of the texture, or 0.
uint32_t FindPending(uint32_t pool, uint32_t texture) {
  const GuestVector& pending = Pool(pool)->pending;
  for (uint32_t at = pending.begin; at < pending.end; at += sizeof(TextureJob)) {
    if (Job(at)->texture.object == texture) return at;
  }
  return 0;
}

// The pending and queued copies of a job hold the same two handles, so they are closed once, and
// only when no worker can still signal them.
void CloseEvents(uint32_t job) {
  sys::SysCloseHandle(Job(job)->idle_event);
  sys::SysCloseHandle(Job(job)->done_event);
}

uint32_t NewEvent() { return sys::SysCreateEvent(0, 1, 0, 0); }

}  // namespace

void TextureWorkerPoolInit(uint32_t pool) {
  TextureWorkerPool* p = Pool(pool);
  p->owner = 0;
  for (uint32_t i = 0; i < kTextureWorkers; ++i) {
    const uint32_t worker = WorkerAddress(pool, i);
    Worker(worker)->owner = 0;
    GuestVectorInit(worker + offsetof(TextureWorker, queue));
    RtlInitializeCriticalSection(Lock(worker));  // a cancel may look through the queues before the start
    // kNoHandle marks a worker that has not been started; TextureWorkerStop checks it before
    // waiting for the thread.
    Worker(worker)->thread = kNoHandle;
    Worker(worker)->wake_event = kNoHandle;
    Worker(worker)->quit_event = kNoHandle;
  }
  GuestVectorInit(pool + offsetof(TextureWorkerPool, pending));
  p->next_worker = 0;
}

void TextureWorkerPoolStart(uint32_t pool, uint32_t renderer) {
  Pool(pool)->owner = renderer;
  for (uint32_t i = 0; i < kTextureWorkers; ++i) TextureWorkerStart(WorkerAddress(pool, i), renderer, i + 1);
}

void TextureWorkerStart(uint32_t worker, uint32_t renderer, uint32_t hardware_thread) {
  TextureWorker* w = Worker(worker);
  w->owner = renderer;
  w->wake_event = NewEvent();
  w->quit_event = NewEvent();
  sys::SysResetEvent(w->wake_event);
  sys::SysResetEvent(w->quit_event);
  RtlInitializeCriticalSection(Lock(worker));
  // The thread is created suspended so that its processor is chosen before it runs, and it comes
  // last because its loop uses the events and the lock at once.
  w->thread = sys::SysCreateThread(0, 0, rex::GuestAddressOfFunction<&TextureWorkerThreadEntry>(), worker,
                                   sys::kCreateSuspended, 0);
  sys::SysSetThreadProcessor(w->thread, hardware_thread);
  sys::SysResumeThread(w->thread);
}

void TextureWorkerPoolSubmit(uint32_t out, uint32_t pool, uint32_t image, uint32_t size) {
  TextureWorkerPool* p = Pool(pool);
  *rex::GuestPtr<SharedRef>(out) = {};
  rex::GuestLocal<TextureJob> job;
  RenderTextureNew(job.address() + offsetof(TextureJob, texture));
  if (job->texture.object == 0) {
    SharedPtrAssign(out, job.address() + offsetof(TextureJob, texture));
    return;
  }
  // The state is set before the job reaches a queue, since a worker may take it immediately. The
  // job keeps only the image's address, so that memory must stay valid until the decode is over or
  // the job is removed.
  rex::GuestPtr<RenderTexture>(job->texture.object)->load_state = kTextureLoadQueued;
  job->image = image;
  job->size = size;
  job->idle_event = NewEvent();
  job->done_event = NewEvent();
  sys::SysSetEvent(job->idle_event);
  sys::SysResetEvent(job->done_event);
  AppendJobCopy(pool + offsetof(TextureWorkerPool, pending), job.address());
  const uint32_t worker = WorkerAddress(pool, p->next_worker);
  RtlEnterCriticalSection(Lock(worker));
  AppendJobCopy(worker + offsetof(TextureWorker, queue), job.address());
  // The event is set under the lock that the worker holds when it finds the queue empty and resets
  // the event, so a wake-up for a new job cannot be lost.
  sys::SysSetEvent(Worker(worker)->wake_event);
  RtlLeaveCriticalSection(Lock(worker));
  // Workers take turns regardless of load: after worker 4 comes worker 0, as (4 + 1) % 5 = 0.
  p->next_worker = (p->next_worker + 1) % kTextureWorkers;
  SharedPtrAssign(out, job.address() + offsetof(TextureJob, texture));
  // Drops the local record's use; the pending copy, the queued copy and `out` have their own.
  StdSharedRelease(job->texture.control);
}

uint32_t TextureWorkerPoolPoll(uint32_t pool, uint32_t texture, uint32_t timeout) {
  if (texture == 0 || rex::GuestPtr<RenderTexture>(texture)->load_state != kTextureLoadQueued) return 1;
  const uint32_t job = FindPending(pool, texture);
  if (job == 0) return 1;
  // A wait result of 0 means the event was set, so a timeout of 0 merely tests for completion. The
  // texture becomes ready here, in the polling thread, and not when the worker signals.
  if (sys::SysWaitForSingleObject(Job(job)->done_event, timeout) != 0) return 0;
  CloseEvents(job);
  rex::GuestPtr<RenderTexture>(texture)->load_state = kTextureLoadReady;
  EraseJob(pool + offsetof(TextureWorkerPool, pending), job);
  return 1;
}

// Returns 0 when the queue does not hold the texture, which includes a job the worker has already
// taken out to decode.
uint32_t TextureWorkerRemoveJob(uint32_t worker, uint32_t texture) {
  RtlEnterCriticalSection(Lock(worker));
  uint32_t removed = 0;
  const GuestVector& queue = Worker(worker)->queue;
  for (uint32_t at = queue.begin; at < queue.end; at += sizeof(TextureJob)) {
    if (Job(at)->texture.object != texture) continue;
    EraseJob(worker + offsetof(TextureWorker, queue), at);
    removed = 1;
    break;
  }
  RtlLeaveCriticalSection(Lock(worker));
  return removed;
}

void TextureWorkerPoolCancel(uint32_t pool, uint32_t texture) {
  bool removed = false;
  for (uint32_t i = 0; i < kTextureWorkers && !removed; ++i) {
    removed = TextureWorkerRemoveJob(WorkerAddress(pool, i), texture) != 0;
  }
  const uint32_t job = FindPending(pool, texture);
  if (job == 0) return;
  // A job not found in a queue has been taken by a worker, so its events must stay open until
  // decoding is done. A removed job will never be signalled, and waiting for it would hang.
  if (!removed) sys::SysWaitForSingleObject(Job(job)->done_event, sys::kWaitForever);
  CloseEvents(job);
  // The state is written before EraseJob, whose release may drop the last use of the texture.
  auto* t = rex::GuestPtr<RenderTexture>(texture);
  if (t->load_state == kTextureLoadQueued) t->load_state = kTextureLoadAbandoned;
  EraseJob(pool + offsetof(TextureWorkerPool, pending), job);
}

void TextureWorkerLoop(uint32_t worker) {
  TextureWorker* w = Worker(worker);
  rex::GuestLocal<TextureJob> job;
  // The wait covers wake_event and quit_event as an array of two handles, which is why they must
  // be adjacent. Wake has the lower index and wins when both are set, so queued jobs are decoded
  // before the thread quits.
  while (sys::SysWaitForMultipleObjects(2, worker + offsetof(TextureWorker, wake_event), 0, sys::kWaitForever) !=
         kQuitIndex) {
    RtlEnterCriticalSection(Lock(worker));
    const bool taken = w->queue.begin != w->queue.end;
    if (taken) {
      *job = *Job(w->queue.begin);  // the copy takes over the queue entry's use
      sys::SysResetEvent(job->idle_event);
      GuestVectorErase(worker + offsetof(TextureWorker, queue), w->queue.begin, sizeof(TextureJob));
    } else {
      // The event stays set while jobs are taken and is reset only on an empty queue: two queued
      // jobs take two decoding passes and a third that resets it.
      sys::SysResetEvent(w->wake_event);
    }
    RtlLeaveCriticalSection(Lock(worker));
    if (!taken) continue;
    // Decoding runs outside the lock, so submits and cancels are not held up by it.
    RenderTextureDecode(job->texture.object, w->owner, job->image, job->size);
    const uint32_t control = job->texture.control;
    sys::SysSetEvent(job->idle_event);
    // This is the last use of the job's events, because a waiting poll or cancel may close both as
    // soon as it is set.
    sys::SysSetEvent(job->done_event);
    sys::SysSleep(0);
    StdSharedRelease(control);
  }
}

uint32_t TextureWorkerThreadEntry(uint32_t worker) {
  TextureWorkerLoop(worker);
  return 0;
}
REX_FUNC(TextureWorkerThreadEntry);

void TextureWorkerStop(uint32_t worker) {
  TextureWorker* w = Worker(worker);
  if (w->thread != kNoHandle) {
    sys::SysSetEvent(w->quit_event);
    sys::SysWaitForSingleObject(w->thread, sys::kWaitForever);
    sys::SysCloseHandle(w->wake_event);
    sys::SysCloseHandle(w->quit_event);
    sys::SysCloseHandle(w->thread);
    w->thread = kNoHandle;
  }
  // A worker that was never started can still have queued jobs, and their texture uses are dropped
  // here.
  const uint32_t queue = worker + offsetof(TextureWorker, queue);
  while (w->queue.begin != w->queue.end) EraseJob(queue, w->queue.begin);
}

void TextureWorkerPoolStop(uint32_t pool) {
  // All threads are stopped before the pending events are closed, so no worker signals a closed
  // handle.
  for (uint32_t i = 0; i < kTextureWorkers; ++i) TextureWorkerStop(WorkerAddress(pool, i));
  const uint32_t pending = pool + offsetof(TextureWorkerPool, pending);
  while (Pool(pool)->pending.begin != Pool(pool)->pending.end) {
    CloseEvents(Pool(pool)->pending.begin);
    EraseJob(pending, Pool(pool)->pending.begin);
  }
}

// Frees only the vectors' storage; the jobs' texture uses and events are dropped by
// TextureWorkerPoolStop, which has to run first.
void TextureWorkerPoolDestroy(uint32_t pool) {
  for (uint32_t i = 0; i < kTextureWorkers; ++i)
    GuestVectorFree(WorkerAddress(pool, i) + offsetof(TextureWorker, queue));
  GuestVectorFree(pool + offsetof(TextureWorkerPool, pending));
}
