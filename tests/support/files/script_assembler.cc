/*
 * Builds script code as plain bytes: the operand functions make a descriptor with its trailing
 * bytes, and the assembler appends opcodes and operands in call order. The finished code is then
 * wrapped in a bank, whose entries are offsets taken while assembling.
 */
#include "tests/support/files/script_assembler.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "game/script/engine/constants.h"

namespace qvr1::testing {
namespace {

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
// The descriptor's high four bits are the mode, and an immediate has 0xF in the low four: -2
// becomes 2F FE FF.
ScriptOperand I16(int16_t value) { return With(0x2F, LittleEndian(static_cast<uint16_t>(value), 2)); }
ScriptOperand I32(uint32_t value) { return With(0x3F, LittleEndian(value, 4)); }
ScriptOperand F32(float value) { return I32(std::bit_cast<uint32_t>(value)); }
// `n` must fit in four bits, or it changes the mode: 16 would give 0x50, the descriptor of mode 5.
ScriptOperand At(int n) { return With(static_cast<uint8_t>(0x40 | n), {}); }
ScriptOperand At8(int n, int8_t offset) {
  return With(static_cast<uint8_t>(0x50 | n), LittleEndian(static_cast<uint8_t>(offset), 1));
}
ScriptOperand At16(int n, int16_t offset) {
  return With(static_cast<uint8_t>(0x60 | n), LittleEndian(static_cast<uint16_t>(offset), 2));
}
// The index register sits in the high half of the second byte: n = 2 and x = 5 give 72 50.
ScriptOperand AtIndexed(int n, int x) { return With(static_cast<uint8_t>(0x70 | n), {static_cast<uint8_t>(x << 4)}); }
ScriptOperand Descriptor(uint8_t d) { return With(d, {}); }

uint8_t ScriptOpcodeOf(std::string_view handler) {
  for (const ScriptOpcode& opcode : kScriptOpcodes) {
    if (opcode.name == handler) return opcode.opcode;
  }
  throw std::invalid_argument("no opcode for " + std::string(handler));
}

// The operands are not checked against the handler. An unknown name throws before anything is
// appended.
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

// The entry words run from byte 32 up to the code at 64, so there is room for at most eight.
std::vector<uint8_t> ScriptBankBytes(const ScriptAssembler& code, std::initializer_list<uint32_t> entries) {
  std::vector<uint8_t> bytes(kScriptBankCodeOffset, 0);
  const std::vector<uint8_t> offset = LittleEndian(kScriptBankCodeOffset, 4);
  std::copy(offset.begin(), offset.end(), bytes.begin() + 20);
  size_t at = 32;
  for (uint32_t entry : entries) {
    const std::vector<uint8_t> word = LittleEndian(entry, 4);
    std::copy(word.begin(), word.end(), bytes.begin() + at);
    at += 4;
  }
  bytes.insert(bytes.end(), code.code().begin(), code.code().end());
  // Taken after the code is appended, as the length covers the header too: 10 bytes of code give
  // 74, stored as 00 00 00 4A.
  const uint32_t length = static_cast<uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
  return bytes;
}

}  // namespace qvr1::testing
