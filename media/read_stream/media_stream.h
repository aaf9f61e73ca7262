// Read streams: a stream moves one file, or a stretch of it, into a stream
// buffer in whole 2048-byte sectors while the media server passes run: each
// pass opens the file when an open is pending, measures it, and keeps one
// device read in flight, taking its region from the buffer's free side and
// committing it to the data side when the device reports completion. A stream
// stops at the end of its stretch or at a sector limit, calls an end callback
// at its end mark (the player loops with it), retries failed reads within a
// library-wide limit, and can be paused, stopped, closed and opened again.
// 80 records: range 1 (kinds below 256: the players) and range 2 (the
// file-read handles). Status: 1 idle or stopped, 2 transferring, 3 finished,
// 4 failed. Every operation but the two tests runs under the player lock.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaStreamCount = 80;
inline constexpr int32_t kMediaStreamHighKind = 256;
inline constexpr uint64_t kMediaStreamWholeFile = 0x3FFFFFFF800ull;
inline constexpr uint32_t kMediaSectorBytes = 2048;
inline constexpr int32_t kMediaStreamNoLimit = 0x7FFFFFFF;
inline constexpr int32_t kMediaStreamDefaultReadLimit = 512;

enum MediaStreamStatus : uint8_t {
  kMediaStreamIdle = 1,
  kMediaStreamRunning = 2,
  kMediaStreamComplete = 3,
  kMediaStreamError = 4,
};

struct MediaStream {
  uint8_t in_use;                    // +0
  uint8_t status;                    // +1, MediaStreamStatus
  uint8_t reading;                   // +2, a device read is in flight [device busy]
  uint8_t from_first_range;          // +3
  rex::be<uint32_t> buffer;          // +4, the stream buffer that receives the data
  rex::be<uint32_t> file;            // +8, the open file (device handle)
  rex::be<int32_t> first_sector;     // +12
  rex::be<int64_t> request_bytes;    // +16, kMediaStreamWholeFile for the whole file
  rex::be<int32_t> size_sectors;     // +24, of the stretch
  rex::be<int32_t> largest_region;   // +28, bytes one read may take from the buffer
  rex::be<int32_t> fill_target;      // +32, no read starts while capacity - free >= this
  rex::be<int32_t> read_sectors;     // +36, of the read in flight
  rex::be<uint32_t> region_address;  // +40, of the read in flight
  rex::be<int32_t> region_length;    // +44
  rex::be<int32_t> read_limit;       // +48, the largest read in sectors [chunk]
  rex::be<int32_t> end_mark;         // +52, sectors; the end callback fires there [end sector]
  rex::be<int32_t> delivered;        // +56, bytes since the last start
  rex::be<uint32_t> end_callback;    // +60, (user word)
  rex::be<uint32_t> end_user;        // +64
  rex::be<int32_t> capacity;         // +68, of the buffer when it was attached
  uint8_t paused;                    // +72 [hold]
  uint8_t open_pending;              // +73 [open request]
  uint8_t close_pending;             // +74 [close request]
  uint8_t started;                   // +75, started since the last stop request
  uint8_t stop_pending;              // +76 [stop request]
  uint8_t file_open;                 // +77, open or being opened [opening or open]
  uint8_t discard_read;              // +78, a restart came while a read was in flight: it is dropped when it settles
  uint8_t unused_79;                 // +79
  rex::be<int32_t> retries;          // +80, failed reads retried since the last good one
  rex::be<uint32_t> name;            // +84, owned by the caller
  rex::be<uint32_t> open_argument;   // +88, 0 for a plain file [mode]
  rex::be<int32_t> position;         // +92, sectors delivered from the first sector [read position]
  rex::be<int32_t> sector_limit;     // +96, the stream finishes after this many sectors since its start
  rex::be<uint32_t> unused_100;      // +100
};
REX_CHECK_OFFSET(MediaStream, status, 1);
REX_CHECK_OFFSET(MediaStream, reading, 2);
REX_CHECK_OFFSET(MediaStream, from_first_range, 3);
REX_CHECK_OFFSET(MediaStream, buffer, 4);
REX_CHECK_OFFSET(MediaStream, file, 8);
REX_CHECK_OFFSET(MediaStream, first_sector, 12);
REX_CHECK_OFFSET(MediaStream, request_bytes, 16);
REX_CHECK_OFFSET(MediaStream, size_sectors, 24);
REX_CHECK_OFFSET(MediaStream, largest_region, 28);
REX_CHECK_OFFSET(MediaStream, fill_target, 32);
REX_CHECK_OFFSET(MediaStream, read_sectors, 36);
REX_CHECK_OFFSET(MediaStream, region_address, 40);
REX_CHECK_OFFSET(MediaStream, region_length, 44);
REX_CHECK_OFFSET(MediaStream, read_limit, 48);
REX_CHECK_OFFSET(MediaStream, end_mark, 52);
REX_CHECK_OFFSET(MediaStream, delivered, 56);
REX_CHECK_OFFSET(MediaStream, end_callback, 60);
REX_CHECK_OFFSET(MediaStream, end_user, 64);
REX_CHECK_OFFSET(MediaStream, capacity, 68);
REX_CHECK_OFFSET(MediaStream, paused, 72);
REX_CHECK_OFFSET(MediaStream, open_pending, 73);
REX_CHECK_OFFSET(MediaStream, close_pending, 74);
REX_CHECK_OFFSET(MediaStream, started, 75);
REX_CHECK_OFFSET(MediaStream, stop_pending, 76);
REX_CHECK_OFFSET(MediaStream, file_open, 77);
REX_CHECK_OFFSET(MediaStream, discard_read, 78);
REX_CHECK_OFFSET(MediaStream, retries, 80);
REX_CHECK_OFFSET(MediaStream, name, 84);
REX_CHECK_OFFSET(MediaStream, open_argument, 88);
REX_CHECK_OFFSET(MediaStream, position, 92);
REX_CHECK_OFFSET(MediaStream, sector_limit, 96);
REX_CHECK_OFFSET(MediaStream, unused_100, 100);
REX_CHECK_SIZE(MediaStream, 104);

// The table and its configuration: the allocation ranges (first index and
// count of range 1, then of range 2), the retry limit (negative: none), the
// longest a wait runs the servers before it gives up (milliseconds), the
// stream server's busy flag and the set-up count.
struct MediaStreamTable {
  MediaStream streams[kMediaStreamCount];
  rex::be<int32_t> ranges[4];    // [gMediaStreamRanges]
  rex::be<int32_t> retry_limit;  // [gMediaStreamRetryLimit]
  rex::be<uint32_t> wait_limit_ms;
  rex::be<uint32_t> server_flag;  // [gMediaStreamServerFlag]
  rex::be<int32_t> use_count;
};
REX_DECLARE_GLOBAL(MediaStreamTable, gMediaStreamTable);

// Set-up (reference-counted; the first and the last clear the records).
int32_t MediaStreamTableInit();
void MediaStreamTableFinish();

// Creation: a record of range 1 for kinds below 256, else of range 2; 0 when none is free.
uint32_t MediaStreamAlloc(uint32_t buffer, int32_t kind);  // [MediaStreamCreate]
void MediaStreamSetup(uint32_t stream, uint32_t buffer, int32_t range);
void MediaStreamDestroy(uint32_t stream);

// Set-up of a record.
void MediaStreamSetBuffer(uint32_t stream, uint32_t buffer);
int32_t MediaStreamSetFill(uint32_t stream, int32_t fill_target, int32_t largest_region);
int32_t MediaStreamSetReadLimit(uint32_t stream, int32_t sectors);  // [MediaStreamSetChunk]
void MediaStreamSetEnd(uint32_t stream, int32_t sector);
void MediaStreamSetEndCallback(uint32_t stream, uint32_t function, uint32_t user_word);
int32_t MediaStreamSetPosition(uint32_t stream, int32_t sector);  // [MediaStreamSetReadSize]
void MediaStreamSetPause(uint32_t stream, int32_t flag);          // [MediaStreamSetHold]
void MediaStreamRequestOpen(uint32_t stream, uint32_t name, uint32_t open_argument, int32_t first_sector,
                            int64_t bytes);

// Control.
int32_t MediaStreamStart(uint32_t stream);
int32_t MediaStreamStartCounted(uint32_t stream, int32_t sectors);  // [MediaStreamStartTransfer]
void MediaStreamStop(uint32_t stream);
void MediaStreamRequestClose(uint32_t stream);
void MediaStreamOpenWait(uint32_t stream, uint32_t name, uint32_t open_argument, int32_t first_sector, int64_t bytes);
void MediaStreamStopWait(uint32_t stream);
void MediaStreamClose(uint32_t stream);

// Queries.
int32_t MediaStreamGetStatus(uint32_t stream);
int32_t MediaStreamGetPosition(uint32_t stream);  // [MediaStreamGetReadSize]
int32_t MediaStreamGetSize(uint32_t stream);
int64_t MediaStreamGetRequestSize(uint32_t stream);
int32_t MediaStreamIsReading(uint32_t stream);  // [MediaStreamDeviceBusy]
int32_t MediaStreamTestReady(uint32_t stream);
int32_t MediaStreamTestBusy(uint32_t stream);

// One service step of a record, and the server levels of the media server run.
void MediaStreamServe(uint32_t stream);  // [MediaStreamServerStep]
void MediaStreamTransfer(uint32_t stream);
void MediaStreamServer();          // [MediaStreamServerPass]
void MediaFsServeDevicesLocked();  // [MediaDeviceServerPass]
void MediaFsPollLevel();           // [MediaFsServicePass]

namespace media {

inline MediaStream& StreamAt(uint32_t stream) { return *rex::GuestPtr<MediaStream>(stream); }

}  // namespace media
