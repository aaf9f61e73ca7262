/*
 * Reads files for guest callers through handles that are guest addresses of records in one fixed
 * table. An open only puts a request to the handle's stream; a read wraps the destination in a
 * stream buffer and starts a counted transfer. MediaFsHandleService later copies the stream's
 * status back, moves the position and releases the buffer, so callers poll for the outcome. The
 * Core functions and the handle helpers take no lock themselves; the public wrappers take the
 * player lock before calling them.
 */
#include "media/file_handle/fs_handle.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "media/base/guest_record.h"
#include "media/base/media_player_errors.h"
#include "media/buffer/stream_buffer.h"
#include "media/os/player_lock.h"
#include "media/player/player_handle.h"
#include "media/read_stream/media_stream.h"
#include "media/read_stream/server_run.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaFsHandleTable, gMediaFsHandles);

namespace {

int32_t g_handle_chunk = kMediaFsHandleChunk;

MediaFsHandle* FsHandleAt(uint32_t handle) { return rex::GuestPtr<MediaFsHandle>(handle); }

// Progress counts from handle.position, so the result is right only while that field still holds
// the transfer's first sector. With position 10 and the stream at 14 it gives 4; once position has
// moved to 14 it would give 0.
int32_t SectorsDone(const MediaFsHandle& handle) { return MediaStreamGetPosition(handle.stream) - handle.position; }

}  // namespace

// A begin raises the counter of its code, and an end stores that count without raising it, so the
// two can be matched: the third read after a reset writes count 3 in both phases. Calls that
// return early can leave a begin with no end.
void MediaFsTrace(int32_t code, int32_t phase, uint32_t word1, uint32_t word2, uint32_t word3) {
  MediaFsTraceRing& trace = gMediaFsHandles->trace;
  // The mask acts as a modulo because the ring size is a power of two: code 4 uses slot 4, and a
  // code of 20 would share it.
  const int32_t slot = code & (kMediaFsTraceSize - 1);
  if (phase == 0) trace.counters[slot] = static_cast<uint16_t>(trace.counters[slot] + 1);
  MediaFsTraceRecord& record = trace.records[trace.write_index];
  record.code = static_cast<uint8_t>(code);
  record.phase = static_cast<uint8_t>(phase);
  record.begin_count = trace.counters[slot];
  record.words[0] = word1;
  record.words[1] = word2;
  record.words[2] = word3;
  trace.write_index = (trace.write_index + 1) % kMediaFsTraceSize;
}

void MediaFsSetHandleChunk(int32_t sectors) { g_handle_chunk = sectors; }

// Does not claim the slot it finds: a second call before in_use is set returns the same address.
// Gives 0 when the table is full.
uint32_t MediaFsHandleFindFree() {
  for (MediaFsHandle& handle : gMediaFsHandles->handles) {
    if (handle.in_use == 0) return rex::GuestAddressOf(&handle);
  }
  return 0;
}

uint32_t MediaFsHandleAlloc() {
  const uint32_t address = MediaFsHandleFindFree();
  if (address == 0) {
    media::PlayerError("media fs: all 16 file-read handles are in use");
    return 0;
  }
  // The stream is taken before the record is touched, so a failure here leaves the slot free with
  // nothing to undo.
  const uint32_t stream = MediaStreamAlloc(0, kMediaStreamHighKind);
  if (stream == 0) {
    media::PlayerError("media fs: no stream record is free");
    return 0;
  }
  MediaFsHandle& handle = *FsHandleAt(address);
  handle.stream = stream;
  handle.sectors_done = 0;
  handle.status = kMediaFsStatusIdle;
  handle.transfer_start = 0;
  handle.transfer_sectors = 0;
  // The chunk is copied per handle, so a later MediaFsSetHandleChunk does not alter handles
  // already allocated.
  handle.chunk = g_handle_chunk;
  handle.stream_buffer = 0;
  handle.stop_requested = 0;
  handle.in_use = 1;
  return address;
}

void MediaFsHandleStartOpen(uint32_t address, uint32_t path, uint32_t mode) {
  MediaFsHandle& handle = *FsHandleAt(address);
  handle.open_mode = mode;
  handle.position = 0;
  // The size stays unknown until MediaFsSectorCountCore is asked for it; until then reads are not
  // clipped to the end of the file.
  handle.size = kMediaFsUnknownSize;
  MediaStreamRequestOpen(handle.stream, path, mode, 0, kMediaStreamWholeFile);
}

// Returns before the file is open. The handle is usable at once, but the caller has to poll
// MediaFsIsOpen or the status to learn how the open went.
uint32_t MediaFsOpenStart(uint32_t path, uint32_t mode) {
  media::PlayerLockScope hold;
  if (path == 0) {
    media::PlayerError("media fs open: null path");
    return 0;
  }
  MediaFsTrace(kMediaFsTraceOpen, 0, path, mode, 0xFFFFFFFF);
  const uint32_t handle = MediaFsHandleAlloc();
  if (handle != 0) MediaFsHandleStartOpen(handle, path, mode);
  MediaFsTrace(kMediaFsTraceOpen, 1, path, mode, 0xFFFFFFFF);
  return handle;
}

// Blocks until the open succeeds or fails. The lock is not held across the loop: the status and
// open tests take it for themselves, and only the close after an error takes it here, because
// MediaFsCloseCore does not.
uint32_t MediaFsOpen(uint32_t path, uint32_t mode) {
  const uint32_t handle = MediaFsOpenStart(path, mode);
  if (handle == 0) return 0;
  for (;;) {
    MediaServerExec();
    if (MediaFsGetStatus(handle) == kMediaFsStatusError) {
      media::PlayerLockScope hold;
      MediaFsCloseCore(handle);
      return 0;
    }
    if (MediaFsIsOpen(handle) == 1) return handle;
    MediaServerWaitTick();
  }
}

void MediaFsHandleReleaseBuffer(uint32_t address) {
  MediaFsHandle& handle = *FsHandleAt(address);
  const uint32_t buffer = handle.stream_buffer;
  if (buffer == 0) return;
  // The field is emptied before the destroy call, so the handle never points at a destroyed buffer
  // and a repeated release does nothing.
  handle.stream_buffer = 0;
  rex::GuestVirtualCall(buffer, kMediaBufDestroy);
}

// Returns the sectors actually started, or 0 when nothing is left. With a known size of 10 and
// position 8, a request for 5 starts 2; at position 10 it starts none and the handle is complete
// at once.
int32_t MediaFsHandleStartTransfer(uint32_t address, int32_t sectors) {
  MediaFsHandle& handle = *FsHandleAt(address);
  const uint32_t stream = handle.stream;
  // A stream still at work is stopped first, since its buffer, limit and position are about to be
  // replaced.
  if (MediaStreamGetStatus(stream) != kMediaStreamIdle) MediaStreamStopWait(stream);
  handle.transfer_start = handle.position + handle.base_sector;
  int32_t count = sectors;
  if (handle.size != kMediaFsUnknownSize) count = std::min<int32_t>(count, handle.size - handle.position);
  handle.transfer_sectors = count;
  handle.sectors_done = 0;
  int32_t result = 0;
  if (count > 0) {
    MediaStreamSetEnd(stream, -1);
    MediaStreamSetBuffer(stream, handle.stream_buffer);
    MediaStreamSetReadLimit(stream, handle.chunk);
    handle.stop_requested = 0;
    handle.status = kMediaFsStatusRunning;
    MediaStreamSetPause(stream, 0);
    MediaStreamSetPosition(stream, handle.position);
    MediaStreamStartCounted(stream, count);
    result = count;
  } else {
    handle.status = kMediaFsStatusComplete;
  }
  MediaServerRun();
  return result;
}

// Gives the sectors started, 0 if a transfer is already running or there is nothing to read, -1
// for a failed stream or a buffer still attached, -2 if no stream buffer could be made, and -3 for
// bad arguments. A 0 therefore does not by itself mean end of file; the status tells the cases
// apart.
int32_t MediaFsReadCore(uint32_t address, int32_t sectors, uint32_t destination) {
  MediaFsTrace(kMediaFsTraceRead, 0, address, static_cast<uint32_t>(sectors), destination);
  // The sector limit keeps the byte count within a signed 32-bit value: 0xFFFFF sectors of 2048
  // bytes are 0x7FFFF800, while 0x100000 would overflow.
  if (address == 0 || sectors < 0 || sectors >= kMediaFsReadLimit || destination == 0) {
    media::PlayerError("media fs read: null handle, bad sector count or null destination");
    return -3;
  }
  MediaFsHandle& handle = *FsHandleAt(address);
  if (handle.status == kMediaFsStatusRunning) return 0;
  // A busy stream is accepted, so a read may be issued while the open is still under way. Neither
  // busy nor ready means that the open did not succeed.
  if (MediaStreamTestBusy(handle.stream) == 0 && MediaStreamTestReady(handle.stream) == 0) {
    handle.status = kMediaFsStatusError;
    return -1;
  }
  if (handle.stream_buffer != 0) {
    media::PlayerError("media fs read: a stream buffer of an earlier transfer is still attached");
    return -1;
  }
  const uint32_t buffer = MediaSbufCreate(destination, sectors * static_cast<int32_t>(kMediaSectorBytes), 0);
  if (buffer == 0) return -2;
  handle.stream_buffer = buffer;
  handle.destination = destination;
  handle.byte_count = sectors * static_cast<int32_t>(kMediaSectorBytes);
  const int32_t started = MediaFsHandleStartTransfer(address, sectors);
  // Nothing was started, so no service pass would release the buffer, and the next read would be
  // refused because of it.
  if (started <= 0) MediaFsHandleReleaseBuffer(address);
  MediaFsTrace(kMediaFsTraceRead, 1, address, static_cast<uint32_t>(sectors), destination);
  return started;
}

int32_t MediaFsRead(uint32_t handle, int32_t sectors, uint32_t destination) {
  // A null destination passes this test, as 0 is a multiple of 4, and is turned away by
  // MediaFsReadCore with the same -3.
  if (destination % 4 != 0) {
    media::PlayerError("media fs read: the destination is not a multiple of 4");
    return -3;
  }
  media::PlayerLockScope hold;
  return MediaFsReadCore(handle, sectors, destination);
}

// Brings one handle up to date with its stream. A stream error overrides whatever status the
// handle had; otherwise only a running transfer or a pending stop changes anything.
void MediaFsHandleService(uint32_t address) {
  MediaFsHandle& handle = *FsHandleAt(address);
  const uint32_t stream = handle.stream;
  const int32_t stream_status = MediaStreamGetStatus(stream);
  if (stream_status == kMediaStreamError) {
    MediaFsHandleReleaseBuffer(address);
    handle.status = kMediaFsStatusError;
  } else if (handle.status == kMediaFsStatusRunning) {
    // Catches a read that begins at or past the end when the size was not known at the start. For
    // a 5-sector file, a transfer starting at sector 5 completes here with sectors_done still 0
    // and the position unmoved.
    if (handle.size == kMediaFsUnknownSize && MediaStreamTestReady(stream) == 1 &&
        handle.transfer_start >= MediaStreamGetSize(stream)) {
      handle.status = kMediaFsStatusComplete;
      MediaFsHandleReleaseBuffer(address);
      return;
    }
    // The stream's code is stored unconverted, so both status enums have to use the same numbers.
    handle.status = static_cast<uint8_t>(stream_status);
    handle.sectors_done = SectorsDone(handle);
    if (stream_status == kMediaStreamComplete || stream_status == kMediaStreamError) {
      // The position moves only after sectors_done was taken from its old value. From position 10
      // with the stream at 14, done is 4 and the next read starts at 14.
      handle.position = MediaStreamGetPosition(stream);
      MediaFsHandleReleaseBuffer(address);
    }
  }
  // Finishes what MediaFsStop began once the stream has gone idle. The position is left alone, so
  // the next read starts where the stopped one did.
  if (handle.stop_requested == 1 && MediaStreamGetStatus(stream) == kMediaStreamIdle) {
    handle.sectors_done = SectorsDone(handle);
    MediaFsHandleReleaseBuffer(address);
    handle.stop_requested = 0;
    handle.status = kMediaFsStatusIdle;
  }
}

void MediaFsServer() {
  for (MediaFsHandle& handle : gMediaFsHandles->handles) {
    if (handle.in_use != 0) MediaFsHandleService(rex::GuestAddressOf(&handle));
  }
}

int32_t MediaFsGetStatus(uint32_t handle) {
  // Runs the server before taking the lock, the same call the level 4 server makes, so a caller
  // that only polls the status still drives the work.
  MediaServerRun();
  media::PlayerLockScope hold;
  return handle == 0 ? -3 : FsHandleAt(handle)->status;
}

// Asks the stream and not the handle's status, which changes only when the handle is serviced or
// restarted.
int32_t MediaFsIsBusy(uint32_t handle) {
  media::PlayerLockScope hold;
  if (handle == 0 || FsHandleAt(handle)->stream == 0) return 0;
  return MediaStreamIsReading(FsHandleAt(handle)->stream) != 0 ? 1 : 0;
}

int32_t MediaFsIsOpen(uint32_t handle) {
  media::PlayerLockScope hold;
  if (handle == 0) {
    media::PlayerError("media fs open test: null handle");
    return 0;
  }
  return MediaStreamTestReady(FsHandleAt(handle)->stream);
}

namespace {

// The common start of stopping and settling a handle: a null handle (-3), an
// idle or completed one (its position; a completed one becomes idle) and one
// without a stream (-1) end here with their result; otherwise null, and the
// caller goes on with the handle's stream.
std::optional<int32_t> StopEarlyResult(uint32_t address, const char* operation) {
  if (address == 0) {
    media::PlayerError(fmt::format("media fs {}: null handle", operation));
    return -3;
  }
  MediaFsHandle& handle = *FsHandleAt(address);
  if (handle.status == kMediaFsStatusIdle) return handle.position;
  if (handle.status == kMediaFsStatusComplete) {
    handle.status = kMediaFsStatusIdle;
    return handle.position;
  }
  if (handle.stream == 0) {
    media::PlayerError(fmt::format("media fs {}: the handle has no stream", operation));
    return -1;
  }
  // Running and failed handles that have a stream get this far.
  return std::nullopt;
}

}  // namespace

// Only asks for the stop. The stream buffer stays attached until a service pass sees the stream
// idle, so the destination memory must remain valid until the status is idle. The returned
// position is where the transfer began, not how far it got.
int32_t MediaFsStop(uint32_t address) {
  media::PlayerLockScope hold;
  MediaFsTrace(kMediaFsTraceStop, 0, address, 0xFFFFFFFF, 0xFFFFFFFF);
  if (const auto result = StopEarlyResult(address, "stop")) return *result;
  MediaFsHandle& handle = *FsHandleAt(address);
  MediaStreamStop(handle.stream);
  handle.stop_requested = 1;
  MediaFsTrace(kMediaFsTraceStop, 1, address, 0xFFFFFFFF, 0xFFFFFFFF);
  return handle.position;
}

// The waiting form of MediaFsStop: on return the stream has stopped, the buffer is released and
// the handle is idle. It takes no lock, as MediaFsCloseCore calls it with the lock already held.
int32_t MediaFsSettle(uint32_t address) {
  MediaFsTrace(kMediaFsTraceSettle, 0, address, 0xFFFFFFFF, 0xFFFFFFFF);
  if (const auto result = StopEarlyResult(address, "settle")) return *result;
  MediaFsHandle& handle = *FsHandleAt(address);
  MediaStreamStopWait(handle.stream);
  handle.sectors_done = SectorsDone(handle);
  MediaFsHandleReleaseBuffer(address);
  handle.status = kMediaFsStatusIdle;
  MediaFsTrace(kMediaFsTraceSettle, 1, address, 0xFFFFFFFF, 0xFFFFFFFF);
  return handle.position;
}

// Ends when the stream is ready or is no longer busy, so a failed open does not loop forever; the
// caller cannot tell the two apart from the return. The servers are run here to let the open
// advance.
void MediaFsHandleWaitOpen(uint32_t address) {
  const uint32_t stream = FsHandleAt(address)->stream;
  while (MediaStreamTestReady(stream) == 0 && MediaStreamTestBusy(stream) == 1) {
    MediaServerRun();
    MediaPlayerExecServer();
  }
}

void MediaFsCloseCore(uint32_t address) {
  MediaFsTrace(kMediaFsTraceClose, 0, address, 0xFFFFFFFF, 0xFFFFFFFF);
  if (address != 0) {
    MediaFsHandle& handle = *FsHandleAt(address);
    // The order matters: a pending open is waited out, then a running transfer is settled, and
    // only then do the buffer and the stream go, so nothing is still using them.
    if (handle.stream != 0) MediaFsHandleWaitOpen(address);
    if (handle.status == kMediaFsStatusRunning) MediaFsSettle(address);
    MediaFsHandleReleaseBuffer(address);
    if (const uint32_t stream = handle.stream; stream != 0) {
      // The slot is detached before its stream is closed, so a service pass during the close skips
      // it.
      handle.in_use = 0;
      handle.stream = 0;
      MediaStreamClose(stream);
      MediaStreamDestroy(stream);
    }
    // MediaFsHandleAlloc does not set base_sector, so without this clear a reused slot would carry
    // the last file's base into transfer_start.
    media::ClearRecord(handle);
  }
  MediaFsTrace(kMediaFsTraceClose, 1, address, 0xFFFFFFFF, 0xFFFFFFFF);
}

void MediaFsClose(uint32_t handle) {
  media::PlayerLockScope hold;
  if (handle != 0) MediaFsCloseCore(handle);
}

void MediaFsCloseAll() {
  media::PlayerLockScope hold;
  for (MediaFsHandle& handle : gMediaFsHandles->handles) {
    if (handle.in_use != 0) MediaFsCloseCore(rex::GuestAddressOf(&handle));
  }
}

// The first call may block until the open ends; later ones return the stored size. Knowing the
// size also changes reads, which are then clipped to it.
int32_t MediaFsSectorCountCore(uint32_t address) {
  if (address == 0) {
    media::PlayerError("media fs size: null handle");
    return -3;
  }
  MediaFsHandle& handle = *FsHandleAt(address);
  if (handle.size != kMediaFsUnknownSize) return handle.size;
  MediaFsHandleWaitOpen(address);
  const int64_t bytes = static_cast<int64_t>(MediaStreamGetRequestSize(handle.stream));
  // Rounds up to whole sectors: 5000 bytes give 7047 / 2048 = 3, 4096 give 2, and an empty file
  // gives 0.
  const int64_t sectors = (bytes + kMediaSectorBytes - 1) / kMediaSectorBytes;
  // A count too large for the field is stored as the unknown mark, so the caller gets -1 and the
  // next call asks the stream again.
  handle.size = static_cast<int32_t>(std::min<int64_t>(sectors, kMediaFsUnknownSize));
  return sectors >= kMediaFsUnknownSize ? -1 : static_cast<int32_t>(handle.size);
}

int32_t MediaFsGetSectorCount(uint32_t handle) {
  media::PlayerLockScope hold;
  return MediaFsSectorCountCore(handle);
}

REX_FUNC(MediaFsOpen);
REX_FUNC(MediaFsGetSectorCount);
REX_FUNC(MediaFsRead);
REX_FUNC(MediaFsGetStatus);
REX_FUNC(MediaFsIsBusy);
REX_FUNC(MediaFsStop);
REX_FUNC(MediaFsClose);
REX_FUNC(MediaFsCloseAll);
REX_FUNC(MediaFsServer);
REX_FUNC(MediaFsIsOpen);
REX_FUNC(MediaFsHandleAlloc);
REX_FUNC(MediaFsHandleFindFree);
REX_FUNC(MediaFsHandleStartOpen);
REX_FUNC(MediaFsReadCore);
REX_FUNC(MediaFsHandleStartTransfer);
REX_FUNC(MediaFsHandleReleaseBuffer);
REX_FUNC(MediaFsSettle);
REX_FUNC(MediaFsHandleWaitOpen);
REX_FUNC(MediaFsSectorCountCore);
REX_FUNC(MediaFsCloseCore);
REX_FUNC(MediaFsOpenStart);
REX_FUNC(MediaFsHandleService);
REX_FUNC(MediaFsTrace);
