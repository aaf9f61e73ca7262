// The sine, cosine and arc tangent of singles against the runtime's
// double-precision functions rounded to single, to the bit: the values at the
// edges of the fast paths (zeros, subnormals, multiples of pi/8, the reduced
// range's limit, infinities, NaN, the quadrants and the steep side of the arc
// tangent), then a sweep over the bit patterns of every float and random
// pairs of floats; the arc tangents two at a time in both lanes.
#include "game/core/math/single_trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "sdk/crt/math_functions.h"

namespace {

using qvr1::gf::Atan2Of;
using qvr1::gf::SinCos;
using qvr1::gf::SinCosOf;

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// The floats on both sides of each multiple of pi/8 up to 2^18 radians, in
// steps of growing size, and the neighbours of the reduced range's limit.
std::vector<float> EdgeAngles() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::vector<float> angles = {
      0.0f,
      -0.0f,
      std::numeric_limits<float>::denorm_min(),
      -std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::min(),
      1e-30f,
      -3e-8f,
      131072.0f,
      std::nextafter(131072.0f, kInf),
      -std::nextafter(131072.0f, kInf),
      1e6f,
      -1e30f,
      std::numeric_limits<float>::max(),
      kInf,
      -kInf,
      std::numeric_limits<float>::quiet_NaN(),
      // Values too near a rounding boundary for the guard (sine or cosine).
      0x1.011f8ap-7f,
      -0x1.6273bp-7f,
      0x1.82091cp+2f,
      0x1.002498p+9f,
      -0x1.0038aep+15f,
  };
  for (double k = 1.0; k < 700000.0; k = k < 64.0 ? k + 1.0 : k * 1.37) {
    const auto near = static_cast<float>(std::round(k) * 0.39269908169872414);
    for (const float a : {near, std::nextafter(near, 0.0f), std::nextafter(near, kInf)}) {
      angles.push_back(a);
      angles.push_back(-a);
    }
  }
  return angles;
}

void ExpectSinCos(float angle) {
  const SinCos got = SinCosOf(angle);
  EXPECT_EQ(Bits(got.s), Bits(static_cast<float>(sdk::crt::sin(angle)))) << "sin of " << std::hexfloat << angle;
  EXPECT_EQ(Bits(got.c), Bits(static_cast<float>(sdk::crt::cos(angle)))) << "cos of " << std::hexfloat << angle;
}

void ExpectAtan2(float y, float x) {
  EXPECT_EQ(Bits(Atan2Of(y, x)), Bits(static_cast<float>(sdk::crt::atan2(y, x))))
      << "atan2 of " << std::hexfloat << y << ", " << x;
}

// The three lanes against the runtime; false on a difference.
bool TripleMatches(const float (&y)[3], const float (&x)[3]) {
  float out[3] = {};
  qvr1::gf::Atan2Of3(y, x, out);
  bool same = true;
  for (int i = 0; i < 3; ++i) same = same && Bits(out[i]) == Bits(static_cast<float>(sdk::crt::atan2(y[i], x[i])));
  EXPECT_TRUE(same) << "atan2 triple " << std::hexfloat << y[0] << ", " << x[0] << "; " << y[1] << ", " << x[1] << "; "
                    << y[2] << ", " << x[2];
  return same;
}

TEST(SingleTrigTest, SinCosMatchTheRuntimeAtTheEdges) {
  for (const float angle : EdgeAngles()) ExpectSinCos(angle);
}

TEST(SingleTrigTest, SinCosMatchTheRuntimeOverTheFloats) {
  // Every 4099th bit pattern: each exponent and sign, a million angles.
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 4099) {
    const auto angle = std::bit_cast<float>(static_cast<uint32_t>(bits));
    const SinCos got = SinCosOf(angle);
    if (Bits(got.s) != Bits(static_cast<float>(sdk::crt::sin(angle))) ||
        Bits(got.c) != Bits(static_cast<float>(sdk::crt::cos(angle)))) {
      ExpectSinCos(angle);
      return;
    }
  }
}

TEST(SingleTrigTest, Atan2MatchesTheRuntimeAtTheEdges) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  constexpr float kHuge = std::numeric_limits<float>::max();
  const std::pair<float, float> pairs[] = {
      {0.0f, 0.0f},     {-0.0f, 0.0f},    {0.0f, -0.0f},   {-0.0f, -0.0f},      {0.0f, 2.0f},        {-0.0f, -2.0f},
      {3.0f, 0.0f},     {-3.0f, -0.0f},   {kInf, 1.0f},    {1.0f, -kInf},       {kInf, -kInf},       {kNan, 1.0f},
      {1.0f, kNan},     {1.0f, 1.0f},     {-1.0f, 1.0f},   {1.0f, -1.0f},       {-1.0f, -1.0f},      {kTiny, kHuge},
      {-kTiny, -kHuge}, {kHuge, kTiny},   {kTiny, kTiny},  {1.0f, 16.0f},       {15.0f, 16.0f},      {-16.0f, 15.0f},
      {1.0f, 32.0f},    {33.0f, -1056.f}, {1e-30f, 1e30f}, {0.7f, 0.70000005f}, {0.70000005f, -0.7f}};
  for (const auto& [y, x] : pairs) ExpectAtan2(y, x);
  // Three at once: each edge in every lane beside ordinary pairs, and beside its neighbour.
  for (size_t i = 0; i < std::size(pairs); ++i) {
    const auto& [y, x] = pairs[i];
    const auto& [ny, nx] = pairs[(i + 1) % std::size(pairs)];
    TripleMatches({y, 0.3f, -0.3f}, {x, -0.8f, 0.8f});
    TripleMatches({-0.3f, y, 0.3f}, {0.8f, x, -0.8f});
    TripleMatches({0.3f, -0.3f, y}, {-0.8f, 0.8f, x});
    TripleMatches({y, ny, y}, {x, nx, x});
    TripleMatches({ny, ny, y}, {nx, nx, x});
  }
}

TEST(SingleTrigTest, Atan2MatchesTheRuntimeOverRandomPairs) {
  // Raw bit patterns, and pairs within 2^8 of each other (every arc).
  std::mt19937_64 random(20261219);
  float previous_y = 0.0f;
  float previous_x = 0.0f;
  for (int i = 0; i < 1000000; ++i) {
    const uint64_t w = random();
    auto y = std::bit_cast<float>(static_cast<uint32_t>(w));
    auto x = std::bit_cast<float>(static_cast<uint32_t>(w >> 32));
    if (i % 2 == 1 && std::isfinite(y) && y != 0.0f) {
      int exponent = 0;
      x = std::ldexp(std::frexp(x, &exponent), std::ilogb(y) + static_cast<int>((w >> 60) % 17) - 8);
    }
    if (Bits(Atan2Of(y, x)) != Bits(static_cast<float>(sdk::crt::atan2(y, x)))) {
      ExpectAtan2(y, x);
      return;
    }
    // This pair beside the one before it, in every lane.
    if (i > 0 && (!TripleMatches({y, previous_y, previous_x}, {x, previous_x, y}) ||
                  !TripleMatches({previous_y, y, x}, {previous_x, x, previous_y}))) {
      return;
    }
    previous_y = y;
    previous_x = x;
  }
}

}  // namespace
