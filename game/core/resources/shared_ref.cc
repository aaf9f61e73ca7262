/*
 * Keeps guest objects alive by counting the references to them in a separate control block.
 * StdSharedFromPointer makes the block with one use, SharedPtrAssign and StdSharedVectorPushBack
 * add uses, and StdSharedRelease drops them and ends the object and then the block. Counts change
 * atomically, but the two words of a reference and the fields of a vector are written plainly, so
 * callers must not change the same one concurrently.
 */
#include "game/core/resources/shared_ref.h"

#include "game/core/memory/mem_heap.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_atomic.h"
#include "sdk/crt/allocation.h"

namespace {

// Adds delta to a big-endian count of a control block atomically; returns the new value.
int32_t AddToCount(rex::be<uint32_t>& count, int32_t delta) {
  return rex::GuestAtomicAdd(rex::GuestAddressOf(&count), delta);
}

void AddUse(uint32_t control) {
  if (control != 0) AddToCount(rex::GuestPtr<SharedControl>(control)->uses, 1);
}

}  // namespace

uint32_t StdSharedFromPointer(uint32_t ref_address, uint32_t object, uint32_t dispose) {
  SharedRef* ref = rex::GuestPtr<SharedRef>(ref_address);
  ref->object = object;
  ref->control = 0;
  if (object == 0) return ref_address;
  const uint32_t control = MemAlloc(sizeof(SharedControl));
  if (control == 0) {
    rex::log::Cpu().error("StdSharedFromPointer: no memory for the control block of 0x{:08X}", object);
    // The object is disposed of on failure as well, so the caller has given it up whichever way
    // the call ends.
    rex::GuestCall(dispose, object);
    ref->object = 0;
    return ref_address;
  }
  SharedControl* block = rex::GuestPtr<SharedControl>(control);
  block->dispose = dispose;
  block->uses = 1;
  // This weak use belongs to all the uses together and is dropped after the object's disposal, so
  // the block outlives the dispose call.
  block->weak_uses = 1;
  block->object = object;
  ref->control = control;
  return ref_address;
}

uint32_t SharedPtrAssign(uint32_t destination, uint32_t source) {
  SharedRef* to = rex::GuestPtr<SharedRef>(destination);
  const SharedRef* from = rex::GuestPtr<SharedRef>(source);
  const uint32_t new_control = from->control;
  const uint32_t new_object = from->object;
  // The new use is added before the old one is dropped. When both references share a block with
  // one use, the count goes 1, 2, 1 and never reaches 0, which would dispose of the object being
  // assigned.
  AddUse(new_control);
  const uint32_t old_control = to->control;
  to->object = new_object;
  to->control = new_control;
  // The destination already holds its new words here, so a dispose function that looks at it does
  // not find the old object.
  StdSharedRelease(old_control);
  return destination;
}

void StdSharedRelease(uint32_t control) {
  if (control == 0) return;
  SharedControl* block = rex::GuestPtr<SharedControl>(control);
  if (AddToCount(block->uses, -1) != 0) return;
  rex::GuestCall(block->dispose, static_cast<uint32_t>(block->object));
  if (AddToCount(block->weak_uses, -1) == 0) MemHeapFree(control);
}

void StdSharedVectorPushBack(uint32_t vector_address, uint32_t ref) {
  GuestVector* vector = rex::GuestPtr<GuestVector>(vector_address);
  if (vector->end == vector->capacity) {
    const uint32_t count = (vector->end - vector->begin) / sizeof(SharedRef);
    // The capacity runs 0, 4, 8, 16 references, doubling each time the vector is full.
    const uint32_t grown = count == 0 ? 4 : count * 2;
    const uint32_t storage = MemAlloc(grown * sizeof(SharedRef));
    if (storage == 0) {
      rex::log::Cpu().error("StdSharedVectorPushBack: the vector at 0x{:08X} cannot grow past {} references",
                            vector_address, count);
      return;
    }
    // The references are moved as raw bytes. Their use counts stay as they are, because the old
    // storage is freed without releasing what it held.
    if (count != 0) sdk::crt::memcpy(storage, vector->begin, count * sizeof(SharedRef));
    if (vector->begin != 0) MemHeapFree(vector->begin);
    vector->begin = storage;
    vector->end = storage + count * sizeof(SharedRef);
    vector->capacity = storage + grown * sizeof(SharedRef);
  }
  SharedRef* slot = rex::GuestPtr<SharedRef>(vector->end);
  const SharedRef* copy = rex::GuestPtr<SharedRef>(ref);
  slot->object = static_cast<uint32_t>(copy->object);
  slot->control = static_cast<uint32_t>(copy->control);
  // The slot is a new holder, so it needs its own use; a reference without a control block adds
  // none.
  AddUse(slot->control);
  vector->end += sizeof(SharedRef);
}

uint32_t SharedUseCount(uint32_t control) {
  return control == 0 ? 0 : static_cast<uint32_t>(rex::GuestPtr<SharedControl>(control)->uses);
}

REX_FUNC(StdSharedFromPointer);
REX_FUNC(SharedPtrAssign);
REX_FUNC(StdSharedRelease);
REX_FUNC(StdSharedVectorPushBack);
