/*
 * Holds shared references in four vectors, two live and two retired, and moves each object from
 * the first kind to the second before letting it go. SharedListRemove and ResourceMapFind do the
 * move through RetireFirst; SharedRegistryRetire later releases the device data of what is queued
 * and empties the queues. It must run when the GPU no longer uses the queued objects, which
 * SystemUpdate ensures by waiting first.
 */
#include "game/platform/resources/shared_registry.h"

#include <cstddef>

#include "game/core/memory/mem_heap.h"
#include "game/platform/resources/mesh_buffer.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

GuestVector* Vector(uint32_t registry, uint32_t which) {
  return rex::GuestPtr<GuestVector>(SharedRegistryVector(registry, which));
}

template <typename Visit>
void ForEachElement(const GuestVector& vector, Visit visit) {
  for (uint32_t at = vector.begin; at != vector.end; at += sizeof(SharedRef)) visit(*rex::GuestPtr<SharedRef>(at));
}

// Drops every element's use in order; the storage stays for the next frame.
void EraseAll(GuestVector& vector) {
  for (uint32_t at = vector.begin; at != vector.end; at += sizeof(SharedRef)) {
    SharedRef* element = rex::GuestPtr<SharedRef>(at);
    // The element is emptied before its use is dropped, because dropping the last use runs the
    // object's dispose function, and that should not find a reference to a dying object here.
    const uint32_t control = element->control;
    element->object = 0;
    element->control = 0;
    StdSharedRelease(control);
  }
  vector.end = vector.begin;
}

void FreeStorage(GuestVector& vector) {
  // The references lie in the storage itself, so they must be dropped before it is freed.
  EraseAll(vector);
  if (vector.begin != 0) MemHeapFree(vector.begin);
  vector.begin = 0;
  vector.end = 0;
  vector.capacity = 0;
}

// Moves the first reference to `object` from vector `live` to vector `retired`.
void RetireFirst(uint32_t registry, uint32_t live_vector, uint32_t retired_vector, uint32_t object) {
  const uint32_t live_address = SharedRegistryVector(registry, live_vector);
  auto& live = *rex::GuestPtr<GuestVector>(live_address);
  for (uint32_t at = live.begin; at < live.end; at += sizeof(SharedRef)) {
    if (rex::GuestPtr<SharedRef>(at)->object != object) continue;
    // The retired vector takes its use while the live one still has its own, so the object's count
    // cannot reach zero during the move.
    StdSharedVectorPushBack(SharedRegistryVector(registry, retired_vector), at);
    // The later references are assigned one place down. With A, B, C and B retired, the slots
    // become A, C, C; the end then drops by 8 bytes and the surplus C is released. When the match
    // is last, nothing shifts and its own use is released.
    for (uint32_t next = at + sizeof(SharedRef); next < live.end; next += sizeof(SharedRef)) {
      SharedPtrAssign(next - sizeof(SharedRef), next);
    }
    live.end = live.end - sizeof(SharedRef);
    StdSharedRelease(rex::GuestPtr<SharedRef>(live.end)->control);
    return;
  }
}

}  // namespace

void SharedListRemove(uint32_t registry, uint32_t, uint32_t object) {
  RetireFirst(registry, kRegistryLiveRecords, kRegistryRetiredRecords, object);
}

void ResourceMapFind(uint32_t registry, uint32_t, uint32_t object) {
  RetireFirst(registry, kRegistryLiveResources, kRegistryRetiredResources, object);
}

uint32_t SharedRegistryVector(uint32_t registry, uint32_t which) {
  // For example, kRegistryRetiredResources (3) gives registry + 48.
  return registry + offsetof(SharedRegistry, vectors) + which * sizeof(GuestVector);
}

uint32_t SharedRegistryInit(uint32_t registry) {
  for (uint32_t which = 0; which < 4; ++which) {
    GuestVector* vector = Vector(registry, which);
    vector->begin = 0;
    vector->end = 0;
    vector->capacity = 0;
    vector->heap = MemGlobalHeap();
  }
  return registry;
}

void SharedRegistryRetireRecord(uint32_t record, uint32_t) {
  for (const uint32_t part : {offsetof(MeshBuffer, vertex_buffer), offsetof(MeshBuffer, index_buffer),
                              offsetof(MeshBuffer, format_resource)}) {
    SharedRef* ref = rex::GuestPtr<SharedRef>(record + static_cast<uint32_t>(part));
    const uint32_t control = ref->control;
    // Clearing the fields matters because the mesh may live on: MeshBufferDestroy releases the
    // same three references later and must find them empty.
    ref->object = 0;
    ref->control = 0;
    StdSharedRelease(control);
  }
}

void SharedRegistryRetire(uint32_t registry, uint32_t renderer) {
  GuestVector& records = *Vector(registry, kRegistryRetiredRecords);
  // The device data is released while the queue still holds its uses, so every object visited is
  // alive; only then does EraseAll drop them.
  ForEachElement(records, [&](const SharedRef& element) { SharedRegistryRetireRecord(element.object, renderer); });
  EraseAll(records);
  GuestVector& resources = *Vector(registry, kRegistryRetiredResources);
  ForEachElement(resources,
                 [&](const SharedRef& element) { rex::GuestVirtualCall(element.object, kResourceRelease, renderer); });
  EraseAll(resources);
}

uint32_t SharedRegistryDestroy(uint32_t registry, uint32_t flags) {
  return DeletingDestructor(registry, flags, [](uint32_t registry) {
    // Only uses are dropped here; kResourceRelease is not called, so an object held elsewhere
    // keeps its device data.
    for (const uint32_t which :
         {kRegistryRetiredResources, kRegistryRetiredRecords, kRegistryLiveResources, kRegistryLiveRecords}) {
      FreeStorage(*Vector(registry, which));
    }
  });
}

REX_FUNC(SharedRegistryInit);
REX_FUNC(SharedRegistryRetire);
REX_FUNC(SharedRegistryRetireRecord);
REX_FUNC(SharedRegistryDestroy);
REX_FUNC(SharedListRemove);
REX_FUNC(ResourceMapFind);
