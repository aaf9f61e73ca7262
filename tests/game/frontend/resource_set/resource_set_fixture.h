// The front resource set over the real loader: an archive holding the set's
// six files and the resource-set models' files (a few bytes each), a task
// manager, and helpers that give the set's words blocks and tasks to release.
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "sdk/crt/allocation.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

class ResourceSetTest : public GuestTest {
 protected:
  static constexpr int32_t kArchiveEntries = 922;

  void SetUp() override {
    GuestTest::SetUp();
    rig_.Start(16, 16, kArchiveEntries);
    TaskSystemInit(64, 64);
    std::vector<std::vector<uint8_t>> entries(kArchiveEntries);
    for (int32_t id = 0; id < kArchiveEntries; ++id) entries[id].assign(16, static_cast<uint8_t>(id));
    rig_.OpenArchive(0, "data.afs", entries);
    *gFrontResourceSet = FrontResourceSet{};
    *gFrontSetLastVariant = kFrontSetNoVariant;
  }
  void TearDown() override {
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    rig_.Stop();
    GuestTest::TearDown();
  }
  static uint32_t Block() { return PoolAllocTagged(64, 0, "resource_set_test", __LINE__); }
  static uint32_t Task() {
    return TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0x6000, 8, 8, "resource set");
  }
  static int32_t LiveBlocks() { return gPoolState->live_blocks; }

  LoaderRig rig_;
};

}  // namespace qvr1::testing
