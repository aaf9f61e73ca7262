// The drawing fixture of sub-screen E's tests: the game pool, the task
// manager, the loader's pools, a draw scratch area of eight positioned draw
// records and an empty draw list; E's record is forgotten after each test.
// It stands over any guest-test base: the plain one, or the model drawing
// tests' recording renderer, whose pool, work block and loader pools it uses.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "game/core/constants.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub_screens.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_setup.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

template <typename Base>
class ShopDrawFixture : public Base {
 protected:
  // The loader's request and handle records; a suite that loads the shop asks for more.
  virtual int32_t RequestRecords() const { return 4; }
  void SetUp() override {
    Base::SetUp();
    rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);  // the image's 1.0 that the blends read
    if (gPoolState->buffer == 0) PoolCreate(0x80000);
    if (*gSystemWork == 0) *gSystemWork = system_work_.address();  // the pool looks up the blocks it frees in its lists
    TaskSystemInit(64, 64);
    if (!LoaderPools::Placed()) pools_.emplace(RequestRecords(), RequestRecords());
    *gDrawScratch = {scratch_.address(), scratch_.address() + kScratch, scratch_.address(),
                     scratch_.address() + kScratch};
    gDrawList->count = 0;
  }
  void TearDown() override {
    ScreenEReset();
    pools_.reset();
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    Base::TearDown();
  }
  // A parked task of E.
  static uint32_t Task() {
    return TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0xA100, shop::kGroupBits, shop::kClassBits,
                           "shop test");
  }
  // Empties the draw list and the scratch area, as a frame's start does.
  static void NewFrame() {
    gDrawList->count = 0;
    gDrawScratch->cursor = gDrawScratch->start;
  }
  static const PositionedDrawRecord& Posted(int32_t index) {
    return *rex::GuestPtr<PositionedDrawRecord>(static_cast<uint32_t>(gDrawList->entries[index].arg_a));
  }

  static constexpr uint32_t kScratch = 8 * sizeof(PositionedDrawRecord);
  GuestRegion system_work_{sizeof(SystemWork)};
  GuestRegion scratch_{kScratch};
  std::optional<LoaderPools> pools_;
};

class ShopDrawTest : public ShopDrawFixture<GuestTest> {};

}  // namespace qvr1::testing
