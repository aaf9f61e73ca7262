/*
 * Checks how the shared registry retires objects: references wait in its queues until a retire
 * pass, which frees device data or releases resources with the renderer and then empties those
 * queues. The tests follow this through the count of live graphics objects, the heap's allocation
 * count and the use counts. A reference pushed into a queue is a use of its own, so the test still
 * has to release the one it started with.
 */
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/render_buffer.h"
#include "game/platform/resources/mesh_buffer.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/gpu/gpu_objects.h"
#include "tests/game/platform/platform_fixture.h"

namespace {

// A render resource that records the renderer its release was called with.
std::vector<uint32_t> gReleasedWith;
void FakeResourceRelease(uint32_t, uint32_t renderer) { gReleasedWith.push_back(renderer); }

}  // namespace

REX_FUNC(FakeResourceRelease);
REX_GLOBAL(rex::OperationTable<3>, gFakeResourceTable);

namespace {

using qvr1::testing::PlatformTest;
namespace gpu = sdk::gpu;

class SharedRegistryTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The list is global and outlives a single test, so it must start empty each time.
    gReleasedWith.clear();
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
  }
  void TearDown() override {
    SharedRegistryDestroy(registry_, 1);
    PlatformTest::TearDown();
  }
  uint32_t Vector(uint32_t which) { return SharedRegistryVector(registry_, which); }
  uint32_t Count(uint32_t which) {
    const auto* v = rex::GuestPtr<GuestVector>(Vector(which));
    // The vector keeps begin and end as byte addresses, so their distance is divided by the size
    // of a reference.
    return (v->end - v->begin) / sizeof(SharedRef);
  }
  // A mesh buffer with a vertex buffer holding a device buffer, referenced by `ref`.
  void NewMeshBuffer(uint32_t ref) {
    const uint32_t mesh = MemAlloc(sizeof(MeshBuffer));
    // Zeroed so that the references not set below are empty when the mesh buffer is disposed of.
    std::memset(rex::GuestPtr<uint8_t>(mesh), 0, sizeof(MeshBuffer));
    const uint32_t buffer = RenderBufferInit(MemAlloc(sizeof(RenderBuffer)));
    ASSERT_EQ(RenderBufferCreate(buffer, 64), 1u);
    PlatformShare(mesh + offsetof(MeshBuffer, vertex_buffer), buffer);
    // The mesh buffer gets its own dispose function here, which runs when the last use is
    // released.
    StdSharedFromPointer(ref, mesh, rex::GuestAddressOfFunction<&MeshBufferDispose>());
  }
  uint32_t registry_ = 0;
};

TEST_F(SharedRegistryTest, AGivenUpMeshBufferLosesItsDeviceDataOnlyAtTheNextRetirePass) {
  const uint32_t live = gpu::GpuLiveObjectCount();
  const uint32_t blocks = gGlobalHeap->allocation_count;
  {
    rex::GuestLocal<SharedRef> ref;
    NewMeshBuffer(ref.address());
    StdSharedVectorPushBack(Vector(kRegistryRetiredRecords), ref.address());
    // From here the queue holds the only use, so the mesh buffer lives until the retire pass.
    StdSharedRelease(ref->control);
  }
  EXPECT_EQ(gpu::GpuLiveObjectCount(), live + 1);  // frame N: still alive in the retire queue
  SharedRegistryRetire(registry_, renderer_);
  EXPECT_EQ(gpu::GpuLiveObjectCount(), live);
  EXPECT_EQ(Count(kRegistryRetiredRecords), 0u);
  EXPECT_EQ(gGlobalHeap->allocation_count, blocks + 1);  // only the queue's storage is left
}

TEST_F(SharedRegistryTest, AMeshBufferHeldElsewhereSurvivesWithoutItsDeviceData) {
  const uint32_t live = gpu::GpuLiveObjectCount();
  rex::GuestLocal<SharedRef> ref;
  NewMeshBuffer(ref.address());
  StdSharedVectorPushBack(Vector(kRegistryRetiredRecords), ref.address());
  SharedRegistryRetire(registry_, renderer_);
  EXPECT_EQ(gpu::GpuLiveObjectCount(), live);
  // The queue's use is gone and only the test's own is left. The pass emptied the vertex buffer
  // reference inside the mesh buffer, so a remaining holder finds no buffer there rather than a
  // freed one.
  EXPECT_EQ(SharedUseCount(ref->control), 1u);
  EXPECT_EQ(rex::GuestPtr<MeshBuffer>(ref->object)->vertex_buffer.object, 0u);
  StdSharedRelease(ref->control);
}

TEST_F(SharedRegistryTest, RetiredResourcesAreReleasedWithTheRendererAndLiveListsAreKept) {
  const uint32_t resource = MemAlloc(8);
  // The third slot is the release operation that the retire pass calls. The first word of a
  // resource is its table's address, which the fill returns.
  rex::Store<uint32_t>(
      resource,
      rex::FillOperationTable<&PlatformObjectDelete, &PlatformObjectDelete, &FakeResourceRelease>(gFakeResourceTable));
  rex::GuestLocal<SharedRef> ref;
  PlatformShare(ref.address(), resource);
  StdSharedVectorPushBack(Vector(kRegistryLiveResources), ref.address());
  StdSharedVectorPushBack(Vector(kRegistryRetiredResources), ref.address());
  // Leaves two uses, one in each list. The pass drops the retired one, so the resource lives on
  // through the live list.
  StdSharedRelease(ref->control);

  SharedRegistryRetire(registry_, renderer_);
  EXPECT_EQ(gReleasedWith, std::vector<uint32_t>{renderer_});
  EXPECT_EQ(Count(kRegistryRetiredResources), 0u);
  EXPECT_EQ(Count(kRegistryLiveResources), 1u);
  SharedRegistryRetire(registry_, renderer_);  // empty queues: nothing happens
  EXPECT_EQ(gReleasedWith.size(), 1u);
}

}  // namespace
