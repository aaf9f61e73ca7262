// The library's numeric routines against results computed independently
// (numpy float32 and a double-precision fused multiply-add) for the values
// its description lists and random ones. Every result must match to the
// bit; NaN results need only be NaN on both sides.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "game/sound/library/math/parameter_math.h"
#include "game/sound/library/math/random_variation.h"
#include "game/sound/library/math/sound_math.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/references/float_bits.h"

namespace {

using Words = std::array<uint32_t, 5>;
using Runner = std::function<float(const Words&)>;

// Reinterprets the bits rather than converting the number: 0x3F800000 becomes 1.0, not
// 1065353216.0. The reference file can so state every input exactly, NaN patterns and negative
// zero included.
float F(uint32_t word) { return std::bit_cast<float>(word); }
int32_t I(uint32_t word) { return static_cast<int32_t>(word); }

// Puts a fixed falling curve of seven points into guest memory, so that a reference line only has
// to supply the angle and the offset. The reference results hold for these seven values alone;
// changing one means computing the AngleCurveValue lines anew.
float CurveValue(float angle, float offset) {
  struct Curve {
    rex::be<float> values[7];
    rex::be<float> out;
  };
  rex::GuestLocal<Curve> curve;
  const float values[7] = {1.0f, 0.9f, 0.7f, 0.5f, 0.3f, 0.2f, 0.1f};
  for (int i = 0; i < 7; ++i) curve->values[i] = values[i];
  // The result goes to offset 28, which is the field `out` behind seven floats of 4 bytes. A field
  // added before it would move it away from that address.
  EXPECT_EQ(SoundLibAngleCurveValue(0, angle, curve.address(), offset, curve.address() + 28), 0u) << angle;
  return curve->out;
}

// The routine updates a total in guest memory, so the first word seeds that total and the result
// is read back from it afterwards.
float Accumulate(const Words& w) {
  rex::GuestLocal<rex::be<float>> total;
  *total = F(w[0]);
  SoundLibAccumulate(total.address(), I(w[1]), I(w[2]), F(w[3]), F(w[4]));
  return *total;
}

// Maps the name that opens a reference line to an adapter, which picks the words its routine
// needs, as floats or integers, and ignores the rest. A new entry also needs at least one line in
// the reference file, or the count at the end of the test fails.
const std::map<std::string, Runner>& Runners() {
  static const std::map<std::string, Runner> runners = {
      {"WrapDegrees", [](const Words& w) { return SoundLibWrapDegrees(F(w[0])); }},
      {"WrapDegreesSigned", [](const Words& w) { return SoundLibWrapDegreesSigned(F(w[0])); }},
      {"AngleCurveValue", [](const Words& w) { return CurveValue(F(w[0]), F(w[1])); }},
      {"Sin", [](const Words& w) { return SoundLibSin(F(w[0])); }},
      {"AmplitudeToLevel", [](const Words& w) { return SoundLibAmplitudeToLevel(F(w[0])); }},
      {"Sqrt", [](const Words& w) { return SoundLibSqrt(F(w[0])); }},
      {"LevelToAmplitude", [](const Words& w) { return SoundLibLevelToAmplitude(F(w[0])); }},
      {"LevelSum", [](const Words& w) { return SoundLibLevelSum(F(w[0]), F(w[1])); }},
      {"RatioToPitch", [](const Words& w) { return SoundLibRatioToPitch(F(w[0])); }},
      {"PitchToRatio", [](const Words& w) { return SoundLibPitchToRatio(F(w[0])); }},
      {"Sum3", [](const Words& w) { return SoundLibSum3(F(w[0]), F(w[1]), F(w[2])); }},
      {"Sum3Knee", [](const Words& w) { return SoundLibSum3Knee(F(w[0]), F(w[1]), F(w[2]), F(w[3]), F(w[4])); }},
      {"Accumulate", Accumulate},
      {"Progress", [](const Words& w) { return SoundLibProgress(I(w[0]), I(w[1])); }},
      {"Remaining", [](const Words& w) { return SoundLibRemaining(I(w[0]), I(w[1])); }},
      {"RandomFloat",
       [](const Words& w) {
         *gSoundLibRandSeed = w[0];
         // The seed is stored just before the draw, so the result depends on the line's words
         // alone and not on the lines run earlier.
         return SoundLibRandomFloat(F(w[1]), w[2]);
       }},
  };
  return runners;
}

using SoundMathReferenceTest = qvr1::testing::GuestTest;

TEST_F(SoundMathReferenceTest, EveryRoutineMatchesTheReferenceToTheBit) {
  std::ifstream file(QVR1_SOUND_MATH_REFERENCE);
  ASSERT_TRUE(file) << "cannot read " << QVR1_SOUND_MATH_REFERENCE;
  std::map<std::string, int> checked;
  int mismatches = 0;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name;
    Words inputs{};
    uint32_t expected = 0;
    fields >> name;
    // A line carries a name, five input words and the result, all in hexadecimal. A routine with
    // one argument still needs all five inputs, since a missing field leaves the stream failed and
    // ends the test.
    for (uint32_t& word : inputs) fields >> std::hex >> word;
    fields >> std::hex >> expected;
    ASSERT_TRUE(fields) << "malformed reference line: " << line;
    const auto runner = Runners().find(name);
    ASSERT_NE(runner, Runners().end()) << "no runner for " << name;
    const uint32_t ours = std::bit_cast<uint32_t>(runner->second(inputs));
    ++checked[name];
    // The left side is tested first, so only differing results are counted. The first 20 are
    // printed; from the 21st on they still raise the count that fails the test.
    if (!qvr1::testing::SameFloatBits(ours, expected) && ++mismatches <= 20) {
      ADD_FAILURE() << name << "("
                    << fmt::format("{:08X} {:08X} {:08X} {:08X} {:08X}", inputs[0], inputs[1], inputs[2], inputs[3],
                                   inputs[4])
                    << "): ours " << fmt::format("{:08X}", ours) << ", reference " << fmt::format("{:08X}", expected);
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Names without a runner have already ended the test, so equal sizes mean that each runner had a
  // line. An empty file fails here too, with 0 names against 16.
  EXPECT_EQ(checked.size(), Runners().size()) << "every routine of the table is checked";
}

}  // namespace
