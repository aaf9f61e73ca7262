/*
 * Follows pixel shader and index buffer holders from an empty state through creation to release.
 * Init prepares a holder in heap memory, Create gives it a GPU object made through the renderer,
 * and the later calls go either straight to the functions or through the table stored in the
 * holder. The counts of live GPU objects and heap allocations show whether release gave everything
 * back.
 */
#include "game/platform/device/device_holders.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "sdk/gpu/gpu_objects.h"
#include "tests/game/platform/platform_fixture.h"

namespace {

using qvr1::testing::PlatformTest;
namespace gpu = sdk::gpu;

using DeviceHoldersTest = PlatformTest;

TEST_F(DeviceHoldersTest, PixelShaderBindsThroughItsOwnerAndIsReleasedWithItsLastReference) {
  const uint32_t live = gpu::GpuLiveObjectCount();
  const uint32_t holder = RenderPixelShaderInit(MemAlloc(sizeof(RenderPixelShader)));
  ASSERT_EQ(RenderPixelShaderCreate(holder, renderer_, 0x4000), 1u);
  // Slot 1 of the shader's table binds it; the device is reached through the owner that Create
  // stored.
  rex::GuestVirtualCall(holder, 1);
  EXPECT_EQ(device().pixel_shader, rex::GuestPtr<RenderPixelShader>(holder)->shader);
  rex::GuestLocal<SharedRef> ref;
  PlatformShare(ref.address(), holder);
  // Taken after the sharing, so the control block is already counted.
  const uint32_t in_use = gGlobalHeap->allocation_count;
  StdSharedRelease(ref->control);
  EXPECT_EQ(gpu::GpuLiveObjectCount(), live);
  EXPECT_EQ(gGlobalHeap->allocation_count, in_use - 2);  // the holder and the control block
}

TEST_F(DeviceHoldersTest, FailedCreationLeavesAnEmptyHolderThatReleasesNothing) {
  const uint32_t live = gpu::GpuLiveObjectCount();
  const uint32_t holder = RenderPixelShaderInit(MemAlloc(sizeof(RenderPixelShader)));
  // Same call as in the test above but with 0 for the last argument, which makes creation fail.
  EXPECT_EQ(RenderPixelShaderCreate(holder, renderer_, 0), 0u);
  EXPECT_EQ(rex::GuestPtr<RenderPixelShader>(holder)->owner, 0u);
  RenderPixelShaderBind(holder);  // refused: no device is touched through owner 0
  RenderPixelShaderDestroy(holder);
  // Destroying puts the base table back even in a holder that never held a shader.
  EXPECT_EQ(rex::GuestPtr<RenderPixelShader>(holder)->table, GpuObjectTable());
  EXPECT_EQ(gpu::GpuLiveObjectCount(), live);
}

TEST_F(DeviceHoldersTest, IndexSizeChoosesTheIndexFormat) {
  struct Case {
    uint32_t index_size;
    uint32_t format;
  };
  // Only a size of 2 selects 16-bit indices; any other tried here, even 1, gets the 32-bit format.
  for (const Case c : {Case{2, gpu::kIndexFormat16}, Case{4, gpu::kIndexFormat32}, Case{1, gpu::kIndexFormat32}}) {
    const uint32_t holder = RenderIndexBufferInit(MemAlloc(sizeof(RenderIndexBuffer)));
    ASSERT_EQ(RenderIndexBufferCreate(holder, renderer_, 96, c.index_size), 1u);
    const uint32_t buffer = rex::GuestPtr<RenderIndexBuffer>(holder)->buffer;
    EXPECT_EQ(rex::GuestPtr<gpu::GpuBuffer>(buffer)->format, c.format) << c.index_size;
    RenderIndexBufferDelete(holder, 1);
  }
}

TEST_F(DeviceHoldersTest, IndexBufferLockAndUnlockThroughItsTable) {
  const uint32_t holder = RenderIndexBufferInit(MemAlloc(sizeof(RenderIndexBuffer)));
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(holder, kIndexBufferLock), 0u);  // empty: refused
  ASSERT_EQ(RenderIndexBufferCreate(holder, renderer_, 16, 2), 1u);
  const uint32_t data = rex::GuestVirtualCall<uint32_t>(holder, kIndexBufferLock);
  const uint32_t buffer = rex::GuestPtr<RenderIndexBuffer>(holder)->buffer;
  // Lock hands out the buffer's own data address, not that of a copy, so writes go straight into
  // the buffer.
  EXPECT_EQ(data, rex::GuestPtr<gpu::GpuBuffer>(buffer)->header.data);
  rex::GuestVirtualCall(holder, kIndexBufferUnlock);
  // The flush belongs to the unlock: one lock and unlock pair gives one flush, even with nothing
  // written.
  EXPECT_EQ(rex::GuestPtr<gpu::GpuBuffer>(buffer)->flushes, 1u);
  RenderIndexBufferDestroy(holder);
  EXPECT_EQ(rex::GuestPtr<RenderIndexBuffer>(holder)->buffer, 0u);
  EXPECT_EQ(rex::GuestPtr<RenderIndexBuffer>(holder)->table, PlatformObjectTable());
}

}  // namespace
