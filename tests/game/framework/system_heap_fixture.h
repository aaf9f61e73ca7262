// A guest test with the system heap set up, for code that allocates from it.
#pragma once

#include "game/core/memory/mem_heap.h"
#include "sdk/sys/memory.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

class SystemHeapTest : public GuestTest {
 protected:
  static constexpr uint32_t kSystemHeapBytes = 4 << 20;

  void SetUp() override {
    GuestTest::SetUp();
    heap_ = sdk::sys::SysVirtualAlloc(0, kSystemHeapBytes, 0, 0);
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(heap_, kSystemHeapBytes, 0);
  }
  void TearDown() override {
    sdk::sys::SysVirtualFree(heap_, 0, 0);
    GuestTest::TearDown();
  }

  static uint32_t SystemHeapBlocks() { return gGlobalHeap->allocation_count; }

 private:
  uint32_t heap_ = 0;
};

}  // namespace qvr1::testing
