// The resource loader's request and handle pools without its file system: a
// suite hands the code under test the requests and handles of finished loads
// made here, then reads what the loader counts once the code has closed and
// released them (loader_counts.h).
#pragma once

#include <cstdint>

#include "game/services/loader/loader.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/guest_region.h"

namespace qvr1::testing {

class LoaderPools {
 public:
  // Points the loader's pools at records of its own, all free.
  explicit LoaderPools(int32_t requests = 16, int32_t handles = 16);
  ~LoaderPools();
  LoaderPools(const LoaderPools&) = delete;
  LoaderPools& operator=(const LoaderPools&) = delete;

  // A handle of `references` references over `data` (which it does not own),
  // as a finished load into the caller's buffer leaves it.
  static uint32_t Handle(int32_t references, uint32_t data = 0);
  // A request in the done state holding a new handle of one reference over `data`.
  static uint32_t Finished(uint32_t data = 0);
  // A request in the done state without a handle that owns `block`, a block of
  // the game pool, as a load into a buffer of the loader's leaves it: closing
  // the request frees the block unless the caller took it (cleared the
  // request's data word).
  static uint32_t FinishedOwning(uint32_t block);

 private:
  GuestRegion records_;
};

}  // namespace qvr1::testing
