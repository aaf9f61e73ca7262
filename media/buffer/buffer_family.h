// Helpers shared by the buffer families: the global-lock scope, lane errors
// through the handle's error callback, chunk records and operation tables.
// Their handle tables are handle pools (handle_pool.h).
#pragma once

#include <cstdint>

#include "media/buffer/media_chunk.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_access.h"

namespace media {

// Holds the media global lock for one scope.
class GlobalLockScope {
 public:
  GlobalLockScope();
  ~GlobalLockScope();
  GlobalLockScope(const GlobalLockScope&) = delete;
  GlobalLockScope& operator=(const GlobalLockScope&) = delete;
};

// Reports a ring of size 0 for `operation`.
void ReportEmptyRing(const char* operation);

// Calls the handle's error callback (if set) with the lane error code.
void SignalLaneError(uint32_t function, uint32_t object);

// Stores a chunk record.
inline void SetChunk(uint32_t chunk, uint32_t data, int32_t length) {
  auto* record = rex::GuestPtr<MediaChunk>(chunk);
  record->data = data;
  record->length = length;
}

// Fills a family's operation table: the entries before kMediaBufDestroy get the
// function that reports an unused operation, the listed slots their functions.
void FillBufferOps(MediaBufferOps& ops, rex::OperationSlots operations);

}  // namespace media
