// The shared object registry: keeps the game's uses of objects that hold
// device data and delays their release. An object given up during a frame
// waits in a retire queue; the retire pass at the start of the next frame,
// after the GPU has gone idle, releases its device data and drops the queue's
// uses, so nothing the GPU may still read is released early.
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"

// The registry [ResourceHolder] keeps mesh buffers (vector 0) and render
// resources (vector 1) alive; released ones move to vectors 2 and 3.
struct SharedRegistry {
  GuestVector vectors[4];
};
REX_CHECK_SIZE(SharedRegistry, 64);

// Vectors of the registry.
inline constexpr uint32_t kRegistryLiveRecords = 0;
inline constexpr uint32_t kRegistryLiveResources = 1;
inline constexpr uint32_t kRegistryRetiredRecords = 2;
inline constexpr uint32_t kRegistryRetiredResources = 3;

// A retired render resource releases its device data through this operation, which takes the renderer.
inline constexpr uint32_t kResourceRelease = 2;

uint32_t SharedRegistryInit(uint32_t registry);
void SharedRegistryRetire(uint32_t registry, uint32_t renderer);
// Releases the device data of a retired mesh buffer: its vertex buffer, index
// buffer and format resource are let go (an empty part is skipped); the mesh
// buffer itself lives on while others still hold it.
void SharedRegistryRetireRecord(uint32_t record, uint32_t renderer);
// Empties the four vectors (retired resources, retired records, live
// resources, live records) and frees the registry when bit 0 of flags is set.
uint32_t SharedRegistryDestroy(uint32_t registry, uint32_t flags);
// The release of a live object: the first reference to `object` in the live
// records (SharedListRemove) or the live resources (ResourceMapFind) moves to
// the matching retired vector, keeping its order among the others; nothing
// happens when none matches. The renderer argument is not used.
void SharedListRemove(uint32_t registry, uint32_t renderer, uint32_t object);
void ResourceMapFind(uint32_t registry, uint32_t renderer, uint32_t object);
// The address of one of the registry's vectors.
uint32_t SharedRegistryVector(uint32_t registry, uint32_t which);
