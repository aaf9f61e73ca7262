// A small assembler for hand-made script banks: opcodes by handler name (the
// opcode numbers of the image's handler table), operands by descriptor, labels
// as offsets from the code area, and the bytes of a bank file. It needs no
// guest memory, so the test game data writes its banks with it too.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace qvr1::testing {

// One operand: its descriptor and the little-endian bytes after it.
struct ScriptOperand {
  std::vector<uint8_t> bytes;
};

ScriptOperand R(int n);                     // mode 0: vn (or fn for float operands)
ScriptOperand I8(int8_t value);             // mode 1
ScriptOperand I16(int16_t value);           // mode 2
ScriptOperand I32(uint32_t value);          // mode 3
ScriptOperand F32(float value);             // mode 3 holding a float's bits
ScriptOperand At(int n);                    // mode 4: word at vn
ScriptOperand At8(int n, int8_t offset);    // mode 5
ScriptOperand At16(int n, int16_t offset);  // mode 6
ScriptOperand AtIndexed(int n, int x);      // mode 7: word at vn + vx
ScriptOperand Descriptor(uint8_t d);        // a descriptor alone

class ScriptAssembler {
 public:
  // Appends the opcode of the named handler and its operands.
  ScriptAssembler& Op(std::string_view handler, std::initializer_list<ScriptOperand> operands = {});
  ScriptAssembler& Byte(uint8_t value);
  ScriptAssembler& Word(uint32_t little_endian);
  // The offset of the next byte from the start of the code area.
  uint32_t Here() const { return static_cast<uint32_t>(code_.size()); }
  const std::vector<uint8_t>& code() const { return code_; }

 private:
  std::vector<uint8_t> code_;
};

// The opcode byte of a handler in the image's table (throws std::invalid_argument when unknown).
uint8_t ScriptOpcodeOf(std::string_view handler);

// Where a bank's code area starts.
inline constexpr uint32_t kScriptBankCodeOffset = 64;
// The bytes of a bank whose script n starts at entries[n] (offsets in the code),
// as a bank file holds them: header (code area at +64, big-endian length at +28), entries, code.
std::vector<uint8_t> ScriptBankBytes(const ScriptAssembler& code, std::initializer_list<uint32_t> entries = {0});

}  // namespace qvr1::testing
