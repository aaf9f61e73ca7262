// The script suites' banks in guest memory, assembled with the support assembler.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "tests/support/files/script_assembler.h"

namespace qvr1::testing {

// A bank in guest memory: header (code area at +64), entries, then the code.
struct ScriptBank {
  uint32_t address;
  uint32_t length;
  uint32_t code;  // start of the code area
};
// Lays out the bank of ScriptBankBytes in guest memory.
ScriptBank MakeScriptBank(const ScriptAssembler& code, std::initializer_list<uint32_t> entries = {0});

}  // namespace qvr1::testing
