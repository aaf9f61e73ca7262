/*
 * Copies the assembled bank from host bytes into a guest heap block of the same length and returns
 * where it and its code start; nothing here frees the block.
 */
#include <cstring>

#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/script/script_assembler.h"

namespace qvr1::testing {

ScriptBank MakeScriptBank(const ScriptAssembler& code, std::initializer_list<uint32_t> entries) {
  const std::vector<uint8_t> bytes = ScriptBankBytes(code, entries);
  const uint32_t length = static_cast<uint32_t>(bytes.size());
  const uint32_t bank = sdk::crt::malloc(length);
  std::memcpy(rex::GuestPtr<uint8_t>(bank), bytes.data(), length);
  return {bank, length, bank + kScriptBankCodeOffset};
}

}  // namespace qvr1::testing
