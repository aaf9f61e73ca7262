// Stream transfer objects: a ring of up to 16 file stretches played one after
// the other through one read stream into one stream buffer; when a stretch has
// been read the next is opened and started in the same step, and with the
// loop flag every finished stretch is queued again at the tail. State: 0
// inactive, 1 idle (queue drained), 2 running, 3 failed. A player makes one
// per handle over its input buffer and binds its read stream to it. Every
// public operation takes the player lock; failures are reported through
// MediaTransferReport. Also the table's set-up and the report routines.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaTransferCount = 64;
inline constexpr int32_t kMediaTransferEntries = 16;
inline constexpr uint32_t kMediaTransferMessageSize = 256;

enum MediaTransferState : uint8_t {
  kMediaTransferInactive = 0,
  kMediaTransferIdle = 1,
  kMediaTransferRunning = 2,
  kMediaTransferFailed = 3,
};

enum MediaTransferEntryState : int32_t {
  kMediaEntryQueued = 0,
  kMediaEntryStreaming = 1,
  kMediaEntryDone = 2,
};

struct MediaTransferEntry {
  rex::be<int32_t> sequence;        // +0
  rex::be<uint32_t> name;           // +4, owned by the caller
  rex::be<uint32_t> check_sum;      // +8, of the name's bytes when queued
  rex::be<uint32_t> open_argument;  // +12
  rex::be<int32_t> first_sector;    // +16
  rex::be<int32_t> sectors;         // +20
  rex::be<int32_t> state;           // +24, MediaTransferEntryState
  rex::be<int32_t> progress;        // +28, sectors delivered
};
REX_CHECK_OFFSET(MediaTransferEntry, name, 4);
REX_CHECK_OFFSET(MediaTransferEntry, check_sum, 8);
REX_CHECK_OFFSET(MediaTransferEntry, open_argument, 12);
REX_CHECK_OFFSET(MediaTransferEntry, first_sector, 16);
REX_CHECK_OFFSET(MediaTransferEntry, sectors, 20);
REX_CHECK_OFFSET(MediaTransferEntry, state, 24);
REX_CHECK_OFFSET(MediaTransferEntry, progress, 28);
REX_CHECK_SIZE(MediaTransferEntry, 32);

struct MediaTransfer {
  uint8_t in_use;                                     // +0
  uint8_t state;                                      // +1, MediaTransferState
  uint8_t entry_started;                              // +2
  uint8_t loop;                                       // +3
  uint8_t hold;                                       // +4
  uint8_t unused_5[3];                                // +5
  rex::be<uint32_t> buffer;                           // +8
  uint8_t unused_12[8];                               // +12
  rex::be<int32_t> fill_target;                       // +20, capacity x 8 / 10
  rex::be<int32_t> capacity;                          // +24
  rex::be<int32_t> write_index;                       // +28
  rex::be<int32_t> read_index;                        // +32
  rex::be<int32_t> count;                             // +36
  rex::be<uint32_t> stream;                           // +40, the bound read stream
  rex::be<int32_t> entry_sectors;                     // +44
  uint8_t unused_48[8];                               // +48
  MediaTransferEntry entries[kMediaTransferEntries];  // +56
};
REX_CHECK_OFFSET(MediaTransfer, state, 1);
REX_CHECK_OFFSET(MediaTransfer, entry_started, 2);
REX_CHECK_OFFSET(MediaTransfer, loop, 3);
REX_CHECK_OFFSET(MediaTransfer, hold, 4);
REX_CHECK_OFFSET(MediaTransfer, buffer, 8);
REX_CHECK_OFFSET(MediaTransfer, fill_target, 20);
REX_CHECK_OFFSET(MediaTransfer, capacity, 24);
REX_CHECK_OFFSET(MediaTransfer, write_index, 28);
REX_CHECK_OFFSET(MediaTransfer, read_index, 32);
REX_CHECK_OFFSET(MediaTransfer, count, 36);
REX_CHECK_OFFSET(MediaTransfer, stream, 40);
REX_CHECK_OFFSET(MediaTransfer, entry_sectors, 44);
REX_CHECK_OFFSET(MediaTransfer, entries, 56);
REX_CHECK_SIZE(MediaTransfer, 568);

struct MediaTransferTable {
  MediaTransfer transfers[kMediaTransferCount];
  rex::be<int32_t> use_count;     // plain reads and writes
  rex::be<uint32_t> report_hook;  // [gMediaTransferHook] (user word, message)
  rex::be<uint32_t> report_user;
  rex::be<uint32_t> drained_hook;  // [gMediaTransferDrainedHook] (argument 1, argument 2)
  rex::be<uint32_t> drained_arguments[2];
  char message[kMediaTransferMessageSize];  // [gMediaTransferMessage]
};
REX_DECLARE_GLOBAL(MediaTransferTable, gMediaTransferTable);

// The table's set-up (with the player lock) and finish.
void MediaTransferTableInit();    // [MediaHandleTable2Init]
void MediaTransferTableFinish();  // [MediaHandleTable2Finish]
// A null function clears both words.
void MediaTransferSetReportHook(uint32_t function, uint32_t user);  // [MediaSoundOutSetErrorCallback]
// Formats into the message buffer (a plain string format with the text as its
// argument, for the library's own texts) and calls the hook when one is set.
void MediaTransferReport(uint32_t format, uint32_t argument);
// The hook the stream layer registers: hands the message to MediaPlayerError.
void MediaTransferReportRelay(uint32_t user, uint32_t message);  // [MediaSoundOutErrorRelay]

uint32_t MediaTransferCreate(uint32_t buffer);
uint32_t MediaTransferBuild(uint32_t buffer);
void MediaTransferSetStream(uint32_t transfer, uint32_t stream);
int32_t MediaTransferEnqueue(uint32_t transfer, uint32_t name, uint32_t open_argument, int32_t first_sector,
                             int32_t sectors);
int32_t MediaTransferQueueEntry(uint32_t transfer, uint32_t name, uint32_t open_argument, int32_t first_sector,
                                int32_t sectors);
void MediaTransferClearQueue(uint32_t transfer);
uint32_t MediaTransferGetState(uint32_t transfer);
void MediaTransferStop(uint32_t transfer);
void MediaTransferDestroy(uint32_t transfer);
void MediaTransferServer();  // [MediaHandleTable2Service]
void MediaTransferServe(uint32_t transfer);
void MediaTransferStartEntry(uint32_t transfer);
void MediaTransferPollEntry(uint32_t transfer);
void MediaTransferNextEntry(uint32_t transfer);
void MediaTransferNotifyDrained();

namespace media {

inline MediaTransfer& TransferAt(uint32_t transfer) { return *rex::GuestPtr<MediaTransfer>(transfer); }
// MediaTransferReport with a text of the library's own code.
void TransferReport(const char* text);

}  // namespace media
