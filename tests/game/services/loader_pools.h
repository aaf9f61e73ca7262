// The resource loader's request and handle pools without its file system: a
// suite hands the code under test the requests and handles of finished loads
// made here, then reads what the loader counts once the code has closed and
// released them (loader_counts.h). Data a test put in memory itself is held
// here as a loaded file, as the file checks require of what they are given.
// One LoaderPools at a time: it is placed before the test's files are made
// and removed after they are gone.
#pragma once

#include <cstdint>
#include <vector>

#include "game/services/loader/loader.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

class LoaderPools {
 public:
  // Points the loader's pools at records of its own, all free; fatal while
  // another LoaderPools is placed.
  explicit LoaderPools(int32_t requests = 16, int32_t handles = 16);
  ~LoaderPools();
  LoaderPools(const LoaderPools&) = delete;
  LoaderPools& operator=(const LoaderPools&) = delete;

  // Whether a LoaderPools is placed.
  static bool Placed();

  // A handle holding the `size` bytes at `data` as a finished load leaves
  // them, given `references` references. Like the loader, which shares one
  // handle per file, it shares the handle in use whose data is `data` (a
  // nonzero address), adding the references; otherwise it takes a new handle,
  // which frees `data`, a block of the game pool, with its last reference when
  // it `owns_data`. A handle of `size` 0 holds no loaded bytes.
  static uint32_t Handle(int32_t references, uint32_t data = 0, uint32_t size = 0, bool owns_data = false);
  // A request in the done state holding a reference to the handle over `data`
  // (shared as by Handle, with its size and ownership).
  static uint32_t Finished(uint32_t data = 0, uint32_t size = 0, bool owns_data = false);
  // A request in the done state without a handle that owns `block`, a block of
  // the game pool, as a load into a buffer of the loader's leaves it: closing
  // the request frees the block unless the caller took it (cleared the
  // request's data word).
  static uint32_t FinishedOwning(uint32_t block);
  // A request for file `id` of an archive's `entries` in the done state, as the loader leaves its load: a copy of
  // the entry in a new block of the game pool, held by a handle that owns the block when `want_handle` is nonzero,
  // else owned by the request (its total bytes the file's size); kLoaderNoRecord, as the loader answers, for an id
  // the archive has no entry of or an empty one. Fatal when the pool has no room.
  static uint32_t FinishedEntry(const std::vector<std::vector<uint8_t>>& entries, int32_t id, int32_t want_handle);

 private:
  GuestRegion records_;
};

}  // namespace qvr1::testing
