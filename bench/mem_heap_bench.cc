// The system heap against the host's malloc/free on the same randomized trace:
// each step frees a random live block and allocates a new one in its place
// (50% frees), so the number of live blocks stays where the set-up put it.
// Reported: nanoseconds per operation and the heap / malloc ratio (the goal is
// 1.0 or below), at 1k live blocks of 16 B to 64 KB, and the heap's time per
// operation at 1k, 100k and 1M live blocks of 16 B to 4 KB to show that it
// does not grow with the number of blocks.
#include <benchmark/benchmark.h>

#include "bench/times_reporter.h"

#include <malloc.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

void HeapMixed(benchmark::State& state) { RunTrace<GuestHeapUnderTest>(state, 1000, 65536, 0x10000000); }
void MallocMixed(benchmark::State& state) { RunTrace<HostMalloc>(state, 1000, 65536, 0); }
void HeapLive(benchmark::State& state) {
  RunTrace<GuestHeapUnderTest>(state, static_cast<uint32_t>(state.range(0)), 4096, 0x40000000);
}
void MallocLive(benchmark::State& state) {
  RunTrace<HostMalloc>(state, static_cast<uint32_t>(state.range(0)), 4096, 0);
}

BENCHMARK(HeapMixed);
BENCHMARK(MallocMixed);
BENCHMARK(HeapLive)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(MallocLive)->Arg(1000)->Arg(100000)->Arg(1000000);

// Each iteration of the trace benchmarks runs two operations (a free and an allocation).
void PrintSummary(const qvr1::bench::TimesReporter& reporter) {
  for (const auto& [name, ns] : reporter.times()) std::printf("%-22s %8.1f ns per operation\n", name.c_str(), ns / 2.0);
  if (reporter.Has("HeapMixed") && reporter.Has("MallocMixed")) {
    std::printf("heap / malloc on the 16 B - 64 KB trace: %.2fx (goal: 1.0x or below)\n",
                reporter.Time("HeapMixed") / reporter.Time("MallocMixed"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
