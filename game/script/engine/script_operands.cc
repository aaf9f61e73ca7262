/*
 * Turns an operand in the script's byte stream into a value or an address. Decode reads the
 * descriptor and hands back an Operand bound to the guest's pc word, so the bytes a mode consumes
 * move that pc directly and the next reader starts where this one stopped. MemoryAddress serves
 * the modes that reach through a register; the value readers load from its result, while
 * ReadAddress returns it unloaded.
 */
#include "game/script/engine/script_operands.h"

#include <bit>

#include "game/script/engine/script_memory.h"
#include "game/script/engine/script_records.h"
#include "rex/cpu/registration.h"

namespace {

// The operand being decoded: its descriptor and the pc past it.
struct Operand {
  uint32_t mode;
  uint32_t reg;
  uint32_t thread;
  rex::be<uint32_t>& pc;

  uint32_t Byte() {
    const uint32_t at = pc;
    // pc moves before the load, so it passes the byte even when the load faults and yields 0.
    pc = at + 1;
    return ScriptLoadByte(at);
  }
  int32_t Signed8() { return static_cast<int8_t>(Byte()); }
  int32_t Signed16() {
    // The low byte is fetched in its own statement because C++ does not fix the evaluation order
    // of the operands of |. Bytes FE FF give 0xFFFE, which the cast turns into -2.
    const uint32_t low = Byte();
    return static_cast<int16_t>(low | (Byte() << 8));
  }
  uint32_t Unsigned32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= Byte() << (8 * i);
    return value;
  }
  uint32_t Register(uint32_t n) const { return ScriptThreadAt(thread).v[n]; }
};

Operand Decode(uint32_t thread, uint32_t pc_address) {
  rex::be<uint32_t>& pc = *rex::GuestPtr<rex::be<uint32_t>>(pc_address);
  const uint32_t at = pc;
  pc = at + 1;
  const uint32_t d = ScriptLoadByte(at);
  return Operand{d >> 4, d & 15, thread, pc};
}

// The address that modes 4 to 7 name (modes 0 to 3 are handled by the callers).
uint32_t MemoryAddress(Operand& operand) {
  switch (operand.mode) {
    case 4:
      return operand.Register(operand.reg);
    case 5:
      // The displacement is signed: descriptor 0x52 and byte FC name v2 - 4.
      return operand.Register(operand.reg) + operand.Signed8();
    case 6:
      return operand.Register(operand.reg) + operand.Signed16();
    default:
      // The extra byte names the index register in its high four bits, and its low four are
      // ignored: descriptor 0x73 and byte 0x50 give v3 + v5.
      return operand.Register(operand.reg) + operand.Register(operand.Byte() >> 4);
  }
}

uint32_t ReadAddress(uint32_t thread, uint32_t pc_address, uint32_t register_base) {
  Operand operand = Decode(thread, pc_address);
  switch (operand.mode) {
    case 0:
      // A register operand yields the address of the register's own word in the thread record:
      // with the float base, f2 is thread + 64 + 8.
      return thread + register_base + 4 * operand.reg;
    case 1:
      return static_cast<uint32_t>(operand.Signed8());
    case 2:
      return static_cast<uint32_t>(operand.Signed16());
    case 3:
      return operand.Unsigned32();
    case 4:
    case 5:
    case 6:
    case 7:
      return MemoryAddress(operand);
    default:
      return 0;
  }
}

void UndefinedMode(const Operand& operand) {
  // Such a mode consumes nothing after the descriptor, so pc - 1 is still the descriptor's
  // address.
  ScriptRecordFault(operand.pc - 1, "an operand descriptor of mode 8 to 15");
}

}  // namespace

int32_t ScriptReadValue(uint32_t thread, uint32_t pc_address) {
  Operand operand = Decode(thread, pc_address);
  switch (operand.mode) {
    case 0:
      return static_cast<int32_t>(operand.Register(operand.reg));
    case 1:
      return operand.Signed8();
    case 2:
      return operand.Signed16();
    case 3: {
      // The four bytes go through one word load, so the thread's range rule picks their order;
      // Unsigned32 assembles them little-endian everywhere.
      const uint32_t at = operand.pc;
      operand.pc = at + 4;
      return ScriptLoadWordSigned(at, thread);
    }
    case 4:
    case 5:
    case 6:
    case 7:
      return ScriptLoadWordSigned(MemoryAddress(operand), thread);
    default:
      UndefinedMode(operand);
      return 0;
  }
}
REX_FUNC_AT(ScriptReadValue, 0x8214A908);

uint32_t ScriptReadAddress(uint32_t thread, uint32_t pc_address) { return ReadAddress(thread, pc_address, 0); }
REX_FUNC_AT(ScriptReadAddress, 0x8214AA80);

uint32_t ScriptReadFloatAddress(uint32_t thread, uint32_t pc_address) {
  return ReadAddress(thread, pc_address, offsetof(ScriptThread, f));
}
REX_FUNC_AT(ScriptReadFloatAddress, 0x8214ABB0);

float ScriptReadFloat(uint32_t thread, uint32_t pc_address) {
  Operand operand = Decode(thread, pc_address);
  switch (operand.mode) {
    case 0:
      return ScriptThreadAt(thread).f[operand.reg];
    case 1:
      return std::bit_cast<float>(operand.Signed8());
    case 2:
      return static_cast<float>(operand.Signed16());
    case 3: {
      const uint32_t at = operand.pc;
      operand.pc = at + 4;
      return ScriptLoadFloat(at, thread);
    }
    case 4:
    case 5:
    case 6:
    case 7:
      return ScriptLoadFloat(MemoryAddress(operand), thread);
    default:
      UndefinedMode(operand);
      return 0.0f;
  }
}
REX_FUNC_AT(ScriptReadFloat, 0x8214C6A8);
