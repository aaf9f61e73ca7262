// Every integer and float opcode against results computed independently in
// Python (make_opcode_reference.py): int32 wrap, division by 0, INT_MIN / -1,
// shifts by 32-63, rotations, float32 rounding of double library results,
// saturating conversions and 16-bit angles.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/script/engine/script_context.h"
#include "sdk/crt/allocation.h"
#include "tests/game/script/script_fixture.h"

namespace qvr1::testing {
namespace {

// Runs single opcodes through the interpreter and compares each result, bit for bit, with a line
// of a reference file. A case's opcode name gives its shape, which decides both the script
// assembled for it and the register file its result is read from. Each case starts its own bank,
// runs it, reads register 1, then stops the context and frees the bank before the next case.
struct ReferenceCase {
  std::string op;
  uint32_t destination;
  uint32_t source;
  uint32_t result;
};

std::vector<ReferenceCase> LoadReference() {
  std::ifstream file(QVR1_OPCODE_REFERENCE);
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    ReferenceCase c;
    // The hex setting stays on for all three numbers. Float operands and results are held as their
    // 32-bit patterns, so no decimal rounding gets in.
    fields >> c.op >> std::hex >> c.destination >> c.source >> c.result;
    cases.push_back(c);
  }
  return cases;
}

// How a case's bank is laid out, and where its result lands.
enum class Shape { kIntBinary, kIntUnary, kIntToFloat, kFloatBinary, kFloatUnary, kFloatToInt, kAngle };

Shape ShapeOf(const std::string& op) {
  static const std::set<std::string> int_unary = {"ScriptOpNeg", "ScriptOpNot"};
  static const std::set<std::string> float_unary = {"ScriptOpFloatSqrt", "ScriptOpFloatIncrement",
                                                    "ScriptOpFloatDecrement", "ScriptOpFloatNeg"};
  static const std::set<std::string> to_int = {"ScriptOpFloatToInt", "ScriptOpAsin", "ScriptOpAcos", "ScriptOpAtan"};
  static const std::set<std::string> angle = {"ScriptOpSin", "ScriptOpCos", "ScriptOpTan"};
  // The named sets must be tried before the prefix: ScriptOpFloatToInt and ScriptOpFloatSqrt also
  // start with ScriptOpFloat and would be taken for binary opcodes. A name that matches nothing
  // counts as an integer binary opcode.
  if (int_unary.contains(op)) return Shape::kIntUnary;
  if (float_unary.contains(op)) return Shape::kFloatUnary;
  if (to_int.contains(op)) return Shape::kFloatToInt;
  if (angle.contains(op)) return Shape::kAngle;
  if (op == "ScriptOpIntToFloat") return Shape::kIntToFloat;
  if (op.starts_with("ScriptOpFloat")) return Shape::kFloatBinary;
  return Shape::kIntBinary;
}

// True when the result lands in f[1] and not v[1]. The result's type counts, not the source's, so
// kFloatToInt is absent.
bool FloatResult(Shape shape) {
  return shape == Shape::kIntToFloat || shape == Shape::kFloatBinary || shape == Shape::kFloatUnary ||
         shape == Shape::kAngle;
}

ScriptAssembler Assemble(const ReferenceCase& c, Shape shape) {
  ScriptAssembler code;
  switch (shape) {
    case Shape::kIntBinary:
      // The last operand is the destination, which a binary opcode also reads, so a move loads it
      // first.
      code.Op("ScriptOpMove", {I32(c.destination), R(1)}).Op(c.op, {I32(c.source), R(1)});
      break;
    case Shape::kIntUnary:
      code.Op("ScriptOpMove", {I32(c.destination), R(1)}).Op(c.op, {R(1)});
      break;
    case Shape::kFloatBinary:
      code.Op("ScriptOpFloatMove", {I32(c.destination), R(1)}).Op(c.op, {I32(c.source), R(1)});
      break;
    case Shape::kFloatUnary:
      code.Op("ScriptOpFloatMove", {I32(c.destination), R(1)}).Op(c.op, {R(1)});
      break;
    case Shape::kIntToFloat:
    case Shape::kFloatToInt:
    case Shape::kAngle:
      // These opcodes take a separate source, so register 1 is not loaded first and the case's
      // destination value goes unused.
      code.Op(c.op, {I32(c.source), R(1)});
      break;
  }
  code.Op("ScriptOpWait", {I16(1000)});
  return code;
}

class OpcodeReferenceTest : public ScriptTest {};

TEST_F(OpcodeReferenceTest, EveryCaseMatchesTheIndependentModel) {
  const std::vector<ReferenceCase> cases = LoadReference();
  // A file that cannot be opened gives an empty list, and the loop would then pass without testing
  // anything.
  ASSERT_GT(cases.size(), 1000u);
  int failures = 0;
  for (const ReferenceCase& c : cases) {
    const Shape shape = ShapeOf(c.op);
    const ScriptBank bank = MakeScriptBank(Assemble(c, shape));
    const int32_t slot = Start(bank);
    Frames();
    const ScriptThread& thread = Thread(slot);
    const uint32_t got = FloatResult(shape) ? std::bit_cast<uint32_t>(static_cast<float>(thread.f[1]))
                                            : static_cast<uint32_t>(thread.v[1]);
    // Two NaNs count as equal whatever their bits; otherwise the patterns must match exactly, so
    // 0.0 and -0.0 differ.
    const bool both_nan =
        FloatResult(shape) && std::isnan(std::bit_cast<float>(got)) && std::isnan(std::bit_cast<float>(c.result));
    // The count goes up only on a real mismatch. The first 20 are printed, and the check after the
    // loop still reports the total.
    if (got != c.result && !both_nan && ++failures <= 20) {
      ADD_FAILURE() << c.op << std::hex << " destination 0x" << c.destination << " source 0x" << c.source << ": got 0x"
                    << got << ", expected 0x" << c.result;
    }
    // The result is already copied out. A frame runs between the stop and the free, while the bank
    // is still allocated.
    ScriptContextStop(slot);
    Frames();
    sdk::crt::free(bank.address);
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace qvr1::testing
