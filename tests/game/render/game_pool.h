// The game memory pool for the length of a test, with an empty system work
// block (whose registry lists a pool free looks in) when the test has none.
#pragma once

#include <cstdint>
#include <cstring>

#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

class GamePool {
 public:
  explicit GamePool(uint32_t bytes = 0x40000) {
    PoolCreate(bytes);
    if (*gSystemWork != 0) return;
    std::memset(rex::GuestPtr(work_.address()), 0, sizeof(SystemWork));
    *gSystemWork = work_.address();
  }
  ~GamePool() {
    if (*gSystemWork == work_.address()) *gSystemWork = 0;
    sdk::crt::free(gPoolState->buffer);
    *gPoolState = PoolState{};
  }
  GamePool(const GamePool&) = delete;
  GamePool& operator=(const GamePool&) = delete;

  // A block of the pool, as the game allocates one.
  static uint32_t Block(uint32_t size) { return PoolAllocTagged(size, 0, "test", 0); }
  static int32_t BlocksInUse() { return gPoolState->live_blocks; }

 private:
  GuestRegion work_{sizeof(SystemWork)};
};

}  // namespace qvr1::testing
