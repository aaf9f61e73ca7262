// A global heap for the platform layer's objects and a renderer-shaped block
// whose third word is a graphics device. Every graphics object a test makes
// is released by its end: the objects live in the stand-in's own memory,
// which outlives the test's heap.
#pragma once

#include "game/core/memory/mem_heap.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/sys/memory.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

class PlatformTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    live_objects_ = sdk::gpu::GpuLiveObjectCount();
    heap_memory_ = sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0);
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(heap_memory_, kHeapBytes, 0);
    device_ = sdk::gpu::GpuCreateDevice();
    renderer_ = MemAlloc(64);
    rex::Store<uint32_t>(renderer_ + 8, device_);
  }
  void TearDown() override {
    sdk::gpu::GpuDestroyDevice(device_);
    EXPECT_EQ(sdk::gpu::GpuLiveObjectCount(), live_objects_) << "graphics objects made in the test outlive it";
    sdk::sys::SysVirtualFree(heap_memory_, 0, 0);
    GuestTest::TearDown();
  }
  sdk::gpu::GpuDevice& device() { return *rex::GuestPtr<sdk::gpu::GpuDevice>(device_); }

  static constexpr uint32_t kHeapBytes = 0x400000;
  uint32_t heap_memory_ = 0;
  uint32_t device_ = 0;
  uint32_t renderer_ = 0;
  uint32_t live_objects_ = 0;
};

}  // namespace qvr1::testing
