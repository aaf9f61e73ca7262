/*
 * Implements a lockable GPU buffer and a ring of four of them for transform records. A caller
 * locks the ring, writes or zeroes records in the mapped memory and unlocks it, which moves the
 * ring on to its next buffer. The ring owns its buffers through shared references and locks them
 * through the buffer functions here. Both types carry an operation table, so they can also be
 * driven by slot.
 */
#include "game/platform/renderer/render_buffer.h"

#include <cstring>

#include "game/core/math/math_types.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"

namespace gpu = sdk::gpu;

namespace {

RenderBuffer* Buffer(uint32_t buffer) { return rex::GuestPtr<RenderBuffer>(buffer); }
RenderMatrixRing* Ring(uint32_t ring) { return rex::GuestPtr<RenderMatrixRing>(ring); }

// The vector's xyz, negated when its w is below 0 (NaN is not below).
Vec4 SignAdjusted(uint32_t vector) {
  // The change is made to a copy; the caller's vector in guest memory keeps its signs.
  Vec4 v = *rex::GuestPtr<Vec4>(vector);
  if (static_cast<float>(v.w) < 0.0f) {
    v.x = -v.x;
    v.y = -v.y;
    v.z = -v.z;
  }
  return v;
}

}  // namespace

REX_FUNC(RenderBufferDelete);
REX_FUNC(RenderBufferLock);
REX_FUNC(RenderBufferUnlock);
REX_FUNC(RenderBufferRelease);
REX_GLOBAL(rex::OperationTable<4>, gRenderBufferTable);

uint32_t RenderBufferInit(uint32_t buffer) {
  Buffer(buffer)->table =
      rex::FillOperationTable<&RenderBufferDelete, &RenderBufferLock, &RenderBufferUnlock, &RenderBufferRelease>(
          gRenderBufferTable);
  // A zero handle marks the buffer as empty, which lock, unlock and release all test.
  Buffer(buffer)->buffer = 0;
  return buffer;
}

// Returns 1 when the GPU object was made, 0 when it was not; after a failure the holder still
// counts as empty.
uint32_t RenderBufferCreate(uint32_t buffer, uint32_t length) {
  Buffer(buffer)->buffer = gpu::GpuCreateSmallObjectA(length, 0, 0);
  return Buffer(buffer)->buffer != 0 ? 1 : 0;
}

uint32_t RenderBufferLock(uint32_t buffer) {
  if (Buffer(buffer)->buffer == 0) {
    rex::log::Get("render").error("lock of the empty buffer 0x{:08X} refused", buffer);
    return 0;
  }
  return gpu::GpuResourceOpA(Buffer(buffer)->buffer, 0, 0, 0);
}

void RenderBufferUnlock(uint32_t buffer) {
  if (Buffer(buffer)->buffer == 0) {
    rex::log::Get("render").error("unlock of the empty buffer 0x{:08X} refused", buffer);
    return;
  }
  gpu::GpuBufferUnlock(Buffer(buffer)->buffer);
}

// Zeroing the handle makes a second release, such as the one in the destroy step, do nothing.
void RenderBufferRelease(uint32_t buffer) {
  if (Buffer(buffer)->buffer == 0) return;
  gpu::GpuRelease(Buffer(buffer)->buffer);
  Buffer(buffer)->buffer = 0;
}

void RenderBufferDestroy(uint32_t buffer) {
  RenderBufferRelease(buffer);
  // The table goes back to the base object's once the buffer's own part is gone.
  Buffer(buffer)->table = PlatformObjectTable();
}

uint32_t RenderBufferDelete(uint32_t buffer, uint32_t flags) {
  return DeletingDestructor(buffer, flags, RenderBufferDestroy);
}

REX_FUNC(RenderMatrixRingDelete);
REX_FUNC(RenderMatrixRingReset);
REX_FUNC(RenderMatrixRingWrite);
REX_FUNC(RenderMatrixRingZero);
REX_FUNC(RenderMatrixRingLock);
REX_FUNC(RenderMatrixRingUnlock);
REX_GLOBAL(rex::OperationTable<6>, gRenderMatrixRingTable);

uint32_t RenderMatrixRingInit(uint32_t ring) {
  *Ring(ring) = {};
  // The table is written after the ring is zeroed, or the zeroing would wipe it. The slot
  // constants place each operation, so the order of this list does not matter.
  Ring(ring)->table = rex::FillOperationTable(
      gRenderMatrixRingTable,
      {rex::Operation<&RenderMatrixRingDelete>(0), rex::Operation<&RenderMatrixRingReset>(kRingReset),
       rex::Operation<&RenderMatrixRingLock>(kRingLock), rex::Operation<&RenderMatrixRingUnlock>(kRingUnlock),
       rex::Operation<&RenderMatrixRingWrite>(kRingWrite), rex::Operation<&RenderMatrixRingZero>(kRingZero)});
  return ring;
}

// Each pass has the renderer make a buffer into a local reference, assigns it to the ring's entry
// and then releases the local one, so that the entry's share is what keeps the buffer alive.
void RenderMatrixRingCreate(uint32_t ring, uint32_t renderer) {
  for (uint32_t k = 0; k < 4; ++k) {
    rex::GuestLocal<SharedRef> created;
    rex::GuestCall(rex::GuestVirtualFunction(renderer, kRenderSlotCreateBuffer), created.address(), renderer,
                   kRingBufferBytes);
    SharedPtrAssign(ring + offsetof(RenderMatrixRing, buffers) + k * sizeof(SharedRef), created.address());
    StdSharedRelease(created->control);
  }
}

void RenderMatrixRingLock(uint32_t ring) {
  RenderMatrixRing* r = Ring(ring);
  // A second lock before the unlock keeps the same buffer and mapping.
  if (r->mapped != 0) return;
  SharedPtrAssign(ring + offsetof(RenderMatrixRing, current),
                  ring + offsetof(RenderMatrixRing, buffers) + r->index * sizeof(SharedRef));
  // If the lock fails, mapped stays 0; the matching unlock then returns early and the ring does
  // not advance.
  r->mapped = RenderBufferLock(r->current.object);
}

void RenderMatrixRingUnlock(uint32_t ring) {
  RenderMatrixRing* r = Ring(ring);
  if (r->mapped == 0) return;
  RenderBufferUnlock(r->current.object);
  r->mapped = 0;
  // The index runs 0, 1, 2, 3 and back to 0, so a buffer is written again only after the three
  // others have had their turn.
  r->index = r->index + 1 > 3 ? 0 : r->index + 1;
}

// The ring must be locked and the record below 128: record 127 starts at byte 6,096 and ends at
// 6,144, the buffer's end.
void RenderMatrixRingWrite(uint32_t ring, uint32_t record, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  auto* rows = rex::GuestPtr<rex::be<float>>(Ring(ring)->mapped + record * kRingRecordBytes);
  const Vec4 first = *rex::GuestPtr<Vec4>(a);
  const Vec4 second = SignAdjusted(b);
  const Vec4 third = SignAdjusted(c);
  const Vec4 last = SignAdjusted(d);
  const Vec4* row_vectors[3] = {&first, &second, &third};
  const rex::be<float> last_column[3] = {last.x, last.y, last.z};
  for (int row = 0; row < 3; ++row) {
    rows[row * 4 + 0] = row_vectors[row]->x;
    rows[row * 4 + 1] = row_vectors[row]->y;
    rows[row * 4 + 2] = row_vectors[row]->z;
    rows[row * 4 + 3] = last_column[row];
  }
}

void RenderMatrixRingZero(uint32_t ring, uint32_t record) {
  std::memset(rex::GuestPtr(Ring(ring)->mapped + record * kRingRecordBytes), 0, kRingRecordBytes);
}

void RenderMatrixRingReset(uint32_t ring) {
  for (SharedRef& buffer : Ring(ring)->buffers) {
    const uint32_t control = buffer.control;
    // The entry is emptied before its control block is released, so it never names a released
    // block. The current reference is left as it is.
    buffer.object = 0;
    buffer.control = 0;
    StdSharedRelease(control);
  }
}

void RenderMatrixRingDestroy(uint32_t ring) {
  RenderMatrixRing* r = Ring(ring);
  // The current reference shares one of the four buffers, so it has a share of its own to give up
  // before the entries are released, last to first.
  StdSharedRelease(r->current.control);
  r->current = {};
  for (int k = 3; k >= 0; --k) {
    StdSharedRelease(r->buffers[k].control);
    r->buffers[k] = {};
  }
  r->table = PlatformObjectTable();
}

uint32_t RenderMatrixRingDelete(uint32_t ring, uint32_t flags) {
  return DeletingDestructor(ring, flags, RenderMatrixRingDestroy);
}
