/*
 * Bytes circulate between two lanes: a producer gets free space from lane 0, fills it and puts it
 * into lane 1, and a consumer gets it from lane 1 and puts it back into lane 0. A get moves the
 * lane's position and lowers its count, while a put raises a count and leaves the positions alone,
 * so bytes a caller holds are in neither count. The state is a MediaSbuf record in guest memory,
 * changed under the global lock. MediaSbufPeekLane and MediaSbufMoveChunk do the same work without
 * the operation table when it holds this family's own functions.
 */
#include "media/buffer/stream_buffer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "media/base/media_error.h"
#include "media/buffer/buffer_calls.h"
#include "media/buffer/buffer_family.h"
#include "media/buffer/handle_pool.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaSbufTable, gMediaSbufTable);

namespace {

// The pool object is constant and holds no ring state: the records, the use count and the
// operation table are in gMediaSbufTable. The default error callback is passed as a function that
// yields its guest address.
constexpr media::HandlePool<MediaSbufTable> kStreamBufferPool(
    gMediaSbufTable, "MEDIA-SBUF", &rex::GuestAddressOfFunction<&MediaSbufDefaultErrorCallback>);
constexpr char kVersion[] = "media stream buffer 1.0";
constexpr char kVersionB[] = "media stream buffer lanes 2";

MediaSbuf* Record(uint32_t handle) { return rex::GuestPtr<MediaSbuf>(handle); }

// A ring of size 0 is reported for get and unget.
MediaSbuf* CheckedRing(uint32_t handle, const char* operation) {
  MediaSbuf* record = kStreamBufferPool.Checked(handle, operation);
  // Get and unget wrap a position with Modulo, which would divide by zero for a size of 0.
  if (record != nullptr && record->size == 0) {
    media::ReportEmptyRing(operation);
    return nullptr;
  }
  return record;
}

// `value` modulo `size`, in [0, size); positions and offsets lie within a ring's length of it, so a wrap of
// one ring needs no division.
int32_t Modulo(int64_t value, int32_t size) {
  if (value >= 0 && value < size) return static_cast<int32_t>(value);
  if (value >= size && value - size < size) return static_cast<int32_t>(value - size);
  if (value < 0 && value + size >= 0) return static_cast<int32_t>(value + size);
  return static_cast<int32_t>(((value % size) + size) % size);
}

// The contiguous bytes a get from the lane could hand out.
int32_t Contiguous(const MediaSbuf& record, int32_t lane) {
  const int32_t count = lane == kMediaLaneFree ? record.free_count : record.data_count;
  const int32_t position = lane == kMediaLaneFree ? record.write_pos : record.read_pos;
  return std::min<int32_t>(count, record.size + record.extra_size - position);
}

// An empty ring is one whose whole size is free. Buffer, sizes and callbacks keep their values,
// and chunks still held by a caller are forgotten, so they must not be put back afterwards.
void ResetCore(MediaSbuf& record) {
  record.data_count = 0;
  record.write_pos = 0;
  record.read_pos = 0;
  record.free_count = static_cast<int32_t>(record.size);
  for (auto& lane : record.counters) lane[0] = lane[1] = 0;
}

uint8_t* Bytes(uint32_t address) { return rex::GuestPtr<uint8_t>(address); }

// A put into the data lane keeps the overflow area and the ring's start alike.
void MirrorPut(const MediaSbuf& record, uint32_t data, int32_t length) {
  const int64_t offset = int64_t{data} - record.buffer;
  const int32_t size = record.size;
  const int32_t extra = record.extra_size;
  // The chunk covers part of the ring's first `extra_size` bytes, so that part is copied behind
  // the ring. With size 1000 and extra_size 100, a put of 50 bytes at offset 20 is copied to
  // offset 1020.
  if (offset < extra) {
    const int64_t count = std::min<int64_t>(length, extra - offset);
    std::memmove(Bytes(record.buffer + size + static_cast<uint32_t>(offset)), Bytes(data), static_cast<size_t>(count));
  }
  const int64_t end = offset + length;
  // The chunk ran into the overflow area, and the bytes there belong at the ring's start too,
  // where the next get continues. With size 1000, a put of 150 bytes at offset 950 ends at 1100,
  // so the 100 bytes from offset 1000 are copied to offset 0.
  if (end > size) {
    const int64_t count = std::min<int64_t>(length, end - size);
    std::memmove(Bytes(record.buffer), Bytes(record.buffer + static_cast<uint32_t>(end - count)),
                 static_cast<size_t>(count));
  }
}

struct RingChunk {
  uint32_t data;
  int32_t length;
};

// A get from lane 0 or 1: the chunk handed out, at most `maximum` bytes of the contiguous stretch at the lane's head.
RingChunk Take(MediaSbuf& record, int32_t lane, int32_t maximum) {
  const int32_t length = std::min(Contiguous(record, lane), maximum);
  auto& position = lane == kMediaLaneFree ? record.write_pos : record.read_pos;
  auto& count = lane == kMediaLaneFree ? record.free_count : record.data_count;
  // The address is taken before the position moves on. An empty lane yields a length of 0 with a
  // non-zero address, so callers must judge by the length.
  const RingChunk taken{record.buffer + static_cast<uint32_t>(static_cast<int32_t>(position)), length};
  // A chunk that used the overflow area leaves the position past the ring's start: 950 + 150 in a
  // ring of 1000 gives 100, and the mirrored bytes before it are already consumed.
  position = Modulo(int64_t{position} + length, record.size);
  count = count - length;
  record.counters[lane][0] = record.counters[lane][0] + length;
  return taken;
}

// A put of a non-empty chunk into lane 0 or 1 (after the data callback, which the caller makes).
void Put(MediaSbuf& record, int32_t lane, RingChunk chunk) {
  if (lane == kMediaLaneData) {
    // The mirror is brought up to date before the bytes are counted as data. Free space needs no
    // mirror, because its contents do not matter until it is filled.
    MirrorPut(record, chunk.data, chunk.length);
    record.data_count = record.data_count + chunk.length;
  } else {
    record.free_count = record.free_count + chunk.length;
  }
  record.counters[lane][1] = record.counters[lane][1] + chunk.length;
}

// The record of a handle whose operations are this family's own and whose ring is usable, or nullptr. Callers
// that get nullptr go through the operation table, which reports what is wrong.
MediaSbuf* DirectRing(uint32_t handle, int32_t lane,
                      std::initializer_list<std::pair<MediaBufferOp, uint32_t>> operations) {
  // Zero has to be turned away first, because the next step reads the operation table through the
  // handle.
  if (handle == 0 || (lane != kMediaLaneFree && lane != kMediaLaneData)) return nullptr;
  for (const auto& [operation, own] : operations) {
    if (rex::GuestVirtualFunction(handle, operation) != own) return nullptr;
  }
  MediaSbuf* record = Record(handle);
  return record->in_use != 0 && record->size != 0 ? record : nullptr;
}

}  // namespace

// Returns the new record's guest address as the handle, or 0 when the pool has no record to give.
// The caller provides the memory, which must hold size + extra_size bytes, since chunks and mirror
// copies reach into the overflow area.
uint32_t MediaSbufCreate(uint32_t buffer, int32_t size, int32_t extra_size) {
  media::GlobalLockScope hold;
  MediaSbuf* record = kStreamBufferPool.Take();
  if (record == nullptr) return 0;
  record->buffer = buffer;
  record->size = size;
  record->extra_size = extra_size;
  // Must follow the store of the size, from which the free count is set.
  ResetCore(*record);
  return rex::GuestAddressOf(record);
}

void MediaSbufDestroy(uint32_t handle) {
  media::GlobalLockScope hold;
  kStreamBufferPool.Destroy(handle, "sbuf destroy: ");
}

uint32_t MediaSbufGetIdentifier(uint32_t handle) {
  media::GlobalLockScope hold;
  return kStreamBufferPool.Identifier(handle, "sbuf identifier: ");
}

void MediaSbufReset(uint32_t handle) {
  media::GlobalLockScope hold;
  if (MediaSbuf* record = kStreamBufferPool.Checked(handle, "sbuf reset: "); record != nullptr) ResetCore(*record);
}

// The chunk can be shorter than `maximum`, either because the lane holds less or because the
// contiguous stretch ends; a second get then continues at the ring's start side. If the handle is
// refused or the ring has size 0, the guest chunk is not written.
void MediaSbufGetChunk(uint32_t handle, int32_t lane, int32_t maximum, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaSbuf* record = CheckedRing(handle, "sbuf get chunk: ");
  if (record == nullptr) return;
  if (lane != kMediaLaneFree && lane != kMediaLaneData) {
    media::SetChunk(chunk, 0, 0);
    return kStreamBufferPool.SignalLaneError(*record);
  }
  const RingChunk taken = Take(*record, lane, maximum);
  media::SetChunk(chunk, taken.data, taken.length);
}

void MediaSbufUngetChunk(uint32_t handle, int32_t lane, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaSbuf* record = CheckedRing(handle, "sbuf unget chunk: ");
  if (record == nullptr) return;
  const auto* given = rex::GuestPtr<MediaChunk>(chunk);
  const int32_t length = given->length;
  const uint32_t data = given->data;
  // Empty chunks are ignored before the lane is looked at, so what a get from an empty lane handed
  // out can be given back without an error.
  if (length <= 0 || data == 0) return;
  if (lane != kMediaLaneFree && lane != kMediaLaneData) {
    media::SetChunk(chunk, 0, 0);
    return kStreamBufferPool.SignalLaneError(*record);
  }
  auto& position = lane == kMediaLaneFree ? record->write_pos : record->read_pos;
  auto& count = lane == kMediaLaneFree ? record->free_count : record->data_count;
  // Only the end of the latest get can be returned, so stepping the position back by the length
  // must land on the chunk's own start. After 150 bytes were taken at 950 in a ring of 1000, the
  // position is 100: the whole chunk gives 950 on both sides, and its last 50 bytes, at offset
  // 1050, give 50 on both sides.
  const int32_t back = Modulo(int64_t{position} - length, record->size);
  const int32_t offset = Modulo(int64_t{data} - record->buffer, record->size);
  if (back == offset) {
    position = back;
    count = count + length;
  } else {
    kStreamBufferPool.SignalLaneError(*record);
  }
  record->counters[lane][0] = record->counters[lane][0] - length;
}

void MediaSbufPutChunk(uint32_t handle, int32_t lane, uint32_t chunk) {
  media::GlobalLockScope hold;
  MediaSbuf* record = kStreamBufferPool.Checked(handle, "sbuf put chunk: ");
  if (record == nullptr) return;
  const auto* given = rex::GuestPtr<MediaChunk>(chunk);
  const int32_t length = given->length;
  const uint32_t data = given->data;
  if (length <= 0 || data == 0) return;
  if (lane != kMediaLaneData && lane != kMediaLaneFree) {
    media::SetChunk(chunk, 0, 0);
    return kStreamBufferPool.SignalLaneError(*record);
  }
  // The callback sees the chunk before it is mirrored and counted, so changes it makes to the
  // bytes reach the mirror too. Length and address were read beforehand, so changes to the chunk
  // record itself have no effect on this put. The global lock is held during the call.
  if (const uint32_t function = record->data_function; lane == kMediaLaneData && function != 0) {
    rex::GuestCall(function, static_cast<uint32_t>(record->data_object), chunk);
  }
  Put(*record, lane, RingChunk{data, length});
}

// Counts the whole lane, including what lies beyond the ring's end, so it can exceed what one get
// hands out. A refused handle or lane gives 0.
int32_t MediaSbufGetAmount(uint32_t handle, int32_t lane) {
  media::GlobalLockScope hold;
  MediaSbuf* record = kStreamBufferPool.Checked(handle, "sbuf get amount: ");
  if (record == nullptr) return 0;
  if (lane == kMediaLaneFree) return record->free_count;
  if (lane == kMediaLaneData) return record->data_count;
  kStreamBufferPool.SignalLaneError(*record);
  return 0;
}

// Tells whether one get could hand out `wanted` bytes, without taking them. If 150 are contiguous
// and 200 are wanted, 150 is stored and 0 returned. With a refused handle, `result` is not
// written.
int32_t MediaSbufCheckChunk(uint32_t handle, int32_t lane, int32_t wanted, uint32_t result) {
  media::GlobalLockScope hold;
  MediaSbuf* record = kStreamBufferPool.Checked(handle, "sbuf check chunk: ");
  if (record == nullptr) return 0;
  int32_t available = 0;
  if (lane == kMediaLaneFree || lane == kMediaLaneData) {
    available = std::min(Contiguous(*record, lane), wanted);
  } else {
    kStreamBufferPool.SignalLaneError(*record);
  }
  rex::Store<int32_t>(result, available);
  return available == wanted ? 1 : 0;
}

void MediaSbufSetErrorCallback(uint32_t handle, uint32_t function, uint32_t object) {
  media::GlobalLockScope hold;
  kStreamBufferPool.SetErrorCallback(handle, function, object, "sbuf error callback: ");
}

uint32_t MediaSbufGetBuffer(uint32_t handle) {
  media::GlobalLockScope hold;
  const MediaSbuf* record = kStreamBufferPool.Checked(handle, "sbuf buffer: ");
  return record == nullptr ? 0 : static_cast<uint32_t>(record->buffer);
}

int32_t MediaSbufGetSize(uint32_t handle) {
  media::GlobalLockScope hold;
  const MediaSbuf* record = kStreamBufferPool.Checked(handle, "sbuf size: ");
  return record == nullptr ? 0 : static_cast<int32_t>(record->size);
}

int32_t MediaSbufGetExtraSize(uint32_t handle) {
  media::GlobalLockScope hold;
  const MediaSbuf* record = kStreamBufferPool.Checked(handle, "sbuf extra size: ");
  return record == nullptr ? 0 : static_cast<int32_t>(record->extra_size);
}

bool MediaSbufPeekLane(uint32_t handle, int32_t lane, MediaSbufLaneView& view) {
  media::GlobalLockScope hold;
  const MediaSbuf* record = DirectRing(handle, lane,
                                       {{kMediaBufGetAmount, rex::GuestAddressOfFunction<&MediaSbufGetAmount>()},
                                        {kMediaBufGetChunk, rex::GuestAddressOfFunction<&MediaSbufGetChunk>()},
                                        {kMediaBufUngetChunk, rex::GuestAddressOfFunction<&MediaSbufUngetChunk>()}});
  if (record == nullptr) return false;
  MediaSbuf taking = *record;  // the takes run on a copy, so that the ring stays as it is
  view.count = lane == kMediaLaneFree ? record->free_count : record->data_count;
  const RingChunk first = Take(taking, lane, media::kWholeSide);
  view.first_data = first.data;
  view.first_length = first.length;
  view.second_data = 0;
  view.second_length = 0;
  // Two takes cover the lane as long as its count is at most the ring's size. With size 1000,
  // extra_size 100, position 950 and 400 bytes, the first is 150 bytes at offset 950 and the
  // second 250 at offset 100.
  if (first.length < view.count) {
    const RingChunk second = Take(taking, lane, media::kWholeSide);
    view.second_data = second.data;
    view.second_length = second.length;
  }
  // Read from the ring itself, because the copy's total has already grown by the takes above.
  view.taken_total = record->counters[lane][0];
  return true;
}

bool MediaSbufMoveChunk(uint32_t handle, int32_t lane, int32_t most, int32_t& moved) {
  media::GlobalLockScope hold;
  MediaSbuf* record = DirectRing(handle, lane,
                                 {{kMediaBufGetChunk, rex::GuestAddressOfFunction<&MediaSbufGetChunk>()},
                                  {kMediaBufPutChunk, rex::GuestAddressOfFunction<&MediaSbufPutChunk>()}});
  const int32_t to = lane == kMediaLaneFree ? kMediaLaneData : kMediaLaneFree;
  // The data callback is handed a guest chunk record: such a move goes through the operations.
  if (record == nullptr || (to == kMediaLaneData && record->data_function != 0)) return false;
  const RingChunk chunk = Take(*record, lane, most);
  // An empty lane is still a success: nothing is put, `moved` becomes 0 and the caller need not
  // try the operation table.
  if (chunk.length > 0 && chunk.data != 0) Put(*record, to, chunk);
  moved = chunk.length;
  return true;
}

// Indexes the counters directly, so the handle must be a live record and `lane` and `kind` must
// each be 0 or 1.
int32_t MediaSbufGetChunkWord(uint32_t handle, int32_t lane, int32_t kind) {
  media::GlobalLockScope hold;
  return Record(handle)->counters[lane][kind];
}

void MediaSbufTableInit() {
  MediaSbufTable& table = *gMediaSbufTable;
  // The copies include the terminating zero, so each text must stay below 32 characters to fit its
  // field.
  std::memcpy(table.version, kVersion, sizeof(kVersion));
  std::memcpy(table.version_b, kVersionB, sizeof(kVersionB));
  table.version_text = rex::GuestAddressOf(table.version);
  table.version_text_b = rex::GuestAddressOf(table.version_b);
  using rex::Operation;
  // DirectRing compares a handle's table with these same functions. An entry replaced by another
  // function makes the direct forms that check it return false.
  const rex::OperationSlots operations = {
      Operation<&MediaSbufDestroy>(kMediaBufDestroy),
      Operation<&MediaSbufGetIdentifier>(kMediaBufGetIdentifier),
      Operation<&MediaSbufReset>(kMediaBufReset),
      Operation<&MediaSbufGetChunk>(kMediaBufGetChunk),
      Operation<&MediaSbufUngetChunk>(kMediaBufUngetChunk),
      Operation<&MediaSbufPutChunk>(kMediaBufPutChunk),
      Operation<&MediaSbufGetAmount>(kMediaBufGetAmount),
      Operation<&MediaSbufCheckChunk>(kMediaBufCheckChunk),
      Operation<&MediaSbufSetErrorCallback>(kMediaBufSetErrorCallback),
  };
  kStreamBufferPool.Init(operations);
}

void MediaSbufTableFinish() { kStreamBufferPool.Finish(); }

uint32_t MediaSbufGetVersion() {
  // Stores the pointer again, so the result does not depend on an earlier store; the text it
  // points to is copied in by MediaSbufTableInit.
  gMediaSbufTable->version_text = rex::GuestAddressOf(gMediaSbufTable->version);
  return gMediaSbufTable->version_text;
}

// The object is unused, and a code other than -1, -2 or -3 is reported as unknown.
void MediaSbufDefaultErrorCallback(uint32_t /*object*/, int32_t code) {
  const char* text = "media stream buffer: unknown error";
  if (code == -3) text = "media stream buffer: lane error";
  if (code == -2) text = "media stream buffer: buffer error";
  if (code == -1) text = "media stream buffer: operation failed";
  media::ReportError(text);
}

REX_FUNC(MediaSbufCreate);
REX_FUNC(MediaSbufDestroy);
REX_FUNC(MediaSbufGetIdentifier);
REX_FUNC(MediaSbufReset);
REX_FUNC(MediaSbufGetChunk);
REX_FUNC(MediaSbufUngetChunk);
REX_FUNC(MediaSbufPutChunk);
REX_FUNC(MediaSbufGetAmount);
REX_FUNC(MediaSbufCheckChunk);
REX_FUNC(MediaSbufSetErrorCallback);
REX_FUNC(MediaSbufGetBuffer);
REX_FUNC(MediaSbufGetSize);
REX_FUNC(MediaSbufGetExtraSize);
REX_FUNC(MediaSbufGetChunkWord);
REX_FUNC(MediaSbufTableInit);
REX_FUNC(MediaSbufTableFinish);
REX_FUNC(MediaSbufGetVersion);
REX_FUNC(MediaSbufDefaultErrorCallback);
