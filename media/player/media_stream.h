// Stream records of the media player layer, as far as the file-read handles
// need them: a record opens a file through the device interface, learns its
// size and moves whole sectors from the device into an attached stream buffer
// during the server passes, one device read of at most `chunk` sectors at a
// time. Status: 1 idle, 2 transfer running, 3 transfer complete, 4 error.
// 80 records: 64 for kinds below 256, 16 for kinds 256 and above.
#pragma once

#include <cstdint>

#include "media/file/media_path.h"
#include "media/stream/media_chunk.h"

inline constexpr int32_t kMediaStreamCount = 80;
inline constexpr int32_t kMediaStreamLowKindCount = 64;
inline constexpr int32_t kMediaStreamHighKind = 256;
inline constexpr uint64_t kMediaStreamWholeFile = 0x3FFFFFFF800ull;
inline constexpr uint32_t kMediaSectorBytes = 2048;

enum MediaStreamStatus : uint8_t {
  kMediaStreamIdle = 1,
  kMediaStreamRunning = 2,
  kMediaStreamComplete = 3,
  kMediaStreamError = 4,
};

struct MediaStream {
  uint8_t inUse;
  uint8_t status;
  uint8_t deviceBusy;
  uint8_t hold;
  uint8_t openRequest;
  uint8_t openingOrOpen;
  uint8_t closeRequest;
  uint8_t stopRequest;
  rex::be<int32_t> kind;
  rex::be<uint32_t> deviceHandle;
  rex::be<uint32_t> mode;
  rex::be<int32_t> startSector;
  rex::be<uint64_t> requestSize;
  rex::be<int32_t> sizeSectors;
  rex::be<int32_t> readPosition;
  rex::be<int32_t> endSector;
  rex::be<int32_t> chunk;
  rex::be<uint32_t> buffer;
  rex::be<int32_t> bufferCapacity;
  rex::be<int32_t> transferRemaining;
  rex::be<int32_t> deviceSectors;  // sectors the file holds from the start sector on
  MediaChunk pending;              // the destination of the outstanding device read
  char path[kMediaPathSize];
};

struct MediaStreamTable {
  MediaStream streams[kMediaStreamCount];
  rex::be<uint32_t> serverGuard;
  rex::be<int32_t> useCount;
};
REX_DECLARE_GLOBAL(MediaStreamTable, gMediaStreamTable);

void MediaStreamTableInit();
void MediaStreamTableFinish();
uint32_t MediaStreamAlloc(uint32_t argument, int32_t kind);
void MediaStreamRequestOpen(uint32_t stream, uint32_t path, uint32_t mode, int32_t start_sector, uint64_t bytes);
void MediaStreamOpenWait(uint32_t stream, uint32_t path, uint32_t mode, int32_t start_sector, uint64_t bytes);
int32_t MediaStreamGetStatus(uint32_t stream);
int32_t MediaStreamTestReady(uint32_t stream);
int32_t MediaStreamTestBusy(uint32_t stream);
void MediaStreamSetEnd(uint32_t stream, int32_t end);
void MediaStreamSetBuffer(uint32_t stream, uint32_t buffer);
int32_t MediaStreamSetChunk(uint32_t stream, int32_t sectors);
void MediaStreamSetHold(uint32_t stream, int32_t value);
int32_t MediaStreamSetReadSize(uint32_t stream, int32_t sectors);
int32_t MediaStreamGetReadSize(uint32_t stream);
int32_t MediaStreamStartTransfer(uint32_t stream, int32_t sectors);
void MediaStreamStop(uint32_t stream);
void MediaStreamStopWait(uint32_t stream);
void MediaStreamClose(uint32_t stream);
void MediaStreamDestroy(uint32_t stream);
int32_t MediaStreamGetSize(uint32_t stream);
uint64_t MediaStreamGetRequestSize(uint32_t stream);
int32_t MediaStreamDeviceBusy(uint32_t stream);

// One server step of a stream record (its open, close and device reads).
void MediaStreamServerStep(uint32_t stream);
// Under the player lock, when the table's guard is free: one server step of every record in use.
void MediaStreamServerPass();
