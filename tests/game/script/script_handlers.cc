/*
 * Builds a table that pairs each listed opcode handler's name with the guest address of the
 * function itself. Naming a function as a template argument makes the linker keep it, and the same
 * argument yields its address, so the list needs no image table to be loaded. The list is built
 * anew on each call and holds no state between calls.
 */
#include "tests/game/script/script_handlers.h"

#include "game/script/engine/interpreter.h"
#include "game/script/engine/opcode_handlers.h"
#include "rex/cpu/guest_call.h"

namespace qvr1::testing {
namespace {

// The function is a template parameter and not an argument, because GuestAddressOfFunction
// resolves it as one. The name is a separate string that nothing compares with the function, so
// both must be changed together when a handler is renamed. The result keeps a view of the name and
// no copy, which holds here because each caller passes a string literal, and literals live as long
// as the program.
template <auto Function>
ScriptHandlerAddress Handler(std::string_view name) {
  return {name, rex::GuestAddressOfFunction<Function>()};
}

}  // namespace

// The list is written by hand: a new handler appears in it, and is linked through it, once a line
// is added here. A removed or renamed function stops the build at its line, while a wrong name
// string does not. The caller gets its own vector and may sort or change it.
std::vector<ScriptHandlerAddress> ScriptHandlerAddresses() {
  return {
      Handler<&ScriptOpReturn>("ScriptOpReturn"),
      Handler<&ScriptOpStopContext>("ScriptOpStopContext"),
      Handler<&ScriptOpJump>("ScriptOpJump"),
      Handler<&ScriptOpJumpIf>("ScriptOpJumpIf"),
      Handler<&ScriptOpJumpIfNot>("ScriptOpJumpIfNot"),
      Handler<&ScriptOpCall>("ScriptOpCall"),
      Handler<&ScriptOpCallIf>("ScriptOpCallIf"),
      Handler<&ScriptOpCallIfNot>("ScriptOpCallIfNot"),
      Handler<&ScriptOpReturnTo>("ScriptOpReturnTo"),
      Handler<&ScriptOpReturnIf>("ScriptOpReturnIf"),
      Handler<&ScriptOpReturnToIf>("ScriptOpReturnToIf"),
      Handler<&ScriptOpReturnIfNot>("ScriptOpReturnIfNot"),
      Handler<&ScriptOpReturnToIfNot>("ScriptOpReturnToIfNot"),
      Handler<&ScriptOpCommand>("ScriptOpCommand"),
      Handler<&ScriptOpSetRestart>("ScriptOpSetRestart"),
      Handler<&ScriptOpWait>("ScriptOpWait"),
      Handler<&ScriptOpRestart>("ScriptOpRestart"),
      Handler<&ScriptOpRestartPriority>("ScriptOpRestartPriority"),
      Handler<&ScriptOpFork>("ScriptOpFork"),
      Handler<&ScriptOpForkPriority>("ScriptOpForkPriority"),
      Handler<&ScriptOpMove>("ScriptOpMove"),
      Handler<&ScriptOpClear>("ScriptOpClear"),
      Handler<&ScriptOpPush>("ScriptOpPush"),
      Handler<&ScriptOpPop>("ScriptOpPop"),
      Handler<&ScriptOpIncrement>("ScriptOpIncrement"),
      Handler<&ScriptOpDecrement>("ScriptOpDecrement"),
      Handler<&ScriptOpAdd>("ScriptOpAdd"),
      Handler<&ScriptOpSub>("ScriptOpSub"),
      Handler<&ScriptOpMul>("ScriptOpMul"),
      Handler<&ScriptOpDiv>("ScriptOpDiv"),
      Handler<&ScriptOpMod>("ScriptOpMod"),
      Handler<&ScriptOpNeg>("ScriptOpNeg"),
      Handler<&ScriptOpPow>("ScriptOpPow"),
      Handler<&ScriptOpAnd>("ScriptOpAnd"),
      Handler<&ScriptOpOr>("ScriptOpOr"),
      Handler<&ScriptOpXor>("ScriptOpXor"),
      Handler<&ScriptOpNot>("ScriptOpNot"),
      Handler<&ScriptOpCompare>("ScriptOpCompare"),
      Handler<&ScriptOpTest>("ScriptOpTest"),
      Handler<&ScriptOpShiftLeft>("ScriptOpShiftLeft"),
      Handler<&ScriptOpShiftRight>("ScriptOpShiftRight"),
      Handler<&ScriptOpShiftRightArith>("ScriptOpShiftRightArith"),
      Handler<&ScriptOpRotateLeft>("ScriptOpRotateLeft"),
      Handler<&ScriptOpRotateRight>("ScriptOpRotateRight"),
      Handler<&ScriptOpFloatClear>("ScriptOpFloatClear"),
      Handler<&ScriptOpFloatOne>("ScriptOpFloatOne"),
      Handler<&ScriptOpIntToFloat>("ScriptOpIntToFloat"),
      Handler<&ScriptOpFloatPop>("ScriptOpFloatPop"),
      Handler<&ScriptOpFloatIncrement>("ScriptOpFloatIncrement"),
      Handler<&ScriptOpFloatDecrement>("ScriptOpFloatDecrement"),
      Handler<&ScriptOpFloatNeg>("ScriptOpFloatNeg"),
      Handler<&ScriptOpFloatSqrt>("ScriptOpFloatSqrt"),
      Handler<&ScriptOpSin>("ScriptOpSin"),
      Handler<&ScriptOpCos>("ScriptOpCos"),
      Handler<&ScriptOpTan>("ScriptOpTan"),
      Handler<&ScriptOpFloatMove>("ScriptOpFloatMove"),
      Handler<&ScriptOpFloatToInt>("ScriptOpFloatToInt"),
      Handler<&ScriptOpFloatPush>("ScriptOpFloatPush"),
      Handler<&ScriptOpFloatAdd>("ScriptOpFloatAdd"),
      Handler<&ScriptOpFloatSub>("ScriptOpFloatSub"),
      Handler<&ScriptOpFloatMul>("ScriptOpFloatMul"),
      Handler<&ScriptOpFloatDiv>("ScriptOpFloatDiv"),
      Handler<&ScriptOpFloatMod>("ScriptOpFloatMod"),
      Handler<&ScriptOpFloatPow>("ScriptOpFloatPow"),
      Handler<&ScriptOpAsin>("ScriptOpAsin"),
      Handler<&ScriptOpAcos>("ScriptOpAcos"),
      Handler<&ScriptOpAtan>("ScriptOpAtan"),
      Handler<&ScriptOpAtan2>("ScriptOpAtan2"),
      Handler<&ScriptOpFloatCompare>("ScriptOpFloatCompare"),
      Handler<&ScriptOpFloatTest>("ScriptOpFloatTest"),
  };
}

}  // namespace qvr1::testing
