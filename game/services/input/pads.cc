/*
 * Turns the state of four controllers into per-pad records of buttons, stick directions, edges,
 * repeats and hold times, and drives the vibration motors. PadUpdate polls each pad, reads those
 * that answer and then sends out the motor words of all four. Game-side calls name a player, which
 * player_map translates to a pad; PadInit sets that map up and PadAssignPort swaps its entries.
 * The vibration calls only store levels in the block, so they take effect at the next PadUpdate.
 */
#include "game/services/input/pads.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/input.h"

REX_GLOBAL(PadBlock, gPadBlock);

namespace {

constexpr uint32_t kActuatorByteCount = 6;
// Compared with a strict greater-than: 128 is still released, 129 is pressed.
constexpr uint8_t kTriggerThreshold = 128;
// Maps the whole 16-bit axis range onto -128..127.
constexpr float kStickScale = 1.0f / 256.0f;
// Full scale of the dead-zone stretch: a magnitude of 128 stays 128.
constexpr float kDeadZoneFullScale = 128.0f;

// Controller bits, in the order of the button word's bits 0..15 (0: from a trigger).
constexpr std::array<uint16_t, 16> kControllerBitOfButton = {
    0x0020, 0x0040, 0x0080, 0x0010,  // Back, left stick, right stick, Start
    0x0001, 0x0008, 0x0002, 0x0004,  // d-pad up, right, down, left
    0,      0,      0x0100, 0x0200,  // triggers, left and right shoulder
    0x8000, 0x2000, 0x1000, 0x4000,  // Y, B, A, X
};
// The position here is the index into the record's pressure array, so the order must not change.
constexpr std::array<uint16_t, 8> kPressureButtons = {PadBtnRight, PadBtnLeft,      PadBtnUp,     PadBtnDown,
                                                      PadBtnTop,   PadBtnRightFace, PadBtnBottom, PadBtnLeftFace};

PadBlock& Block() { return *gPadBlock; }

// The buttons a read pressed and released, one line each, so that a log shows
// what the player did between the game's own lines.
void LogButtonEdges(uint32_t pad, const PadRecord& record) {
  // Edges are logged, not the held word, so a button kept down gives a single line.
  if (record.pressed != 0) rex::log::Get("input").info("pad {}: presses {:#06x}", pad, record.pressed.Get());
  if (record.released != 0) rex::log::Get("input").info("pad {}: releases {:#06x}", pad, record.released.Get());
}

bool CheckPlayer(uint32_t player, const char* operation) {
  if (player < kPadCount) return true;
  rex::log::Cpu().error("{}: player {} is not 0..3; ignored", operation, player);
  return false;
}

bool CheckPad(uint32_t pad, const char* operation) {
  if (pad < kPadCount) return true;
  rex::log::Cpu().error("{}: pad {} is not 0..3; ignored", operation, pad);
  return false;
}

// The pad that the player map holds for a checked player.
uint32_t PadOfPlayer(uint32_t player) { return static_cast<uint32_t>(Block().player_map[player].Get()); }

bool VibrationOff(uint32_t pad) { return (Block().records[pad].flags & kPadFlagVibrationOff) != 0; }

// The pad whose vibration a call may set: a checked player's pad, unless its vibration is off.
std::optional<uint32_t> PadToVibrate(uint32_t player, const char* operation) {
  if (!CheckPlayer(player, operation)) return std::nullopt;
  const uint32_t pad = PadOfPlayer(player);
  // A pad with vibration off gives the same empty result as a bad player, but without a log line.
  if (VibrationOff(pad)) return std::nullopt;
  return pad;
}

// The motor words from the pad's actuator bytes: the fast motor is on or off,
// the slow one's level is stretched to 16 bits.
void SetMotorWords(PadBlock& block, uint32_t pad) {
  // Negating 1 and cutting it to 16 bits gives 0xFFFF, full speed; 0 stays 0.
  block.motors[pad].fast_motor = static_cast<uint16_t>(-block.actuators[pad].bytes[0]);
  // Multiplying by 257 repeats the byte in both halves: 0x40 becomes 0x4040 and 0 stays 0.
  block.motors[pad].slow_motor = static_cast<uint16_t>(block.actuators[pad].bytes[1] * 257);
}

uint16_t ButtonWord(const sdk::sys::GuestInputState& state) {
  const uint16_t controller = state.buttons;
  uint16_t word = 0;
  for (uint32_t bit = 0; bit < kControllerBitOfButton.size(); ++bit) {
    // The table index is the game's bit: A, controller bit 0x1000, stands at index 14 and gives
    // 0x4000. The trigger entries are 0 and never match, so the triggers are added below.
    if ((controller & kControllerBitOfButton[bit]) != 0) word |= static_cast<uint16_t>(1u << bit);
  }
  if (state.left_trigger > kTriggerThreshold) word |= PadBtnLeftTrigger;
  if (state.right_trigger > kTriggerThreshold) word |= PadBtnRightTrigger;
  return word;
}

int8_t StickByte(int16_t axis) {
  // The conversion truncates towards zero, so axis values from -255 to 255 give 0. The ends become
  // -128 and 127.
  return static_cast<int8_t>(static_cast<int32_t>(static_cast<float>(axis) * kStickScale));
}
// A Y byte is inverted so that positive means down; 0 stays 0.
int8_t InvertedStickByte(int16_t axis) {
  const int8_t byte = StickByte(axis);
  // The complement is used because -128 has no positive counterpart in a byte: it maps -128 to 127
  // and 127 to -128. Without the special case a centred stick would become -1 and read as up.
  return byte == 0 ? int8_t{0} : static_cast<int8_t>(~byte);
}

// Expresses the left stick as direction buttons and the right stick as face buttons. It expects
// values after the dead zone, since any nonzero value counts as a push.
uint16_t StickWord(const PadRecord& record) {
  uint16_t word = 0;
  if (record.left_x > 0) word |= PadBtnRight;
  if (record.left_x < 0) word |= PadBtnLeft;
  if (record.left_y > 0) word |= PadBtnDown;
  if (record.left_y < 0) word |= PadBtnUp;
  if (record.right_x > 0) word |= PadBtnRightFace;
  if (record.right_x < 0) word |= PadBtnLeftFace;
  if (record.right_y > 0) word |= PadBtnBottom;
  if (record.right_y < 0) word |= PadBtnTop;
  return word;
}

// Stores a new word and its edges against the old one.
void StoreEdges(rex::be<uint16_t>& held, rex::be<uint16_t>& pressed, rex::be<uint16_t>& released, uint16_t now) {
  // Copied out before held is overwritten. From 0110 to 0011 the changed bits are 0101, so 0001 is
  // pressed and 0100 released.
  const uint16_t before = held;
  const uint16_t changed = now ^ before;
  held = now;
  pressed = now & changed;
  released = before & changed;
}

// One auto-repeat group: reports the held bits on a press, then after the
// delay, then every interval.
void RepeatGroup(PadRecord& record, rex::be<int16_t>& counter, uint16_t mask, uint16_t pressed_any) {
  // A new press anywhere in the group restarts the delay and reports all held bits of the group,
  // not just the new one.
  if ((pressed_any & mask) != 0) {
    counter = kPadRepeatDelay;
  } else if (counter == 0) {
    counter = kPadRepeatInterval;
  } else {
    // The counter reaches 0 on one read and the report follows on the next, so a delay of n gives
    // the first repeat n + 1 reads after the press. It also runs with nothing held, when a report
    // adds no bits.
    counter -= 1;
    return;
  }
  record.repeat |= static_cast<uint16_t>(record.held & mask);
  record.stick_repeat |= static_cast<uint16_t>(record.stick & mask);
}

// A positive count is the number of reads a button has been down, a negative one the reads since
// its release: 1, 2, 3, then -1, -2. A button never pressed since the record was cleared counts
// down from 0.
void UpdateHoldCounters(rex::be<int32_t> (&counters)[16], uint16_t held, uint16_t pressed, uint16_t released) {
  for (uint32_t bit = 0; bit < 16; ++bit) {
    const uint16_t mask = static_cast<uint16_t>(1u << bit);
    // The arithmetic is unsigned because a very long count may then wrap, where signed overflow
    // would be undefined.
    const uint32_t count = static_cast<uint32_t>(counters[bit].Get());
    uint32_t next;
    if ((pressed & mask) != 0)
      next = 1;
    else if ((released & mask) != 0)
      next = static_cast<uint32_t>(-1);
    else if ((held & mask) != 0)
      next = count + 1;
    else
      next = count - 1;
    counters[bit] = static_cast<int32_t>(next);
  }
}

// The system input calls take guest addresses, so these helpers give the address of a pad's
// element inside the global block.
uint32_t StateAddress(uint32_t pad) {
  return gPadBlock.address() + offsetof(PadBlock, state) + pad * sizeof(sdk::sys::GuestInputState);
}
uint32_t MotorsAddress(uint32_t pad) {
  return gPadBlock.address() + offsetof(PadBlock, motors) + pad * sizeof(sdk::sys::GuestVibration);
}
uint32_t BufferAddress(uint32_t pad) { return gPadBlock.address() + offsetof(PadBlock, buffers) + pad * 1024; }

}  // namespace

void PadInit() {
  PadBlock& block = Block();
  std::memset(block.scratch, 0, sizeof(block.scratch));
  for (uint32_t pad = 0; pad < kPadCount; ++pad) {
    block.records[pad] = PadRecord{};
    block.actuators[pad] = PadActuator{};
    block.actuators[pad].pad = pad;
    block.actuators[pad].buffer = BufferAddress(pad);
    block.motors[pad] = sdk::sys::GuestVibration{};
    // Player n starts on pad n. The map holds each pad once, which PadAssignPort depends on and
    // preserves.
    block.player_map[pad] = static_cast<int32_t>(pad);
  }
}

void PadUpdate() {
  for (uint32_t pad = 0; pad < kPadCount; ++pad) {
    if (PadPoll(pad) != 0) PadReadState(pad);
  }
  // Motor words go out on every update, including those of pads that did not answer.
  for (uint32_t pad = 0; pad < kPadCount; ++pad) sdk::sys::SysInputSetState(pad, MotorsAddress(pad));
}

int32_t PadPoll(uint32_t pad) {
  if (!CheckPad(pad, "PadPoll")) return 0;
  PadBlock& block = Block();
  PadRecord& record = block.records[pad];
  // The system call returns 0 on success and has then filled the pad's state.
  if (sdk::sys::SysInputGetState(pad, StateAddress(pad)) == 0) {
    record.status = kPadStatusAnswered;
    record.seen = 1;
    return 1;
  }
  // Saved across the reset below: seen remembers that the pad answered once, and flags holds
  // settings such as vibration off, so both outlast an unplugged controller.
  const int16_t seen = record.seen;
  const uint32_t flags = record.flags;
  block.actuators[pad].link[0] = 0;
  block.actuators[pad].link[1] = 0;
  // Clears held buttons without producing release edges.
  record = PadRecord{};
  record.seen = seen;
  record.flags = flags;
  std::memset(block.scratch[pad], 0, sizeof(block.scratch[pad]));
  return 0;
}

void PadReadState(uint32_t pad) {
  if (!CheckPad(pad, "PadReadState")) return;
  PadBlock& block = Block();
  PadRecord& record = block.records[pad];
  // Refers to the same memory that StateAddress names, so the call below refreshes what is read
  // through it.
  const sdk::sys::GuestInputState& state = block.state[pad];

  uint16_t buttons = 0;
  if (sdk::sys::SysInputGetState(pad, StateAddress(pad)) == 0) {
    buttons = ButtonWord(state);
    record.raw_right_x = StickByte(state.thumb_rx);
    record.raw_right_y = InvertedStickByte(state.thumb_ry);
    record.raw_left_x = StickByte(state.thumb_lx);
    record.raw_left_y = InvertedStickByte(state.thumb_ly);
  } else {
    // If this read fails, buttons and sticks count as let go, and whatever was held shows up as
    // released in the edges below.
    record.raw_right_x = record.raw_right_y = record.raw_left_x = record.raw_left_y = 0;
  }
  StoreEdges(record.held, record.pressed, record.released, buttons);
  LogButtonEdges(pad, record);

  // The dead zone has to be applied before StickWord, or slight drift of a stick would count as a
  // direction.
  record.right_x = PadApplyDeadZone(record.raw_right_x, kPadStickDeadZone);
  record.right_y = PadApplyDeadZone(record.raw_right_y, kPadStickDeadZone);
  record.left_x = PadApplyDeadZone(record.raw_left_x, kPadStickDeadZone);
  record.left_y = PadApplyDeadZone(record.raw_left_y, kPadStickDeadZone);
  StoreEdges(record.stick, record.stick_pressed, record.stick_released, StickWord(record));

  // Buttons and stick share the repeat counters, so a push of the stick also restarts the delay
  // for held buttons of its group.
  const uint16_t pressed_any = record.pressed | record.stick_pressed;
  // Cleared here because each of the two groups below only adds its own bits.
  record.repeat = 0;
  record.stick_repeat = 0;
  RepeatGroup(record, record.direction_delay, kPadDirectionGroup, pressed_any);
  RepeatGroup(record, record.button_delay, kPadButtonGroup, pressed_any);

  for (uint32_t i = 0; i < kPressureButtons.size(); ++i) {
    // The pressure is all or nothing, derived from the held word.
    record.pressure[i] = (record.held & kPressureButtons[i]) != 0 ? 0xFF : 0;
  }
  std::memset(record.blank_inputs, 0, sizeof(record.blank_inputs));

  // Comes after both StoreEdges calls, since it needs this read's edges.
  UpdateHoldCounters(record.hold, record.held, record.pressed, record.released);
  UpdateHoldCounters(record.stick_hold, record.stick, record.stick_pressed, record.stick_released);
}

int8_t PadApplyDeadZone(int8_t value, int8_t dead_zone) {
  // Widened to 32 bits so that the magnitude of -128 is representable.
  const int32_t magnitude = value < 0 ? -static_cast<int32_t>(value) : value;
  int8_t outside = static_cast<int8_t>(magnitude - dead_zone);
  if (outside < 0) outside = 0;
  // Stretches what lies outside the dead zone back to full range, so movement starts at 0 without
  // a jump. With a dead zone of 32 the factor is 128 / 96: a value of 80 leaves 48 and becomes 64,
  // -80 becomes -64, and -128 stays -128.
  const float stretch = kDeadZoneFullScale / (kDeadZoneFullScale - static_cast<float>(dead_zone));
  // Held unsigned because the result can be 128, which a signed byte cannot hold as a positive
  // value.
  const uint8_t stretched = static_cast<uint8_t>(static_cast<int32_t>(stretch * static_cast<float>(outside)));
  return static_cast<int8_t>(value < 0 ? static_cast<uint8_t>(-stretched) : stretched);
}

int32_t PadGetPort(uint32_t player) {
  if (!CheckPlayer(player, "PadGetPort")) return 0;
  return Block().player_map[player];
}

// A player outside 0..3 gets the record that belongs to pad 0, because PadGetPort answers 0 for
// it.
const PadRecord& PadRecordOfPlayer(uint32_t player) { return Block().records[PadGetPort(player)]; }

void PadAssignPort(uint32_t player, uint32_t pad) {
  if (!CheckPlayer(player, "PadAssignPort")) return;
  PadBlock& block = Block();
  for (uint32_t holder = 0; holder < kPadCount; ++holder) {
    if (block.player_map[holder] != static_cast<int32_t>(pad)) continue;
    // Swaps two entries so that no pad is held twice: from 0, 1, 2, 3, giving pad 2 to player 0
    // leaves 2, 1, 0, 3. A pad that no entry holds, such as 4, changes nothing.
    block.player_map[holder] = block.player_map[player].Get();
    block.player_map[player] = static_cast<int32_t>(pad);
    return;
  }
}

void PadVibratePattern(uint32_t player, uint32_t bytes) {
  const std::optional<uint32_t> pad = PadToVibrate(player, "PadVibratePattern");
  if (!pad) return;
  PadBlock& block = Block();
  uint8_t* levels = rex::GuestPtr<uint8_t>(bytes);
  for (uint32_t i = 0; i < kActuatorByteCount; ++i) {
    // Sets the low bit of each nonzero byte, in the caller's own array as well: 6 becomes 7, and 0
    // stays off.
    if (levels[i] != 0) levels[i] |= 1;
    block.actuators[*pad].bytes[i] = levels[i];
  }
  // Only the first two bytes reach the motors; the others are just kept in the actuator.
  SetMotorWords(block, *pad);
}

void PadSetVibrationFast(uint32_t player, uint8_t on) {
  const std::optional<uint32_t> pad = PadToVibrate(player, "PadSetVibrationFast");
  if (!pad) return;
  PadBlock& block = Block();
  // Reduced to 0 or 1 because SetMotorWords negates this byte. The slow motor's byte is left
  // alone, so its level carries on.
  block.actuators[*pad].bytes[0] = on != 0 ? 1 : 0;
  SetMotorWords(block, *pad);
}

void PadSetVibrationSlow(uint32_t player, uint8_t level) {
  const std::optional<uint32_t> pad = PadToVibrate(player, "PadSetVibrationSlow");
  if (!pad) return;
  PadBlock& block = Block();
  block.actuators[*pad].bytes[1] = level;
  SetMotorWords(block, *pad);
}

void PadStopVibration(uint32_t player) {
  if (!CheckPlayer(player, "PadStopVibration")) return;
  // The vibration-off flag is not consulted, so a motor already running can still be stopped after
  // the flag was set.
  const uint32_t pad = PadOfPlayer(player);
  PadBlock& block = Block();
  std::memset(block.actuators[pad].bytes, 0, sizeof(block.actuators[pad].bytes));
  block.motors[pad] = sdk::sys::GuestVibration{};
}

void PadClearInput(uint32_t player) {
  if (!CheckPlayer(player, "PadClearInput")) return;
  const uint32_t pad = PadOfPlayer(player);
  if (!CheckPad(pad, "PadClearInput")) return;
  PadRecord& record = Block().records[pad];
  // Status, seen and flags describe the pad rather than its input, so they survive the clearing.
  // As held becomes 0, a button that is still down counts as newly pressed at the next read.
  const uint32_t status = record.status;
  const int16_t seen = record.seen;
  const uint32_t flags = record.flags;
  record = PadRecord{};
  record.status = status;
  record.seen = seen;
  record.flags = flags;
  PadStopVibration(player);
}

void PadSetFlags(uint32_t player, uint32_t bits, uint32_t mode) {
  if (!CheckPlayer(player, "PadSetFlags")) return;
  rex::be<uint32_t>& flags = Block().records[PadOfPlayer(player)].flags;
  // Mode 0 clears the given bits and mode 1 sets them; any other mode changes nothing. Clearing
  // 0x4 in 0x5 leaves 0x1.
  if (mode == 0)
    flags = flags & ~bits;
  else if (mode == 1)
    flags = flags | bits;
}

REX_FUNC(PadInit);
REX_FUNC(PadUpdate);
REX_FUNC(PadPoll);
REX_FUNC(PadReadState);
REX_FUNC(PadApplyDeadZone);
REX_FUNC(PadGetPort);
REX_FUNC(PadAssignPort);
REX_FUNC(PadVibratePattern);
REX_FUNC(PadSetVibrationFast);
REX_FUNC(PadSetVibrationSlow);
REX_FUNC(PadStopVibration);
REX_FUNC(PadClearInput);
REX_FUNC(PadSetFlags);
