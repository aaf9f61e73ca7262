/*
 * Serves a caller's block of memory as a stream buffer that is full from the start and can only be
 * read. A fixed table holds the records; a handle is the guest address of one, and its operation
 * table lets code use it like the other buffer families. Gets move the read position forward and
 * the data count down by the same amount, ungets undo that, and a reset rewinds, so position plus
 * count stays equal to the size. The table's set-up has to run before the first create, and the
 * handle operations hold the global lock while they touch a record.
 */
#include "media/stream/memory_buffer.h"

#include <algorithm>
#include <cstring>

#include "media/base/media_error.h"
#include "media/stream/buffer_family.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaMemBufTable, gMediaMemBufTable);

namespace {

constexpr char kIdentifier[] = "MEDIA-MEMBUF";

// Gives null for a handle that is zero or not in use, after the report; the record is read only
// when the handle is non-zero. Callers hold the global lock and return on null.
MediaMemBuf* Checked(uint32_t handle, const char* operation) {
  auto* record = rex::GuestPtr<MediaMemBuf>(handle);
  const bool in_use = handle != 0 && record->in_use != 0;
  return media::CheckBufferHandle(handle, in_use, operation) ? record : nullptr;
}

// Runs the callback while the caller still holds the global lock.
void LaneError(const MediaMemBuf* record) { media::SignalLaneError(record->error_function, record->error_object); }

bool ValidLane(int32_t lane) { return lane == kMediaLaneFree || lane == kMediaLaneData; }

// The bytes a get of `wanted` from lane 1 hands out.
int32_t Available(const MediaMemBuf& record, int32_t wanted) {
  // With 100 bytes left, a request for 256 gives 100 and a request for 64 gives 64.
  return record.data_count >= wanted ? wanted : static_cast<int32_t>(record.data_count);
}

}  // namespace

// Takes the first free record, or gives 0 when all are in use. The block is not copied: the record
// holds its address, so the memory has to stay valid until the destroy.
uint32_t MediaMemBufCreate(uint32_t data, int32_t size) {
  media::GlobalLockScope hold;
  for (MediaMemBuf& record : gMediaMemBufTable->handles) {
    if (record.in_use != 0) continue;
    // Until MediaMemBufSetErrorCallback changes it, the callback's object is the record itself.
    record.error_object = rex::GuestAddressOf(&record);
    record.function_table = rex::GuestAddressOf(&gMediaMemBufTable->ops);
    record.buffer = data;
    record.size = size;
    record.identifier = rex::GuestAddressOf(gMediaMemBufTable->identifier);
    record.in_use = 1;
    record.error_function = rex::GuestAddressOfFunction<&MediaMemBufDefaultErrorCallback>();
    // All of the block counts as data at once; nothing has to be put in first.
    record.data_count = size;
    record.read_pos = 0;
    return rex::GuestAddressOf(&record);
  }
  return 0;
}

void MediaMemBufDestroy(uint32_t handle) {
  media::GlobalLockScope hold;
  if (MediaMemBuf* record = Checked(handle, "membuf destroy: "); record != nullptr) {
    // Clearing in_use frees the record for the next create, and a second destroy of the handle is
    // then reported. The caller's memory is not freed.
    std::memset(static_cast<void*>(record), 0, sizeof(MediaMemBuf));
  }
}

// The address is that of the one string in the table, the same for each record.
uint32_t MediaMemBufGetIdentifier(uint32_t handle) {
  media::GlobalLockScope hold;
  const MediaMemBuf* record = Checked(handle, "membuf identifier: ");
  return record == nullptr ? 0 : static_cast<uint32_t>(record->identifier);
}

void MediaMemBufReset(uint32_t handle) {
  media::GlobalLockScope hold;
  if (MediaMemBuf* record = Checked(handle, "membuf reset: "); record != nullptr) {
    record->read_pos = 0;
    record->data_count = static_cast<int32_t>(record->size);
  }
}

// The free lane gives an empty chunk without an error, an unknown lane an empty chunk and an
// error. With a bad handle the chunk is not written.
void MediaMemBufGetChunk(uint32_t handle, int32_t lane, int32_t maximum, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = Checked(handle, "membuf get chunk: ");
  if (record == nullptr) return;
  if (lane != kMediaLaneData) {
    media::SetChunk(chunk, 0, 0);
    if (lane != kMediaLaneFree) LaneError(record);
    return;
  }
  // With size 1000 and read position 900, a get of 256 gives 100 bytes at buffer + 900 and leaves
  // position 1000 and count 0; the next get has length 0.
  const int32_t length = Available(*record, maximum);
  media::SetChunk(chunk, record->buffer + static_cast<uint32_t>(static_cast<int32_t>(record->read_pos)), length);
  record->read_pos = record->read_pos + length;
  record->data_count = record->data_count - length;
}

// Gives back the end of what was read last. An empty chunk is ignored before the lane is looked
// at.
void MediaMemBufUngetChunk(uint32_t handle, int32_t lane, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = Checked(handle, "membuf unget chunk: ");
  if (record == nullptr) return;
  const auto* given = rex::GuestPtr<MediaChunk>(chunk);
  const int32_t length = given->length;
  const uint32_t data = given->data;
  if (length < 1 || data == 0) return;
  if (lane == kMediaLaneData) {
    // After gets of 100 and 200 bytes from a block of 1000, an unget of the second chunk moves the
    // position from 300 to 100 and the count from 700 to 900. The limits keep both inside the
    // block when more is given back than was read.
    record->read_pos = std::max<int32_t>(record->read_pos - length, 0);
    record->data_count = std::min<int32_t>(record->data_count + length, record->size);
    // The chunk has to start exactly at the new read position; otherwise the error is signalled,
    // with the counts already moved. The 64-bit difference turns negative for an address below the
    // block instead of wrapping.
    if (int64_t{data} - record->buffer != record->read_pos) LaneError(record);
    return;
  }
  // Both remaining cases are errors, but only an unknown lane empties the chunk; one for the free
  // lane is left as it was.
  if (lane != kMediaLaneFree) media::SetChunk(chunk, 0, 0);
  LaneError(record);
}

// Changes no count on either valid lane, since the data stays where it is in the caller's block.
void MediaMemBufPutChunk(uint32_t handle, int32_t lane, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = Checked(handle, "membuf put chunk: ");
  if (record == nullptr) return;
  const auto* given = rex::GuestPtr<MediaChunk>(chunk);
  if (given->length <= 0 || given->data == 0 || ValidLane(lane)) return;
  media::SetChunk(chunk, 0, 0);
  LaneError(record);
}

int32_t MediaMemBufGetAmount(uint32_t handle, int32_t lane) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = Checked(handle, "membuf get amount: ");
  if (record == nullptr) return 0;
  if (lane == kMediaLaneData) return record->data_count;
  if (lane != kMediaLaneFree) LaneError(record);
  // The free lane has 0 bytes and is no error: the block never offers room for writing.
  return 0;
}

int32_t MediaMemBufCheckChunk(uint32_t handle, int32_t lane, int32_t wanted, uint32_t result) {
  media::GlobalLockScope hold;
  MediaMemBuf* record = Checked(handle, "membuf check chunk: ");
  if (record == nullptr) return 0;
  int32_t available = 0;
  if (lane == kMediaLaneData) {
    available = Available(*record, wanted);
  } else if (lane != kMediaLaneFree) {
    LaneError(record);
  }
  // The amount is stored for a wrong lane too, as 0, but not for a bad handle. The return value is
  // 1 only when the full amount is there, so a request for 0 bytes succeeds.
  rex::Store<int32_t>(result, available);
  return available == wanted ? 1 : 0;
}

void MediaMemBufSetErrorCallback(uint32_t handle, uint32_t function, uint32_t object) {
  media::GlobalLockScope hold;
  if (MediaMemBuf* record = Checked(handle, "membuf error callback: "); record != nullptr) {
    record->error_function = function;
    record->error_object = object;
  }
}

// The size of the whole block, whatever has been read. It has no slot in the operation table and
// is called directly.
int32_t MediaMemBufGetSize(uint32_t handle) {
  media::GlobalLockScope hold;
  const MediaMemBuf* record = Checked(handle, "membuf size: ");
  return record == nullptr ? 0 : static_cast<int32_t>(record->size);
}

void MediaMemBufTableInit() {
  MediaMemBufTable& table = *gMediaMemBufTable;
  media::BufferTableInit(table.use_count, table.handles, sizeof(table.handles));
  // Each set-up writes the identifier and operations again with the same values; only the records
  // depend on the use count. The size includes the closing zero.
  std::memcpy(table.identifier, kIdentifier, sizeof(kIdentifier));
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
  media::FillBufferOps(table.ops, operations);
}

void MediaMemBufTableFinish() {
  media::BufferTableFinish(gMediaMemBufTable->use_count, gMediaMemBufTable->handles,
                           sizeof(gMediaMemBufTable->handles));
}

void MediaMemBufDefaultErrorCallback(uint32_t /*object*/, int32_t /*code*/) {
  constexpr char kMessage[] = "media memory buffer: error";
  // MediaErrorPost takes a guest address, so the text is first copied to the guest stack, where it
  // lasts until this function returns.
  rex::GuestStackAllocation message(sizeof(kMessage));
  rex::WriteGuestString(message.address(), kMessage, sizeof(kMessage));
  MediaErrorPost(message.address());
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
