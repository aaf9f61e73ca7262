/*
 * Checks the state that static start-up leaves in guest memory and what the exit routines undo.
 * One test spoils a number of globals first, so that a right value afterwards must come from the
 * initialisers. The other builds a working heap on top of the initialised globals and counts its
 * blocks across the exit.
 */
#include "game/framework/global_initialisers.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "game/core/memory/mem_heap.h"
#include "game/model/hier/hier_draw.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/system_object.h"
#include "game/render/view/part_queues.h"
#include "game/services/audio/mono_effect_registration.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/config/speaker_layout.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/runtime.h"
#include "sdk/sys/memory.h"
#include "tests/support/guest/guest_test.h"

namespace {

using GlobalInitialisersTest = qvr1::testing::GuestTest;

TEST_F(GlobalInitialisersTest, StaticObjectsReachTheirFirstStateBeforeMain) {
  for (const auto& heap : {gGlobalHeap, gGpuHeap}) {
    // The fill stops short of `lock`, so the lock keeps its contents.
    sdk::crt::memset(heap.address(), 0x5A, offsetof(MemHeap, lock));
  }
  *gMemDebugFill = 1;
  *gMemFillPattern = 0xDEADBEEF;
  // 0xAB is not 0, so the zero checks on the record below fail on a byte the initialisers skip.
  sdk::crt::memset(gMonoEffectRegistration.address(), 0xAB, sizeof(sdk::audio::Xa2EffectRegistration));

  GlobalInitialisersRun();

  for (const auto& heap : {gGlobalHeap, gGpuHeap}) {
    EXPECT_EQ(heap->base, 0u);
    EXPECT_EQ(heap->size, 0u);
    EXPECT_EQ(heap->class_bitmap, 0u);
    EXPECT_EQ(heap->bytes_in_use, 0u);
    EXPECT_EQ(heap->out_of_memory, 0u);
    // An empty list links to itself: the expected value is the guest address of this very field,
    // not 0.
    EXPECT_EQ(heap->empty_list_next, heap.address() + offsetof(MemHeap, empty_list_next));
  }
  EXPECT_EQ(*gMemDebugFill, 0);
  EXPECT_EQ(*gMemFillPattern, 0u);
  for (const auto& capacity : gPartQueueCapacity->capacity) EXPECT_EQ(capacity, kPartQueueUnset);
  EXPECT_EQ(*gSoundLibBusCount, 4u);
  EXPECT_EQ(gSoundLibSpeakerLayout->angles[0], 330.0f) << "the speaker layout has its 5.1 placement";
  EXPECT_EQ(*gSwitchCullEnable, 1) << "switch trees are culled";

  const sdk::audio::Xa2EffectRegistration& mono = *gMonoEffectRegistration;
  EXPECT_EQ(mono.major_version, 1u);
  EXPECT_EQ(mono.minor_version, 0u);
  EXPECT_EQ(mono.flags, 63u);
  for (const auto& count :
       {mono.min_input_buffers, mono.max_input_buffers, mono.min_output_buffers, mono.max_output_buffers}) {
    EXPECT_EQ(count, 1u);
  }
  EXPECT_NE(mono.information[0], 0);
  const uint32_t base = gMonoEffectRegistration.address();
  for (uint32_t offset = 34; offset < 528; ++offset)
    ASSERT_EQ(rex::Load<uint8_t>(base + offset), 0) << "at +" << offset;
  for (uint32_t offset = 580; offset < 1040; ++offset)
    ASSERT_EQ(rex::Load<uint8_t>(base + offset), 0) << "at +" << offset;
  sdk::crt::RunExitRoutines();
}

TEST_F(GlobalInitialisersTest, ExitRoutinesReleaseThePlatformObject) {
  // This comes before the heap is created, since the initialisers set its base and size to 0 and
  // would wipe out one made earlier.
  GlobalInitialisersRun();
  constexpr uint32_t kHeapBytes = 0x10000;
  const uint32_t heap_memory = sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0);
  MemGlobalHeapCreate(heap_memory, kHeapBytes, 0);
  const uint32_t component = SystemAuxComponentInit(MemAlloc(sizeof(SystemAuxComponent)));
  PlatformShare(SystemComponentRef(gSystem.address(), kSystemAuxComponent), component);
  // Counted once the component is shared, so the count includes its block and its ownership
  // record.
  const uint32_t blocks = gGlobalHeap->allocation_count;

  sdk::crt::RunExitRoutines();
  EXPECT_EQ(gSystem->components[1].object, 0u);
  EXPECT_EQ(gSystem->components[1].control, 0u);
  EXPECT_EQ(gGlobalHeap->allocation_count, blocks - 2) << "the component and its ownership record are freed";
  // The memory is released only after the exit routines, because they free blocks that lie in it.
  sdk::sys::SysVirtualFree(heap_memory, 0, 0);
}

}  // namespace
