// Matrix product, point transform and quaternion blend on guest records
// against glm's equivalents on host values of the same inputs, in the same
// run, printed as ratios (the goal is within 1.5x while staying exact to the
// bit). Before the timing the bench checks what it times and stops on any
// difference: the three guest routines on the timed inputs against the scalar
// definitions, and the point transform and the blend on the edge table of
// tests/game/core/record_kernel_references.h to the bit. glm runs twice: inlined
// into the timing loop, as a plain program computes it, and called as a
// routine of the guest routines' form (inputs and output by address), the same
// call the guest routines are; the second ratio is the arithmetic's and the
// records' cost, the call set aside.
//
// Measured on a 15-core AMD EPYC (Zen 3, AVX2 and FMA: the AVX2/FMA build of
// the record kernels runs), pinned to one core, medians of nine randomly
// interleaved repetitions, load 45 to 57 from other builds: product 4.4 ns,
// 0.93x glm inlined (0.86x glm called); point transform 5.8 to 6.1 ns, 5.1x
// (3.0x to 3.2x of glm called's 1.9 ns); blend 4.9 to 5.0 ns, 2.6x (2.2x to
// 2.3x of glm called's 2.2 ns). On this host a call and its return alone take
// about 1.7 ns, more than glm's whole inlined point transform (1.2 ns), so no
// routine reaches 1.5x of that; neither the point transform nor the blend
// reaches 1.5x of glm called while exact.
//
// What bounds them, measured the same way in builds with the kernels'
// arithmetic cut down (results then inexact; glm called itself moves by up to
// 0.45 ns between builds that differ only there, so each ratio is to glm
// called in the same build). The point transform's three steps as
// single-precision fused multiply-adds, byte swaps kept: 2.8 to 2.9 ns, 1.3x;
// in double precision without the two roundings to single between the steps:
// 3.6 to 3.8 ns, 1.6x to 1.7x; exact: 3.0x to 3.2x. So the two roundings, a
// narrowing and a widening conversion each (a single-precision fused
// multiply-add rounds differently near ties, see record_lanes.h), cost about
// 2 ns, and widening the sixteen matrix elements and the point about 0.8 ns;
// the conversions run on two of the four floating-point pipes, which also
// take the byte shuffles and the sums. Forms measured no faster (5.7 to 9.0
// ns): the lanes as two double pairs (shorter conversion latency, twice the
// instructions) with fused or separate products and sums, the rows widened
// four lanes at once and split into pairs, the point's elements widened
// after a single-precision broadcast, the roundings on the two halves of the
// four-lane sums. Slower (7.3 ns): rounding to single in the double domain
// by adding and taking off 1.5 * 2^(e + 29), e the sum's exponent but at
// least the smallest normal single's (so that subnormal results round right
// too), the sign of a zero put back and sums from 2^127 up sent to the
// widening path: six operations and a test on the fused pipes in place of
// two conversions. Checking a single-precision fused step's result instead
// (its exact residual against half a unit) takes some forty operations and
// measured 6.5 to 6.8 ns when tried before. The blend with the sign of its dot
// product not decided at all: 3.2 to 3.3 ns, 1.2x to 1.3x; decided by a plain
// single-precision dot product as glm does (wrong near zero): 4.1 to 4.2 ns,
// 1.7x; exact (that sum with the sum of the products' magnitudes for the
// margin, record_lanes.h SureDotSign: eleven operations and two branches,
// the exact chain only near zero): 2.2x to 2.3x. So deciding the sign at all
// costs about 1 ns here and its margin another 0.8 ns; with the image's 0
// and 1 as constants instead of read from the image the blend takes 4.5 to
// 4.8 ns. Its one fused step keeps the widening.
#include <benchmark/benchmark.h>

#include <bit>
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
#include "tests/game/core/record_kernel_references.h"

namespace {

namespace cases = qvr1::testing::kernel_cases;

constexpr uint32_t kA = 0x82600000;
constexpr uint32_t kB = 0x82600040;
constexpr uint32_t kOut = 0x82600080;
constexpr uint32_t kVecIn = 0x826000C0;
constexpr uint32_t kVecOut = 0x826000D0;
constexpr uint32_t kQuatInA = 0x826000E0;
constexpr uint32_t kQuatInB = 0x826000F0;
constexpr uint32_t kImageOne = 0x820007A4;
constexpr uint32_t kImageZero = 0x820007CC;

// The timed inputs: a turn with a translation, a second matrix, a point and
// two unit quaternions, with full mantissas.
constexpr cases::Floats kMatrixA = {0.8660254f, 0.35355338f, -0.35355338f, 0, -0.5f,  0.61237246f, -0.61237246f, 0,
                                    0,          0.70710677f, 0.70710677f,  0, 12.37f, -3.1f,       7.7f,         1};
constexpr cases::Floats kMatrixB = {0.9f,  -0.1f, 0.42f, 0, 0.13f, 0.97f, -0.2f, 0,
                                    -0.4f, 0.21f, 0.89f, 0, -1.5f, 2.25f, 0.3f,  1};
constexpr cases::Floats kPoint = {1.2345f, -2.71828f, 0.577f, 1};
constexpr cases::Floats kQuatA = {0.10482848f, 0.20965697f, 0.31448544f, 0.9434564f};
constexpr cases::Floats kQuatB = {-0.5f, 0.1f, 0.7f, 0.5f};
constexpr float kBlendT = 0.375f;

// Read through a volatile so that no call is folded at compile time. The glm
// side likewise passes every input through DoNotOptimize, so that it reads its
// matrices and quaternions each time as the guest routines do instead of
// folding constants into the loop.
volatile uint32_t g_a = kA;
volatile float g_t = kBlendT;

glm::mat4 GlmMatrix(const cases::Floats& m) {
  glm::mat4 out;
  for (int i = 0; i < 16; ++i) out[i / 4][i % 4] = m[i];
  return out;
}
glm::vec4 GlmVec(const cases::Floats& v) { return {v[0], v[1], v[2], v[3]}; }
glm::quat GlmQuat(const cases::Floats& q) { return {q[3], q[0], q[1], q[2]}; }

// glm's forms of the three, called as routines. Its operators are inlined into
// the routines and into the loops that time them inline (flatten): the
// compiler would otherwise call them from both. noipa keeps the routines as written: taking their arguments by address.
[[gnu::noipa, gnu::flatten]] void GlmMultiplyRoutine(const glm::mat4& a, const glm::mat4& b, glm::mat4& out) {
  out = b * a;
}
[[gnu::noipa, gnu::flatten]] void GlmTransformRoutine(const glm::mat4& m, const glm::vec4& p, glm::vec4& out) {
  out = m * p;
}
[[gnu::noipa, gnu::flatten]] void GlmBlendRoutine(const glm::quat& a, const glm::quat& b, float t, glm::quat& out) {
  const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
  out = a * (1.0f - t) + target * t;
}

void GuestMatrixMultiply(benchmark::State& state) {
  for (auto _ : state) MatrixMultiply(g_a, kB, kOut);
}
BENCHMARK(GuestMatrixMultiply);

[[gnu::flatten]] void GlmMatrixMultiply(benchmark::State& state) {
  glm::mat4 a = GlmMatrix(kMatrixA), b = GlmMatrix(kMatrixB);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    glm::mat4 out = b * a;
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(GlmMatrixMultiply);

void GlmMatrixMultiplyCalled(benchmark::State& state) {
  glm::mat4 a = GlmMatrix(kMatrixA), b = GlmMatrix(kMatrixB), out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    GlmMultiplyRoutine(a, b, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(GlmMatrixMultiplyCalled);

void GuestPointTransform(benchmark::State& state) {
  for (auto _ : state) MatrixTransformPoint(kVecOut, g_a + (kVecIn - kA));
}
BENCHMARK(GuestPointTransform);

[[gnu::flatten]] void GlmPointTransform(benchmark::State& state) {
  glm::mat4 m = GlmMatrix(kMatrixA);
  glm::vec4 p = GlmVec(kPoint);
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(p);
    glm::vec4 out = m * p;
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(GlmPointTransform);

void GlmPointTransformCalled(benchmark::State& state) {
  glm::mat4 m = GlmMatrix(kMatrixA);
  glm::vec4 p = GlmVec(kPoint), out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p);
    GlmTransformRoutine(m, p, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(GlmPointTransformCalled);

void GuestQuatNlerp(benchmark::State& state) {
  for (auto _ : state) QuatNlerp(kVecOut, g_a + (kQuatInA - kA), kQuatInB, g_t);
}
BENCHMARK(GuestQuatNlerp);

[[gnu::flatten]] void GlmQuatNlerp(benchmark::State& state) {
  glm::quat a = GlmQuat(kQuatA), b = GlmQuat(kQuatB);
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

void GlmQuatNlerpCalled(benchmark::State& state) {
  glm::quat a = GlmQuat(kQuatA), b = GlmQuat(kQuatB), out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    GlmBlendRoutine(a, b, g_t, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(GlmQuatNlerpCalled);

void PrintRatios(const qvr1::bench::TimesReporter& reporter) {
  for (const char* name : {"MatrixMultiply", "PointTransform", "QuatNlerp"}) {
    const std::string guest = std::string("Guest") + name, glm = std::string("Glm") + name, called = glm + "Called";
    if (!reporter.Has(guest) || !reporter.Has(glm)) continue;
    std::printf("%s: ours / glm = %.2fx", name, reporter.Time(guest) / reporter.Time(glm));
    if (reporter.Has(called)) std::printf(", ours / glm called = %.2fx", reporter.Time(guest) / reporter.Time(called));
    std::printf(" (goal: within 1.5x)\n");
  }
}

void StoreFloats(uint32_t address, const float* values, int count) {
  for (int i = 0; i < count; ++i) rex::Store(address + 4 * static_cast<uint32_t>(i), values[i]);
}

// Whether the record at address holds the bits, printing the differences.
bool SameBits(const char* what, const char* name, uint32_t address, const uint32_t* expected, int count) {
  bool same = true;
  for (int i = 0; i < count; ++i) {
    const uint32_t bits = rex::Load<uint32_t>(address + 4 * static_cast<uint32_t>(i));
    if (bits == expected[i]) continue;
    std::fprintf(stderr, "core math bench: %s, %s: element %d is %08X, not %08X\n", what, name, i, bits, expected[i]);
    same = false;
  }
  return same;
}

bool SameAsDefinition(const char* what, uint32_t address, const cases::Floats& expected, int count) {
  uint32_t bits[16];
  for (int i = 0; i < count; ++i) bits[i] = std::bit_cast<uint32_t>(expected[i]);
  return SameBits(what, "the timed inputs", address, bits, count);
}

// The image's 0 and 1, the timed records and the current matrix.
void FillRecords() {
  rex::Store(kImageOne, 1.0f);
  rex::Store(kImageZero, 0.0f);
  StoreFloats(kA, kMatrixA.data(), 16);
  StoreFloats(kB, kMatrixB.data(), 16);
  StoreFloats(kVecIn, kPoint.data(), 4);
  StoreFloats(kQuatInA, kQuatA.data(), 4);
  StoreFloats(kQuatInB, kQuatB.data(), 4);
  MatrixSetCurrent(kA);
}

// The timed routines on the timed inputs against the scalar definitions, then
// the edge table through the guest routines; the records are filled again after.
bool ResultsExact() {
  FillRecords();
  MatrixMultiply(kA, kB, kOut);
  bool exact = SameAsDefinition("the matrix product", kOut, cases::ReferenceMultiply(kMatrixA, kMatrixB), 16);
  MatrixTransformPoint(kVecOut, kVecIn);
  exact &= SameAsDefinition("the point transform", kVecOut, cases::ReferenceTransformPoint(kMatrixA, kPoint), 4);
  QuatNlerp(kVecOut, kQuatInA, kQuatInB, kBlendT);
  exact &= SameAsDefinition("the blend", kVecOut, cases::ReferenceNlerp(kQuatA, kQuatB, kBlendT), 4);
  for (const auto& c : cases::kPointTransformCases) {
    StoreFloats(kA, c.matrix, 16);
    StoreFloats(kVecIn, c.point, 4);
    MatrixSetCurrent(kA);
    MatrixTransformPoint(kVecOut, kVecIn);
    exact &= SameBits("the point transform", c.name, kVecOut, c.expected, 4);
  }
  for (const auto& c : cases::kBlendCases) {
    StoreFloats(kVecIn, c.a, 4);
    StoreFloats(kB, c.b, 4);
    QuatNlerp(kVecOut, kVecIn, kB, c.t);
    exact &= SameBits("the blend", c.name, kVecOut, c.expected, 4);
  }
  FillRecords();
  return exact;
}

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  if (!ResultsExact()) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
