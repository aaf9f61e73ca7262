/*
 * Keeps records of one fixed size in a single block of guest memory, described by the addresses of
 * its begin, end and capacity. The record size is not stored, so every call on a vector must pass
 * the same one.
 */
#include "game/platform/system/guest_vector.h"

#include <cstring>

#include "game/core/memory/mem_heap.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {
GuestVector* Vector(uint32_t vector) { return rex::GuestPtr<GuestVector>(vector); }
}  // namespace

void GuestVectorInit(uint32_t vector) {
  GuestVector* v = Vector(vector);
  v->begin = 0;
  v->end = 0;
  v->capacity = 0;
  v->heap = MemGlobalHeap();
}

bool GuestVectorAppend(uint32_t vector, uint32_t record, uint32_t record_size) {
  GuestVector* v = Vector(vector);
  if (v->end == v->capacity) {
    const uint32_t used = v->end - v->begin;
    // A full vector has used bytes equal to its capacity, so doubling them doubles the storage.
    // With 8-byte records it grows from 0 to 32 bytes, then to 64.
    const uint32_t grown = used == 0 ? 4 * record_size : used * 2;
    const uint32_t storage = MemAlloc(grown);
    // The old storage is untouched at this point, so a failure leaves the vector as it was.
    if (storage == 0) {
      rex::log::Get("render").error("the vector at 0x{:08X} cannot grow past {} bytes", vector, used);
      return false;
    }
    if (used != 0) std::memcpy(rex::GuestPtr(storage), rex::GuestPtr(v->begin), used);
    if (v->begin != 0) MemHeapFree(v->begin);
    v->begin = storage;
    v->end = storage + used;
    v->capacity = storage + grown;
  }
  std::memmove(rex::GuestPtr(v->end), rex::GuestPtr(record), record_size);
  v->end = v->end + record_size;
  return true;
}

void GuestVectorErase(uint32_t vector, uint32_t at, uint32_t record_size) {
  GuestVector* v = Vector(vector);
  // Moves only the bytes behind the erased record: 16 when the first of three 8-byte records goes,
  // none when the last does. The ranges may overlap, hence memmove.
  std::memmove(rex::GuestPtr(at), rex::GuestPtr(at + record_size), v->end - at - record_size);
  v->end = v->end - record_size;
}

void GuestVectorFree(uint32_t vector) {
  GuestVector* v = Vector(vector);
  if (v->begin != 0) MemHeapFree(v->begin);
  v->begin = 0;
  v->end = 0;
  v->capacity = 0;
}

uint32_t GuestVectorCount(uint32_t vector, uint32_t record_size) {
  return (Vector(vector)->end - Vector(vector)->begin) / record_size;
}
