#include "tests/game/services/loader_pools.h"

#include <string>

#include "rex/base/fatal.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

namespace {

uint32_t PoolBytes(int32_t count, uint32_t record_size) { return static_cast<uint32_t>(count) * (record_size + 4u); }

// Gives the pool its records and its free stack from `at` on; the loader's reset fills them.
void PlacePool(LoaderPool& pool, int32_t count, uint32_t record_size, uint32_t at) {
  pool.count = count;
  pool.records = at;
  pool.free_stack = at + static_cast<uint32_t>(count) * record_size;
}

}  // namespace

LoaderPools::LoaderPools(int32_t requests, int32_t handles)
    : records_(PoolBytes(requests, sizeof(LoadRequest)) + PoolBytes(handles, sizeof(LoadedData))) {
  PlacePool(gLoader->requests, requests, sizeof(LoadRequest), records_.address());
  PlacePool(gLoader->handles, handles, sizeof(LoadedData),
            records_.address() + PoolBytes(requests, sizeof(LoadRequest)));
  LoaderReset(0);
}

LoaderPools::~LoaderPools() {
  gLoader->requests = LoaderPool{};
  gLoader->handles = LoaderPool{};
}

uint32_t LoaderPools::Handle(int32_t references, uint32_t data) {
  LoaderPool& pool = gLoader->handles;
  if (pool.taken >= pool.count) rex::Fatal("all {} loader handles of the test are out", pool.count.Get());
  const uint32_t handle = rex::Load<uint32_t>(pool.free_stack + 4u * static_cast<uint32_t>(pool.taken));
  pool.taken = pool.taken + 1;
  LoadedData& loaded = LoadedDataAt(handle);
  loaded.owns_buffer = 0;
  rex::WriteGuestString(rex::GuestAddressOf(loaded.path), "test file " + std::to_string(handle), kLoaderPathField);
  loaded.count = references;
  loaded.data = data;
  loaded.state = kLoadDone;
  return handle;
}

uint32_t LoaderPools::FinishedOwning(uint32_t block) {
  const uint32_t request = LoaderTakeRequest();
  if (request == 0) rex::Fatal("all {} load requests of the test are out", gLoader->requests.count.Get());
  LoadRequest& record = LoadRequestAt(request);
  record.allocate = block != 0 ? 1 : 0;
  record.state = kLoadDone;
  record.data = block;
  rex::WriteGuestString(rex::GuestAddressOf(record.path), "test file " + std::to_string(request), kLoaderPathField);
  return request;
}

uint32_t LoaderPools::Finished(uint32_t data) {
  const uint32_t request = FinishedOwning(0);
  LoadRequest& record = LoadRequestAt(request);
  record.data = data;
  record.handle = Handle(1, data);
  return request;
}

}  // namespace qvr1::testing
