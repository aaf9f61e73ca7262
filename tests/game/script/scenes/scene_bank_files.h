// The bank file the event-scene suites load through the loader: scripts 0 and
// 1 each wait in a loop, so that a started script keeps its thread.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/game/script/script_assembler.h"

namespace qvr1::testing {

// The offset of script 1 in the code area.
inline constexpr uint32_t kWaitingBankScript1 = 8;

inline std::vector<uint8_t> WaitingBankFile() {
  ScriptAssembler code;
  code.Op("ScriptOpWait", {I16(30000)}).Op("ScriptOpJump", {I8(0)});
  while (code.Here() < kWaitingBankScript1) code.Byte(0);
  code.Op("ScriptOpWait", {I16(30000)}).Op("ScriptOpJump", {I8(static_cast<int8_t>(kWaitingBankScript1))});
  return ScriptBankBytes(code, {0, kWaitingBankScript1});
}

}  // namespace qvr1::testing
