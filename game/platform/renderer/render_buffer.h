// The lockable GPU buffer and the matrix ring: four 6,144-byte buffers taken
// in turn, each holding up to 128 transform records of three rows of four
// floats, written between a lock and an unlock.
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "rex/base/byte_order.h"

struct RenderBuffer {
  rex::be<uint32_t> table;
  rex::be<uint32_t> buffer;  // 0 = none
};
REX_CHECK_SIZE(RenderBuffer, 8);

struct RenderMatrixRing {
  rex::be<uint32_t> table;
  SharedRef buffers[4];
  SharedRef current;         // the buffer being written
  rex::be<uint32_t> index;   // the buffer to use next, 0 to 3
  rex::be<uint32_t> mapped;  // locked data of `current`; 0 = not locked
};
REX_CHECK_SIZE(RenderMatrixRing, 52);

// Buffer operations by slot (lock and unlock are fixed by their callers).
inline constexpr uint32_t kBufferLock = 1;
inline constexpr uint32_t kBufferUnlock = 2;
inline constexpr uint32_t kBufferRelease = 3;
// Matrix ring operations by slot. A mesh buffer's ring is its meshes'
// attached object, whose third and fourth operations the model's attachment
// walk calls around each walk: the lock and the unlock that moves the ring on.
inline constexpr uint32_t kRingReset = 1;
inline constexpr uint32_t kRingLock = 2;
inline constexpr uint32_t kRingUnlock = 3;
inline constexpr uint32_t kRingWrite = 4;
inline constexpr uint32_t kRingZero = 5;

inline constexpr uint32_t kRingBufferBytes = 6144;
inline constexpr uint32_t kRingRecordBytes = 48;
inline constexpr uint32_t kRingRecords = kRingBufferBytes / kRingRecordBytes;

uint32_t RenderBufferInit(uint32_t buffer);
uint32_t RenderBufferCreate(uint32_t buffer, uint32_t length);
uint32_t RenderBufferLock(uint32_t buffer);
void RenderBufferUnlock(uint32_t buffer);
void RenderBufferRelease(uint32_t buffer);
void RenderBufferDestroy(uint32_t buffer);
uint32_t RenderBufferDelete(uint32_t buffer, uint32_t flags);

uint32_t RenderMatrixRingInit(uint32_t ring);
// Takes its four buffers from the renderer's buffer-creation operation.
void RenderMatrixRingCreate(uint32_t ring, uint32_t renderer);
void RenderMatrixRingLock(uint32_t ring);
void RenderMatrixRingUnlock(uint32_t ring);
// Record n: rows (a.xyz, d.x), (b.xyz, d.y), (c.xyz, d.z); b, c and d negated when their w is below 0.
void RenderMatrixRingWrite(uint32_t ring, uint32_t record, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
void RenderMatrixRingZero(uint32_t ring, uint32_t record);
void RenderMatrixRingReset(uint32_t ring);
void RenderMatrixRingDestroy(uint32_t ring);
uint32_t RenderMatrixRingDelete(uint32_t ring, uint32_t flags);
