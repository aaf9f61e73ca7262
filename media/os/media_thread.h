// Worker threads of the media library: a MediaThread runs one posted request
// (a guest function and its argument) at a time on its own guest thread. All
// operations are serialised by the thread-list lock; lock order: thread-list
// lock, then the record's own lock (which the worker holds while it runs a request).
#pragma once

#include <cstdint>

#include "media/os/media_lock.h"

// The 84-byte record plus room to align an odd buffer address.
inline constexpr uint32_t kMediaThreadBufferSize = 88;

struct MediaThread {
  rex::be<uint32_t> valid;
  rex::be<uint32_t> busy;
  rex::be<uint32_t> thread;
  rex::be<uint32_t> wake_event;
  rex::be<uint32_t> lock;
  uint8_t lock_storage[kMediaLockBufferSize];
  rex::be<uint32_t> request_function;
  rex::be<uint32_t> request_argument;
  rex::be<int32_t> request_number;
  rex::be<uint32_t> started;
  rex::be<uint32_t> stop_request;
  rex::be<int32_t> priority;
  rex::be<int32_t> processor;
  rex::be<int32_t> requested_processor;
};
REX_CHECK_SIZE(MediaThread, 84);
REX_CHECK_OFFSET(MediaThread, request_function, 52);

struct MediaThreadListState {
  MediaLockSlot slot;
  rex::be<int32_t> use_count;
};
REX_DECLARE_GLOBAL(MediaThreadListState, gMediaThreadList);

void MediaThreadSysInit();
void MediaThreadSysFinish();
uint32_t MediaThreadCreate(uint32_t buffer, uint32_t size);
int32_t MediaThreadRequest(uint32_t thread, uint32_t function, uint32_t argument);
int32_t MediaThreadIsBusy(uint32_t thread);
int32_t MediaThreadIsDone(uint32_t thread, int32_t number);
void MediaThreadWaitRequest(uint32_t thread, int32_t number);
void MediaThreadSetPriority(uint32_t thread, int32_t priority);
int32_t MediaThreadGetPriority(uint32_t thread);
void MediaThreadSetProcessor(uint32_t thread, int32_t processor);
void MediaThreadDestroy(uint32_t thread);
// The worker's loop; its argument is the record.
uint32_t MediaThreadWorkerMain(uint32_t thread);

// Finds a 4-byte tag ("RIFF", where the next stream of chained WAVE data
// begins) in the first `length` bytes; stores its position (a 32-bit word) or
// 0 at `position_address`. [MediaFindPattern4]
int32_t MediaFindTag(uint32_t data, int32_t length, uint32_t position_address);
