// One service step of a read stream (its stop, close and open requests, the
// measuring of an opened file, and one transfer step), and the three server
// levels of the media server run that serve the file devices and the streams.
#include <algorithm>

#include "media/base/media_player_errors.h"
#include "media/buffer/buffer_calls.h"
#include "media/device/fs_device.h"
#include "media/os/player_lock.h"
#include "media/os/server_registry.h"
#include "media/platform_fs/copy_requests.h"
#include "media/read_stream/media_stream.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

using media::StreamAt;

// A signed copy of the sector size, so that products and quotients with the signed counts below
// stay signed.
constexpr int32_t kSectorBytes = static_cast<int32_t>(kMediaSectorBytes);

// Rounds up: one byte past three whole sectors gives 4, and 0 bytes gives 0.
int64_t SectorsOf(int64_t bytes) { return (bytes + kSectorBytes - 1) / kSectorBytes; }

// The handle leaves the record before the close call, so a second call finds 0 and does nothing.
void CloseFile(MediaStream& record) {
  if (const uint32_t file = record.file; file != 0) {
    record.file = 0;
    MediaFsDevClose(file);
  }
}

// Clearing both open marks keeps MediaStreamServe from repeating the open or starting a transfer;
// the error status is what remains to be seen.
void Fail(MediaStream& record, const char* message) {
  MediaPlayerErrorDetailText(message, record.name);
  CloseFile(record);
  record.file_open = 0;
  record.open_pending = 0;
  record.status = kMediaStreamError;
}

// The file's size in bytes: from the end position for an open argument, else the size queries.
int64_t FileBytes(const MediaStream& record) {
  const uint32_t file = record.file;
  if (record.open_argument != 0) {
    // The end position counts sectors, so this size is a whole number of sectors. The second seek
    // puts the file back at its start.
    MediaFsSeek(file, 0, 2);
    const int64_t sectors = MediaFsDevTell(file);
    MediaFsSeek(file, 0, 0);
    return sectors * kSectorBytes;
  }
  const int64_t bytes = MediaFsDevGetSize(file);
  // A negative answer means the handle could not tell its size, and the path is asked instead; 0
  // is taken as a real size.
  return bytes >= 0 ? bytes : MediaFsDevSizeByPath(record.name);
}

// Takes the measured file: a whole-file request becomes the file, and the stretch is cut to it.
void Measure(uint32_t stream) {
  MediaStream& record = StreamAt(stream);
  const int64_t bytes = FileBytes(record);
  // The count is limited while still 64 bits wide, before it is narrowed.
  const auto sectors = static_cast<int32_t>(std::min<int64_t>(SectorsOf(bytes), kMediaStreamNoLimit));
  if (static_cast<uint64_t>(record.request_bytes.Get()) == kMediaStreamWholeFile) {
    record.request_bytes = bytes;
    record.size_sectors = sectors;
  }
  // In a file of 100 sectors, a stretch of 20 from sector 90 is cut to 10. One that starts at 120
  // is moved to 100 and gets length 0, which MayRead later ends as complete. The sum is 64-bit so
  // that a large request cannot overflow it.
  if (record.first_sector > sectors) record.first_sector = sectors;
  if (int64_t{record.first_sector} + record.size_sectors > sectors) {
    record.size_sectors = sectors - record.first_sector;
    record.request_bytes = int64_t{record.size_sectors} * kSectorBytes;
  }
  MediaStreamSetPosition(stream, 0);
  record.open_pending = 0;
}

// The open request; false when the step ends here.
bool StepOpen(uint32_t stream) {
  MediaStream& record = StreamAt(stream);
  if (record.file_open == 0) {
    record.file_open = 1;
    if (record.file == 0) record.file = MediaFsDevOpen(record.name, record.open_argument, 0);
    if (record.file == 0) {
      Fail(record, "media stream: the file could not be opened: ");
      return false;
    }
  }
  if (MediaFsDevIsReady(record.file) != 0) Measure(stream);
  // Tested after the measuring, so that an error left on the device by the size queries also ends
  // the open.
  if (MediaFsDeviceStatus(record.file) == kMediaFsError) {
    Fail(record, "media stream: the device failed while the file was opened: ");
    return false;
  }
  return true;
}

// Gives the region back unfilled. The record forgets it afterwards, so that it cannot be returned
// twice.
void ReturnRegion(MediaStream& record) {
  rex::GuestLocal<MediaChunk> region;
  region->data = record.region_address;
  region->length = record.region_length;
  media::BufferReturn(record.buffer, kMediaLaneFree, region.address());
  record.region_address = 0;
  record.region_length = 0;
}

// A retry leaves status and position alone, so the next step reads the same sectors again. With a
// limit of 3, three failures in a row are retried and the fourth is an error; a negative limit
// sets no bound on the count.
void RetryOrFail(MediaStream& record) {
  const int32_t limit = gMediaStreamTable->retry_limit;
  if (MediaFsDevCanRetry(record.file) == 0 || (limit >= 0 && record.retries >= limit)) {
    record.status = kMediaStreamError;
    return;
  }
  if (record.retries < kMediaStreamNoLimit) record.retries = record.retries + 1;
}

// A read the device completed: its sectors go to the data side, the rest of the region back to the free side.
void Commit(uint32_t stream) {
  MediaStream& record = StreamAt(stream);
  const int32_t bytes = record.read_sectors * kSectorBytes;
  rex::GuestLocal<MediaChunk> region;
  rex::GuestLocal<MediaChunk> head;
  rex::GuestLocal<MediaChunk> rest;
  region->data = record.region_address;
  region->length = record.region_length;
  // If a region of 10 sectors received 6, the head holds those 6 and the rest holds the 4 that
  // were not used.
  MediaChunkSplit(region.address(), bytes, head.address(), rest.address());
  media::BufferAdd(record.buffer, kMediaLaneData, head.address());
  media::BufferReturn(record.buffer, kMediaLaneFree, rest.address());
  // Delivered counts bytes, while position counts sectors from the start of the stretch.
  record.delivered = record.delivered + bytes;
  record.position = record.position + record.read_sectors;
  record.region_address = 0;
  record.region_length = 0;
  // Equality is enough because ReadSize cuts a read at the mark, so the position lands on it. The
  // callback runs with the region and position already settled, but before the status is updated.
  if (record.position == record.end_mark && record.end_callback != 0) {
    rex::GuestCall(record.end_callback, static_cast<uint32_t>(record.end_user));
  }
  if (record.position >= record.size_sectors) {
    record.status = kMediaStreamComplete;
  } else if (record.sector_limit < kMediaStreamNoLimit &&
             static_cast<uint32_t>(record.sector_limit.Get()) <=
                 static_cast<uint32_t>(record.delivered.Get()) / kMediaSectorBytes) {
    record.status = kMediaStreamComplete;
  }
  // Only failures in a row count towards the retry limit.
  record.retries = 0;
}

// Settles the read in flight; false while it still runs.
bool Settle(uint32_t stream, int32_t device_status) {
  MediaStream& record = StreamAt(stream);
  if (device_status != kMediaFsComplete && device_status != kMediaFsError) return false;
  record.reading = 0;
  // A discarded read returns its whole region and moves neither position nor retry count, whether
  // the device completed or failed.
  if (record.discard_read != 0) {
    record.discard_read = 0;
    ReturnRegion(record);
    return true;
  }
  if (device_status == kMediaFsComplete) {
    Commit(stream);
  } else {
    ReturnRegion(record);
    RetryOrFail(record);
  }
  return true;
}

// The sectors of the next read: the free region's whole sectors, cut at the end
// mark, the end of the stretch and the largest read.
int32_t ReadSize(const MediaStream& record, int32_t region_length) {
  // With 20 free sectors, 12 to the end mark, 30 to the end of the stretch and a read limit of 16,
  // the result is 12.
  int32_t sectors = region_length / kSectorBytes;
  for (const int32_t bound :
       {record.end_mark - record.position, record.size_sectors - record.position, record.read_limit.Get()}) {
    if (sectors >= bound) sectors = bound;
  }
  return sectors;
}

// Whether a new read may start now; clears the in-flight mark when not.
bool MayRead(MediaStream& record) {
  if (record.paused == 1 || record.stop_pending == 1) return false;
  // An empty stretch completes here without a read.
  if (record.size_sectors == 0) {
    record.read_sectors = 0;
    record.status = kMediaStreamComplete;
    return false;
  }
  const uint32_t buffer = record.buffer;
  if (buffer == 0 || rex::Load<uint32_t>(buffer) == 0) return false;
  // Whatever is not free counts as filled. With capacity 100 and target 80, 30 free bytes mean 70
  // filled and a read may start; 20 free bytes mean 80 and it may not.
  return record.capacity - media::BufferBytes(buffer, kMediaLaneFree) < record.fill_target;
}

}  // namespace

// Settles the read in flight and, in the same step, may start the next. While a read runs, the
// record holds the region taken for it, and that region is in neither lane.
void MediaStreamTransfer(uint32_t stream) {
  MediaStream& record = StreamAt(stream);
  const int32_t device_status = MediaFsDeviceStatus(record.file);
  if (record.reading == 1 && !Settle(stream, device_status)) return;
  // Settling can complete or fail the stream, so the status is tested after it and before a new
  // region is taken.
  if (record.status == kMediaStreamError || record.status != kMediaStreamRunning) return;
  record.region_address = 0;
  record.region_length = 0;
  record.reading = 1;
  if (!MayRead(record)) {
    record.reading = 0;
    return;
  }
  rex::GuestLocal<MediaChunk> region;
  // From here the region must either stay in the record for Settle or go back through
  // ReturnRegion, or the buffer loses that space.
  media::BufferTake(record.buffer, kMediaLaneFree, record.largest_region, region.address());
  int32_t sectors = ReadSize(record, region->length);
  MediaFsSeek(record.file, record.first_sector + record.position, 0);
  if (record.sector_limit != kMediaStreamNoLimit) {
    // A limit of 50 sectors with 48 delivered leaves 2 for this read.
    const int32_t left = record.sector_limit - record.delivered / kSectorBytes;
    if (sectors >= left) sectors = left;
  }
  const int32_t accepted = MediaFsDevRead(record.file, sectors, region->data);
  // The accepted count may differ from the one asked for, and Commit advances by this one.
  record.read_sectors = accepted;
  record.region_address = region->data;
  record.region_length = region->length;
  if (accepted > 0) return;
  ReturnRegion(record);
  record.reading = 0;
  // A read that was not accepted is simply tried again in a later step; it uses up a retry only
  // when the device reports an error.
  if (MediaFsDeviceStatus(record.file) == kMediaFsError) RetryOrFail(record);
}

void MediaStreamServe(uint32_t stream) {
  MediaStream& record = StreamAt(stream);
  // Requests wait until no read is in flight, because the device may still be filling the region.
  // Stop, close and open are taken in this order, so that requests pending together drop the old
  // file before the new one is opened.
  if (record.reading == 0) {
    if (record.stop_pending == 1) {
      record.stop_pending = 0;
      if (record.started == 0) record.status = kMediaStreamIdle;
    }
    if (record.close_pending == 1) {
      CloseFile(record);
      record.close_pending = 0;
      record.file_open = 0;
    }
    if (record.open_pending == 1 && !StepOpen(stream)) return;
    if (record.started == 1) record.started = 0;
  }
  if (record.status == kMediaStreamRunning && record.file_open == 1 && record.open_pending == 0) {
    MediaStreamTransfer(stream);
  }
}

void MediaStreamServer() {
  media::PlayerLockScope hold;
  const uint32_t flag = gMediaStreamTable.address() + offsetof(MediaStreamTable, server_flag);
  // A result of 0 means a pass is already under way, and this call leaves without touching the
  // flag.
  if (MediaTestAndSet(flag) == 0) return;
  for (MediaStream& stream : gMediaStreamTable->streams) {
    if (stream.in_use == 1) MediaStreamServe(rex::GuestAddressOf(&stream));
  }
  rex::Store<uint32_t>(flag, 0);
}

void MediaFsServeDevicesLocked() {
  media::PlayerLockScope hold;
  MediaFsDevServeAll();
}

// Takes no lock itself; MediaServerRun calls it with the player lock held.
void MediaFsPollLevel() {
  MediaFsPlatformService();
  MediaFsDevIdleAll();
}

REX_FUNC(MediaStreamServe);
REX_FUNC(MediaStreamTransfer);
REX_FUNC(MediaStreamServer);
REX_FUNC(MediaFsServeDevicesLocked);
REX_FUNC(MediaFsPollLevel);
