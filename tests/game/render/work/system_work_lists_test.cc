/*
 * Exercises the lists a work block keeps of plain values, the vectors of shared references a
 * holder keeps, and the region's view slot. The plain lists live in guest memory as begin, end and
 * capacity addresses, which the fixture turns into host vectors for comparison. The shared vectors
 * are checked for use counts as well as contents, because moving a reference must neither add nor
 * drop a use. Work blocks are created after the render fixture is up and deleted before it goes
 * down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/platform/resources/shared_registry.h"
#include "game/render/work/region_target.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_lists.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/render_fixture.h"

namespace {

class WorkListTest : public qvr1::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    work_ = NewWorkBlock();
  }
  // The block goes first, while the base fixture is still set up.
  void TearDown() override {
    DeleteWorkBlock(work_);
    RenderTest::TearDown();
  }
  // The member pointer picks the list. Its bounds are guest addresses and an element takes four
  // bytes, so the walk steps by 4 and end is exclusive.
  std::vector<uint32_t> List(GuestVector RegistryLists::*list) const {
    std::vector<uint32_t> values;
    const GuestVector& l = SystemWorkAt(work_).lists.*list;
    for (uint32_t at = l.begin; at < l.end; at += 4) values.push_back(rex::Load<uint32_t>(at));
    return values;
  }
  // Counts the elements that fit in the allocated block, used or not.
  uint32_t Capacity(GuestVector RegistryLists::*list) const {
    const GuestVector& l = SystemWorkAt(work_).lists.*list;
    return (l.capacity - l.begin) / 4;
  }
  uint32_t work_ = 0;
};

using Add = void (*)(uint32_t, uint32_t);

TEST_F(WorkListTest, EachAddKeepsItsOwnListOfDistinctValues) {
  const struct {
    Add add;
    GuestVector RegistryLists::*list;
  } lists[] = {{SystemWorkListAddA, &RegistryLists::a},
               {SystemWorkListAddB, &RegistryLists::b},
               {SystemWorkListAddC, &RegistryLists::c},
               {SystemWorkListAddD, &RegistryLists::d}};
  for (uint32_t i = 0; i < 4; ++i) {
    lists[i].add(work_, 0x100 + i);
    // The same 0x200 goes into all four lists, so a duplicate check that looked beyond its own
    // list would lose it from the later ones.
    lists[i].add(work_, 0x200);
    lists[i].add(work_, 0x100 + i);  // already there
  }
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(List(lists[i].list), (std::vector<uint32_t>{0x100 + i, 0x200})) << "list " << i;
  }
}

// A full list grows to its capacity plus half of it, rounded down, and by at least one: 1 to 2, 4
// to 6, 9 to 13. The fourteenth value overflows 13 and brings the 19.
TEST_F(WorkListTest, GrowsByHalfItsCapacityOnTheSystemHeap) {
  const uint32_t start = gGlobalHeap->allocation_count;
  std::vector<uint32_t> capacities;
  std::vector<uint32_t> expected;
  for (uint32_t i = 0; i < 14; ++i) {
    SystemWorkListAddA(work_, 0x1000 + i);
    expected.push_back(0x1000 + i);
    const uint32_t capacity = Capacity(&RegistryLists::a);
    // Notes a capacity when it changes, so the result is the sequence of growth steps and not one
    // entry per value.
    if (capacities.empty() || capacities.back() != capacity) capacities.push_back(capacity);
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 3, 4, 6, 9, 13, 19}));
  EXPECT_EQ(List(&RegistryLists::a), expected);
  EXPECT_EQ(gGlobalHeap->allocation_count, start + 1) << "each outgrown block is returned";
}

TEST_F(WorkListTest, RemoveBTakesOutTheFirstOccurrenceOnly) {
  for (uint32_t value : {0x10u, 0x20u, 0x30u}) SystemWorkListAddB(work_, value);
  // A second copy, as a raw append leaves it.
  qvr1::render::WorkListAppend(rex::GuestAddressOf(&SystemWorkAt(work_).lists.b), 0x20);
  // A value that is not in the list must leave the contents and their order as they were.
  SystemWorkListRemoveB(work_, 0x99);
  EXPECT_EQ(List(&RegistryLists::b), (std::vector<uint32_t>{0x10, 0x20, 0x30, 0x20}))
      << "a missing value changes nothing";
  // The copy at index 1 goes and the later ones close up in order; the appended copy stays until
  // the second call.
  SystemWorkListRemoveB(work_, 0x20);
  EXPECT_EQ(List(&RegistryLists::b), (std::vector<uint32_t>{0x10, 0x30, 0x20}));
  SystemWorkListRemoveB(work_, 0x20);
  SystemWorkListRemoveB(work_, 0x10);
  EXPECT_EQ(List(&RegistryLists::b), (std::vector<uint32_t>{0x30}));
}

TEST_F(WorkListTest, SharedListRemoveMovesTheReferenceToTheKeptVector) {
  // The vector that receives removed references lies 32 bytes behind the one at the holder's
  // start.
  constexpr uint32_t kKept = 32;
  rex::GuestLocal<SharedRef> ref;
  std::vector<uint32_t> objects;
  std::vector<uint32_t> controls;
  for (int i = 0; i < 3; ++i) {
    *ref = SharedRef{};
    RenderTargetCreate1024(ref.address(), renderer());
    StdSharedVectorPushBack(holder(), ref.address());
    objects.push_back(ref->object);
    controls.push_back(ref->control);
    // Drops the local use once the vector has its own, so the vector's is the sole use left and
    // the later count of 1 is exact.
    StdSharedRelease(ref->control);
  }
  SharedListRemove(holder(), 0, 0x12345678);
  EXPECT_EQ(Objects(holder()), objects) << "an object the owner does not hold changes nothing";
  EXPECT_TRUE(Objects(holder() + kKept).empty());

  SharedListRemove(holder(), 0, objects[1]);
  EXPECT_EQ(Objects(holder()), (std::vector<uint32_t>{objects[0], objects[2]}));
  EXPECT_EQ(Objects(holder() + kKept), std::vector<uint32_t>{objects[1]});
  // Still one use apiece: the reference was moved between vectors, not copied and released.
  for (uint32_t control : controls) EXPECT_EQ(SharedUseCount(control), 1u);
  EXPECT_TRUE(Disposed().empty());
}

TEST_F(WorkListTest, RetiringAResourceMovesOnlyItsFirstLiveReference) {
  const uint32_t live = SharedRegistryVector(holder(), kRegistryLiveResources);
  const uint32_t retired = SharedRegistryVector(holder(), kRegistryRetiredResources);
  rex::GuestLocal<SharedRef> twice, other;
  RenderTargetCreate1024(twice.address(), renderer());
  RenderTargetCreate1024(other.address(), renderer());
  // The same object is listed at both ends with another between them, which shows that the first
  // entry is taken and the last one stays.
  for (uint32_t ref : {twice.address(), other.address(), twice.address()}) StdSharedVectorPushBack(live, ref);
  const std::vector<uint32_t> listed = Objects(live);
  ResourceMapFind(holder(), renderer(), 0);
  EXPECT_EQ(Objects(live), listed) << "a null object changes nothing";
  EXPECT_TRUE(Objects(retired).empty());

  ResourceMapFind(holder(), renderer(), twice->object);
  EXPECT_EQ(Objects(live), (std::vector<uint32_t>{other->object, twice->object}));
  EXPECT_EQ(Objects(retired), std::vector<uint32_t>{twice->object});
  // The three uses are the local reference, the entry left in the live vector and the one now in
  // the retired vector.
  EXPECT_EQ(SharedUseCount(twice->control), 3u) << "the moved reference keeps its use";
  for (const auto* ref : {&twice, &other}) StdSharedRelease((*ref)->control);
  // Gives back the use held by each remaining entry, walking both vectors by hand after the two
  // local references are released.
  for (uint32_t vector : {live, retired}) {
    for (uint32_t at = rex::GuestPtr<GuestVector>(vector)->begin; at < rex::GuestPtr<GuestVector>(vector)->end;
         at += sizeof(SharedRef)) {
      StdSharedRelease(rex::GuestPtr<SharedRef>(at)->control);
    }
  }
}

// The region has a single slot: the first request gets 0 and later ones get -1 until a reset.
// SystemWorkResetBatch makes it available as well as ViewSlotsReset.
TEST_F(WorkListTest, TheViewSlotIsHandedOutOnceBetweenResets) {
  const uint32_t region = rex::GuestAddressOf(&SystemWorkAt(work_).region);
  SystemWorkResetBatch(region);
  EXPECT_EQ(ViewSlotAlloc(region), 0);
  EXPECT_EQ(ViewSlotAlloc(region), -1);
  EXPECT_EQ(ViewSlotAlloc(region), -1);
  ViewSlotsReset(region);
  EXPECT_EQ(ViewSlotAlloc(region), 0);
}

}  // namespace
