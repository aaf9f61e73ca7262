/*
 * Checks how a system object holds its seven shared components, by watching use counts and the
 * heap's allocation count. NewFilledSystem makes a sole owner, SystemObjectAssign and
 * SystemObjectConstruct add holders, and releases take them away until the components are freed.
 * The objects' own blocks come from MemAlloc and are freed apart from their references.
 */
#include "game/platform/system/system_object.h"
#include "game/core/memory/mem_heap.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/platform/platform_fixture.h"

namespace {

using qvr1::testing::PlatformTest;

class SystemObjectTest : public PlatformTest {
 protected:
  uint32_t NewSystem() {
    const uint32_t system = MemAlloc(sizeof(SystemObject));
    // Null references and a zero flag give assign, construct and release a defined state to start
    // from.
    std::memset(rex::GuestPtr<uint8_t>(system), 0, sizeof(SystemObject));
    return system;
  }
  // A system object whose seven components are new auxiliary components held only by it.
  uint32_t NewFilledSystem() {
    const uint32_t system = NewSystem();
    for (uint32_t k = 0; k < kSystemComponentCount; ++k) {
      PlatformShare(SystemComponentRef(system, k), SystemAuxComponentInit(MemAlloc(sizeof(SystemAuxComponent))));
    }
    return system;
  }
  uint32_t Uses(uint32_t system, uint32_t k) {
    return SharedUseCount(rex::GuestPtr<SharedRef>(SystemComponentRef(system, k))->control);
  }
};

TEST_F(SystemObjectTest, CopiesShareTheComponentsUntilTheLastReleasesThem) {
  const uint32_t blocks = gGlobalHeap->allocation_count;
  const uint32_t owned = NewFilledSystem();
  // By-value arguments: one copy of each reference, released by the callee.
  const uint32_t arguments = NewSystem();
  SystemObjectAssign(arguments, owned);
  uint32_t refs[kSystemComponentCount];
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) refs[k] = SystemComponentRef(arguments, k);
  const uint32_t temporary = NewSystem();
  rex::GuestPtr<SystemObject>(temporary)->flag = 1;
  // Construct adds its own use and drops the one in arguments, 2 + 1 - 1, so the counts stay at 2.
  // The flag was set to 1 above to show that construct resets it.
  SystemObjectConstruct(temporary, refs[0], refs[1], refs[2], refs[3], refs[4], refs[5], refs[6]);
  EXPECT_EQ(rex::GuestPtr<SystemObject>(temporary)->flag, 0u);
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) EXPECT_EQ(Uses(owned, k), 2u) << k;

  const uint32_t global = NewSystem();
  // The counts go to 3 here, then to 2 and 1 as temporary and owned let go.
  SystemObjectAssign(global, temporary);
  SystemObjectRelease(temporary);
  SystemObjectRelease(owned);
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) EXPECT_EQ(Uses(global, k), 1u) << k;

  SystemObjectRelease(global);
  SystemObjectRelease(global);  // a cleared object: nothing happens
  // Release drops the components but leaves the object's own block, so the four blocks are freed
  // here.
  for (const uint32_t block : {owned, arguments, temporary, global}) MemHeapFree(block);
  EXPECT_EQ(gGlobalHeap->allocation_count, blocks);
}

TEST_F(SystemObjectTest, AssignCopiesTheFlagAndClearKeepsIt) {
  const uint32_t source = NewFilledSystem();
  rex::GuestPtr<SystemObject>(source)->flag = 1;
  const uint32_t target = NewSystem();
  SystemObjectAssign(target, source);
  EXPECT_EQ(rex::GuestPtr<SystemObject>(target)->flag, 1u);
  // Target gives up its uses, so source goes back from 2 to 1 on each component.
  SystemObjectClear(target);
  EXPECT_EQ(rex::GuestPtr<SystemObject>(target)->flag, 1u);
  EXPECT_EQ(rex::GuestPtr<SystemObject>(target)->renderer.object, 0u);
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) EXPECT_EQ(Uses(source, k), 1u) << k;
  SystemObjectRelease(source);
}

}  // namespace
