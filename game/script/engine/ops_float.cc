// The float opcode handlers. Arithmetic rounds every result to single
// precision; the power and the angle functions are the double-precision C
// runtime functions on single-precision operands, rounded to single.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/opcode_handlers.h"
#include "game/script/engine/script_memory.h"
#include "game/script/engine/script_operands.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/registration.h"

namespace {

using qvr1::gf::Single;
using qvr1::gf::ToInt32Saturating;

// dst = compute(current dst, src): the source first, then the destination.
template <float (*Compute)(float current, float source)>
uint32_t FloatBinary(uint32_t thread, uint32_t pc_address) {
  // The two reads take identical arguments, so their order alone decides which operand is which.
  // Separate statements fix that order, because C++ leaves the evaluation order of call arguments
  // open.
  const float source = ScriptReadFloat(thread, pc_address);
  const uint32_t destination = ScriptReadFloatAddress(thread, pc_address);
  // The old destination value is the left operand: with 7 in the destination and a source of 2,
  // Sub stores 5.
  ScriptStoreFloat(destination, Compute(ScriptLoadFloat(destination, thread), source));
  return kScriptContinue;
}

// Decodes one operand and uses its address for both the load and the store; a second read would go
// on to the next operand.
template <float (*Compute)(float current)>
uint32_t FloatUnary(uint32_t thread, uint32_t pc_address) {
  const uint32_t destination = ScriptReadFloatAddress(thread, pc_address);
  ScriptStoreFloat(destination, Compute(ScriptLoadFloat(destination, thread)));
  return kScriptContinue;
}

float Add(float a, float b) { return a + b; }
float Sub(float a, float b) { return a - b; }
float Mul(float a, float b) { return a * b; }
// A zero divisor is itself the result, so 5 / 0 gives 0 and 5 / -0.0 gives -0.0. A NaN divisor
// fails the comparison and reaches the division, which yields NaN.
float Div(float a, float b) { return b == 0.0f ? b : a / b; }
// The remainder is taken on integers: both operands are converted to int32 first. The sign follows
// the dividend, so -7 mod 3 gives -1.
float Mod(float a, float b) {
  if (b == 0.0f) return b;
  const int32_t dividend = ToInt32Saturating(a);
  const int32_t divisor = ToInt32Saturating(b);
  // A divisor such as 0.25 passes the first check but converts to 0, and the smallest int32 has no
  // int32 quotient by -1. C++ defines % for neither, so both cases take the quotient as 0 and
  // return the dividend: 7 mod 0.25 gives 7.
  if (divisor == 0 || (dividend == std::numeric_limits<int32_t>::min() && divisor == -1)) {
    return static_cast<float>(dividend);
  }
  // A float holds 24 significant bits, so a remainder above 16777216 may be rounded here.
  return static_cast<float>(dividend % divisor);
}
// Operands are not screened: a negative base with a fractional exponent gives NaN, and an exponent
// of 0 gives 1 even for a base of 0.
float Pow(float a, float b) { return Single(std::pow(double{a}, double{b})); }
// The step comes from ImageOne() and not from a literal, so increment and decrement use the same
// value.
float Increment(float a) { return a + qvr1::core::ImageOne(); }
float Decrement(float a) { return a - qvr1::core::ImageOne(); }
// Flips the sign even of zero: 0.0 becomes -0.0, which ScriptOpFloatTest still treats as zero.
float Neg(float a) { return -a; }
float Sqrt(float a) { return qvr1::gf::Sqrt(a); }

// The argument of sin, cos and tan for a 16-bit angle (the low 16 bits of the value).
float AngleRadians(int32_t value) {
  // The mask wraps any integer into one turn: -1 becomes 65535 and 65541 becomes 5. Each value
  // from 0 to 65535 is exact in a float.
  const float units = static_cast<float>(static_cast<uint32_t>(value) & 0xFFFF);
  return units * rex::Load<float>(kScriptAngleUnitAddress);
}

// The source is an integer operand and the destination a float one, so the two reads use different
// operand functions.
template <double (*Function)(double)>
uint32_t Angle(uint32_t thread, uint32_t pc_address) {
  const float radians = AngleRadians(ScriptReadValue(thread, pc_address));
  ScriptStoreFloat(ScriptReadFloatAddress(thread, pc_address), Single(Function(double{radians})));
  return kScriptContinue;
}

// A 16-bit angle (bits 16 to 31 zero) for radians.
uint32_t AngleUnits(double radians) {
  // The radians are narrowed to single before a single-precision multiplication. Scaling in double
  // could land on the other side of an integer and change the stored angle.
  const float scaled = Single(radians) * rex::Load<float>(kScriptAngleScaleAddress);
  // Masking after the conversion wraps negative angles into the upper half: -16384 units become
  // 0xC000, or 49152. For NaN, such as asin of 2, the result is whatever ToInt32Saturating
  // returns, masked.
  return static_cast<uint32_t>(ToInt32Saturating(scaled)) & 0xFFFF;
}

// The reverse of Angle: a float source and an integer destination, which gets a whole word, so its
// upper half is overwritten with zeros.
template <double (*Function)(double)>
uint32_t InverseAngle(uint32_t thread, uint32_t pc_address) {
  const float value = ScriptReadFloat(thread, pc_address);
  ScriptStoreWord(ScriptReadAddress(thread, pc_address), AngleUnits(Function(double{value})));
  return kScriptContinue;
}

// The std functions are overloaded. These wrappers give the templates one function each with the
// exact signature, and the double argument selects the double version.
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Asin(double x) { return std::asin(x); }
double Acos(double x) { return std::acos(x); }
double Atan(double x) { return std::atan(x); }

}  // namespace

// The handlers share a signature whose first argument is not used by any of the handlers here. An
// all-zero word is the float +0.0, so a word store is enough.
uint32_t ScriptOpFloatClear(uint32_t, uint32_t thread, uint32_t pc_address) {
  ScriptStoreWord(ScriptReadFloatAddress(thread, pc_address), 0);
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpFloatClear, 0x8214B238);

uint32_t ScriptOpFloatOne(uint32_t, uint32_t thread, uint32_t pc_address) {
  // Copies the constant as a raw word, with no float arithmetic on the way.
  ScriptStoreWord(ScriptReadFloatAddress(thread, pc_address), rex::Load<uint32_t>(qvr1::core::kImageOneAddress));
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpFloatOne, 0x8214B280);

uint32_t ScriptOpIntToFloat(uint32_t, uint32_t thread, uint32_t pc_address) {
  const int32_t source = ScriptReadValue(thread, pc_address);
  // Exact only up to a magnitude of 16777216; 16777217, for example, is rounded to 16777216.
  ScriptStoreFloat(ScriptReadFloatAddress(thread, pc_address), static_cast<float>(source));
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpIntToFloat, 0x8214B2C0);

uint32_t ScriptOpFloatPop(uint32_t, uint32_t thread, uint32_t pc_address) {
  // The stack is popped before the destination operand is decoded. The word is stored unconverted,
  // matching the bit pattern that ScriptOpFloatPush pushes.
  const uint32_t value = ScriptPopWord(ScriptThreadAt(thread));
  ScriptStoreWord(ScriptReadFloatAddress(thread, pc_address), value);
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpFloatPop, 0x8214B3E8);

uint32_t ScriptOpFloatIncrement(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatUnary<Increment>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatIncrement, 0x8214B890);
uint32_t ScriptOpFloatDecrement(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatUnary<Decrement>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatDecrement, 0x8214B908);
uint32_t ScriptOpFloatNeg(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatUnary<Neg>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatNeg, 0x8214B980);
uint32_t ScriptOpFloatSqrt(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatUnary<Sqrt>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatSqrt, 0x8214B9F0);

uint32_t ScriptOpSin(uint32_t, uint32_t thread, uint32_t pc_address) { return Angle<Sin>(thread, pc_address); }
REX_FUNC_AT(ScriptOpSin, 0x8214BC18);
uint32_t ScriptOpCos(uint32_t, uint32_t thread, uint32_t pc_address) { return Angle<Cos>(thread, pc_address); }
REX_FUNC_AT(ScriptOpCos, 0x8214BCB0);
uint32_t ScriptOpTan(uint32_t, uint32_t thread, uint32_t pc_address) { return Angle<Tan>(thread, pc_address); }
REX_FUNC_AT(ScriptOpTan, 0x8214BD48);

uint32_t ScriptOpFloatMove(uint32_t, uint32_t thread, uint32_t pc_address) {
  const float source = ScriptReadFloat(thread, pc_address);
  ScriptStoreFloat(ScriptReadFloatAddress(thread, pc_address), source);
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpFloatMove, 0x8214C9D0);

uint32_t ScriptOpFloatToInt(uint32_t, uint32_t thread, uint32_t pc_address) {
  const float source = ScriptReadFloat(thread, pc_address);
  // The destination is an integer operand. A plain cast of a value outside the int32 range, such
  // as 3e9, would be undefined, hence the conversion helper.
  ScriptStoreWord(ScriptReadAddress(thread, pc_address), static_cast<uint32_t>(ToInt32Saturating(source)));
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpFloatToInt, 0x8214CA38);

uint32_t ScriptOpFloatPush(uint32_t, uint32_t thread, uint32_t pc_address) {
  const float source = ScriptReadFloat(thread, pc_address);
  // Pushes the bit pattern, not a converted number: 1.0 goes on the stack as 0x3F800000.
  ScriptPushWord(ScriptThreadAt(thread), std::bit_cast<uint32_t>(source));
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpFloatPush, 0x8214CAA8);

uint32_t ScriptOpFloatAdd(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatBinary<Add>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatAdd, 0x8214CAE8);
uint32_t ScriptOpFloatSub(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatBinary<Sub>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatSub, 0x8214CB60);
uint32_t ScriptOpFloatMul(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatBinary<Mul>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatMul, 0x8214CBD8);
uint32_t ScriptOpFloatDiv(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatBinary<Div>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatDiv, 0x8214CC50);
uint32_t ScriptOpFloatMod(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatBinary<Mod>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatMod, 0x8214CCE0);
uint32_t ScriptOpFloatPow(uint32_t, uint32_t thread, uint32_t pc_address) {
  return FloatBinary<Pow>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpFloatPow, 0x8214CDB8);

uint32_t ScriptOpAsin(uint32_t, uint32_t thread, uint32_t pc_address) { return InverseAngle<Asin>(thread, pc_address); }
REX_FUNC_AT(ScriptOpAsin, 0x8214CE40);
uint32_t ScriptOpAcos(uint32_t, uint32_t thread, uint32_t pc_address) { return InverseAngle<Acos>(thread, pc_address); }
REX_FUNC_AT(ScriptOpAcos, 0x8214CED0);
uint32_t ScriptOpAtan(uint32_t, uint32_t thread, uint32_t pc_address) { return InverseAngle<Atan>(thread, pc_address); }
REX_FUNC_AT(ScriptOpAtan, 0x8214CF60);

// Takes y first, then x, and reads no destination operand: the angle goes to v[0] of the thread.
// Negative results wrap as described in AngleUnits.
uint32_t ScriptOpAtan2(uint32_t, uint32_t thread, uint32_t pc_address) {
  const float y = ScriptReadFloat(thread, pc_address);
  const float x = ScriptReadFloat(thread, pc_address);
  ScriptThreadAt(thread).v[0] = AngleUnits(std::atan2(double{y}, double{x}));
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpAtan2, 0x8214CFF0);

uint32_t ScriptOpFloatCompare(uint32_t, uint32_t thread, uint32_t pc_address) {
  const float a = ScriptReadFloat(thread, pc_address);
  const float b = ScriptReadFloat(thread, pc_address);
  // Sets the condition only for strictly greater; equal operands, or a NaN on either side, give
  // false.
  ScriptSetCondition(thread, a > b);
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpFloatCompare, 0x8214D068);

uint32_t ScriptOpFloatTest(uint32_t, uint32_t thread, uint32_t pc_address) {
  // Written as a negated equality so that NaN counts as non-zero; both 0.0 and -0.0 give false.
  ScriptSetCondition(thread, !(ScriptReadFloat(thread, pc_address) == 0.0f));
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpFloatTest, 0x8214D0C0);
