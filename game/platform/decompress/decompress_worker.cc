/*
 * Runs decompression jobs one at a time on a thread of its own. Start creates the context, stores
 * the job in the worker record and signals the start event; the loop expands the blocks, destroys
 * the context and signals the done event, on which Wait waits. The lock is held for the whole
 * expansion, so a Start during it blocks until the job ends. Callers go through Init and Create,
 * then a Wait after each accepted Start, and Destroy last.
 */
#include "game/platform/decompress/decompress_worker.h"

#include <algorithm>
#include <cstddef>

#include "game/platform/decompress/lzx_header.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/decompression.h"
#include "sdk/sys/threads.h"

namespace sys = sdk::sys;

namespace {

// The place of quit_event in the handle pair the loop waits on, so the record has to keep it
// directly after start_event.
constexpr uint32_t kQuitIndex = 1;

DecompressWorker* Worker(uint32_t worker) { return rex::GuestPtr<DecompressWorker>(worker); }

uint32_t NewEvent() { return sys::SysCreateEvent(0, 1, 0, 0); }

// Expands the blocks of the current job; false (with a logged error) when the input ends early,
// a block fails or a block produces nothing before the output is complete.
bool ExpandBlocks(uint32_t worker) {
  const DecompressWorker* w = Worker(worker);
  const uint32_t source = w->source;
  const auto* header = rex::GuestPtr<LzxHeader>(source);
  const uint32_t input_end = source + w->source_size;
  uint32_t input = source + sizeof(LzxHeader);
  uint32_t output = w->destination;
  uint32_t remaining = header->uncompressed_size;
  rex::GuestLocal<rex::be<uint32_t>> produced;
  while (remaining != 0) {
    // The last block may be shorter: 100000 bytes in blocks of 32768 give three full capacities
    // and one of 1696.
    const uint32_t capacity = std::min<uint32_t>(remaining, header->block_size);
    // Each block is a 4-byte length followed by that many bytes. The room for the length is tested
    // before it is loaded, and subtracting from what is left cannot wrap as adding a huge length
    // could: with 10 bytes left, a length up to 6 passes.
    if (input_end - input < 4 || rex::Load<uint32_t>(input) > input_end - input - 4) {
      rex::log::Get("render").error("decompression: the block at +{} runs past the {}-byte input; {} bytes missing",
                                    input - source, w->source_size, remaining);
      return false;
    }
    const uint32_t length = rex::Load<uint32_t>(input);
    *produced = capacity;
    const int32_t result = sys::SysMemDecompress(w->context, output, produced.address(), input + 4, length);
    // A block that produced nothing could keep the loop from ending, and one above its capacity
    // would wrap `remaining` below zero.
    if (result < 0 || *produced == 0 || *produced > capacity) {
      rex::log::Get("render").error(
          "decompression: the block at +{} produced {} bytes (result 0x{:08X}); {} bytes missing", input - source,
          static_cast<uint32_t>(*produced), static_cast<uint32_t>(result), remaining);
      return false;
    }
    remaining -= *produced;
    output += *produced;
    input += length + 4;
  }
  return true;
}

}  // namespace

// Has to run before the other calls: the empty thread handle is what lets Destroy return at once
// when Create was not called.
void DecompressWorkerInit(uint32_t worker) {
  DecompressWorker* w = Worker(worker);
  w->context = 0;
  w->context_live = 0;
  w->source = 0;
  w->destination = 0;
  w->source_size = 0;
  w->failed_jobs = 0;
  w->thread = kNoHandle;
  w->start_event = kNoHandle;
  w->quit_event = kNoHandle;
  w->done_event = kNoHandle;
}

void DecompressWorkerCreate(uint32_t worker) {
  DecompressWorker* w = Worker(worker);
  w->start_event = NewEvent();
  w->quit_event = NewEvent();
  sys::SysResetEvent(w->start_event);
  sys::SysResetEvent(w->quit_event);
  w->done_event = NewEvent();
  // Done starts signalled, so a Wait before the first job returns at once.
  sys::SysSetEvent(w->done_event);
  RtlInitializeCriticalSection(worker + offsetof(DecompressWorker, lock));
  // The thread comes last because its loop uses the events and the lock right away. It is created
  // suspended so that its processor is set before it runs.
  w->thread = sys::SysCreateThread(0, 0, rex::GuestAddressOfFunction<&DecompressWorkerEntry>(), worker,
                                   sys::kCreateSuspended, 0);
  sys::SysSetThreadProcessor(w->thread, kDecompressHardwareThread);
  sys::SysResumeThread(w->thread);
}

uint32_t DecompressWorkerStart(uint32_t worker, uint32_t source, uint32_t destination, uint32_t source_size) {
  DecompressWorker* w = Worker(worker);
  const uint32_t lock = worker + offsetof(DecompressWorker, lock);
  RtlEnterCriticalSection(lock);
  // Stays 0 unless the new context is created, so the flag does not vouch for a context that does
  // not exist.
  w->context_live = 0;
  uint32_t accepted = 0;
  // The header is read just below, and ExpandBlocks counts on the input reaching at least to the
  // header's end.
  if (source_size < sizeof(LzxHeader)) {
    rex::log::Get("render").error("decompression: an input of {} bytes has no room for its header", source_size);
  } else if (sys::SysMemCreateDecompressionContext(sys::kCodecLzx, source + offsetof(LzxHeader, codec_parameters),
                                                   rex::GuestPtr<LzxHeader>(source)->context_flags,
                                                   worker + offsetof(DecompressWorker, context)) >= 0) {
    // Only addresses are kept, so both buffers have to stay valid until the job is done.
    w->source = source;
    w->destination = destination;
    w->source_size = source_size;
    w->context_live = 1;
    // Cleared before Start returns, so a following Wait cannot take the previous job's signal for
    // this one's. A refused job leaves the event as it was.
    sys::SysResetEvent(w->done_event);
    sys::SysSetEvent(w->start_event);
    accepted = 1;
  }
  RtlLeaveCriticalSection(lock);
  return accepted;
}
REX_FUNC(DecompressWorkerStart);

// A result of 1 means that the job has ended, not that it succeeded; failures show in failed_jobs
// and the log.
uint32_t DecompressWorkerWait(uint32_t worker, uint32_t timeout) {
  return sys::SysWaitForSingleObject(Worker(worker)->done_event, timeout) == 0 ? 1 : 0;
}
REX_FUNC(DecompressWorkerWait);

void DecompressWorkerLoop(uint32_t worker) {
  DecompressWorker* w = Worker(worker);
  const uint32_t lock = worker + offsetof(DecompressWorker, lock);
  // Any result other than the quit index is taken as a job.
  while (sys::SysWaitForMultipleObjects(2, worker + offsetof(DecompressWorker, start_event), 0, sys::kWaitForever) !=
         kQuitIndex) {
    RtlEnterCriticalSection(lock);
    // A failed job goes on to the same clean-up and done signal, so its waiter is not left
    // hanging.
    if (!ExpandBlocks(worker)) w->failed_jobs = w->failed_jobs + 1;
    if (w->context_live != 0) {
      sys::SysMemDestroyDecompressionContext(w->context);
      w->context_live = 0;
    }
    // Cleared while the lock is still held: a Start blocked on the lock sets the event afterwards,
    // and its signal is not lost.
    sys::SysResetEvent(w->start_event);
    sys::SysSetEvent(w->done_event);
    RtlLeaveCriticalSection(lock);
    sys::SysSleep(0);
  }
}

uint32_t DecompressWorkerEntry(uint32_t worker) {
  DecompressWorkerLoop(worker);
  return 0;
}
REX_FUNC(DecompressWorkerEntry);

void DecompressWorkerDestroy(uint32_t worker) {
  DecompressWorker* w = Worker(worker);
  // Makes a repeated call do nothing, as the handle is emptied at the end.
  if (w->thread == kNoHandle) return;
  sys::SysSetEvent(w->quit_event);
  // The loop sees the quit event only between jobs, so this waits for a running one. The handles
  // may be closed only after the thread that uses them has ended.
  sys::SysWaitForSingleObject(w->thread, sys::kWaitForever);
  sys::SysCloseHandle(w->start_event);
  sys::SysCloseHandle(w->quit_event);
  sys::SysCloseHandle(w->done_event);
  sys::SysCloseHandle(w->thread);
  w->thread = kNoHandle;
}
