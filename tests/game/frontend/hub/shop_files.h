// The shop's files as its set-up tests hand them out: each request a
// finished load of a fresh copy, the sprite sheets as the hub tests' stored
// sheets of 60 images, every other file a small texture package (images 0 and
// 22, the caption's first line), and no file for the model files and motions.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/game/services/loader_pools.h"

namespace qvr1::testing {

inline uint32_t ShopServedFile(int32_t id) {
  for (const int32_t refused : {1376, 322, 2043, 369, 1375, 321}) {
    if (id == refused) return kLoaderNoRecord;
  }
  const bool sheet = id == 910 || id == 2325 || id == 913 || id == 1103 || id == 539;
  const std::vector<uint8_t> bytes =
      sheet ? HubTest::StoredSheet(60) : HubTest::PackageBytes({{0, 64, 32}, {22, 200, 24}});
  const auto size = static_cast<uint32_t>(bytes.size());
  const uint32_t block = PoolAllocTagged(size, 0, "shop_files", __LINE__);
  if (block == 0) return kLoaderNoRecord;
  std::memcpy(rex::GuestPtr<uint8_t>(block), bytes.data(), size);
  return LoaderPools::Finished(block, size, true);
}

}  // namespace qvr1::testing
