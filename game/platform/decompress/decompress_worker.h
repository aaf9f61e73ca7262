// The decompression worker: one thread that expands one compressed file (an
// LzxHeader and its blocks) at a time into the caller's output buffer. The
// caller hands a job over, then polls or waits for the done event; only then
// may it touch the output. The worker checks every block against the input's
// end and the output's room: a block that lies outside the input, fails to
// expand or expands to nothing ends the job early with a logged error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/kernel/critical_section.h"

struct DecompressWorker {
  rex::be<uint32_t> context;  // decompression context of the current job
  uint8_t context_live;       // 1 while the context exists
  uint8_t unused_5[3];
  rex::be<uint32_t> source;                 // the header of the current job's input
  rex::be<uint32_t> destination;            // the output buffer of the current job
  rex::kernel::CriticalSectionRecord lock;  // guards the job fields and the whole run of a job
  rex::be<uint32_t> thread;                 // 0xFFFFFFFF when none
  rex::be<uint32_t> start_event;            // manual reset; set when a job is handed over
  rex::be<uint32_t> quit_event;             // manual reset; adjacent to start_event, waited on as a pair
  rex::be<uint32_t> done_event;             // manual reset; set while no job runs
  rex::be<uint32_t> source_size;            // bytes of input from the header on
  rex::be<uint32_t> failed_jobs;            // jobs ended early by a damaged or truncated input
};
REX_CHECK_OFFSET(DecompressWorker, lock, 16);
REX_CHECK_OFFSET(DecompressWorker, start_event, 48);
REX_CHECK_SIZE(DecompressWorker, 68);

inline constexpr uint32_t kNoHandle = 0xFFFFFFFF;
inline constexpr uint32_t kDecompressHardwareThread = 1;

void DecompressWorkerInit(uint32_t worker);
// Creates the events (done set) and the thread on hardware thread 1.
void DecompressWorkerCreate(uint32_t worker);
// Hands over the job of expanding `source_size` bytes at `source` into `destination`, which holds
// LzxHeaderGetSize(source) bytes. 1 when accepted, 0 when no decompression context could be made.
uint32_t DecompressWorkerStart(uint32_t worker, uint32_t source, uint32_t destination, uint32_t source_size);
// Waits up to `timeout` ms (0xFFFFFFFF forever) for the done event; 1 when it is set.
uint32_t DecompressWorkerWait(uint32_t worker, uint32_t timeout);
uint32_t DecompressWorkerEntry(uint32_t worker);
void DecompressWorkerLoop(uint32_t worker);
// Ends the thread and closes its handle and the events; nothing for a worker never created.
void DecompressWorkerDestroy(uint32_t worker);
