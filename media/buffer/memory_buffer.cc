/*
 * Serves one finished block of memory through the shared buffer interface without copying it. A
 * get moves a read position forward, an unget moves it back and a reset returns it to the start,
 * while the count of unread bytes moves the opposite way. The functions that take a handle hold
 * the global lock and let the pool check it first. Table set-up must precede the first create,
 * because it prepares the lock and the operation table.
 */
#include "media/buffer/memory_buffer.h"

#include <algorithm>

#include "media/base/media_error.h"
#include "media/buffer/buffer_family.h"
#include "media/buffer/handle_pool.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaMemBufTable, gMediaMemBufTable);

namespace {

constexpr media::HandlePool<MediaMemBufTable> kMemoryBufferPool(
    gMediaMemBufTable, "MEDIA-MEMBUF", &rex::GuestAddressOfFunction<&MediaMemBufDefaultErrorCallback>);

bool ValidLane(int32_t lane) { return lane == kMediaLaneFree || lane == kMediaLaneData; }

// The bytes a get of `wanted` from lane 1 hands out.
int32_t Available(const MediaMemBuf& record, int32_t wanted) {
  return record.data_count >= wanted ? wanted : static_cast<int32_t>(record.data_count);
}

}  // namespace

uint32_t MediaMemBufCreate(uint32_t data, int32_t size) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = kMemoryBufferPool.Take();
  if (record == nullptr) return 0;
  // Only the address is stored, so the block must stay in place for as long as its chunks are
  // read. The read position is already 0, since the pool clears a record when taking it.
  record->buffer = data;
  record->size = size;
  record->data_count = size;
  return rex::GuestAddressOf(record);
}

void MediaMemBufDestroy(uint32_t handle) {
  media::GlobalLockScope hold;
  kMemoryBufferPool.Destroy(handle, "membuf destroy: ");
}

uint32_t MediaMemBufGetIdentifier(uint32_t handle) {
  media::GlobalLockScope hold;
  return kMemoryBufferPool.Identifier(handle, "membuf identifier: ");
}

void MediaMemBufReset(uint32_t handle) {
  media::GlobalLockScope hold;
  if (MediaMemBuf* record = kMemoryBufferPool.Checked(handle, "membuf reset: "); record != nullptr) {
    record->read_pos = 0;
    record->data_count = static_cast<int32_t>(record->size);
  }
}

void MediaMemBufGetChunk(uint32_t handle, int32_t lane, int32_t maximum, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = kMemoryBufferPool.Checked(handle, "membuf get chunk: ");
  if (record == nullptr) return;
  // Lane 0 is a normal empty answer, while a lane other than 0 and 1 also signals an error.
  if (lane != kMediaLaneData) {
    media::SetChunk(chunk, 0, 0);
    if (lane != kMediaLaneFree) kMemoryBufferPool.SignalLaneError(*record);
    return;
  }
  // With 100 bytes, a get of 30 gives offset 0 and length 30, and a get of 200 then gives offset
  // 30 and length 70. Once everything is read the length is 0 but the address still points at the
  // block's end, so the length tells whether a chunk is empty.
  const int32_t length = Available(*record, maximum);
  media::SetChunk(chunk, record->buffer + static_cast<uint32_t>(static_cast<int32_t>(record->read_pos)), length);
  record->read_pos = record->read_pos + length;
  record->data_count = record->data_count - length;
}

void MediaMemBufUngetChunk(uint32_t handle, int32_t lane, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = kMemoryBufferPool.Checked(handle, "membuf unget chunk: ");
  if (record == nullptr) return;
  const auto* given = rex::GuestPtr<MediaChunk>(chunk);
  const int32_t length = given->length;
  const uint32_t data = given->data;
  // Empty chunks leave before the lane is looked at, so giving back the empty chunk of a lane 0
  // get signals nothing.
  if (length < 1 || data == 0) return;
  if (lane == kMediaLaneData) {
    record->read_pos = std::max<int32_t>(record->read_pos - length, 0);
    record->data_count = std::min<int32_t>(record->data_count + length, record->size);
    // The position has already moved when this check runs, so a mismatch is signalled but not
    // undone. With the block at 0x1000 and position 30, giving back {0x1014, 10} moves to 20 and
    // matches. The 64-bit difference keeps an address below the block negative instead of
    // wrapping.
    if (int64_t{data} - record->buffer != record->read_pos) kMemoryBufferPool.SignalLaneError(*record);
    return;
  }
  if (lane != kMediaLaneFree) media::SetChunk(chunk, 0, 0);
  kMemoryBufferPool.SignalLaneError(*record);
}

void MediaMemBufPutChunk(uint32_t handle, int32_t lane, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = kMemoryBufferPool.Checked(handle, "membuf put chunk: ");
  if (record == nullptr) return;
  const auto* given = rex::GuestPtr<MediaChunk>(chunk);
  // Puts to lanes 0 and 1 are accepted without effect; the block's contents are fixed.
  if (given->length <= 0 || given->data == 0 || ValidLane(lane)) return;
  media::SetChunk(chunk, 0, 0);
  kMemoryBufferPool.SignalLaneError(*record);
}

int32_t MediaMemBufGetAmount(uint32_t handle, int32_t lane) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = kMemoryBufferPool.Checked(handle, "membuf get amount: ");
  if (record == nullptr) return 0;
  if (lane == kMediaLaneData) return record->data_count;
  if (lane != kMediaLaneFree) kMemoryBufferPool.SignalLaneError(*record);
  return 0;
}

int32_t MediaMemBufCheckChunk(uint32_t handle, int32_t lane, int32_t wanted, uint32_t result) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = kMemoryBufferPool.Checked(handle, "membuf check chunk: ");
  if (record == nullptr) return 0;
  int32_t available = 0;
  if (lane == kMediaLaneData) {
    // The stored amount is capped at `wanted`: with 70 bytes left, 50 wanted stores 50 and answers
    // 1, while 80 wanted stores 70 and answers 0.
    available = Available(*record, wanted);
  } else if (lane != kMediaLaneFree) {
    kMemoryBufferPool.SignalLaneError(*record);
  }
  rex::Store<int32_t>(result, available);
  return available == wanted ? 1 : 0;
}

void MediaMemBufSetErrorCallback(uint32_t handle, uint32_t function, uint32_t object) {
  media::GlobalLockScope hold;
  kMemoryBufferPool.SetErrorCallback(handle, function, object, "membuf error callback: ");
}

// Answers the full size of the block however much has been read, and has no entry in the operation
// table.
int32_t MediaMemBufGetSize(uint32_t handle) {
  media::GlobalLockScope hold;
  const MediaMemBuf* record = kMemoryBufferPool.Checked(handle, "membuf size: ");
  return record == nullptr ? 0 : static_cast<int32_t>(record->size);
}

void MediaMemBufTableInit() {
  using rex::Operation;
  const rex::OperationSlots operations = {
      Operation<&MediaMemBufDestroy>(kMediaBufDestroy),
      Operation<&MediaMemBufGetIdentifier>(kMediaBufGetIdentifier),
      Operation<&MediaMemBufReset>(kMediaBufReset),
      Operation<&MediaMemBufGetChunk>(kMediaBufGetChunk),
      Operation<&MediaMemBufUngetChunk>(kMediaBufUngetChunk),
      Operation<&MediaMemBufPutChunk>(kMediaBufPutChunk),
      Operation<&MediaMemBufGetAmount>(kMediaBufGetAmount),
      Operation<&MediaMemBufCheckChunk>(kMediaBufCheckChunk),
      Operation<&MediaMemBufSetErrorCallback>(kMediaBufSetErrorCallback),
  };
  kMemoryBufferPool.Init(operations);
}

void MediaMemBufTableFinish() { kMemoryBufferPool.Finish(); }

void MediaMemBufDefaultErrorCallback(uint32_t /*object*/, int32_t /*code*/) {
  media::ReportError("media memory buffer: error");
}

REX_FUNC(MediaMemBufCreate);
REX_FUNC(MediaMemBufDestroy);
REX_FUNC(MediaMemBufGetIdentifier);
REX_FUNC(MediaMemBufReset);
REX_FUNC(MediaMemBufGetChunk);
REX_FUNC(MediaMemBufUngetChunk);
REX_FUNC(MediaMemBufPutChunk);
REX_FUNC(MediaMemBufGetAmount);
REX_FUNC(MediaMemBufCheckChunk);
REX_FUNC(MediaMemBufSetErrorCallback);
REX_FUNC(MediaMemBufGetSize);
REX_FUNC(MediaMemBufTableInit);
REX_FUNC(MediaMemBufTableFinish);
REX_FUNC(MediaMemBufDefaultErrorCallback);
