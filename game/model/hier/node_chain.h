// The number of nodes of a sibling chain and everything below it, for walks
// that must move their cursors past a part of a tree they cannot take.
#pragma once

#include <cstdint>

#include "rex/memory/guest_access.h"

template <typename Record>
int32_t NodeChainCount(uint32_t first) {
  int32_t count = 0;
  for (uint32_t record = first; record != 0; record = rex::GuestPtr<Record>(record)->sibling) {
    ++count;
    const uint32_t child = rex::GuestPtr<Record>(record)->child;
    if (child != 0) count += NodeChainCount<Record>(child);
  }
  return count;
}
