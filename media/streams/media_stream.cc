// Read-stream records: the table, allocation, set-up, control, queries and
// the waits, which run the media server and the player server until their
// condition holds (or give up after the table's wait limit, reported).
#include "media/streams/media_stream.h"

#include "media/base/guest_record.h"
#include "media/base/media_error.h"
#include "media/device/fs_device.h"
#include "media/player/player_handle.h"
#include "media/player/player_lock.h"
#include "media/server/media_server.h"
#include "media/stream/buffer_calls.h"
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

// Data and free bytes together give the ring's size however full it is: 3000 of data and 5000 free
// make 8000.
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
    if (run_first) MediaServerRun();
    if (done()) return;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The limit is read anew each round, and a limit of 0 gives up at the first test that
    // fails.
    if (rex::kernel::TickCount() - start >= gMediaStreamTable->waitLimitMs) {
      media::NotifyErrorf("media stream: {} of the stream at 0x{:08X} did not complete within {} ms; given up", what,
                          stream, static_cast<uint32_t>(gMediaStreamTable->waitLimitMs));
      return;
    }
    if (!run_first) MediaServerRun();
    MediaPlayerExecServer();
    // Callers stay inside their PlayerLockScope during the whole wait, and the waits call one
    // another, so the lock has to allow nested holds by one thread.
    sdk::sys::SysSleep(0);
  }
}

void ClearTable() {
  for (MediaStream& stream : gMediaStreamTable->streams) media::ClearRecord(stream);
}

}  // namespace

// Only the first set-up clears the records and writes the defaults; a later one just counts, so
// ranges and limits changed in between stay.
int32_t MediaStreamTableInit() {
  MediaStreamTable& table = *gMediaStreamTable;
  if (table.useCount == 0) {
    ClearTable();
    for (int32_t k = 0; k < 4; ++k) table.ranges[k] = kDefaultRanges[k];
    table.retryLimit = kDefaultRetryLimit;
    table.waitLimitMs = kDefaultWaitLimitMs;
    table.serverFlag = 0;
  }
  table.useCount = table.useCount + 1;
  return 1;
}

void MediaStreamTableFinish() {
  MediaStreamTable& table = *gMediaStreamTable;
  // A finish without a matching set-up returns before the count could go below 0.
  if (table.useCount <= 0 || --table.useCount != 0) return;
  ClearTable();
}

// Searches the range for the kind and gives the first free record, or 0 when the range is full.
uint32_t MediaStreamAlloc(uint32_t buffer, int32_t kind) {
  media::PlayerLockScope hold;
  const int32_t range = kind < kMediaStreamHighKind ? 0 : 1;
  // Ranges are stored as pairs of first index and count: range index 1 reads entries 2 and 3, by
  // default 64 and 16, and so searches records 64 to 79. The loop's second bound keeps a changed
  // range inside the table.
  const int32_t first = gMediaStreamTable->ranges[2 * range];
  const int32_t count = gMediaStreamTable->ranges[2 * range + 1];
  for (int32_t index = first; index < first + count && index < kMediaStreamCount; ++index) {
    MediaStream& record = gMediaStreamTable->streams[index];
    if (record.inUse != 0) continue;
    const uint32_t stream = rex::GuestAddressOf(&record);
    MediaStreamSetup(stream, buffer, range);
    return stream;
  }
  return 0;
}

// Writes only the fields listed. The others, such as fileOpen and the pending flags, keep their
// values and are zero only because table set-up and destroy clear the record.
void MediaStreamSetup(uint32_t stream, uint32_t buffer, int32_t range) {
  MediaStream& record = StreamAt(stream);
  record.inUse = 1;
  record.status = kMediaStreamIdle;
  record.reading = 0;
  record.buffer = buffer;
  record.file = 0;
  record.firstSector = 0;
  record.requestBytes = 0;
  record.sizeSectors = 0;
  record.readLimit = kMediaStreamDefaultReadLimit;
  record.endMark = record.sizeSectors;
  record.paused = 0;
  record.position = 0;
  record.sectorLimit = kMediaStreamNoLimit;
  // Without a buffer the three sizes stay as they are until MediaStreamSetBuffer fills them in.
  if (buffer != 0) record.capacity = record.largestRegion = record.fillTarget = BufferCapacity(buffer);
  record.fromFirstRange = range == 0 ? 1 : 0;
}

// Stops, closes and only then clears, since clearing resets inUse and offers the record to the
// next allocation.
void MediaStreamDestroy(uint32_t stream) {
  if (stream == 0) return;
  media::PlayerLockScope hold;
  MediaStreamStopWait(stream);
  MediaStreamClose(stream);
  media::ClearRecord(StreamAt(stream));
}

void MediaStreamSetBuffer(uint32_t stream, uint32_t buffer) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  record.buffer = buffer;
  // This also resets the fill target and the largest region to the full ring, so
  // MediaStreamSetFill has to come after it.
  record.capacity = record.largestRegion = record.fillTarget = BufferCapacity(buffer);
}

int32_t MediaStreamSetFill(uint32_t stream, int32_t fill_target, int32_t largest_region) {
  media::PlayerLockScope hold;
  StreamAt(stream).fillTarget = fill_target;
  StreamAt(stream).largestRegion = largest_region;
  return 1;
}

int32_t MediaStreamSetReadLimit(uint32_t stream, int32_t sectors) {
  media::PlayerLockScope hold;
  StreamAt(stream).readLimit = sectors;
  return 1;
}

void MediaStreamSetEnd(uint32_t stream, int32_t sector) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  // A negative sector stands for the end of the stream. The size is copied at this moment, so a
  // later open request with another size does not move the mark.
  record.endMark = sector < 0 ? record.sizeSectors.Get() : sector;
}

void MediaStreamSetEndCallback(uint32_t stream, uint32_t function, uint32_t user_word) {
  media::PlayerLockScope hold;
  StreamAt(stream).endCallback = function;
  StreamAt(stream).endUser = user_word;
}

int32_t MediaStreamSetPosition(uint32_t stream, int32_t sector) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  // A sector past the end is held at the size: 150 in a stream of 100 sectors becomes 100, which
  // is also what the caller gets back.
  record.position = sector > record.sizeSectors ? record.sizeSectors.Get() : sector;
  return record.position;
}

void MediaStreamSetPause(uint32_t stream, int32_t flag) {
  media::PlayerLockScope hold;
  StreamAt(stream).paused = static_cast<uint8_t>(flag);
}

// Only notes the request; openPending stays set until the open has been dealt with by the serving
// side, which MediaStreamOpenWait waits for.
void MediaStreamRequestOpen(uint32_t stream, uint32_t name, uint32_t open_argument, int32_t first_sector,
                            int64_t bytes) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  record.name = name;
  record.openArgument = open_argument;
  record.firstSector = first_sector;
  record.requestBytes = bytes;
  // Rounds up, so a single byte takes one sector and one byte more than a full sector takes two.
  // Zero bytes give zero sectors, which MediaStreamStartCounted treats as complete.
  record.sizeSectors = static_cast<int32_t>((bytes + kMediaSectorBytes - 1) / kMediaSectorBytes);
  record.openPending = 1;
}

int32_t MediaStreamStart(uint32_t stream) { return MediaStreamStartCounted(stream, kMediaStreamNoLimit); }

// Begins a new run with fresh delivery and retry counts. A stream of zero sectors goes straight to
// complete, as there is nothing to read.
int32_t MediaStreamStartCounted(uint32_t stream, int32_t sectors) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  record.delivered = 0;
  record.retries = 0;
  record.status = record.sizeSectors == 0 ? kMediaStreamComplete : kMediaStreamRunning;
  if (record.reading != 0) {
    // The read in flight belongs to the run before this start: it is given
    // back to the free side when it settles, so the ring loses nothing.
    record.discardRead = 1;
  } else {
    record.regionAddress = 0;
    record.regionLength = 0;
  }
  record.started = 1;
  record.sectorLimit = sectors;
  return 1;
}

// Idle at once unless a running stream has a read in flight. In that case only stopPending is set
// and the status stays running, so a caller that needs the stream idle uses MediaStreamStopWait.
void MediaStreamStop(uint32_t stream) {
  media::PlayerLockScope hold;
  MediaStream& record = StreamAt(stream);
  if (record.status == kMediaStreamRunning) {
    MediaFsDevCancel(record.file);
    if (record.reading != 0) {
      record.stopPending = 1;
      record.started = 0;
      return;
    }
  }
  record.status = kMediaStreamIdle;
}

void MediaStreamRequestClose(uint32_t stream) {
  media::PlayerLockScope hold;
  MediaStreamStop(stream);
  MediaStream& record = StreamAt(stream);
  // A close is queued only for an open file; clearing openPending drops an open that has not been
  // carried out yet.
  if (record.fileOpen == 1) record.closePending = 1;
  record.openPending = 0;
  MediaStreamServe(stream);
}

void MediaStreamOpenWait(uint32_t stream, uint32_t name, uint32_t open_argument, int32_t first_sector, int64_t bytes) {
  media::PlayerLockScope hold;
  MediaStreamRequestOpen(stream, name, open_argument, first_sector, bytes);
  MediaStreamServe(stream);
  // Waits for the request to be settled, not for success: MediaStreamTestReady tells afterwards
  // whether a file is open.
  ServeUntil(stream, "the open", true, [&] { return StreamAt(stream).openPending == 0; });
}

void MediaStreamStopWait(uint32_t stream) {
  media::PlayerLockScope hold;
  MediaStreamStop(stream);
  // Tests before it runs a server, so a stream that is already idle returns at once. The status
  // alone is not enough: the region of the last read has to be gone too, or the ring would still
  // have a part in use.
  ServeUntil(stream, "the stop", false, [&] {
    const MediaStream& record = StreamAt(stream);
    return record.status == kMediaStreamIdle && record.regionAddress == 0;
  });
}

// The stop is waited for first, so that no read is in flight when the close is requested. A stream
// that never had a file passes the last test at once.
void MediaStreamClose(uint32_t stream) {
  media::PlayerLockScope hold;
  MediaStreamStopWait(stream);
  MediaStreamRequestClose(stream);
  MediaStreamServe(stream);
  ServeUntil(stream, "the close", false, [&] {
    const MediaStream& record = StreamAt(stream);
    return record.fileOpen == 0 && record.closePending == 0;
  });
}

int32_t MediaStreamGetStatus(uint32_t stream) {
  media::PlayerLockScope hold;
  return StreamAt(stream).status;
}

int32_t MediaStreamGetPosition(uint32_t stream) {
  media::PlayerLockScope hold;
  // Without a file the answer is 0, even when MediaStreamSetPosition has stored another sector.
  return StreamAt(stream).file != 0 ? StreamAt(stream).position.Get() : 0;
}

int32_t MediaStreamGetSize(uint32_t stream) {
  media::PlayerLockScope hold;
  return StreamAt(stream).sizeSectors;
}

int64_t MediaStreamGetRequestSize(uint32_t stream) {
  media::PlayerLockScope hold;
  return StreamAt(stream).requestBytes;
}

int32_t MediaStreamIsReading(uint32_t stream) {
  media::PlayerLockScope hold;
  return StreamAt(stream).reading;
}

// A pending close counts as ready too, so a caller polling for the open does not wait on a stream
// that is going away. Otherwise the open has to be settled and a file be there. Takes no lock.
int32_t MediaStreamTestReady(uint32_t stream) {
  const MediaStream& record = StreamAt(stream);
  return record.closePending != 0 || (record.openPending == 0 && record.fileOpen != 0) ? 1 : 0;
}

// Busy from the open request until the file is closed; after an open that left no file it gives 0.
int32_t MediaStreamTestBusy(uint32_t stream) {
  const MediaStream& record = StreamAt(stream);
  return record.openPending != 0 || record.fileOpen != 0 ? 1 : 0;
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
