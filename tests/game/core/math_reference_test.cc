// Our routines against results computed independently (numpy float32 plus a
// double-precision fused multiply-add) over random and edge inputs: zero
// lengths, subnormals, NaN, infinities and huge values. Every output must
// match to the bit; NaN results need only be NaN on both sides.
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "tests/game/core/math_test_fixture.h"
#include "tests/support/references/float_bits.h"

namespace qvr1::testing {
namespace {

// Runs one routine on records a and b with scalars s0 and s1; the output
// record starts as a copy of b. Returns the scalar result (0 when none).
using Runner = std::function<float(uint32_t a, uint32_t b, uint32_t out, float s0, float s1)>;

// Maps the routine names used in the reference file to adapters with one common signature.
// Routines without a scalar result return 0.0f through the comma operator, and the reference line
// must carry the same value as its last word.
const std::map<std::string, Runner>& Runners() {
  static const std::map<std::string, Runner> runners = {
      {"VecAddTo", [](auto a, auto b, auto out, float, float) { return VecAddTo(out, a, b), 0.0f; }},
      {"VecSubTo", [](auto a, auto b, auto out, float, float) { return VecSubTo(out, a, b), 0.0f; }},
      {"VecLerp", [](auto a, auto b, auto out, float t, float) { return VecLerp(out, a, b, t), 0.0f; }},
      {"Vec4Lerp", [](auto a, auto b, auto out, float t, float) { return Vec4Lerp(out, a, b, t), 0.0f; }},
      {"VecWeightedSum",
       [](auto a, auto b, auto out, float wa, float wb) { return VecWeightedSum(out, a, b, wa, wb), 0.0f; }},
      {"VecDistanceSq", [](auto a, auto b, auto, float, float) { return VecDistanceSq(a, b); }},
      {"VecDistance", [](auto a, auto b, auto, float, float) { return VecDistance(a, b); }},
      {"VecLength", [](auto a, auto, auto, float, float) { return VecLength(a); }},
      {"VecDot", [](auto a, auto b, auto, float, float) { return VecDot(a, b); }},
      {"VecCross", [](auto a, auto b, auto out, float, float) { return VecCross(out, a, b), 0.0f; }},
      {"VecScaleTo", [](auto a, auto, auto out, float s, float) { return VecScaleTo(out, a, s), 0.0f; }},
      {"Vec4MulTo", [](auto a, auto b, auto out, float, float) { return Vec4MulTo(out, a, b), 0.0f; }},
      {"Vec4AddTo", [](auto a, auto b, auto out, float, float) { return Vec4AddTo(out, a, b), 0.0f; }},
      {"Vec4ClampMaxTo",
       [](auto a, auto, auto out, float limit, float) { return Vec4ClampMaxTo(out, a, limit), 0.0f; }},
      {"VecNormalizeTo", [](auto a, auto, auto out, float, float) { return VecNormalizeTo(out, a); }},
      {"VecSetLengthTo", [](auto a, auto, auto out, float len, float) { return VecSetLengthTo(out, a, len); }},
      {"MatrixMultiply", [](auto a, auto b, auto out, float, float) { return MatrixMultiply(a, b, out), 0.0f; }},
      {"MatrixTransformPoint",
       [](auto a, auto b, auto out, float, float) {
         // The routine takes its matrix from the current matrix and not from an argument, so
         // record a is loaded there first and b serves as the point.
         MatrixSetCurrent(a);
         return MatrixTransformPoint(out, b), 0.0f;
       }},
      {"QuatMultiply", [](auto a, auto b, auto out, float, float) { return QuatMultiply(out, a, b), 0.0f; }},
      {"QuatRotateVec", [](auto a, auto b, auto out, float, float) { return QuatRotateVec(out, a, b, 0), 0.0f; }},
      {"QuatNlerp", [](auto a, auto b, auto out, float t, float) { return QuatNlerp(out, a, b, t), 0.0f; }},
      {"QuatToMatrix", [](auto a, auto, auto out, float, float) { return QuatToMatrix(out, a, 0), 0.0f; }},
  };
  return runners;
}

// Formats words as eight hexadecimal digits each, the form in which a failure can be compared with
// the reference line.
std::string Words(const uint32_t* words, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += fmt::format("{:08X} ", words[i]);
  return text;
}

class MathReferenceTest : public MathTest {};

TEST_F(MathReferenceTest, EveryRoutineMatchesTheReferenceToTheBit) {
  // The path is set by the build. A missing file fails the test here, since an empty loop would
  // otherwise find no mismatch.
  std::ifstream file(QVR1_MATH_REFERENCE);
  ASSERT_TRUE(file) << "cannot read " << QVR1_MATH_REFERENCE;
  std::map<std::string, int> checked;
  int mismatches = 0;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    // A line holds 51 words: a in 0 to 15, b in 16 to 31, the two scalars in 32 and 33, the
    // expected output record in 34 to 49 and the expected scalar in 50.
    uint32_t w[51];
    for (uint32_t& word : w) fields >> std::hex >> word;
    // Extraction fails on a short line or a word that is not hexadecimal, and the stream stays
    // failed, so one check after the loop covers all the fields.
    ASSERT_TRUE(fields) << "malformed reference line: " << line;
    const auto runner = Runners().find(name);
    ASSERT_NE(runner, Runners().end()) << "no runner for " << name;

    // All three records are written afresh for each line, so nothing carries over from the routine
    // before. Output words that a routine leaves alone keep the values of b, and as all sixteen
    // are compared, a write beyond the proper result shows up too.
    for (int i = 0; i < 16; ++i) {
      rex::Store(M(0) + i * 4u, w[i]);
      rex::Store(M(1) + i * 4u, w[16 + i]);
      rex::Store(M(2) + i * 4u, w[16 + i]);
    }
    uint32_t ours[17];
    // The scalars travel as bit patterns in both directions, which keeps subnormals, NaN and the
    // sign of zero as the file gives them. The result goes to index 16, behind the output record,
    // and so lines up with word 50.
    ours[16] = Bits(runner->second(M(0), M(1), M(2), std::bit_cast<float>(w[32]), std::bit_cast<float>(w[33])));
    for (int i = 0; i < 16; ++i) ours[i] = rex::Load<uint32_t>(M(2) + i * 4u);
    ++checked[name];
    for (int i = 0; i < 17; ++i) {
      // This comparison is what lets two NaN results agree although their bits differ.
      if (qvr1::testing::SameFloatBits(ours[i], w[34 + i])) continue;
      // Mismatches are counted for every line but printed only for the first 20, which keeps the
      // output readable when a routine is wrong throughout.
      if (++mismatches <= 20) {
        ADD_FAILURE() << name << " word " << i << ": ours " << fmt::format("{:08X}", ours[i]) << ", reference "
                      << fmt::format("{:08X}", w[34 + i]) << "\n  a: " << Words(w, 16) << "\n  b: " << Words(w + 16, 16)
                      << "\n  s: " << Words(w + 32, 2);
      }
      // One report per line is enough, so the count is of failed lines and not of failed words.
      break;
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Each name read has a runner, so equal sizes mean that no runner was left without a reference
  // line.
  EXPECT_EQ(checked.size(), Runners().size()) << "every routine of the table is checked";
}

}  // namespace
}  // namespace qvr1::testing
