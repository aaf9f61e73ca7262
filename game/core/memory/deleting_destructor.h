// The deleting destructor of a guest object (operation 0 of the platform
// objects, operation 7 of the audio effects): the object's own teardown, then
// its block goes back to the heap when bit 0 of the flags is set; the result is
// the object's address.
#pragma once

#include <cstdint>

#include "game/core/memory/mem_heap.h"

// Bit 0 of a deleting destructor's flags: free the object's block after the teardown.
inline constexpr uint32_t kDeleteFreesObject = 1;

// Runs `teardown(object)`, frees the object when `flags` ask for it, and returns the object.
template <typename Teardown>
uint32_t DeletingDestructor(uint32_t object, uint32_t flags, Teardown&& teardown) {
  teardown(object);
  if ((flags & kDeleteFreesObject) != 0) MemHeapFree(object);
  return object;
}
