/*
 * Holds the media global lock for a scope, passes on errors, fills operation tables and cuts
 * chunks in two for the buffer families. A lane error goes to the callback pair kept in the
 * handle, while an empty ring or a call of an unused operation goes to the shared media error
 * report.
 */
#include "media/buffer/buffer_family.h"

#include <string>

#include "media/base/media_player_errors.h"
#include "media/os/media_lock.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// Stands in the operation-table entries that nothing calls.
void MediaBufferUnusedOp() { media::ReportMediaError("media buffer", "an unused operation was called"); }
REX_FUNC(MediaBufferUnusedOp);

namespace media {

GlobalLockScope::GlobalLockScope() { MediaGlobalLock(); }
GlobalLockScope::~GlobalLockScope() { MediaGlobalUnlock(); }

void ReportEmptyRing(const char* operation) { ReportMediaError(operation, "size 0"); }

void SignalLaneError(uint32_t function, uint32_t object) {
  if (function != 0) rex::GuestCall(function, object, kMediaLaneErrorCode);
}

void FillBufferOps(MediaBufferOps& ops, rex::OperationSlots operations) {
  const uint32_t unused = rex::GuestAddressOfFunction<&MediaBufferUnusedOp>();
  for (uint32_t index = 0; index < kMediaBufDestroy; ++index) ops.entries[index] = unused;
  rex::WriteOperationSlots(ops.entries, operations);
}

}  // namespace media

// Source data and length are read before anything is written, because the chunk list passes the
// source as `rest` too. Cutting {0x1000, 100} at 30 gives {0x1000, 30} and {0x101E, 70}.
void MediaChunkSplit(uint32_t source, int32_t maximum, uint32_t head, uint32_t rest) {
  const auto* from = rex::GuestPtr<MediaChunk>(source);
  const uint32_t data = from->data;
  const int32_t length = from->length;
  auto* head_chunk = rex::GuestPtr<MediaChunk>(head);
  auto* rest_chunk = rex::GuestPtr<MediaChunk>(rest);
  head_chunk->data = data;
  head_chunk->length = length > maximum ? maximum : length;
  const int32_t remaining = length - static_cast<int32_t>(head_chunk->length);
  rest_chunk->length = remaining;
  rest_chunk->data = remaining != 0 ? data + static_cast<uint32_t>(static_cast<int32_t>(head_chunk->length)) : 0u;
}
REX_FUNC(MediaChunkSplit);
