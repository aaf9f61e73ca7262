// The server step of a stream record: the open (through the device interface,
// learning the file size), the close, and the device reads that fill the
// attached stream buffer sector by sector.
#include <algorithm>

#include "media/base/server_registry.h"
#include "media/device/fs_device.h"
#include "media/player/media_stream.h"
#include "media/player/player_lock.h"
#include "media/stream/stream_buffer.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

MediaStream* Record(uint32_t stream) { return rex::GuestPtr<MediaStream>(stream); }

// Rounds up and turns negative sizes into 0: 2048 bytes are 1 sector, 2049 are 2.
int32_t SectorsOf(int64_t bytes) {
  return static_cast<int32_t>(std::max<int64_t>(0, (bytes + kMediaSectorBytes - 1) / kMediaSectorBytes));
}

// May be called without an open device. The zero handle makes StepOpen start afresh; status and
// openRequest are left to the caller.
void CloseDevice(MediaStream& record) {
  if (record.deviceHandle != 0) MediaFsDevClose(record.deviceHandle);
  record.deviceHandle = 0;
  record.openingOrOpen = 0;
}

// The file's size in bytes once the device has it open.
int64_t FileBytes(MediaStream& record) {
  const int64_t size = MediaFsDevGetSize(record.deviceHandle);
  if (size >= 0) return size;
  if (record.mode == 0) return MediaFsDevSizeByPath(rex::GuestAddressOf(record.path));
  // The last resort is the seek result in sectors, so the size is a multiple of 2048. The moved
  // position does no harm, as IssueRead seeks before it reads.
  return int64_t{MediaFsSeek(record.deviceHandle, 0, 2)} * kMediaSectorBytes;
}

// Spread over several server steps: the first opens the device, later ones find the handle set and
// poll until it is ready or fails. While openRequest stays set, MediaStreamServerStep comes back
// here.
void StepOpen(MediaStream& record) {
  if (record.deviceHandle == 0) {
    record.deviceHandle = MediaFsDevOpen(rex::GuestAddressOf(record.path), record.mode, 0);
    if (record.deviceHandle == 0) {
      record.openRequest = 0;
      record.status = kMediaStreamError;
      return;
    }
    record.openingOrOpen = 1;
  }
  if (MediaFsDevIsReady(record.deviceHandle) != 1) {
    if (MediaFsDeviceStatus(record.deviceHandle) == kMediaFsError) {
      CloseDevice(record);
      record.openRequest = 0;
      record.status = kMediaStreamError;
    }
    return;
  }
  const int64_t file_bytes = FileBytes(record);
  const int64_t start_bytes = int64_t{record.startSector} * kMediaSectorBytes;
  // A 10000-byte file has 5 sectors, so start sector 2 leaves 3. A start beyond the end leaves 0.
  record.deviceSectors = std::max(0, SectorsOf(file_bytes) - record.startSector);
  // The whole-file mark becomes the bytes after the start: 10000 - 4096 = 5904, or 3 sectors. An
  // explicit size stays as requested, even when the file is shorter.
  if (record.requestSize == kMediaStreamWholeFile) {
    record.requestSize = static_cast<uint64_t>(std::max<int64_t>(0, file_bytes - start_bytes));
    record.sizeSectors = SectorsOf(static_cast<int64_t>(static_cast<uint64_t>(record.requestSize)));
  }
  record.endSector = record.sizeSectors;
  record.readPosition = 0;
  record.status = kMediaStreamIdle;
  record.openRequest = 0;
}

uint32_t PendingAddress(MediaStream& record) { return rex::GuestAddressOf(&record.pending); }

// Takes over a finished device read; false while it still runs.
bool CollectRead(MediaStream& record) {
  const int32_t device_status = MediaFsDeviceStatus(record.deviceHandle);
  if (device_status == kMediaFsRunning) return false;
  record.deviceBusy = 0;
  // IssueRead has cut the pending length to what the device accepted, so this is the size of the
  // actual read.
  const int32_t sectors = record.pending.length / static_cast<int32_t>(kMediaSectorBytes);
  // The space returns to the free side and its data is dropped, even if a stopped read succeeded.
  // A stop wins over an error, leaving the status idle.
  if (device_status == kMediaFsError || record.stopRequest != 0) {
    MediaSbufUngetChunk(record.buffer, kMediaLaneFree, PendingAddress(record));
    record.transferRemaining = 0;
    record.status = record.stopRequest != 0 ? kMediaStreamIdle : kMediaStreamError;
    record.stopRequest = 0;
    return true;
  }
  MediaSbufPutChunk(record.buffer, kMediaLaneData, PendingAddress(record));
  record.readPosition = record.readPosition + sectors;
  record.transferRemaining = record.transferRemaining - sectors;
  if (record.transferRemaining <= 0) record.status = kMediaStreamComplete;
  return true;
}

// Starts the next device read; false when none could start now.
bool IssueRead(MediaStream& record) {
  const int32_t end = std::min<int32_t>(record.endSector, record.deviceSectors);
  // With 40 sectors remaining, 10 before the end and a chunk of 16, 10 are wanted.
  const int32_t wanted = std::min({static_cast<int32_t>(record.transferRemaining), end - record.readPosition,
                                   static_cast<int32_t>(record.chunk)});
  if (wanted <= 0) {
    record.status = kMediaStreamComplete;
    return false;
  }
  rex::GuestStackAllocation room(4);
  MediaSbufCheckChunk(record.buffer, kMediaLaneFree, wanted * static_cast<int32_t>(kMediaSectorBytes), room.address());
  // Only whole sectors are read: 5000 free bytes allow 2. With less than one sector free the
  // status stays running, so a later step tries again.
  const int32_t sectors = rex::Load<int32_t>(room.address()) / static_cast<int32_t>(kMediaSectorBytes);
  if (sectors <= 0) return false;
  const uint32_t pending = PendingAddress(record);
  MediaSbufGetChunk(record.buffer, kMediaLaneFree, sectors * static_cast<int32_t>(kMediaSectorBytes), pending);
  // The position is relative to the start sector, while the device wants a sector of the file.
  MediaFsSeek(record.deviceHandle, record.startSector + record.readPosition, 0);
  const int32_t accepted = std::max(0, MediaFsDevRead(record.deviceHandle, sectors, record.pending.data));
  // If 10 of 16 sectors are accepted, the rest starts 20480 bytes in and is 12288 bytes long.
  // Without its return the buffer would lose that space.
  if (accepted < sectors) {
    // The device took fewer sectors (or none while its worker is busy): the rest goes back.
    MediaChunk rest{record.pending.data + static_cast<uint32_t>(accepted) * kMediaSectorBytes,
                    (sectors - accepted) * static_cast<int32_t>(kMediaSectorBytes)};
    rex::GuestLocal<MediaChunk> local;
    *local = rest;
    MediaSbufUngetChunk(record.buffer, kMediaLaneFree, local.address());
    record.pending.length = accepted * static_cast<int32_t>(kMediaSectorBytes);
  }
  // The whole chunk is back in the buffer, and deviceBusy stays 0 so that nothing is collected for
  // a read that never began.
  if (accepted == 0) return false;
  record.deviceBusy = 1;
  return true;
}

void StepTransfer(MediaStream& record) {
  // A device that finishes quickly gets several reads in one step. Collecting comes before the
  // status and hold checks, so a finished read is taken over even when no new one may start.
  for (;;) {
    if (record.deviceBusy != 0 && !CollectRead(record)) return;
    if (record.status != kMediaStreamRunning || record.hold != 0) return;
    if (!IssueRead(record)) return;
  }
}

}  // namespace

void MediaStreamServerStep(uint32_t stream) {
  MediaStream& record = *Record(stream);
  if (record.inUse == 0) return;
  // The close comes first and also drops an open request still waiting.
  if (record.closeRequest != 0) {
    CloseDevice(record);
    record.closeRequest = 0;
    record.openRequest = 0;
    record.status = kMediaStreamIdle;
    return;
  }
  if (record.openRequest != 0) return StepOpen(record);
  // A busy device is served in any status, because MediaStreamStartTransfer can set the status to
  // complete while a read is still running.
  if (record.openingOrOpen != 0 && (record.status == kMediaStreamRunning || record.deviceBusy != 0)) {
    StepTransfer(record);
  }
}

void MediaStreamServerPass() {
  media::PlayerLockScope hold;
  const uint32_t guard = gMediaStreamTable.address() + offsetof(MediaStreamTable, serverGuard);
  // The lock can nest, so it does not keep out a pass started from within a pass; the guard does.
  // Such a call returns without serving anything.
  if (MediaTestAndSet(guard) == 1) {
    for (MediaStream& stream : gMediaStreamTable->streams) {
      if (stream.inUse != 0) MediaStreamServerStep(rex::GuestAddressOf(&stream));
    }
    rex::Store<uint32_t>(guard, 0);
  }
}

REX_FUNC(MediaStreamServerStep);
REX_FUNC(MediaStreamServerPass);
