// The system heap against the host's malloc/free on the same randomized trace:
// each step frees a random live block and allocates a new one in its place
// (50% frees), so the number of live blocks stays where the set-up put it.
// Reported: nanoseconds per operation and the heap / malloc ratio (the goal is
// 1.0 or below) on each trace: 1k live blocks of 16 B to 64 KB, and 1k, 100k
// and 1M live blocks of 16 B to 4 KB, which also show that the heap's time does
// not grow with the number of blocks.
//
// Before the timing the heap runs every trace once with each block's words
// stamped, and the bench stops unless every allocation is 16-byte aligned,
// inside the region, of the size asked (its header's requested size, its block
// large enough), clear of every other live block, and its stamps are intact
// when it is freed; the heap's count of allocations must end at the live
// blocks'.
//
// On the 16 B - 4 KB traces the heap trails malloc. 15-core Zen 3 under KVM,
// pinned to one core, load 22 to 37, three interleaved runs: 1.11x to 1.35x at
// 1k live blocks (33.5 to 40.8 ns an operation), 1.16x to 1.68x at 100k, 1.07x
// to 1.25x at 1M; 1.04x to 1.20x on the 16 B - 64 KB trace. The timed loop of
// the 1k trace alone, ten runs at load 36: the heap 31.3 ns (median 32.1),
// malloc 22.1 (22.3). What bounds the rest there:
// - The lock, a sixth: without any lock the loop ran 27.1 ns (28.4). Entering
//   is a locked compare-exchange, which waits until every store of the
//   operation before has reached the cache; a release by a plain store in place
//   of the leave's exchange left the time as it was (at 1M live blocks too), as
//   the next entry waits for those stores instead.
// - The work of the placement (which block each request gets, the model of
//   mem_heap_trace_test.cc): a release and an allocation run 411 instructions
//   (callgrind) against malloc's 225 and miss the 32 KB L1 13% more often
//   (cachegrind). The first block of the chosen list is split and the rest
//   linked into its list, a release merges with its free neighbours, and every
//   link writes the list neighbours of the block, blocks far apart, where
//   malloc's per-thread cache pushes and pops the block alone.
// At 1M live blocks (some 750 MB) it is the page walks: the heap's region on
// huge pages brought the loop from 332-376 to 266-272 ns (malloc 262 on small
// pages, 172 on huge ones). A cache in front of the heap would change its
// placement.
#include <benchmark/benchmark.h>

#include "bench/times_reporter.h"

#include <malloc.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "rex/cpu/guest_stack.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"

namespace {

struct Trace {
  std::vector<uint32_t> initial_sizes;
  std::vector<uint32_t> slots;  // the live block freed at each step
  std::vector<uint32_t> sizes;  // the size allocated in its place
};

Trace MakeTrace(uint32_t live, uint32_t max_size, uint32_t steps) {
  std::mt19937 random(live ^ max_size);
  std::uniform_real_distribution<double> exponent(std::log(16.0), std::log(double(max_size)));
  auto size = [&] { return static_cast<uint32_t>(std::exp(exponent(random))); };
  Trace trace;
  for (uint32_t i = 0; i < live; ++i) trace.initial_sizes.push_back(size());
  for (uint32_t i = 0; i < steps; ++i) {
    trace.slots.push_back(random() % live);
    trace.sizes.push_back(size());
  }
  return trace;
}

constexpr uint32_t kSteps = 1 << 20;

struct GuestHeapUnderTest {
  explicit GuestHeapUnderTest(uint32_t region_size)
      : region(rex::memory::GuestMemory::Instance().Allocate(rex::memory::Arena::kHeap, region_size)) {
    if (region == 0) std::abort();
    // Touch every page now, so that first-touch page faults are not timed.
    std::memset(rex::GuestPtr(region), 0, region_size);
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(region, region_size, 0);
  }
  ~GuestHeapUnderTest() { rex::memory::GuestMemory::Instance().Free(region); }
  static uint32_t Allocate(uint32_t size) { return MemAlloc(size); }
  static void Free(uint32_t pointer) { MemHeapFree(pointer); }
  uint32_t region;
};

struct HostMalloc {
  // Like the heap's region, memory malloc has once touched stays with the
  // process: freeing at the top of its arena does not hand pages back to the
  // system, to be faulted in again inside the timed loop.
  explicit HostMalloc(uint32_t) { mallopt(M_TRIM_THRESHOLD, INT_MAX); }
  static void* Allocate(uint32_t size) { return std::malloc(size); }
  static void Free(void* pointer) { std::free(pointer); }
};

// A block's stamp: its first, middle and last words hold these, from its slot and step.
uint32_t Stamp(uint32_t slot, uint32_t step, uint32_t word) { return (slot * 0x9E3779B1u) ^ (step << 8) ^ word; }

uint32_t StampedWord(uint32_t pointer, uint32_t size, uint32_t word) {
  const uint32_t offsets[3] = {0, (size / 2) & ~3u, (size - 4) & ~3u};
  return pointer + offsets[word];
}

// Runs the trace on the heap as the benchmark does, checking each block; false
// (with the reason printed) at the first fault.
bool HeapKeepsBlocks(const char* name, uint32_t live, uint32_t max_size, uint32_t region_size) {
  const Trace trace = MakeTrace(live, max_size, kSteps);
  GuestHeapUnderTest heap(region_size);
  struct Live {
    uint32_t pointer, size, step;
  };
  std::vector<Live> blocks(live);
  std::map<uint32_t, uint32_t> extents;  // live blocks: the pointer and its end
  const auto fail = [&](const char* why, uint32_t pointer, uint32_t size) {
    std::fprintf(stderr, "heap bench, %s trace: %s (the block at %08X of %u bytes)\n", name, why, pointer, size);
    return false;
  };
  const auto take = [&](uint32_t slot, uint32_t size, uint32_t step) {
    const uint32_t pointer = GuestHeapUnderTest::Allocate(size);
    if (pointer == 0) return fail("an allocation failed", pointer, size);
    if (pointer % 16 != 0) return fail("a block is not 16-byte aligned", pointer, size);
    if (pointer < heap.region || pointer - heap.region > region_size - size) {
      return fail("a block lies outside the region", pointer, size);
    }
    const auto& header = *rex::GuestPtr<MemAllocationHeader>(pointer - sizeof(MemAllocationHeader));
    if (MemBlockRequestedSize(pointer) != size || header.block_size < size + sizeof(MemAllocationHeader)) {
      return fail("a block's header does not hold its size", pointer, size);
    }
    const auto after = extents.lower_bound(pointer);
    if ((after != extents.end() && after->first < pointer + size) ||
        (after != extents.begin() && std::prev(after)->second > pointer)) {
      return fail("a block overlaps a live block", pointer, size);
    }
    extents.emplace(pointer, pointer + size);
    for (uint32_t word = 0; word < 3; ++word) rex::Store(StampedWord(pointer, size, word), Stamp(slot, step, word));
    blocks[slot] = {pointer, size, step};
    return true;
  };
  const auto give_back = [&](uint32_t slot) {
    const Live& block = blocks[slot];
    for (uint32_t word = 0; word < 3; ++word) {
      if (rex::Load<uint32_t>(StampedWord(block.pointer, block.size, word)) != Stamp(slot, block.step, word)) {
        return fail("a live block's contents changed", block.pointer, block.size);
      }
    }
    extents.erase(block.pointer);
    GuestHeapUnderTest::Free(block.pointer);
    return true;
  };
  for (uint32_t slot = 0; slot < live; ++slot) {
    if (!take(slot, trace.initial_sizes[slot], 0)) return false;
  }
  for (uint32_t step = 0; step < kSteps; ++step) {
    if (!give_back(trace.slots[step]) || !take(trace.slots[step], trace.sizes[step], step + 1)) return false;
  }
  if (gGlobalHeap->allocation_count != live) return fail("the heap's allocation count is not the live blocks'", 0, 0);
  for (uint32_t slot = 0; slot < live; ++slot) {
    if (!give_back(slot)) return false;
  }
  return gGlobalHeap->allocation_count == 0 || fail("freed blocks are still counted", 0, 0);
}

constexpr uint32_t kMixedRegion = 0x10000000;
constexpr uint32_t kLiveRegion = 0x40000000;
constexpr uint32_t kLiveCounts[] = {1000, 100000, 1000000};

bool HeapKeepsBlocksOnEveryTrace() {
  if (!HeapKeepsBlocks("16 B - 64 KB", 1000, 65536, kMixedRegion)) return false;
  for (uint32_t live : kLiveCounts) {
    if (!HeapKeepsBlocks(("16 B - 4 KB at " + std::to_string(live)).c_str(), live, 4096, kLiveRegion)) return false;
  }
  return true;
}

template <typename Allocator>
void RunTrace(benchmark::State& state, uint32_t live, uint32_t max_size, uint32_t region_size) {
  const Trace trace = MakeTrace(live, max_size, kSteps);
  Allocator allocator(region_size);
  std::vector<decltype(Allocator::Allocate(0))> blocks;
  for (uint32_t size : trace.initial_sizes) blocks.push_back(Allocator::Allocate(size));
  uint32_t step = 0;
  for (auto _ : state) {
    auto& block = blocks[trace.slots[step]];
    Allocator::Free(block);
    block = Allocator::Allocate(trace.sizes[step]);
    if (!block) state.SkipWithError("allocation failed");
    step = (step + 1) & (kSteps - 1);
  }
  for (auto& block : blocks) Allocator::Free(block);
  state.counters["ns_per_op"] =
      benchmark::Counter(2.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void HeapMixed(benchmark::State& state) { RunTrace<GuestHeapUnderTest>(state, 1000, 65536, kMixedRegion); }
void MallocMixed(benchmark::State& state) { RunTrace<HostMalloc>(state, 1000, 65536, 0); }
void HeapLive(benchmark::State& state) {
  RunTrace<GuestHeapUnderTest>(state, static_cast<uint32_t>(state.range(0)), 4096, kLiveRegion);
}
void MallocLive(benchmark::State& state) {
  RunTrace<HostMalloc>(state, static_cast<uint32_t>(state.range(0)), 4096, 0);
}

BENCHMARK(HeapMixed);
BENCHMARK(MallocMixed);
BENCHMARK(HeapLive)->Arg(kLiveCounts[0])->Arg(kLiveCounts[1])->Arg(kLiveCounts[2]);
BENCHMARK(MallocLive)->Arg(kLiveCounts[0])->Arg(kLiveCounts[1])->Arg(kLiveCounts[2]);

// Each iteration of the trace benchmarks runs two operations (a free and an allocation).
void PrintSummary(const qvr1::bench::TimesReporter& reporter) {
  for (const auto& [name, ns] : reporter.times()) std::printf("%-22s %8.1f ns per operation\n", name.c_str(), ns / 2.0);
  const auto ratio = [&](const std::string& heap, const std::string& malloc, const std::string& trace) {
    if (!reporter.Has(heap) || !reporter.Has(malloc)) return;
    std::printf("heap / malloc on the %s trace: %.2fx (goal: 1.0x or below)\n", trace.c_str(),
                reporter.Time(heap) / reporter.Time(malloc));
  };
  ratio("HeapMixed", "MallocMixed", "16 B - 64 KB");
  for (uint32_t live : kLiveCounts) {
    const std::string arg = "/" + std::to_string(live);
    ratio("HeapLive" + arg, "MallocLive" + arg, "16 B - 4 KB, " + std::to_string(live) + " live,");
  }
}

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  if (!HeapKeepsBlocksOnEveryTrace()) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
