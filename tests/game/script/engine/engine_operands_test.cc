// Operand decoding and the scripts' byte-order rule: every descriptor mode,
// little-endian loads inside [v8, end) and big-endian loads elsewhere,
// big-endian stores everywhere, the byte-wise increment and decrement, and
// the opcode table's handlers registered under their names.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_memory.h"
#include "game/script/engine/script_operands.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/crt/allocation.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/script/script_handlers.h"

namespace qvr1::testing {
namespace {

// Feeds hand-written operand bytes and small assembled scripts to the script engine and checks
// what it reads, writes and registers. The operand tests set the thread's registers, place bytes
// in the code of a started script and call a reader directly. The move, increment and decrement
// tests assemble a bank of their own, start it and run frames. The fixture also holds a heap block
// outside the script's data range, because the byte order of a load depends on where its address
// falls. The last test needs no script and compares two opcode lists.
class ScriptOperandTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ScriptAssembler code;
    code.Op("ScriptOpWait", {I16(1000)});
    // Room after the wait, so that the bytes Read places at code + 8 stay inside the bank.
    for (int i = 0; i < 64; ++i) code.Byte(0);
    bank_ = MakeScriptBank(code);
    slot_ = Start(bank_);
    thread_ = rex::GuestAddressOf(&Thread(slot_));
    // Points at the middle of the block, so that memory_ - 4 and memory_ + 0x40 both stay inside
    // the allocation.
    memory_ = sdk::crt::malloc(0x10000) + 0x8000;  // game memory, outside the data range
  }
  // Reads one operand from the given bytes, placed in the script's data range.
  template <typename Reader>
  auto Read(Reader reader, std::initializer_list<uint8_t> bytes, uint32_t* consumed = nullptr) {
    const uint32_t at = bank_.code + 8;
    std::memcpy(rex::GuestPtr<uint8_t>(at), std::data(bytes), bytes.size());
    // The reader takes the program counter by guest address and moves it past the operand. The
    // distance moved is the operand's length, so it can be taken only after the call.
    rex::GuestLocal<rex::be<uint32_t>> pc;
    *pc = at;
    const auto value = reader(thread_, pc.address());
    if (consumed != nullptr) *consumed = *pc - at;
    return value;
  }
  ScriptThread& thread() { return ScriptThreadAt(thread_); }
  ScriptBank bank_{};
  int32_t slot_ = 0;
  uint32_t thread_ = 0;
  uint32_t memory_ = 0;
};

TEST_F(ScriptOperandTest, ValuesOfEveryDescriptorMode) {
  rex::Store<uint32_t>(memory_ - 4, 0x11111111);
  rex::Store<uint32_t>(memory_, 0x22222222);
  rex::Store<uint32_t>(memory_ + 0x40, 0x44444444);
  thread().v[1] = memory_;
  // Cancels the lowest 16-bit offset: bytes 00 80 are -32768, so descriptor 0x62 reads at memory_
  // + 32768 - 32768 = memory_.
  thread().v[2] = memory_ + 32768;
  thread().v[3] = memory_;
  thread().v[4] = 0x40;
  thread().v[5] = 0xCAFE;
  struct Case {
    std::initializer_list<uint8_t> bytes;
    int32_t value;
    uint32_t length;
  };
  // The high half of the first byte picks the mode and, where a register is used, the low half
  // names it. In 71 40 the second byte's high half names an index register: v1 + v4 = memory_ +
  // 0x40. Short immediates are sign-extended, so 1F FE is -2.
  const Case cases[] = {
      {{0x05}, 0xCAFE, 1},
      {{0x1F, 0xFE}, -2, 2},
      {{0x2F, 0x00, 0x80}, -32768, 3},
      {{0x35, 0x78, 0x56, 0x34, 0x12}, 0x12345678, 5},
      {{0x43}, 0x22222222, 1},
      {{0x53, 0xFC}, 0x11111111, 2},
      {{0x62, 0x00, 0x80}, 0x22222222, 3},
      {{0x71, 0x40}, 0x44444444, 2},
  };
  for (const Case& c : cases) {
    uint32_t consumed = 0;
    // The cast to int makes the message print the descriptor as a hex number, not as a character.
    EXPECT_EQ(Read(ScriptReadValue, c.bytes, &consumed), c.value) << std::hex << int{*c.bytes.begin()};
    EXPECT_EQ(consumed, c.length);
  }
}

TEST_F(ScriptOperandTest, AddressesOfEveryDescriptorMode) {
  thread().v[3] = 0x1000;
  thread().v[4] = 0x20;
  // Register 3 lies 3 * 4 = 12 bytes into the thread, and the float register of the same number 64
  // bytes further on.
  EXPECT_EQ(Read(ScriptReadAddress, {0x03}), thread_ + 12);
  EXPECT_EQ(Read(ScriptReadFloatAddress, {0x03}), thread_ + 64 + 12);
  EXPECT_EQ(Read(ScriptReadAddress, {0x35, 0x78, 0x56, 0x34, 0x12}), 0x12345678u);
  // The result is the address itself, not the word stored there: 0x1000 - 4 = 0x0FFC.
  EXPECT_EQ(Read(ScriptReadAddress, {0x53, 0xFC}), 0x0FFCu);
  EXPECT_EQ(Read(ScriptReadAddress, {0x73, 0x40}), 0x1020u);
  EXPECT_EQ(Read(ScriptReadAddress, {0x80}), 0u);
}

TEST_F(ScriptOperandTest, FloatOperandsTakeBitsConversionsAndMemory) {
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  // An 8-bit immediate becomes the float's raw bits, while a 16-bit one is converted by value.
  // Bits 0x00000001 are a tiny denormal, not 1.0f, hence the comparison as integers.
  EXPECT_EQ(bits(Read(ScriptReadFloat, {0x1F, 0x00})), 0u);
  EXPECT_EQ(bits(Read(ScriptReadFloat, {0x1F, 0x01})), 1u);
  EXPECT_EQ(Read(ScriptReadFloat, {0x2F, 0x02, 0x00}), 2.0f);
  EXPECT_EQ(Read(ScriptReadFloat, {0x2F, 0xFE, 0xFF}), -2.0f);
  EXPECT_EQ(Read(ScriptReadFloat, {0x3F, 0x00, 0x00, 0xC0, 0x3F}), 1.5f);
  thread().f[2] = 4.5f;
  EXPECT_EQ(Read(ScriptReadFloat, {0x02}), 4.5f);
  rex::Store<float>(memory_, 8.25f);
  thread().v[1] = memory_;
  EXPECT_EQ(Read(ScriptReadFloat, {0x41}), 8.25f);
}

TEST_F(ScriptOperandTest, LoadsAreLittleEndianOnlyInsideTheDataRange) {
  const uint32_t start = thread().v[kRegDataStart];
  const uint32_t end = thread().data_end;
  const std::array<uint8_t, 4> bytes = {0x11, 0x22, 0x33, 0x44};
  std::memcpy(rex::GuestPtr<uint8_t>(start), bytes.data(), 4);
  EXPECT_EQ(ScriptLoadWord(start, thread_), 0x44332211u);
  // The last whole word of the range; the end itself is already outside.
  std::memcpy(rex::GuestPtr<uint8_t>(end - 4), bytes.data(), 4);
  EXPECT_EQ(ScriptLoadWord(end - 4, thread_), 0x44332211u);
  std::memcpy(rex::GuestPtr<uint8_t>(end), bytes.data(), 4);
  EXPECT_EQ(ScriptLoadWord(end, thread_), 0x11223344u);
  // Three of these four bytes lie inside the range, yet the load is big-endian: the word's first
  // address decides.
  std::memcpy(rex::GuestPtr<uint8_t>(start - 1), bytes.data(), 4);
  EXPECT_EQ(ScriptLoadWord(start - 1, thread_), 0x11223344u);
}

TEST_F(ScriptOperandTest, AMoveIntoTheDataRangeStoresBigEndian) {
  ScriptAssembler code;
  code.Op("ScriptOpMove", {I32(0x12345678), At8(8, 0x20)});
  // Reads the word back through the same address. The store left 12 34 56 78 and the load inside
  // the range is little-endian, so v1 gets 0x78563412, not the value first moved.
  code.Op("ScriptOpMove", {At8(8, 0x20), R(1)});
  code.Op("ScriptOpWait", {I16(1000)});
  while (code.Here() < 0x28) code.Byte(0);
  const ScriptBank bank = MakeScriptBank(code);
  ScriptContextsInit();
  const int32_t slot = Start(bank);
  Frames();
  const uint8_t* stored = rex::GuestPtr<uint8_t>(bank.code + 0x20);
  EXPECT_EQ(stored[0], 0x12);
  EXPECT_EQ(stored[3], 0x78);
  EXPECT_EQ(Thread(slot).v[1], 0x78563412u);
}

TEST_F(ScriptOperandTest, IncrementAndDecrementCarryTowardHigherAddresses) {
  struct Case {
    const char* op;
    std::array<uint8_t, 4> before;
    std::array<uint8_t, 4> after;
  };
  // Byte 0 is the least significant: FF FF 00 00 plus one carries through two bytes into the
  // third, giving 00 00 01 00. All FF wraps to zero, and zero minus one wraps back.
  const Case cases[] = {
      {"ScriptOpIncrement", {0xFF, 0xFF, 0x00, 0x00}, {0x00, 0x00, 0x01, 0x00}},
      {"ScriptOpIncrement", {0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0x00}},
      {"ScriptOpDecrement", {0x00, 0x00, 0x01, 0x00}, {0xFF, 0xFF, 0x00, 0x00}},
      {"ScriptOpDecrement", {0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    uint8_t* bytes = rex::GuestPtr<uint8_t>(memory_);
    std::memcpy(bytes, c.before.data(), 4);
    // A guard byte after the word: a carry or borrow out of the fourth byte must be dropped.
    bytes[4] = 0x5A;
    ScriptAssembler code;
    // An immediate used as a destination is taken as the address, so the opcode changes the word
    // at memory_.
    code.Op(c.op, {I32(memory_)}).Op("ScriptOpWait", {I16(1000)});
    ScriptContextsInit();
    Start(MakeScriptBank(code));
    Frames();
    EXPECT_EQ(std::memcmp(bytes, c.after.data(), 4), 0) << c.op;
    EXPECT_EQ(bytes[4], 0x5A) << c.op;
  }
}

TEST(ScriptOpcodeTable, EveryHandlerSitsAtItsTableAddress) {
  const std::vector<ScriptHandlerAddress> handlers = ScriptHandlerAddresses();
  // Stops the test on a size mismatch, since the loop indexes both lists with one counter.
  ASSERT_EQ(handlers.size(), std::size(kScriptOpcodes));
  for (size_t i = 0; i < handlers.size(); ++i) {
    EXPECT_EQ(handlers[i].name, kScriptOpcodes[i].name);
    EXPECT_EQ(handlers[i].address, kScriptOpcodes[i].handler) << handlers[i].name;
    EXPECT_EQ(rex::FunctionTable::Instance().AddressOfName(kScriptOpcodes[i].name), kScriptOpcodes[i].handler);
  }
}

}  // namespace
}  // namespace qvr1::testing
