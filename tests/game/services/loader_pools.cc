/*
 * Places small request and handle pools in guest memory and makes records in them that look like
 * finished loads, so tests need no real file reads. The constructor lays both pools out in one
 * block and lets LoaderReset fill them; the destructor detaches them from gLoader. FinishedOwning
 * is the base for requests: Finished adds a handle to one, and FinishedEntry copies a file's bytes
 * into the game pool and uses either form. Since gLoader is shared, one instance may be placed at
 * a time, and misuse or a used-up pool is fatal.
 */
#include "tests/game/services/loader_pools.h"

#include <algorithm>
#include <string>

#include "game/render/resources/pool.h"
#include "rex/base/fatal.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

namespace {

bool placed = false;

// Each record also needs a 4-byte word on the free stack: 16 records of 100 bytes take 16 * 104 =
// 1664 bytes.
uint32_t PoolBytes(int32_t count, uint32_t record_size) { return static_cast<uint32_t>(count) * (record_size + 4u); }

// Gives the pool its records and its free stack from `at` on; the loader's reset fills them.
void PlacePool(LoaderPool& pool, int32_t count, uint32_t record_size, uint32_t at) {
  pool.count = count;
  pool.records = at;
  pool.free_stack = at + static_cast<uint32_t>(count) * record_size;
}

// The handle in use whose data is `data`; 0 when there is none.
uint32_t HandleOver(uint32_t data) {
  const LoaderPool& pool = gLoader->handles;
  for (int32_t i = 0; i < pool.count; ++i) {
    const uint32_t handle = pool.records + static_cast<uint32_t>(i) * sizeof(LoadedData);
    const LoadedData& loaded = LoadedDataAt(handle);
    // The count is tested as well as the address, because a record that is not in use must not be
    // shared.
    if (loaded.count > 0 && loaded.data == data) return handle;
  }
  return 0;
}

}  // namespace

LoaderPools::LoaderPools(int32_t requests, int32_t handles)
    : records_(PoolBytes(requests, sizeof(LoadRequest)) + PoolBytes(handles, sizeof(LoadedData))) {
  if (placed) rex::Fatal("a second LoaderPools is made while one is placed; the test's fixture owns the one");
  placed = true;
  PlacePool(gLoader->requests, requests, sizeof(LoadRequest), records_.address());
  PlacePool(gLoader->handles, handles, sizeof(LoadedData),
            records_.address() + PoolBytes(requests, sizeof(LoadRequest)));
  // Has to come last, as the reset works from the counts and addresses set just above.
  LoaderReset(0);
}

LoaderPools::~LoaderPools() {
  // The records live in this object's buffer, so the loader must not keep pointing at them once it
  // is gone.
  gLoader->requests = LoaderPool{};
  gLoader->handles = LoaderPool{};
  placed = false;
}

bool LoaderPools::Placed() { return placed; }

// Data that already has a handle is shared: two calls with one reference each give one handle with
// a count of 2. In that case owns_data is ignored, and a size of 0 skips the size check. Handles
// without data are never shared.
uint32_t LoaderPools::Handle(int32_t references, uint32_t data, uint32_t size, bool owns_data) {
  if (!placed) rex::Fatal("a loader handle is asked for while no LoaderPools is placed");
  if (const uint32_t shared = data != 0 ? HandleOver(data) : 0; shared != 0) {
    LoadedData& loaded = LoadedDataAt(shared);
    if (size != 0 && static_cast<uint32_t>(loaded.total_bytes.Get()) != size) {
      rex::Fatal("the loaded file at 0x{:08X} holds {} bytes, not {}", data, loaded.total_bytes.Get(), size);
    }
    loaded.count = loaded.count + references;
    return shared;
  }
  LoaderPool& pool = gLoader->handles;
  if (pool.taken >= pool.count) rex::Fatal("all {} loader handles of the test are out", pool.count.Get());
  // The taken count is also the index of the next free entry: with 3 taken, the word at offset 12
  // names the handle.
  const uint32_t handle = rex::Load<uint32_t>(pool.free_stack + 4u * static_cast<uint32_t>(pool.taken));
  pool.taken = pool.taken + 1;
  LoadedData& loaded = LoadedDataAt(handle);
  loaded.type = kLoadFile;
  loaded.owns_buffer = owns_data ? 1 : 0;
  rex::WriteGuestString(rex::GuestAddressOf(loaded.path), "test file " + std::to_string(handle), kLoaderPathField);
  loaded.count = references;
  loaded.total_bytes = static_cast<int32_t>(size);
  loaded.data = data;
  loaded.state = kLoadDone;
  return handle;
}

uint32_t LoaderPools::FinishedOwning(uint32_t block) {
  const uint32_t request = LoaderTakeRequest();
  if (request == 0) rex::Fatal("all {} load requests of the test are out", gLoader->requests.count.Get());
  LoadRequest& record = LoadRequestAt(request);
  // A nonzero block is marked as the request's own. Passing 0 gives a bare record for the caller
  // to fill.
  record.allocate = block != 0 ? 1 : 0;
  record.state = kLoadDone;
  record.data = block;
  rex::WriteGuestString(rex::GuestAddressOf(record.path), "test file " + std::to_string(request), kLoaderPathField);
  return request;
}

uint32_t LoaderPools::FinishedEntry(const std::vector<std::vector<uint8_t>>& entries, int32_t id, int32_t want_handle) {
  // The bounds are tested before entries[id] is read. An empty entry counts as a missing file.
  if (id < 0 || static_cast<size_t>(id) >= entries.size() || entries[id].empty()) return kLoaderNoRecord;
  const std::vector<uint8_t>& bytes = entries[id];
  const auto size = static_cast<uint32_t>(bytes.size());
  const uint32_t block = PoolAlloc(size, 0, 0, 0);
  if (block == 0) rex::Fatal("the game pool has no room for file {} ({} bytes)", id, size);
  std::copy(bytes.begin(), bytes.end(), rex::GuestPtr<uint8_t>(block));
  uint32_t request = 0;
  // Decides who owns the block: the handle when one is wanted, otherwise the request.
  if (want_handle != 0) {
    request = Finished(block, size, true);
  } else {
    request = FinishedOwning(block);
    LoadRequestAt(request).total_bytes = static_cast<int32_t>(size);
  }
  LoadRequestAt(request).file_id = id;
  return request;
}

uint32_t LoaderPools::Finished(uint32_t data, uint32_t size, bool owns_data) {
  // Passes 0 so that the request does not claim the data, whose ownership is recorded in the
  // handle.
  const uint32_t request = FinishedOwning(0);
  LoadRequest& record = LoadRequestAt(request);
  record.handle = Handle(1, data, size, owns_data);
  record.data = data;
  // Taken from the handle, not from size: if the data is already shared at 96 bytes and size is 0,
  // the request still reports 96.
  record.total_bytes = LoadedDataAt(record.handle.address()).total_bytes;
  return request;
}

}  // namespace qvr1::testing
