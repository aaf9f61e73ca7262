// The integer opcode handlers.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/core/math/guest_float.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/opcode_handlers.h"
#include "game/script/engine/script_memory.h"
#include "game/script/engine/script_operands.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/registration.h"

namespace {

// The one dividend whose quotient by -1 does not fit in an int32; Div and Mod handle that pair
// before dividing.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// dst = compute(current dst, src): source first, then the destination.
template <uint32_t (*Compute)(uint32_t current, uint32_t source)>
uint32_t IntegerBinary(uint32_t thread, uint32_t pc_address) {
  // The source must be decoded before the destination, since both reads take the same arguments.
  // Values travel as unsigned words, and the helpers that need a sign convert through Signed.
  const uint32_t source = static_cast<uint32_t>(ScriptReadValue(thread, pc_address));
  const uint32_t destination = ScriptReadAddress(thread, pc_address);
  // The current destination value is the first argument, so Sub gives destination minus source and
  // the shifts move the destination by the source count.
  ScriptStoreWord(destination, Compute(ScriptLoadWord(destination, thread), source));
  return kScriptContinue;
}

// The address is decoded once and serves both the load and the store.
template <uint32_t (*Compute)(uint32_t current)>
uint32_t IntegerUnary(uint32_t thread, uint32_t pc_address) {
  const uint32_t destination = ScriptReadAddress(thread, pc_address);
  ScriptStoreWord(destination, Compute(ScriptLoadWord(destination, thread)));
  return kScriptContinue;
}

int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// Unsigned arithmetic wraps where signed overflow would be undefined: 0x7FFFFFFF + 1 gives
// 0x80000000. The low 32 bits match the signed result for Add, Sub and Mul alike; -2 * 3 gives
// 0xFFFFFFFA, which is -6.
uint32_t Add(uint32_t a, uint32_t b) { return a + b; }
uint32_t Sub(uint32_t a, uint32_t b) { return a - b; }
uint32_t Mul(uint32_t a, uint32_t b) { return a * b; }
// Both cases that C++ leaves undefined, a zero divisor and kMin / -1, give 0. Other quotients are
// signed and truncate toward zero: -7 / 2 gives -3.
uint32_t Div(uint32_t a, uint32_t b) {
  if (b == 0 || (Signed(a) == kMin && Signed(b) == -1)) return 0;
  return static_cast<uint32_t>(Signed(a) / Signed(b));
}
// A zero divisor gives 0, not the dividend. Otherwise the sign follows the dividend: -7 % 3 gives
// -1.
uint32_t Mod(uint32_t a, uint32_t b) {
  if (b == 0) return 0;
  if (Signed(a) == kMin && Signed(b) == -1) return a;  // a - b * (a / b) with the quotient 0
  return static_cast<uint32_t>(Signed(a) % Signed(b));
}
// Base, exponent and result all pass through single precision, so large results are not exact: 3
// to the power 16 is 43046721 but comes out as 43046720. The last conversion handles results
// beyond the int32 range.
uint32_t Pow(uint32_t a, uint32_t b) {
  const float base = static_cast<float>(Signed(a));
  const float exponent = static_cast<float>(Signed(b));
  return static_cast<uint32_t>(qvr1::gf::ToInt32Saturating(qvr1::gf::Single(std::pow(double{base}, double{exponent}))));
}
uint32_t And(uint32_t a, uint32_t b) { return a & b; }
uint32_t Or(uint32_t a, uint32_t b) { return a | b; }
uint32_t Xor(uint32_t a, uint32_t b) { return a ^ b; }
// Subtracting from unsigned zero is defined for every word; 0x80000000 maps to itself.
uint32_t Neg(uint32_t a) { return 0u - a; }
uint32_t Not(uint32_t a) { return ~a; }
// Only the low six bits of the count matter. Counts of 32 to 63 clear the word, while 64 leaves it
// unchanged and 65 shifts by 1. The test also avoids a C++ shift by 32 or more, which is
// undefined.
uint32_t ShiftLeft(uint32_t a, uint32_t n) { return (n & 63) >= 32 ? 0 : a << (n & 31); }
// Fills with zeros because the word is unsigned: 0x80000000 shifted by 4 gives 0x08000000.
uint32_t ShiftRight(uint32_t a, uint32_t n) { return (n & 63) >= 32 ? 0 : a >> (n & 31); }
uint32_t ShiftRightArith(uint32_t a, uint32_t n) {
  // Counts of 32 to 63 become 31, which leaves only copies of the sign bit: shifting by 40 turns
  // -8 into -1 and 8 into 0.
  const uint32_t count = (n & 63) >= 32 ? 31 : (n & 31);
  return static_cast<uint32_t>(Signed(a) >> count);
}
// Rotation uses five bits of the count, so 36 rotates by 4. Rotating 0x80000001 left by 1 gives
// 0x00000003.
uint32_t RotateLeft(uint32_t a, uint32_t n) { return std::rotl(a, static_cast<int>(n & 31)); }
uint32_t RotateRight(uint32_t a, uint32_t n) { return std::rotr(a, static_cast<int>(n & 31)); }

// Adds step (1 or 0xFF) to the bytes at address from the lowest up, carrying
// while a byte wraps to `wrapped`; at most four bytes change.
uint32_t Carry(uint32_t thread, uint32_t pc_address, uint8_t step, uint8_t wrapped) {
  const uint32_t destination = ScriptReadAddress(thread, pc_address);
  // The bytes are changed through a raw pointer and not through ScriptLoadWord and
  // ScriptStoreWord, so the fault and range checks are made here. When either fails, memory stays
  // unchanged and the handler still returns kScriptContinue.
  if (ScriptFaultPending() || !ScriptCheckAccess(destination, 4, "a script store")) return kScriptContinue;
  uint8_t* bytes = rex::GuestPtr<uint8_t>(destination);
  // The byte at the lowest address is the least significant. Incrementing FF 00 00 00 wraps the
  // first byte to 00, carries, and stops at 00 01 00 00. Four FF bytes all wrap to zero and the
  // last carry is dropped.
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<uint8_t>(bytes[i] + step);
    if (bytes[i] != wrapped) break;
  }
  return kScriptContinue;
}

}  // namespace

uint32_t ScriptOpMove(uint32_t, uint32_t thread, uint32_t pc_address) {
  const int32_t source = ScriptReadValue(thread, pc_address);
  ScriptStoreWord(ScriptReadAddress(thread, pc_address), static_cast<uint32_t>(source));
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpMove, 0x8214B190);

uint32_t ScriptOpClear(uint32_t, uint32_t thread, uint32_t pc_address) {
  ScriptStoreWord(ScriptReadAddress(thread, pc_address), 0);
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpClear, 0x8214B1F0);

uint32_t ScriptOpPush(uint32_t, uint32_t thread, uint32_t pc_address) {
  const int32_t source = ScriptReadValue(thread, pc_address);
  ScriptPushWord(ScriptThreadAt(thread), static_cast<uint32_t>(source));
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpPush, 0x8214B338);

uint32_t ScriptOpPop(uint32_t, uint32_t thread, uint32_t pc_address) {
  // The pop comes before the destination operand is decoded; swapping the two would change the
  // order in which stack and operands are used.
  const uint32_t value = ScriptPopWord(ScriptThreadAt(thread));
  ScriptStoreWord(ScriptReadAddress(thread, pc_address), value);
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpPop, 0x8214B380);

uint32_t ScriptOpIncrement(uint32_t, uint32_t thread, uint32_t pc_address) {
  // A byte that becomes 0x00 was 0xFF, so the carry moves on to the next byte.
  return Carry(thread, pc_address, 1, 0x00);
}
REX_FUNC_AT(ScriptOpIncrement, 0x8214B450);
uint32_t ScriptOpDecrement(uint32_t, uint32_t thread, uint32_t pc_address) {
  // Adding 0xFF subtracts 1 modulo 256. A byte that becomes 0xFF was 0 and has to borrow: 00 01 00
  // 00 becomes FF 00 00 00.
  return Carry(thread, pc_address, 0xFF, 0xFF);
}
REX_FUNC_AT(ScriptOpDecrement, 0x8214B4A8);

uint32_t ScriptOpAdd(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerBinary<Add>(thread, pc_address); }
REX_FUNC_AT(ScriptOpAdd, 0x8214B500);
uint32_t ScriptOpSub(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerBinary<Sub>(thread, pc_address); }
REX_FUNC_AT(ScriptOpSub, 0x8214B570);
uint32_t ScriptOpMul(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerBinary<Mul>(thread, pc_address); }
REX_FUNC_AT(ScriptOpMul, 0x8214B5E0);
uint32_t ScriptOpDiv(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerBinary<Div>(thread, pc_address); }
REX_FUNC_AT(ScriptOpDiv, 0x8214B650);
uint32_t ScriptOpMod(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerBinary<Mod>(thread, pc_address); }
REX_FUNC_AT(ScriptOpMod, 0x8214B6E0);
uint32_t ScriptOpNeg(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerUnary<Neg>(thread, pc_address); }
REX_FUNC_AT(ScriptOpNeg, 0x8214B778);
uint32_t ScriptOpPow(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerBinary<Pow>(thread, pc_address); }
REX_FUNC_AT(ScriptOpPow, 0x8214B7E0);
uint32_t ScriptOpAnd(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerBinary<And>(thread, pc_address); }
REX_FUNC_AT(ScriptOpAnd, 0x8214BA60);
uint32_t ScriptOpOr(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerBinary<Or>(thread, pc_address); }
REX_FUNC_AT(ScriptOpOr, 0x8214BAD0);
uint32_t ScriptOpXor(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerBinary<Xor>(thread, pc_address); }
REX_FUNC_AT(ScriptOpXor, 0x8214BB40);
uint32_t ScriptOpNot(uint32_t, uint32_t thread, uint32_t pc_address) { return IntegerUnary<Not>(thread, pc_address); }
REX_FUNC_AT(ScriptOpNot, 0x8214BBB0);

uint32_t ScriptOpCompare(uint32_t, uint32_t thread, uint32_t pc_address) {
  const int32_t a = ScriptReadValue(thread, pc_address);
  const int32_t b = ScriptReadValue(thread, pc_address);
  // The comparison is signed, so 0xFFFFFFFF counts as -1 and is below 0. Equal operands give
  // false.
  ScriptSetCondition(thread, a > b);
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpCompare, 0x8214BDE0);

uint32_t ScriptOpTest(uint32_t, uint32_t thread, uint32_t pc_address) {
  ScriptSetCondition(thread, ScriptReadValue(thread, pc_address) != 0);
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpTest, 0x8214BE30);

// The first operand is the shift count and the second the word to shift; the other shifts and the
// rotations use the same order.
uint32_t ScriptOpShiftLeft(uint32_t, uint32_t thread, uint32_t pc_address) {
  return IntegerBinary<ShiftLeft>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpShiftLeft, 0x8214BE70);
uint32_t ScriptOpShiftRight(uint32_t, uint32_t thread, uint32_t pc_address) {
  return IntegerBinary<ShiftRight>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpShiftRight, 0x8214BEE0);
uint32_t ScriptOpShiftRightArith(uint32_t, uint32_t thread, uint32_t pc_address) {
  return IntegerBinary<ShiftRightArith>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpShiftRightArith, 0x8214BF50);
uint32_t ScriptOpRotateLeft(uint32_t, uint32_t thread, uint32_t pc_address) {
  return IntegerBinary<RotateLeft>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpRotateLeft, 0x8214BFC0);
uint32_t ScriptOpRotateRight(uint32_t, uint32_t thread, uint32_t pc_address) {
  return IntegerBinary<RotateRight>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpRotateRight, 0x8214C088);
