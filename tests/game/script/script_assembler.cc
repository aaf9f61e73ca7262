#include "tests/game/script/script_assembler.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "game/script/engine/constants.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kCodeOffset = 64;

std::vector<uint8_t> LittleEndian(uint32_t value, int count) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return bytes;
}

ScriptOperand With(uint8_t d, std::vector<uint8_t> after) {
  after.insert(after.begin(), d);
  return {after};
}

}  // namespace

ScriptOperand R(int n) { return With(static_cast<uint8_t>(n), {}); }
ScriptOperand I8(int8_t value) { return With(0x1F, LittleEndian(static_cast<uint8_t>(value), 1)); }
ScriptOperand I16(int16_t value) { return With(0x2F, LittleEndian(static_cast<uint16_t>(value), 2)); }
ScriptOperand I32(uint32_t value) { return With(0x3F, LittleEndian(value, 4)); }
ScriptOperand F32(float value) { return I32(std::bit_cast<uint32_t>(value)); }
ScriptOperand At(int n) { return With(static_cast<uint8_t>(0x40 | n), {}); }
ScriptOperand At8(int n, int8_t offset) { return With(static_cast<uint8_t>(0x50 | n), LittleEndian(static_cast<uint8_t>(offset), 1)); }
ScriptOperand At16(int n, int16_t offset) {
  return With(static_cast<uint8_t>(0x60 | n), LittleEndian(static_cast<uint16_t>(offset), 2));
}
ScriptOperand AtIndexed(int n, int x) { return With(static_cast<uint8_t>(0x70 | n), {static_cast<uint8_t>(x << 4)}); }
ScriptOperand Descriptor(uint8_t d) { return With(d, {}); }

uint8_t ScriptOpcodeOf(std::string_view handler) {
  for (const ScriptOpcode& opcode : kScriptOpcodes) {
    if (opcode.name == handler) return opcode.opcode;
  }
  ADD_FAILURE() << "no opcode for " << handler;
  return 0xFF;
}

ScriptAssembler& ScriptAssembler::Op(std::string_view handler, std::initializer_list<ScriptOperand> operands) {
  code_.push_back(ScriptOpcodeOf(handler));
  for (const ScriptOperand& operand : operands) code_.insert(code_.end(), operand.bytes.begin(), operand.bytes.end());
  return *this;
}

ScriptAssembler& ScriptAssembler::Byte(uint8_t value) {
  code_.push_back(value);
  return *this;
}

ScriptAssembler& ScriptAssembler::Word(uint32_t little_endian) {
  for (uint8_t byte : LittleEndian(little_endian, 4)) code_.push_back(byte);
  return *this;
}

ScriptBank MakeScriptBank(const ScriptAssembler& code, std::initializer_list<uint32_t> entries) {
  const uint32_t length = kCodeOffset + static_cast<uint32_t>(code.code().size());
  const uint32_t bank = sdk::crt::malloc(length);
  uint8_t* bytes = rex::GuestPtr<uint8_t>(bank);
  std::memset(bytes, 0, kCodeOffset);
  std::vector<uint8_t> offset = LittleEndian(kCodeOffset, 4);
  std::memcpy(bytes + 20, offset.data(), 4);
  uint32_t at = 32;
  for (uint32_t entry : entries) {
    std::vector<uint8_t> word = LittleEndian(entry, 4);
    std::memcpy(bytes + at, word.data(), 4);
    at += 4;
  }
  rex::Store<uint32_t>(bank + 28, length);
  std::memcpy(bytes + kCodeOffset, code.code().data(), code.code().size());
  return {bank, length, bank + kCodeOffset};
}

}  // namespace qvr1::testing
