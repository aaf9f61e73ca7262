// The opcode handlers: handler(work, thread, pc address) -> result word. Each
// reads its operands at the pc in order and advances the pc past them; results
// for a destination are stored big-endian byte by byte.
#pragma once

#include <cstdint>

#define QVR1_SCRIPT_OP(Name) uint32_t Name(uint32_t work, uint32_t thread, uint32_t pc_address)

// Integers (V a value operand, A an address operand).
QVR1_SCRIPT_OP(ScriptOpMove);       // V src, A dst: dst = src
QVR1_SCRIPT_OP(ScriptOpClear);      // A dst: dst = 0
QVR1_SCRIPT_OP(ScriptOpPush);       // V src
QVR1_SCRIPT_OP(ScriptOpPop);        // A dst
QVR1_SCRIPT_OP(ScriptOpIncrement);  // A dst: +1 with the carry toward higher addresses
QVR1_SCRIPT_OP(ScriptOpDecrement);  // A dst: -1 with the borrow toward higher addresses
QVR1_SCRIPT_OP(ScriptOpAdd);        // V src, A dst
QVR1_SCRIPT_OP(ScriptOpSub);
QVR1_SCRIPT_OP(ScriptOpMul);
QVR1_SCRIPT_OP(ScriptOpDiv);  // by 0 gives 0
QVR1_SCRIPT_OP(ScriptOpMod);  // by 0 gives 0
QVR1_SCRIPT_OP(ScriptOpNeg);  // A dst
QVR1_SCRIPT_OP(ScriptOpPow);  // single-precision power, saturated
QVR1_SCRIPT_OP(ScriptOpAnd);
QVR1_SCRIPT_OP(ScriptOpOr);
QVR1_SCRIPT_OP(ScriptOpXor);
QVR1_SCRIPT_OP(ScriptOpNot);        // A dst
QVR1_SCRIPT_OP(ScriptOpCompare);    // V a, V b: v0 = -1 when a > b
QVR1_SCRIPT_OP(ScriptOpTest);       // V a: v0 = -1 when a != 0
QVR1_SCRIPT_OP(ScriptOpShiftLeft);  // V n, A dst: counts mod 64
QVR1_SCRIPT_OP(ScriptOpShiftRight);
QVR1_SCRIPT_OP(ScriptOpShiftRightArith);
QVR1_SCRIPT_OP(ScriptOpRotateLeft);  // V n, A dst: negative n rotates the other way
QVR1_SCRIPT_OP(ScriptOpRotateRight);

// Floats (F a float operand, AF a float destination: mode 0 names fn).
QVR1_SCRIPT_OP(ScriptOpFloatClear);      // AF dst
QVR1_SCRIPT_OP(ScriptOpFloatOne);        // AF dst: the image's 1.0
QVR1_SCRIPT_OP(ScriptOpIntToFloat);      // V src, AF dst
QVR1_SCRIPT_OP(ScriptOpFloatPop);        // AF dst
QVR1_SCRIPT_OP(ScriptOpFloatIncrement);  // AF dst
QVR1_SCRIPT_OP(ScriptOpFloatDecrement);
QVR1_SCRIPT_OP(ScriptOpFloatNeg);
QVR1_SCRIPT_OP(ScriptOpFloatSqrt);
QVR1_SCRIPT_OP(ScriptOpSin);  // V angle, AF dst
QVR1_SCRIPT_OP(ScriptOpCos);
QVR1_SCRIPT_OP(ScriptOpTan);
QVR1_SCRIPT_OP(ScriptOpFloatMove);   // F src, AF dst
QVR1_SCRIPT_OP(ScriptOpFloatToInt);  // F src, A dst
QVR1_SCRIPT_OP(ScriptOpFloatPush);   // F src
QVR1_SCRIPT_OP(ScriptOpFloatAdd);    // F src, AF dst
QVR1_SCRIPT_OP(ScriptOpFloatSub);
QVR1_SCRIPT_OP(ScriptOpFloatMul);
QVR1_SCRIPT_OP(ScriptOpFloatDiv);  // a zero src is stored instead
QVR1_SCRIPT_OP(ScriptOpFloatMod);  // integer remainder as a float
QVR1_SCRIPT_OP(ScriptOpFloatPow);
QVR1_SCRIPT_OP(ScriptOpAsin);  // F src, A dst: 16-bit angle
QVR1_SCRIPT_OP(ScriptOpAcos);
QVR1_SCRIPT_OP(ScriptOpAtan);
QVR1_SCRIPT_OP(ScriptOpAtan2);         // F y, F x: v0 = 16-bit angle
QVR1_SCRIPT_OP(ScriptOpFloatCompare);  // F a, F b: v0 = -1 when a > b
QVR1_SCRIPT_OP(ScriptOpFloatTest);     // F a: v0 = 0 when a == 0.0

// Control flow, commands and threads (offsets are from v8).
QVR1_SCRIPT_OP(ScriptOpJump);    // V offset
QVR1_SCRIPT_OP(ScriptOpJumpIf);  // V condition, V offset
QVR1_SCRIPT_OP(ScriptOpJumpIfNot);
QVR1_SCRIPT_OP(ScriptOpCall);    // V offset
QVR1_SCRIPT_OP(ScriptOpCallIf);  // V condition, V offset
QVR1_SCRIPT_OP(ScriptOpCallIfNot);
QVR1_SCRIPT_OP(ScriptOpReturnTo);    // V target (absolute)
QVR1_SCRIPT_OP(ScriptOpReturnIf);    // V condition
QVR1_SCRIPT_OP(ScriptOpReturnToIf);  // V condition, V target
QVR1_SCRIPT_OP(ScriptOpReturnIfNot);
QVR1_SCRIPT_OP(ScriptOpReturnToIfNot);
QVR1_SCRIPT_OP(ScriptOpCommand);          // V number: (number << 8) | 7
QVR1_SCRIPT_OP(ScriptOpSetRestart);       // V offset: v10
QVR1_SCRIPT_OP(ScriptOpWait);             // V frames
QVR1_SCRIPT_OP(ScriptOpRestart);          // V offset; priority offset from stack word 1
QVR1_SCRIPT_OP(ScriptOpRestartPriority);  // V offset, V priority
QVR1_SCRIPT_OP(ScriptOpFork);             // V offset; priority offset from stack word 1
QVR1_SCRIPT_OP(ScriptOpForkPriority);     // V offset, V priority

#undef QVR1_SCRIPT_OP
