// File-read handles: the resource loader's way to read files. A handle sits
// on one stream record, opens a file by path (or an archive entry), knows
// its size in 2048-byte sectors, runs one transfer at a time into the
// caller's memory (wrapped in a stream buffer) and reports a status: 1 idle,
// 2 running, 3 complete or end of file, 4 error. 16 handles in a fixed table.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaFsHandleTableSize = 16;
inline constexpr int32_t kMediaFsUnknownSize = 0x7FFFFFFF;
inline constexpr int32_t kMediaFsHandleChunk = 512;
inline constexpr int32_t kMediaFsReadLimit = 0x100000;
inline constexpr int32_t kMediaFsTraceSize = 16;

enum MediaFsStatus : uint8_t {
  kMediaFsStatusIdle = 1,
  kMediaFsStatusRunning = 2,
  kMediaFsStatusComplete = 3,
  kMediaFsStatusError = 4,
};

struct MediaFsHandle {
  uint8_t in_use;
  uint8_t status;
  uint8_t stop_requested;
  uint8_t unused_3;
  rex::be<uint32_t> stream;
  rex::be<uint32_t> stream_buffer;
  rex::be<int32_t> size;
  rex::be<int32_t> position;
  rex::be<int32_t> transfer_start;
  rex::be<int32_t> transfer_sectors;
  rex::be<int32_t> sectors_done;
  rex::be<uint32_t> destination;
  rex::be<int32_t> byte_count;
  rex::be<int32_t> chunk;
  rex::be<int32_t> base_sector;
  rex::be<uint32_t> open_mode;
};
REX_CHECK_SIZE(MediaFsHandle, 52);

struct MediaFsTraceRecord {
  uint8_t code;
  uint8_t phase;  // 0 begin, 1 end
  rex::be<uint16_t> begin_count;
  rex::be<uint32_t> words[3];
};
REX_CHECK_SIZE(MediaFsTraceRecord, 16);

struct MediaFsTraceRing {
  MediaFsTraceRecord records[kMediaFsTraceSize];
  rex::be<uint16_t> counters[kMediaFsTraceSize];
  rex::be<int32_t> write_index;
};

struct MediaFsHandleTable {
  MediaFsHandle handles[kMediaFsHandleTableSize];
  MediaFsTraceRing trace;
  rex::be<int32_t> use_count;
};
REX_DECLARE_GLOBAL(MediaFsHandleTable, gMediaFsHandles);

enum MediaFsTraceCode : uint8_t {
  kMediaFsTraceOpen = 1,
  kMediaFsTraceOpenEntry = 2,
  kMediaFsTraceClose = 3,
  kMediaFsTraceRead = 4,
  kMediaFsTraceSettle = 5,
  kMediaFsTraceStop = 7,
};

// Public operations (each under the player lock).
uint32_t MediaFsOpen(uint32_t path, uint32_t mode);
int32_t MediaFsGetSectorCount(uint32_t handle);
int32_t MediaFsRead(uint32_t handle, int32_t sectors, uint32_t destination);
int32_t MediaFsGetStatus(uint32_t handle);
int32_t MediaFsIsBusy(uint32_t handle);
int32_t MediaFsStop(uint32_t handle);
void MediaFsClose(uint32_t handle);
void MediaFsCloseAll();
void MediaFsServer();
int32_t MediaFsIsOpen(uint32_t handle);
// For benchmarks only: the sectors that handles allocated from now on ask
// their device for per read (kMediaFsHandleChunk unless a benchmark lifts it).
void MediaFsSetHandleChunk(int32_t sectors);

// Internal operations, also used by the archives.
uint32_t MediaFsHandleAlloc();
uint32_t MediaFsHandleFindFree();
void MediaFsHandleStartOpen(uint32_t handle, uint32_t path, uint32_t mode);
int32_t MediaFsReadCore(uint32_t handle, int32_t sectors, uint32_t destination);
int32_t MediaFsHandleStartTransfer(uint32_t handle, int32_t sectors);
void MediaFsHandleReleaseBuffer(uint32_t handle);
int32_t MediaFsSettle(uint32_t handle);
void MediaFsHandleWaitOpen(uint32_t handle);
int32_t MediaFsSectorCountCore(uint32_t handle);
void MediaFsCloseCore(uint32_t handle);
uint32_t MediaFsOpenStart(uint32_t path, uint32_t mode);
void MediaFsHandleService(uint32_t handle);
void MediaFsTrace(int32_t code, int32_t phase, uint32_t word1, uint32_t word2, uint32_t word3);
