/*
 * Keeps a fixed table of stream records and the calls that steer them; most of these calls just
 * set fields, and the device is opened, read and closed in MediaStreamServerStep. The usual order
 * is alloc, open, attach a buffer, start a transfer, then stop, close or destroy. The waiting
 * calls run the server passes themselves until the record shows the result. A record's guest
 * address is its handle, and 0 means no record.
 */
#include "media/player/media_stream.h"

#include <algorithm>
#include <cstring>

#include "media/base/guest_record.h"
#include "media/player/player_lock.h"
#include "media/player/player_tables.h"
#include "media/server/media_server.h"
#include "media/stream/stream_buffer.h"
#include "media/device/fs_device.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaStreamTable, gMediaStreamTable);

namespace {

MediaStream* Record(uint32_t stream) { return rex::GuestPtr<MediaStream>(stream); }

// Runs the media passes until `done` holds.
template <typename Done>
void ServeUntil(Done done) {
  // The condition is tested before the first pass, so work already finished costs none. There is
  // no other way out of the loop: the condition must be one that the passes can bring about.
  // Callers here hold the player lock, which MediaStreamServerPass takes too, so the lock has to
  // nest on one thread.
  while (!done()) {
    MediaServerRun();
    MediaPlayerExecServer();
  }
}

}  // namespace

void MediaStreamTableInit() {
  MediaStreamTable& table = *gMediaStreamTable;
  // The table is use-counted: the first init clears the records, and later ones leave running
  // streams alone.
  if (table.useCount == 0) {
    for (MediaStream& stream : table.streams) media::ClearRecord(stream);
    table.serverGuard = 0;
  }
  table.useCount = table.useCount + 1;
}

void MediaStreamTableFinish() {
  MediaStreamTable& table = *gMediaStreamTable;
  // A finish without a matching init is ignored, and the records are cleared when the last user
  // leaves.
  if (table.useCount <= 0 || --table.useCount != 0) return;
  for (MediaStream& stream : table.streams) media::ClearRecord(stream);
}

uint32_t MediaStreamAlloc(uint32_t /*argument*/, int32_t kind) {
  media::PlayerLockScope hold;
  // The kind picks the part of the table: kind 255 searches records 0 to 63, kind 256 searches 64
  // to 79. A full part gives 0 even if the other has room.
  const int32_t first = kind < kMediaStreamHighKind ? 0 : kMediaStreamLowKindCount;
  const int32_t last = kind < kMediaStreamHighKind ? kMediaStreamLowKindCount : kMediaStreamCount;
  for (int32_t index = first; index < last; ++index) {
    MediaStream& stream = gMediaStreamTable->streams[index];
    if (stream.inUse != 0) continue;
    media::ClearRecord(stream);
    stream.inUse = 1;
    stream.status = kMediaStreamIdle;
    stream.kind = kind;
    stream.chunk = 16;
    return rex::GuestAddressOf(&stream);
  }
  return 0;
}

// Stores the request without touching the device; StepOpen carries it out in a later server step.
void MediaStreamRequestOpen(uint32_t stream, uint32_t path, uint32_t mode, int32_t start_sector, uint64_t bytes) {
  media::PlayerLockScope hold;
  MediaStream* record = Record(stream);
  rex::WriteGuestString(rex::GuestAddressOf(record->path), rex::ReadGuestString(path, kMediaPathSize - 1),
                        kMediaPathSize);
  record->mode = mode;
  record->startSector = start_sector;
  record->requestSize = bytes;
  // Rounds up to whole sectors: 5000 bytes make 3. kMediaStreamWholeFile makes 2147483647, the
  // largest int32_t, which StepOpen replaces with the real size.
  record->sizeSectors = static_cast<int32_t>((bytes + kMediaSectorBytes - 1) / kMediaSectorBytes);
  record->status = kMediaStreamIdle;
  record->openRequest = 1;
}

void MediaStreamOpenWait(uint32_t stream, uint32_t path, uint32_t mode, int32_t start_sector, uint64_t bytes) {
  media::PlayerLockScope hold;
  MediaStreamRequestOpen(stream, path, mode, start_sector, bytes);
  MediaStreamServerStep(stream);
  // A failed open clears openRequest as well, so the caller has to check the status for
  // kMediaStreamError.
  ServeUntil([&] { return Record(stream)->openRequest == 0; });
}

int32_t MediaStreamGetStatus(uint32_t stream) {
  media::PlayerLockScope hold;
  return Record(stream)->status;
}

int32_t MediaStreamTestReady(uint32_t stream) {
  const MediaStream* record = Record(stream);
  // openingOrOpen is already set while the device is still opening, so the open request must be
  // gone too.
  return (record->openRequest == 0 && record->openingOrOpen != 0) || record->closeRequest != 0 ? 1 : 0;
}

int32_t MediaStreamTestBusy(uint32_t stream) {
  const MediaStream* record = Record(stream);
  return record->openRequest != 0 || record->openingOrOpen != 0 ? 1 : 0;
}

// A negative end means the stream's full size. StepOpen sets the end again, so a call made before
// the open is done has no lasting effect.
void MediaStreamSetEnd(uint32_t stream, int32_t end) {
  MediaStream* record = Record(stream);
  record->endSector = end < 0 ? static_cast<int32_t>(record->sizeSectors) : end;
}

void MediaStreamSetBuffer(uint32_t stream, uint32_t buffer) {
  MediaStream* record = Record(stream);
  record->buffer = buffer;
  record->bufferCapacity = buffer == 0 ? 0 : MediaSbufGetSize(buffer);
}

// The limit for one device read, not for the transfer. With 0 or less, IssueRead finds nothing to
// read and marks the transfer complete.
int32_t MediaStreamSetChunk(uint32_t stream, int32_t sectors) {
  Record(stream)->chunk = sectors;
  return 1;
}

// Keeps new reads from starting; one already running is still collected.
void MediaStreamSetHold(uint32_t stream, int32_t value) { Record(stream)->hold = static_cast<uint8_t>(value); }

int32_t MediaStreamSetReadSize(uint32_t stream, int32_t sectors) {
  MediaStream* record = Record(stream);
  // Moves the read position, counted from the start sector: 500 on a stream of 300 sectors gives
  // 300. IssueRead seeks before each read, so the next read starts there.
  record->readPosition = std::min<int32_t>(sectors, record->sizeSectors);
  return record->readPosition;
}

int32_t MediaStreamGetReadSize(uint32_t stream) {
  const MediaStream* record = Record(stream);
  return record->deviceHandle == 0 ? 0 : static_cast<int32_t>(record->readPosition);
}

int32_t MediaStreamStartTransfer(uint32_t stream, int32_t sectors) {
  MediaStream* record = Record(stream);
  record->transferRemaining = sectors;
  // The requested size may exceed the file, so the nearer end counts. With end 100, 80 device
  // sectors and position 80, the transfer is complete at once.
  const int32_t end = std::min<int32_t>(record->endSector, record->deviceSectors);
  record->status = sectors > 0 && record->readPosition < end ? kMediaStreamRunning : kMediaStreamComplete;
  return 1;
}

void MediaStreamStop(uint32_t stream) {
  media::PlayerLockScope hold;
  MediaStream* record = Record(stream);
  // A running read still owns space taken from the buffer. The stop is only noted here, and
  // CollectRead finishes it by giving the space back and setting the status to idle.
  if (record->deviceBusy != 0) {
    MediaFsDevCancel(record->deviceHandle);
    record->stopRequest = 1;
    return;
  }
  record->transferRemaining = 0;
  record->status = kMediaStreamIdle;
}

void MediaStreamStopWait(uint32_t stream) {
  media::PlayerLockScope hold;
  MediaStreamStop(stream);
  ServeUntil([&] { return Record(stream)->deviceBusy == 0 && Record(stream)->stopRequest == 0; });
}

void MediaStreamClose(uint32_t stream) {
  media::PlayerLockScope hold;
  // The close step does not look at deviceBusy, so the running read must be collected before the
  // device handle goes.
  MediaStreamStopWait(stream);
  Record(stream)->closeRequest = 1;
  MediaStreamServerStep(stream);
}

void MediaStreamDestroy(uint32_t stream) {
  if (stream == 0) return;
  media::PlayerLockScope hold;
  MediaStreamClose(stream);
  // Clearing inUse with the rest lets MediaStreamAlloc hand out the record again.
  media::ClearRecord(*Record(stream));
}

int32_t MediaStreamGetSize(uint32_t stream) {
  media::PlayerLockScope hold;
  return Record(stream)->sizeSectors;
}

uint64_t MediaStreamGetRequestSize(uint32_t stream) {
  media::PlayerLockScope hold;
  return Record(stream)->requestSize;
}

int32_t MediaStreamDeviceBusy(uint32_t stream) {
  media::PlayerLockScope hold;
  return Record(stream)->deviceBusy;
}

REX_FUNC(MediaStreamTableInit);
REX_FUNC(MediaStreamTableFinish);
REX_FUNC(MediaStreamAlloc);
REX_FUNC(MediaStreamRequestOpen);
REX_FUNC(MediaStreamOpenWait);
REX_FUNC(MediaStreamGetStatus);
REX_FUNC(MediaStreamTestReady);
REX_FUNC(MediaStreamTestBusy);
REX_FUNC(MediaStreamSetEnd);
REX_FUNC(MediaStreamSetBuffer);
REX_FUNC(MediaStreamSetChunk);
REX_FUNC(MediaStreamSetHold);
REX_FUNC(MediaStreamSetReadSize);
REX_FUNC(MediaStreamGetReadSize);
REX_FUNC(MediaStreamStartTransfer);
REX_FUNC(MediaStreamStop);
REX_FUNC(MediaStreamStopWait);
REX_FUNC(MediaStreamClose);
REX_FUNC(MediaStreamDestroy);
REX_FUNC(MediaStreamGetSize);
REX_FUNC(MediaStreamGetRequestSize);
REX_FUNC(MediaStreamDeviceBusy);
