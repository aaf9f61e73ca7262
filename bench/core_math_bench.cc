// Matrix product, point transform and quaternion interpolation on guest
// records against glm's equivalents on host values, in the same run, printed
// as ratios (the goal is within 1.5x while staying exact to the bit).
//
// Measured on an 8-core AMD EPYC guest with AVX but no AVX2, heavily loaded
// (three runs each, ours / glm): product 1.52x, 1.76x, 1.70x (1.0x-1.3x in
// quieter runs); point transform 4.8x, 5.1x, 5.1x; blend 3.1x, 2.7x, 3.0x
// (1.9x-2.6x in quieter runs). The point transform and the blend cannot reach
// 1.5x: every fused step must widen its operands to double and round its sum
// to single before the next step, so a step costs five instructions where
// glm's costs two, the records need a byte swap per four floats, and the
// blend's dot product is a chain of three such rounded steps that glm sums
// as one single-precision tree.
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
