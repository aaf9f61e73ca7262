// A long random trace of allocations and frees, checked after every step
// against a model that keeps the free blocks in plain containers: a map of the
// physical blocks and, per size class and list, the listed blocks in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

// At 128 KiB the region is small enough for the trace to fill it, so failed requests are compared
// as well.
constexpr uint32_t kTraceRegionSize = 0x20000;

// Predicts the exact address of each allocation, not just whether it succeeds, so it has to follow
// the heap's list order, splitting and merging. Blocks are keyed by address, which makes map
// neighbours physical neighbours.
class HeapModel {
 public:
  // The last 16 bytes hold the end marker and are not part of a block, yet the limit used in
  // Allocate is the full region size.
  HeapModel(uint32_t base, uint32_t size) : end_(base + size - 16), limit_(size) {
    blocks_[base] = {size - 16, true};
    List(size - 16).push_front(base);
  }

  // The pointer the heap must return for a request, or 0; updates the model.
  uint32_t Allocate(uint32_t size, uint32_t alignment) {
    // The sum is done in 64 bits so that it cannot wrap. For 10 bytes at alignment 16 it gives (25
    // | 15) + 24 = 55.
    const uint64_t need = ((uint64_t{size} + alignment - 1) | (alignment - 1)) + 24;
    if (limit_ < in_use_ + need) return 0;
    uint64_t wanted = need + 16;
    wanted = (wanted + 15) / 16 * 16;
    uint32_t granule = 1;
    while (granule * 64 <= wanted) granule *= 2;  // 2^(class - 5)
    // Rounding up to the list step makes the front block of a matching list large enough, with no
    // search inside the list. For example, 1072 has a step of 32 and becomes 1088.
    wanted = (wanted + granule - 1) / granule * granule;
    // The first non-empty list whose smallest possible block is at least `wanted`.
    for (auto& [key, list] : lists_) {
      // The map is ordered by class and then by smallest size, so the first list that passes is
      // the tightest fit.
      if (list.empty() || key.second < wanted) continue;
      const uint32_t block = list.front();
      list.pop_front();
      Block& taken = blocks_[block];
      taken.free = false;
      // A remainder under 32 bytes stays with the allocation, and in_use_ then counts it too.
      if (taken.size - wanted >= 32) {
        const uint32_t rest = block + static_cast<uint32_t>(wanted);
        blocks_[rest] = {taken.size - static_cast<uint32_t>(wanted), true};
        taken.size = static_cast<uint32_t>(wanted);
        List(blocks_[rest].size).push_front(rest);
      }
      in_use_ += taken.size;
      return static_cast<uint32_t>((block + 16 + alignment - 1 + 24) & ~uint64_t{alignment - 1});
    }
    return 0;
  }

  // Takes the block's address, not the allocation's pointer; it must be a live block.
  void Free(uint32_t block) {
    in_use_ -= blocks_[block].size;
    auto it = blocks_.find(block);
    if (it != blocks_.begin()) {
      auto before = std::prev(it);
      if (before->second.free) {
        // A neighbour must leave its list before its size changes, because Unlist finds the list
        // from the current size.
        Unlist(before->first);
        before->second.size += it->second.size;
        blocks_.erase(it);
        it = before;
      }
    }
    auto after = std::next(it);
    if (after != blocks_.end() && after->second.free) {
      Unlist(after->first);
      it->second.size += after->second.size;
      blocks_.erase(after);
    }
    it->second.free = true;
    // The block goes to the front, so the next request served by this list gets the most recently
    // freed block.
    List(it->second.size).push_front(it->first);
  }

  // The ASSERT macros return from this function alone, so the caller has to check for a fatal
  // failure itself.
  void ExpectMatches(uint32_t heap_address) const {
    const MemHeap& heap = *rex::GuestPtr<MemHeap>(heap_address);
    ASSERT_EQ(heap.bytes_in_use, in_use_);
    uint32_t class_bits = 0;
    for (uint32_t c = 0; c < 32; ++c) {
      uint32_t list_bits = 0;
      for (uint32_t s = 0; s < 32; ++s) {
        const MemFreeNode& head = heap.classes[c].lists[s];
        const uint32_t head_address = rex::GuestAddressOf(&head);
        std::vector<uint32_t> listed;
        for (uint32_t b = head.next; b != head_address; b = rex::GuestPtr<MemFreeNode>(b)->next) {
          // A damaged ring might never return to its head; the number of known blocks bounds the
          // walk.
          ASSERT_LE(listed.size(), blocks_.size()) << "list " << c << "/" << s << " does not close";
          listed.push_back(b);
        }
        const auto found = lists_.find({c, BlockFloor(c, s)});
        const std::deque<uint32_t> empty;
        const auto& expected = found == lists_.end() ? empty : found->second;
        ASSERT_EQ(listed, std::vector<uint32_t>(expected.begin(), expected.end())) << "list " << c << "/" << s;
        if (!listed.empty()) list_bits |= 0x80000000u >> s;
      }
      ASSERT_EQ(heap.classes[c].list_bitmap, list_bits) << "class " << c;
      if (list_bits != 0) class_bits |= 0x80000000u >> c;
    }
    ASSERT_EQ(heap.class_bitmap, class_bits);
    // Physical links: every block's predecessor word names a free predecessor or is 0.
    uint32_t previous_free = 0;
    for (const auto& [address, block] : blocks_) {
      const MemFreeNode& node = *rex::GuestPtr<MemFreeNode>(address);
      ASSERT_EQ(node.size, block.size);
      ASSERT_EQ(node.previous_physical, previous_free) << std::hex << address;
      // An allocated block's link points to itself, which is how it is told from a free one.
      ASSERT_EQ(node.previous != address, block.free);
      previous_free = block.free ? address : 0;
    }
    ASSERT_EQ(rex::GuestPtr<MemFreeNode>(end_)->previous_physical, previous_free);
  }

 private:
  struct Block {
    uint32_t size;
    bool free;
  };
  using ListKey = std::pair<uint32_t, uint64_t>;  // class, smallest block size of the list

  static uint64_t BlockFloor(uint32_t c, uint32_t s) { return (uint64_t{1} << c) + uint64_t{s} * ((1u << c) >> 5); }
  std::deque<uint32_t>& List(uint32_t size) {
    // Finds the highest set bit, then the step within the class: 1104 gives class 10 and list
    // (1104 - 1024) / 32 = 2. Sizes must be at least 32, since the step is 0 below class 5 and the
    // division would fail.
    uint32_t c = 31;
    while ((size >> c) == 0) --c;
    const uint32_t s = (size - (1u << c)) / ((1u << c) >> 5);
    return lists_[{c, BlockFloor(c, s)}];
  }
  void Unlist(uint32_t block) {
    auto& list = List(blocks_[block].size);
    list.erase(std::find(list.begin(), list.end(), block));
  }

  std::map<uint32_t, Block> blocks_;
  std::map<ListKey, std::deque<uint32_t>, std::less<>> lists_;  // ordered by smallest block size
  uint32_t end_;
  uint64_t limit_;
  // Sum of whole block sizes, including headers and padding, not of requested sizes.
  uint64_t in_use_ = 0;
};

class MemHeapTraceTest : public qvr1::testing::GuestTest {};

TEST_F(MemHeapTraceTest, RandomTraceMatchesTheModelAfterEveryStep) {
  qvr1::testing::GuestRegion region(kTraceRegionSize);
  const uint32_t heap = gGlobalHeap.address();
  MemHeapConstruct(heap);
  MemGlobalHeapCreate(region.address(), kTraceRegionSize, 0);
  HeapModel model(region.address(), kTraceRegionSize);

  // The fixed seed repeats the same trace on each run, so a reported step number can be
  // reproduced.
  std::mt19937 random(20261216);
  std::vector<uint32_t> live;
  int failures = 0;
  for (int step = 0; step < 6000; ++step) {
    if (!live.empty() && random() % 100 < 45) {
      const size_t index = random() % live.size();
      const uint32_t pointer = live[index];
      live[index] = live.back();
      live.pop_back();
      // The block address is read from the header before the real free, while the allocation still
      // owns that memory.
      model.Free(rex::Load<uint32_t>(pointer - 12) - 16);
      MemHeapFree(pointer);
    } else {
      // One size limit in eight is 16384 instead of 512. With frees chosen less than half the
      // time, this drives the heap to exhaustion.
      const uint32_t size = 1 + random() % (random() % 8 == 0 ? 16384 : 512);
      const uint32_t alignment = std::array<uint32_t, 3>{4, 8, 16}[random() % 3];
      const uint32_t expected = model.Allocate(size, alignment);
      const uint32_t pointer = MemHeapAlloc(heap, size, alignment);
      ASSERT_EQ(pointer, expected) << "step " << step;
      if (pointer != 0) {
        live.push_back(pointer);
      } else {
        ++failures;
      }
    }
    model.ExpectMatches(heap);
    if (HasFatalFailure()) FAIL() << "step " << step;
    ASSERT_EQ(gGlobalHeap->allocation_count, live.size());
  }
  EXPECT_GT(failures, 0) << "the trace should reach exhaustion";
}

}  // namespace
