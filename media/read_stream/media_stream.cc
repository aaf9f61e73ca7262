// Read-stream records: the table, allocation, set-up, control, queries and
// the waits, which run the media server and the player server until their
// condition holds (or give up after the table's wait limit, reported).
#include "media/read_stream/media_stream.h"

#include "media/base/guest_record.h"
#include "media/base/media_error.h"
#include "media/buffer/buffer_calls.h"
#include "media/device/fs_device.h"
#include "media/os/player_lock.h"
#include "media/player/player_handle.h"
#include "media/read_stream/server_run.h"
#include "rex/cpu/registration.h"
#include "rex/kernel/clock.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(MediaStreamTable, gMediaStreamTable);

namespace {

using media::StreamAt;

// Range 1: records 0-63 for the players; range 2: records 64-79 for the file-read handles.
constexpr int32_t kDefaultRanges[4] = {0, 64, 64, 16};
constexpr int32_t kDefaultRetryLimit = 3;
constexpr uint32_t kDefaultWaitLimitMs = 10000;

// Capacity is not asked for directly but summed from both sides: 12288 bytes of data and 20480
// free make 32768.
int32_t BufferCapacity(uint32_t buffer) {
  return media::BufferBytes(buffer, kMediaLaneData) + media::BufferBytes(buffer, kMediaLaneFree);
}

// Runs the media server and a player pass per round until `done` holds
// (tested before the round's player pass, after its server run when
// `run_first`), yielding between rounds; gives up with a report when the
// table's wait limit has passed.
template <typename Done>
void ServeUntil(uint32_t stream, const char* what, bool run_first, Done done) {
  const uint32_t start = rex::kernel::TickCount();
  for (;;) {
    // An open needs server work before it can finish, so it is tested after the run. Stop and
    // close are tested first and return without a server run when nothing is left to do.
    if (run_first) MediaServerRun();
    if (done()) return;
    if (rex::kernel::TickCount() - start >= gMediaStreamTable->wait_limit_ms) {
      media::NotifyErrorf("media stream: {} of the stream at 0x{:08X} did not complete within {} ms; given up", what,
                          stream, static_cast<uint32_t>(gMediaStreamTable->wait_limit_ms));
      return;
    }
    if (!run_first) MediaServerRun();
    MediaPlayerExecServer();
    sdk::sys::SysSleep(0);
  }
}

void ClearTable() {
  for (MediaStream& stream : gMediaStreamTable->streams) media::ClearRecord(stream);
}

}  // namespace

int32_t MediaStreamTableInit() {
  MediaStreamTable& table = *gMediaStreamTable;
  // Defaults are written only while the count is 0, so a nested set-up keeps any limits changed
  // since the first.
  if (table.use_count == 0) {
    ClearTable();
    for (int32_t k = 0; k < 4; ++k) table.ranges[k] = kDefaultRanges[k];
    table.retry_limit = kDefaultRetryLimit;
    table.wait_limit_ms = kDefaultWaitLimitMs;
    table.server_flag = 0;
  }
  table.use_count = table.use_count + 1;
  return 1;
}

void MediaStreamTableFinish() {
  MediaStreamTable& table = *gMediaStreamTable;
  if (table.use_count <= 0 || --table.use_count != 0) return;
  // This clears records without stopping or closing anything, so streams must be destroyed before
  // the last finish.
  ClearTable();
}

uint32_t MediaStreamAlloc(uint32_t buffer, int32_t kind) {
  // The lock covers both the search and MediaStreamSetup, which sets in_use, so two callers cannot
  // claim the same record.
  media::PlayerLockScope hold;
  // The index here is 0 or 1 for the ranges documented as 1 and 2. Kind 256 gives index 1, whose
  // pair 64 and 16 covers records 64 to 79.
  const int32_t range = kind < kMediaStreamHighKind ? 0 : 1;
  const int32_t first = gMediaStreamTable->ranges[2 * range];
  const int32_t count = gMediaStreamTable->ranges[2 * range + 1];
  // The second bound keeps the search inside the array even if the configured ranges reach past
  // it.
  for (int32_t index = first; index < first + count && index < kMediaStreamCount; ++index) {
    MediaStream& record = gMediaStreamTable->streams[index];
    if (record.in_use != 0) continue;
    const uint32_t stream = rex::GuestAddressOf(&record);
    MediaStreamSetup(stream, buffer, range);
    return stream;
  }
  return 0;
}

// Fields not set here, such as open_pending and file_open, rely on the record having been cleared
// by the table set-up or by MediaStreamDestroy.
void MediaStreamSetup(uint32_t stream, uint32_t buffer, int32_t range) {
  MediaStream& record = StreamAt(stream);
  record.in_use = 1;
  record.status = kMediaStreamIdle;
  record.reading = 0;
  record.buffer = buffer;
  record.file = 0;
  record.first_sector = 0;
  record.request_bytes = 0;
  record.size_sectors = 0;
  record.read_limit = kMediaStreamDefaultReadLimit;
  record.end_mark = record.size_sectors;
  record.paused = 0;
  record.position = 0;
  record.sector_limit = kMediaStreamNoLimit;
  // With the fill target equal to the capacity, reads go on until the buffer has no free bytes.
  // Without a buffer the three limits stay as they were until MediaStreamSetBuffer supplies them.
  if (buffer != 0) record.capacity = record.largest_region = record.fill_target = BufferCapacity(buffer);
  record.from_first_range = range == 0 ? 1 : 0;
}

void MediaStreamDestroy(uint32_t stream) {
  if (stream == 0) return;
  media::PlayerLockScope hold;
  MediaStreamStopWait(stream);
  MediaStreamClose(stream);
  // Clearing comes last because it also resets in_use, which offers the record to MediaStreamAlloc
  // again.
  media::ClearRecord(StreamAt(stream));
}

void MediaStreamSetBuffer(uint32_t stream, uint32_t buffer) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  record.buffer = buffer;
  // Attaching a buffer overwrites both fill limits, so MediaStreamSetFill has to be called
  // afterwards.
  record.capacity = record.largest_region = record.fill_target = BufferCapacity(buffer);
}

int32_t MediaStreamSetFill(uint32_t stream, int32_t fill_target, int32_t largest_region) {
  media::PlayerLockScope hold;
  StreamAt(stream).fill_target = fill_target;
  StreamAt(stream).largest_region = largest_region;
  return 1;
}

int32_t MediaStreamSetReadLimit(uint32_t stream, int32_t sectors) {
  media::PlayerLockScope hold;
  StreamAt(stream).read_limit = sectors;
  return 1;
}

void MediaStreamSetEnd(uint32_t stream, int32_t sector) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  // A negative sector means the size known now: with 100 sectors, -1 sets the mark to 100. A later
  // open request changes the size but does not move the mark.
  record.end_mark = sector < 0 ? record.size_sectors.Get() : sector;
}

void MediaStreamSetEndCallback(uint32_t stream, uint32_t function, uint32_t user_word) {
  media::PlayerLockScope hold;
  StreamAt(stream).end_callback = function;
  StreamAt(stream).end_user = user_word;
}

int32_t MediaStreamSetPosition(uint32_t stream, int32_t sector) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  // Sector 150 of a 100-sector stretch becomes 100, and the caller gets the value actually stored.
  // Before the first open request the size is 0, so any positive sector becomes 0.
  record.position = sector > record.size_sectors ? record.size_sectors.Get() : sector;
  return record.position;
}

void MediaStreamSetPause(uint32_t stream, int32_t flag) {
  media::PlayerLockScope hold;
  StreamAt(stream).paused = static_cast<uint8_t>(flag);
}

// Nothing is opened here; the request waits in the record for a service step. The name is kept as
// an address, so the string must outlive the call until the open has used it.
void MediaStreamRequestOpen(uint32_t stream, uint32_t name, uint32_t open_argument, int32_t first_sector,
                            int64_t bytes) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  record.name = name;
  record.open_argument = open_argument;
  record.first_sector = first_sector;
  record.request_bytes = bytes;
  // A partial sector counts as a whole one: 5000 bytes give 7047 / 2048 = 3 sectors, while 4096
  // give exactly 2. The whole-file value gives 0x7FFFFFFF, which still fits the field.
  record.size_sectors = static_cast<int32_t>((bytes + kMediaSectorBytes - 1) / kMediaSectorBytes);
  record.open_pending = 1;
}

int32_t MediaStreamStart(uint32_t stream) { return MediaStreamStartCounted(stream, kMediaStreamNoLimit); }

// The position is left alone, so a start continues from where the stream stands; only the byte
// count and the retries begin again.
int32_t MediaStreamStartCounted(uint32_t stream, int32_t sectors) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  record.delivered = 0;
  record.retries = 0;
  // An empty stretch has nothing to transfer and is complete at once.
  record.status = record.size_sectors == 0 ? kMediaStreamComplete : kMediaStreamRunning;
  if (record.reading != 0) {
    // The read in flight belongs to the run before this start: it is given
    // back to the free side when it settles, so the ring loses nothing.
    record.discard_read = 1;
  } else {
    // The region may be forgotten only when no read is in flight, as a pending read still needs it
    // to give its bytes back.
    record.region_address = 0;
    record.region_length = 0;
  }
  // A stop still waiting for its read keeps stop_pending; this flag records that a start came
  // after it.
  record.started = 1;
  record.sector_limit = sectors;
  return 1;
}

void MediaStreamStop(uint32_t stream) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  if (record.status == kMediaStreamRunning) {
    MediaFsDevCancel(record.file);
    // The device may still be writing into the region, so the stop cannot finish here. The status
    // stays running and the flags leave the rest to a later service step.
    if (record.reading != 0) {
      record.stop_pending = 1;
      record.started = 0;
      return;
    }
  }
  // Finished and failed streams also return to idle here, so their outcome has to be read before
  // the stop.
  record.status = kMediaStreamIdle;
}

void MediaStreamRequestClose(uint32_t stream) {
  media::PlayerLockScope hold;
  MediaStreamStop(stream);
  MediaStream& record = StreamAt(stream);
  // Only an open file needs closing; otherwise dropping a pending open is all there is to do.
  if (record.file_open == 1) record.close_pending = 1;
  record.open_pending = 0;
  // One service step runs now, so the close need not wait for the next server pass to begin.
  MediaStreamServe(stream);
}

void MediaStreamOpenWait(uint32_t stream, uint32_t name, uint32_t open_argument, int32_t first_sector, int64_t bytes) {
  media::PlayerLockScope hold;
  MediaStreamRequestOpen(stream, name, open_argument, first_sector, bytes);
  MediaStreamServe(stream);
  // Only the pending flag is tested, not whether a file is open, so the caller has to check the
  // outcome itself.
  ServeUntil(stream, "the open", true, [&] { return StreamAt(stream).open_pending == 0; });
}

void MediaStreamStopWait(uint32_t stream) {
  media::PlayerLockScope hold;
  MediaStreamStop(stream);
  ServeUntil(stream, "the stop", false, [&] {
    const MediaStream& record = StreamAt(stream);
    // Idle alone is not enough. A restart on an empty stretch during a read is complete at once,
    // and a stop then makes it idle while the old read still holds its region.
    return record.status == kMediaStreamIdle && record.region_address == 0;
  });
}

void MediaStreamClose(uint32_t stream) {
  media::PlayerLockScope hold;
  // Waiting for the stop first means the close request normally finds no read in flight.
  MediaStreamStopWait(stream);
  MediaStreamRequestClose(stream);
  MediaStreamServe(stream);
  ServeUntil(stream, "the close", false, [&] {
    const MediaStream& record = StreamAt(stream);
    // A stream that was never opened passes this test at once.
    return record.file_open == 0 && record.close_pending == 0;
  });
}

int32_t MediaStreamGetStatus(uint32_t stream) {
  media::PlayerLockScope hold;
  return StreamAt(stream).status;
}

int32_t MediaStreamGetPosition(uint32_t stream) {
  media::PlayerLockScope hold;
  // Without an open file the answer is 0, even if a position is stored.
  return StreamAt(stream).file != 0 ? StreamAt(stream).position.Get() : 0;
}

int32_t MediaStreamGetSize(uint32_t stream) {
  media::PlayerLockScope hold;
  return StreamAt(stream).size_sectors;
}

int64_t MediaStreamGetRequestSize(uint32_t stream) {
  media::PlayerLockScope hold;
  return StreamAt(stream).request_bytes;
}

int32_t MediaStreamIsReading(uint32_t stream) {
  media::PlayerLockScope hold;
  return StreamAt(stream).reading;
}

int32_t MediaStreamTestReady(uint32_t stream) {
  const MediaStream& record = StreamAt(stream);
  // A pending close also counts as ready, so 1 does not prove that the file can be read. An open
  // still pending gives 0 unless a close is pending too.
  return record.close_pending != 0 || (record.open_pending == 0 && record.file_open != 0) ? 1 : 0;
}

int32_t MediaStreamTestBusy(uint32_t stream) {
  const MediaStream& record = StreamAt(stream);
  // This holds from the open request until the file is closed, whether or not data is moving.
  return record.open_pending != 0 || record.file_open != 0 ? 1 : 0;
}

REX_FUNC(MediaStreamTableInit);
REX_FUNC(MediaStreamTableFinish);
REX_FUNC(MediaStreamAlloc);
REX_FUNC(MediaStreamSetup);
REX_FUNC(MediaStreamDestroy);
REX_FUNC(MediaStreamSetBuffer);
REX_FUNC(MediaStreamSetFill);
REX_FUNC(MediaStreamSetReadLimit);
REX_FUNC(MediaStreamSetEnd);
REX_FUNC(MediaStreamSetEndCallback);
REX_FUNC(MediaStreamSetPosition);
REX_FUNC(MediaStreamSetPause);
REX_FUNC(MediaStreamRequestOpen);
REX_FUNC(MediaStreamStart);
REX_FUNC(MediaStreamStartCounted);
REX_FUNC(MediaStreamStop);
REX_FUNC(MediaStreamRequestClose);
REX_FUNC(MediaStreamOpenWait);
REX_FUNC(MediaStreamStopWait);
REX_FUNC(MediaStreamClose);
REX_FUNC(MediaStreamGetStatus);
REX_FUNC(MediaStreamGetPosition);
REX_FUNC(MediaStreamGetSize);
REX_FUNC(MediaStreamGetRequestSize);
REX_FUNC(MediaStreamIsReading);
REX_FUNC(MediaStreamTestReady);
REX_FUNC(MediaStreamTestBusy);
