// The lane kernels of the matrix product, the point transform, the
// quaternion blend, the walk product (alone and with a child's) and the
// difference of a direction through two turns against the scalar definitions they replace, for the
// baseline, the AVX and the AVX2/FMA build, on 100 000 random inputs each: ordinary values,
// every special value (signed zeros, subnormals, infinities, NaN, huge values)
// and raw bit patterns. Every output must match to the bit; a NaN result need
// only be NaN on both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "game/core/math/guest_float.h"
#include "game/core/math/record_kernels.h"
#include "rex/base/byte_order.h"
#include "tests/game/core/record_kernel_references.h"

namespace {

using qvr1::core::KernelIsa;
using qvr1::gf::Fma;
using qvr1::testing::kernel_cases::ReferenceMultiply;
using qvr1::testing::kernel_cases::ReferenceNlerp;
using qvr1::testing::kernel_cases::ReferenceTransformPoint;
using Record4 = std::array<uint8_t, 16>;
using Record16 = std::array<uint8_t, 64>;
using Floats = qvr1::testing::kernel_cases::Floats;

constexpr int kCases = 100000;

class RandomFloats {
 public:
  float Next() {
    const uint32_t kind = Uniform(0, 9);
    if (kind < 6) return std::uniform_real_distribution<float>(-4.0f, 4.0f)(engine_);
    if (kind < 8) return kSpecial[Uniform(0, kSpecial.size() - 1)];
    return std::bit_cast<float>(static_cast<uint32_t>(engine_()));
  }

 private:
  static constexpr std::array<float, 14> kSpecial = {0.0f,
                                                     -0.0f,
                                                     1.0f,
                                                     -1.0f,
                                                     std::numeric_limits<float>::denorm_min(),
                                                     -1e-40f,
                                                     std::numeric_limits<float>::min(),
                                                     std::numeric_limits<float>::max(),
                                                     -3e38f,
                                                     1e19f,
                                                     std::numeric_limits<float>::infinity(),
                                                     -std::numeric_limits<float>::infinity(),
                                                     std::numeric_limits<float>::quiet_NaN(),
                                                     0.1f};

  uint32_t Uniform(uint32_t low, uint32_t high) { return std::uniform_int_distribution<uint32_t>(low, high)(engine_); }

  std::mt19937 engine_{20261216};
};

template <size_t N>
std::array<uint8_t, 4 * N> Encode(const float* values) {
  std::array<uint8_t, 4 * N> record{};
  for (size_t i = 0; i < N; ++i) rex::StoreBigEndian<float>(record.data() + 4 * i, values[i]);
  return record;
}

bool SameBits(float ours, float reference) {
  if (std::isnan(ours) || std::isnan(reference)) return std::isnan(ours) == std::isnan(reference);
  return std::bit_cast<uint32_t>(ours) == std::bit_cast<uint32_t>(reference);
}

std::string Hex(const float* values, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += fmt::format("{:08X} ", std::bit_cast<uint32_t>(values[i]));
  return text;
}

// Runs kCases random cases: fill(a, b, t) draws inputs, kernel computes the
// record, reference the expected floats; counts outputs that differ and
// reports the first mismatch in full.
void ExpectAllMatch(int outputs, const std::function<void(Floats&, Floats&, float&)>& fill,
                    const std::function<void(const Floats&, const Floats&, float, float*)>& kernel,
                    const std::function<Floats(const Floats&, const Floats&, float)>& reference) {
  int mismatches = 0;
  for (int i = 0; i < kCases; ++i) {
    Floats a{}, b{};
    float t = 0.0f;
    fill(a, b, t);
    float ours[16];
    kernel(a, b, t, ours);
    const Floats expected = reference(a, b, t);
    bool same = true;
    for (int j = 0; j < outputs; ++j) same = same && SameBits(ours[j], expected[j]);
    if (!same && mismatches++ == 0) {
      ADD_FAILURE() << "case " << i << "\n a: " << Hex(a.data(), 16) << "\n b: " << Hex(b.data(), 16)
                    << "\n t: " << Hex(&t, 1) << "\n ours:      " << Hex(ours, outputs)
                    << "\n reference: " << Hex(expected.data(), outputs);
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << kCases << " cases";
}

// Calls f with the build as a compile-time constant (f(build) uses build.value).
template <typename F>
void WithBuild(KernelIsa isa, F&& f) {
  if (isa == KernelIsa::kAvx2Fma) return f(std::integral_constant<KernelIsa, KernelIsa::kAvx2Fma>{});
  if (isa == KernelIsa::kAvx) return f(std::integral_constant<KernelIsa, KernelIsa::kAvx>{});
  f(std::integral_constant<KernelIsa, KernelIsa::kBaseline>{});
}

template <size_t N>
void Decode(const std::array<uint8_t, 4 * N>& record, float* out) {
  for (size_t i = 0; i < N; ++i) out[i] = rex::LoadBigEndian<float>(record.data() + 4 * i);
}

class RecordKernelsTest : public ::testing::TestWithParam<KernelIsa> {
 protected:
  void SetUp() override {
    if (GetParam() > qvr1::core::g_host_kernel_isa) GTEST_SKIP() << "this host cannot run the build";
  }

  // Any value, or only a finite one below 1e8 in size (signed zeros and subnormals among them).
  float Draw(bool any_value) {
    for (;;) {
      const float x = random_.Next();
      if (any_value || std::fabs(x) < 1e8f) return x;
    }
  }

  RandomFloats random_;
};

TEST_P(RecordKernelsTest, MatrixProductMatchesTheScalarDefinition) {
  const KernelIsa isa = GetParam();
  ExpectAllMatch(
      16,
      [&](Floats& a, Floats& b, float&) {
        for (int i = 0; i < 16; ++i) a[i] = random_.Next(), b[i] = random_.Next();
      },
      [&](const Floats& a, const Floats& b, float, float* out) {
        const Record16 ra = Encode<16>(a.data()), rb = Encode<16>(b.data());
        Record16 result{};
        WithBuild(isa, [&](auto build) {
          qvr1::core::MultiplyMatrixRecords<build.value>(ra.data(), rb.data(), result.data());
        });
        Decode<16>(result, out);
      },
      [](const Floats& a, const Floats& b, float) { return ReferenceMultiply(a, b); });
}

TEST_P(RecordKernelsTest, PointTransformMatchesTheScalarDefinition) {
  const KernelIsa isa = GetParam();
  ExpectAllMatch(
      4,
      [&](Floats& m, Floats& p, float&) {
        for (int i = 0; i < 16; ++i) m[i] = random_.Next();
        for (int i = 0; i < 4; ++i) p[i] = random_.Next();
      },
      [&](const Floats& m, const Floats& p, float, float* out) {
        const Record16 rm = Encode<16>(m.data());
        const Record4 rp = Encode<4>(p.data());
        Record4 result{};
        WithBuild(isa, [&](auto build) {
          qvr1::core::TransformPointRecord<build.value>(rm.data(), rp.data(), result.data());
        });
        Decode<4>(result, out);
      },
      [](const Floats& m, const Floats& p, float) { return ReferenceTransformPoint(m, p); });
}

// A quarter of the cases nearly cancel the dot product, whose sign the kernel
// then takes from the exact chain rather than from a single-precision sum.
TEST_P(RecordKernelsTest, QuaternionBlendMatchesTheScalarDefinition) {
  const KernelIsa isa = GetParam();
  int drawn = 0;
  ExpectAllMatch(
      4,
      [&](Floats& a, Floats& b, float& t) {
        for (int i = 0; i < 4; ++i) a[i] = random_.Next(), b[i] = random_.Next();
        if (++drawn % 4 == 0 && a[0] != 0.0f) {
          const double rest = double{b[1]} * a[1] + double{b[2]} * a[2] + double{b[3]} * a[3];
          b[0] = static_cast<float>(-rest / a[0]);
        }
        t = random_.Next();
      },
      [&](const Floats& a, const Floats& b, float t, float* out) {
        const Record4 ra = Encode<4>(a.data()), rb = Encode<4>(b.data());
        Record4 result{};
        WithBuild(isa, [&](auto build) {
          qvr1::core::NlerpQuatRecords<build.value>(ra.data(), rb.data(), t, 0.0f, 1.0f, result.data());
        });
        Decode<4>(result, out);
      },
      [](const Floats& a, const Floats& b, float t) { return ReferenceNlerp(a, b, t); });
}

// A walk to the root: from the identity, each level's rotation, then its
// offset matrix (the identity with the offset as row 3), every product by the
// scalar definition.
struct Walk {
  std::vector<Floats> rotations;
  std::vector<std::array<float, 4>> offsets;
};

Floats ReferenceWalk(const Walk& walk) {
  Floats product{};
  for (int k = 0; k < 16; ++k) product[k] = k % 5 == 0 ? 1.0f : 0.0f;
  for (size_t level = 0; level < walk.rotations.size(); ++level) {
    Floats offset{};
    for (int k = 0; k < 16; ++k) offset[k] = k % 5 == 0 ? 1.0f : 0.0f;
    for (int k = 0; k < 4; ++k) offset[12 + k] = walk.offsets[level][k];
    product = ReferenceMultiply(ReferenceMultiply(product, walk.rotations[level]), offset);
  }
  return product;
}

bool AllFinite(const Floats& m) {
  return std::all_of(m.begin(), m.end(), [](float x) { return std::isfinite(x); });
}

// Whether a walk's record holds the reference's bits; the first failure is
// added with the case in full.
bool SameWalk(const Record16& result, const Floats& expected, const std::string& name, int count) {
  float ours[16];
  Decode<16>(result, ours);
  bool same = true;
  for (int j = 0; j < 16; ++j) same = same && SameBits(ours[j], expected[j]);
  if (!same) {
    ADD_FAILURE() << name << " (" << count << " levels)\n ours:      " << Hex(ours, 16)
                  << "\n reference: " << Hex(expected.data(), 16);
  }
  return same;
}

// The kernel leaves the ones and zeros out: it must give the reference's bits
// whenever the result is finite and report every case where it is not. With
// two levels or more, the walk with the child (level 0 the child's) must give
// the same bits for the whole walk and for the walk from level 1, and report
// a value that is not finite in either. Returns whether both did.
bool WalkMatches(KernelIsa isa, const Walk& walk, const std::string& name) {
  const int count = static_cast<int>(walk.rotations.size());
  std::vector<Record16> rotations;
  std::vector<Record4> offsets;
  for (int level = 0; level < count; ++level) {
    rotations.push_back(Encode<16>(walk.rotations[level].data()));
    offsets.push_back(Encode<4>(walk.offsets[level].data()));
  }
  std::vector<const uint8_t*> rotation_records, offset_records;
  for (int level = 0; level < count; ++level) {
    rotation_records.push_back(rotations[level].data());
    offset_records.push_back(offsets[level].data());
  }
  const Floats expected = ReferenceWalk(walk);
  Record16 result{};
  bool finite = false;
  WithBuild(isa, [&](auto build) {
    finite = qvr1::core::WalkProductRecords<build.value>(rotation_records.data(), offset_records.data(), count,
                                                         result.data());
  });
  bool same = finite == AllFinite(expected);
  if (!same) ADD_FAILURE() << name << " (" << count << " levels): finite " << finite;
  if (same && finite) same = SameWalk(result, expected, name, count);
  if (count < 2) return same;

  const Walk above{{walk.rotations.begin() + 1, walk.rotations.end()}, {walk.offsets.begin() + 1, walk.offsets.end()}};
  const Floats expected_node = ReferenceWalk(above);
  Record16 node{}, child{};
  WithBuild(isa, [&](auto build) {
    finite = qvr1::core::WalkProductRecordsWithChild<build.value>(rotation_records.data(), offset_records.data(), count,
                                                                  node.data(), child.data());
  });
  const std::string with_child = name + ", with the child";
  if (finite != (AllFinite(expected) && AllFinite(expected_node))) {
    ADD_FAILURE() << with_child << " (" << count << " levels): finite " << finite;
    return false;
  }
  if (!finite) {
    const bool untouched = node == Record16{} && child == Record16{};
    if (!untouched) ADD_FAILURE() << with_child << " (" << count << " levels) wrote a walk it reports not finite";
    return same && untouched;
  }
  return SameWalk(child, expected, with_child, count) && SameWalk(node, expected_node, with_child, count) && same;
}

// Half the cases draw only finite values below 1e8 in size (signed zeros and
// subnormals among them), the rest any value.
TEST_P(RecordKernelsTest, WalkProductMatchesTheScalarProducts) {
  std::mt19937 levels_engine(20261219);
  int mismatches = 0;
  for (int i = 0; i < kCases / 4 && mismatches == 0; ++i) {
    const bool any_value = i % 2 == 1;
    const auto draw = [&] { return Draw(any_value); };
    Walk walk;
    for (int level = std::uniform_int_distribution<int>(1, 8)(levels_engine); level > 0; --level) {
      walk.rotations.emplace_back();
      walk.offsets.emplace_back();
      for (float& x : walk.rotations.back()) x = draw();
      for (float& x : walk.offsets.back()) x = draw();
    }
    if (!WalkMatches(GetParam(), walk, "case " + std::to_string(i))) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

// Rotations of a rigid transform's layout (column 3 of rows 0 to 2 zeros of
// either sign, row 3 two signed zeros and a one), whose column and row the
// kernel leaves out, mixed with levels that only nearly have that layout (a
// subnormal for one zero, the single after 1 for the one) and with any
// rotation; the offsets' w any value, 1 or 0.
TEST_P(RecordKernelsTest, WalkProductOfRigidRotationsMatchesTheScalarProducts) {
  std::mt19937 engine(20261219);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); };
  const auto signed_zero = [&] { return pick(2) == 0 ? 0.0f : -0.0f; };
  int mismatches = 0;
  for (int i = 0; i < kCases / 4 && mismatches == 0; ++i) {
    const bool any_value = i % 2 == 1;
    const auto draw = [&] { return Draw(any_value); };
    Walk walk;
    for (int level = 1 + pick(12); level > 0; --level) {
      Floats r;
      for (float& x : r) x = draw();
      const int kind = pick(8);
      if (kind < 6) {
        for (const int k : {3, 7, 11, 12, 13, 14}) r[k] = signed_zero();
        r[15] = 1.0f;
        if (kind == 5) {
          const int slot = std::array{3, 7, 11, 12, 13, 14, 15}[pick(7)];
          r[slot] = slot == 15 ? std::nextafter(1.0f, 2.0f) : std::numeric_limits<float>::denorm_min();
        }
      }
      std::array<float, 4> t{draw(), draw(), draw(), draw()};
      if (pick(3) != 0) t[3] = pick(2) == 0 ? 1.0f : 0.0f;
      walk.rotations.push_back(r);
      walk.offsets.push_back(t);
    }
    if (!WalkMatches(GetParam(), walk, "case " + std::to_string(i))) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

// Zeros whose signs the products settle: a row sum of nothing but -0 (the
// identity's row 0 times a rotation whose column 0 is -0, -1, -1, -1) that
// an offset of +0 meets with a -0 (-1 * +0), which the full products give
// as +0; an offset matrix's 0 times an infinity or a NaN; an identity times
// a NaN below row 0.
TEST_P(RecordKernelsTest, WalkProductKeepsTheSignsOfZerosAndReportsNonFiniteValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Floats identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const Floats negative_zero_column{-0.0f, 0, 0, -1, -1, 1, 0, 0, -1, 0, 1, 0, -1, 0, 0, 1};
  Floats nan_in_row_2 = identity;
  nan_in_row_2[9] = nan;
  Floats infinite_w = identity;
  infinite_w[3] = inf;
  const struct {
    const char* name;
    Walk walk;
  } cases[] = {
      {"a -0 sum meets a -0 product", {{identity, negative_zero_column}, {{0, 0, 0, 1}, {0.0f, 5, 6, 1}}}},
      {"a -0 rotation element", {{negative_zero_column}, {{-0.0f, -0.0f, 0, 1}}}},
      {"an infinite offset", {{identity, identity}, {{inf, 0, 0, 1}, {1, 2, 3, 1}}}},
      {"an infinite w times the offset's zeros", {{infinite_w, identity}, {{0, 0, 0, 1}, {0, 0, 0, 1}}}},
      {"a NaN below row 0", {{nan_in_row_2}, {{1, 2, 3, 1}}}},
  };
  for (const auto& c : cases) WalkMatches(GetParam(), c.walk, c.name);
}

// A direction through a quaternion's rotation and through a rotation record,
// each in a frame moved to an offset, by the scalar definitions: the frame's
// row 3 moved by the offset (x * row 0, then y * row 1 and z * row 2 fused
// in), the quaternion's rotation (scale 2, its column 3 zeros) times the
// moved frame with every step after the first fused, the record times it as
// the matrix product, the direction through each as the offset is taken; the
// difference, w the direction's.
Floats ReferenceTwoTurnsDifference(const Floats& m, const std::array<float, 4>& p, const std::array<float, 4>& q,
                                   const Floats& r, const std::array<float, 4>& t) {
  Floats moved = m;
  for (int j = 0; j < 3; ++j) moved[12 + j] = m[12 + j] + Fma(p[2], m[8 + j], Fma(p[1], m[4 + j], p[0] * m[j]));
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  const float n = Fma(w, w, Fma(z, z, Fma(x, x, y * y)));
  const float s = n > 0.0f ? 2.0f / n : 0.0f;
  const float xs = x * s, ys = y * s, zs = z * s;
  const float xx = x * xs, yy = y * ys, zz = z * zs, xy = x * ys, xz = x * zs, yz = y * zs;
  const float wx = xs * w, wy = ys * w, wz = zs * w;
  const float rotation[12] = {1.0f - (yy + zz), xy + wz, xz - wy, 0.0f,    xy - wz,          1.0f - (xx + zz),
                              yz + wx,          0.0f,    xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f};
  const Floats product = ReferenceMultiply(r, moved);
  const auto through = [&](const auto& row) {
    std::array<float, 3> out{};
    for (int j = 0; j < 3; ++j) out[j] = Fma(t[2], row(2, j), Fma(t[1], row(1, j), t[0] * row(0, j)));
    return out;
  };
  const std::array<float, 3> a = through([&](int i, int j) {
    float sum = rotation[4 * i] * moved[j];
    for (int k = 1; k < 4; ++k) sum = Fma(rotation[4 * i + k], moved[4 * k + j], sum);
    return sum;
  });
  const std::array<float, 3> b = through([&](int i, int j) { return product[4 * i + j]; });
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2], t[3]};
}

// Half the cases draw a unit quaternion, a rigid frame and a rotation record
// of a rigid layout from finite values, the rest any values.
TEST_P(RecordKernelsTest, TwoTurnsDifferenceMatchesTheScalarDefinition) {
  const KernelIsa isa = GetParam();
  int drawn = 0;
  std::array<float, 4> p{}, q{}, t{};
  ExpectAllMatch(
      4,
      [&](Floats& m, Floats& r, float&) {
        const bool any_value = ++drawn % 2 == 0;
        for (float& x : m) x = Draw(any_value);
        for (float& x : r) x = Draw(any_value);
        for (int k = 0; k < 4; ++k) p[k] = Draw(any_value), q[k] = Draw(any_value), t[k] = Draw(any_value);
        if (!any_value) {
          const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
          if (length > 0.0f) {
            for (float& x : q) x /= length;
          }
          for (Floats* frame : {&m, &r}) {
            for (const int k : {3, 7, 11}) (*frame)[k] = 0.0f;
            (*frame)[15] = 1.0f;
          }
        }
      },
      [&](const Floats& m, const Floats& r, float, float* out) {
        const Record16 rm = Encode<16>(m.data()), rr = Encode<16>(r.data());
        const Record4 rp = Encode<4>(p.data()), rq = Encode<4>(q.data()), rt = Encode<4>(t.data());
        WithBuild(isa, [&](auto build) {
          qvr1::core::TwoTurnsDifferenceRecords<build.value>(rm.data(), rp.data(), rq.data(), rr.data(), rt.data(),
                                                             0.0f, 1.0f, out);
        });
      },
      [&](const Floats& m, const Floats& r, float) { return ReferenceTwoTurnsDifference(m, p, q, r, t); });
}

// A fused step whose exact sum lies just off a point halfway between two
// singles: rounded to double it lands on that point and the tie goes to the
// even single, where one single-precision rounding would go the other way.
// p * q = 2^-24 - 2^-70 against r = +-(1 + 2^-23).
TEST_P(RecordKernelsTest, FusedStepsRoundToDoubleBeforeSingle) {
  const float p = std::bit_cast<float>(0x3F800001u);  // 1 + 2^-23
  const float q = std::bit_cast<float>(0x337FFFFEu);  // (1 - 2^-23) * 2^-24
  ASSERT_NE(std::bit_cast<uint32_t>(std::fma(p, q, p)), std::bit_cast<uint32_t>(Fma(p, q, p)));
  WithBuild(GetParam(), [&](auto build) {
    // Point transform: x = row 3 plus p.x * row 0, with y = z = 0 adding nothing.
    Floats m{};
    m[0] = q;
    m[12] = p;
    const Floats point{p, 0.0f, 0.0f, 1.0f};
    const Record16 rm = Encode<16>(m.data());
    const Record4 rp = Encode<4>(point.data());
    Record4 moved{};
    qvr1::core::TransformPointRecord<build.value>(rm.data(), rp.data(), moved.data());
    float out[4];
    Decode<4>(moved, out);
    EXPECT_EQ(std::bit_cast<uint32_t>(out[0]), 0x3F800002u);

    // Blend with t = -2^-23: u = 1 + 2^-23, and b (negated by the dot's sign)
    // times t is -(1 + 2^-23).
    const float t = -0x1p-23f;
    const float a_values[4] = {q, q, q, q};
    const float b_values[4] = {-8388609.0f, -8388609.0f, -8388609.0f, -8388609.0f};
    const Record4 ra = Encode<4>(a_values), rb = Encode<4>(b_values);
    Record4 blend{};
    qvr1::core::NlerpQuatRecords<build.value>(ra.data(), rb.data(), t, 0.0f, 1.0f, blend.data());
    Decode<4>(blend, out);
    for (float component : out) EXPECT_EQ(std::bit_cast<uint32_t>(component), 0xBF800000u);
  });
}

// The edge table's results to the bit, a NaN's payload too: every build gives
// the bits the kernels have always given.
TEST_P(RecordKernelsTest, PointTransformAndBlendKeepTheirBitsOnTheEdgeTable) {
  const auto expect_bits = [](const char* name, const Record4& result, const uint32_t(&expected)[4]) {
    for (int i = 0; i < 4; ++i) {
      const uint32_t bits = rex::LoadBigEndian<uint32_t>(result.data() + 4 * i);
      EXPECT_EQ(bits, expected[i]) << name << ", component " << i << fmt::format(": {:08X}", bits);
    }
  };
  WithBuild(GetParam(), [&](auto build) {
    for (const auto& c : qvr1::testing::kernel_cases::kPointTransformCases) {
      const Record16 matrix = Encode<16>(c.matrix);
      const Record4 point = Encode<4>(c.point);
      Record4 moved{};
      qvr1::core::TransformPointRecord<build.value>(matrix.data(), point.data(), moved.data());
      expect_bits(c.name, moved, c.expected);
    }
    for (const auto& c : qvr1::testing::kernel_cases::kBlendCases) {
      const Record4 a = Encode<4>(c.a), b = Encode<4>(c.b);
      Record4 blend{};
      qvr1::core::NlerpQuatRecords<build.value>(a.data(), b.data(), c.t, 0.0f, 1.0f, blend.data());
      expect_bits(c.name, blend, c.expected);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Builds, RecordKernelsTest,
                         ::testing::Values(KernelIsa::kBaseline, KernelIsa::kAvx, KernelIsa::kAvx2Fma),
                         [](const auto& info) {
                           switch (info.param) {
                             case KernelIsa::kAvx2Fma:
                               return "Avx2Fma";
                             case KernelIsa::kAvx:
                               return "Avx";
                             case KernelIsa::kBaseline:
                               break;
                           }
                           return "Baseline";
                         });

}  // namespace
