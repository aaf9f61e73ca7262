// Matrix product, point transform and quaternion interpolation on guest
// records against glm's equivalents on host values, in the same run, printed
// as ratios (the goal is within 1.5x while staying exact to the bit).
//
// Measured on an 8-core AMD EPYC guest with AVX-512, AVX2 and FMA (the AVX2/FMA
// build of the record kernels runs), pinned to one core, median of nine
// randomly interleaved repetitions, three runs each, ours / glm, while other
// builds shared the machine:
//   before the AVX2/FMA build: product 1.56x, 1.64x, 1.55x; point transform
//     5.17x, 5.15x, 5.26x; blend 2.72x, 2.74x, 2.67x
//   with it: product 1.04x, 0.96x, 1.00x; point transform 5.07x, 5.05x, 4.83x;
//     blend 2.83x, 2.80x, 2.78x
// In a quieter period (five repetitions, not interleaved): product 1.40x ->
// 0.81x, point transform 4.6x-4.7x -> 4.1x-4.2x, blend 2.1x both.
// The point transform and the blend cannot reach 1.5x. Every fused step must
// widen its operands to double and round its sum to single before the next
// step (a single-precision hardware fused multiply-add rounds differently
// near ties, see record_lanes.h), and on this host a conversion between four
// singles and four doubles costs about 0.23 ns on the same pipes as the byte
// shuffles (0.15 ns each) that guest records need. The point transform needs
// 10 such conversions, 6 byte shuffles and 3 lane broadcasts (29 instructions,
// about 3.6 ns of those pipes against 3.8 ns measured), while glm's takes 15
// instructions with no conversion (0.9 ns); the blend needs 12 conversions (7
// of them in the dot product's chain of three rounded sums), 3 byte shuffles
// and 5 other shuffles, about 3.4 ns against 4.0 ns measured and glm's 1.9 ns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bench/times_reporter.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "rex/cpu/guest_stack.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kA = 0x82600000;
constexpr uint32_t kB = 0x82600040;
constexpr uint32_t kOut = 0x82600080;
constexpr uint32_t kVecIn = 0x826000C0;
constexpr uint32_t kVecOut = 0x826000D0;

// Read through a volatile so that no call is folded at compile time. The glm
// side likewise passes every input through DoNotOptimize, so that it reads its
// matrices and quaternions each time as the guest routines do instead of
// folding constants into the loop.
volatile uint32_t g_a = kA;
volatile float g_t = 0.375f;

void GuestMatrixMultiply(benchmark::State& state) {
  for (auto _ : state) MatrixMultiply(g_a, kB, kOut);
}
BENCHMARK(GuestMatrixMultiply);

void GlmMatrixMultiply(benchmark::State& state) {
  glm::mat4 a(1.5f), b(0.25f);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    glm::mat4 out = b * a;
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(GlmMatrixMultiply);

void GuestPointTransform(benchmark::State& state) {
  for (auto _ : state) MatrixTransformPoint(kVecOut, g_a + 0xC0);
}
BENCHMARK(GuestPointTransform);

void GlmPointTransform(benchmark::State& state) {
  glm::mat4 m(1.5f);
  glm::vec4 p(1, 2, 3, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(p);
    glm::vec4 out = m * p;
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(GlmPointTransform);

void GuestQuatNlerp(benchmark::State& state) {
  for (auto _ : state) QuatNlerp(kVecOut, g_a + 0xC0, kB, g_t);
}
BENCHMARK(GuestQuatNlerp);

void GlmQuatNlerp(benchmark::State& state) {
  glm::quat a(0.9f, 0.1f, 0.2f, 0.3f), b(0.5f, -0.5f, 0.1f, 0.7f);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    const float t = g_t;
    const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    glm::quat out = a * (1.0f - t) + target * t;
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(GlmQuatNlerp);

void PrintRatios(const qvr1::bench::TimesReporter& reporter) {
  for (const char* name : {"MatrixMultiply", "PointTransform", "QuatNlerp"}) {
    const std::string guest = std::string("Guest") + name, glm = std::string("Glm") + name;
    if (!reporter.Has(guest) || !reporter.Has(glm)) continue;
    std::printf("%s: ours / glm = %.2fx (goal: within 1.5x)\n", name, reporter.Time(guest) / reporter.Time(glm));
  }
}

void FillRecords() {
  for (uint32_t i = 0; i < 16; ++i) {
    rex::Store(kA + 4 * i, 0.5f + static_cast<float>(i));
    rex::Store(kB + 4 * i, 1.0f - 0.125f * static_cast<float>(i));
  }
  for (uint32_t i = 0; i < 4; ++i) rex::Store(kVecIn + 4 * i, 0.25f * static_cast<float>(i + 1));
  rex::Store(0x820007A4u, 1.0f);
  rex::Store(0x820007CCu, 0.0f);
  MatrixSetCurrent(kA);
}

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  FillRecords();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
