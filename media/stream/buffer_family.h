// Helpers shared by the buffer families: handle checks reported through
// MediaReportError, lane errors through the handle's error callback, the
// global-lock scope and the reference-counted tables.
#pragma once

#include <cstdint>

#include "media/stream/media_chunk.h"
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

// Reports a null handle or a handle not in use; true when the handle may be used.
// `operation` names the family and the operation ("stream buffer get chunk").
bool CheckBufferHandle(uint32_t handle, bool in_use, const char* operation);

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

// Set-up and shutdown of a family's fixed table, under the global lock: the
// first set-up and the last shutdown clear every record.
void BufferTableInit(rex::be<int32_t>& use_count, void* records, uint32_t bytes);
void BufferTableFinish(rex::be<int32_t>& use_count, void* records, uint32_t bytes);

// Fills a family's operation table: the entries before kMediaBufDestroy get the
// function that reports an unused operation, the listed slots their functions.
void FillBufferOps(MediaBufferOps& ops, rex::OperationSlots operations);

}  // namespace media
