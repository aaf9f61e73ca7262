// A call by guest address against a direct call of the same function,
// reported as a ratio (the goal is within 2x). The function is kept out of
// line and opaque to the optimiser (noipa), so that the direct call is a call
// instruction into the same body the guest call reaches, not the body inlined
// or folded into the loop.
//
// Measured pinned to one core of a 15-core machine shared with other builds
// (load 52 to 62), five interleaved pairs of runs, each the median of five
// repetitions: the call by address took 8.2 to 9.1 ns against 4.1 to 5.5 ns
// direct (2.0x) while each call asked for the function table's instance (an
// out-of-line call past its guard) and carried the map's lookup inline, so
// that the call was not inlined into its caller; with the direct-indexed
// ranges read without the instance, 6.3 to 6.6 ns (1.3x to 1.4x).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/times_reporter.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/guest_runtime.h"

namespace {
constexpr uint32_t kVectorA = 0x82010000;
constexpr uint32_t kVectorB = 0x82010010;
// Read through a volatile so that neither call is folded at compile time
// (not DoNotOptimize on the argument: its "+m,r" constraint miscompiled an
// argument with this GCC).
volatile uint32_t g_vector_a = kVectorA;
}  // namespace

// A typical small game routine: the dot product of two guest vectors.
[[gnu::noipa]] float BenchVectorDot(uint32_t a, uint32_t b) {
  float sum = 0.0f;
  for (uint32_t i = 0; i < 4; ++i) sum += rex::Load<float>(a + i * 4) * rex::Load<float>(b + i * 4);
  return sum;
}
REX_FUNC(BenchVectorDot);

namespace {

void DirectCall(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(BenchVectorDot(g_vector_a, kVectorB));
  }
}
BENCHMARK(DirectCall);

void CallByGuestAddress(benchmark::State& state) {
  const uint32_t address = rex::GuestAddressOfFunction<&BenchVectorDot>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(rex::GuestCall<float>(address, g_vector_a, kVectorB));
  }
}
BENCHMARK(CallByGuestAddress);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  for (uint32_t i = 0; i < 4; ++i) {
    rex::Store(kVectorA + i * 4, 1.0f + i);
    rex::Store(kVectorB + i * 4, 0.5f * i);
  }
  // Both calls must give the dot product, 1 x 0 + 2 x 0.5 + 3 x 1 + 4 x 1.5.
  const float direct = BenchVectorDot(kVectorA, kVectorB);
  const float by_address = rex::GuestCall<float>(rex::GuestAddressOfFunction<&BenchVectorDot>(), kVectorA, kVectorB);
  if (direct != 10.0f || by_address != 10.0f) {
    std::fprintf(stderr, "call bench: the dot product is %g directly and %g by address, not 10\n", direct, by_address);
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.Has("CallByGuestAddress") && reporter.Has("DirectCall")) {
    std::printf("call by guest address / direct call: %.2fx (goal: within 2x)\n",
                reporter.Time("CallByGuestAddress") / reporter.Time("DirectCall"));
  }
  benchmark::Shutdown();
  return 0;
}
