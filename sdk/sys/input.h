// The console's controller services over the runtime's input system: the
// state of a controller slot and the levels of its two vibration motors. The
// records lie in guest memory, big-endian, in the console's layout.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

namespace sdk::sys {

inline constexpr uint32_t kInputSlots = 4;

// The console's controller state record. [PadControllerState]
struct GuestInputState {
  rex::be<uint32_t> packet_number;  // +0
  rex::be<uint16_t> buttons;        // +4 the controller's button bits
  uint8_t left_trigger;             // +6
  uint8_t right_trigger;            // +7
  rex::be<int16_t> thumb_lx;        // +8 [left_x]
  rex::be<int16_t> thumb_ly;        // +10 [left_y] up is positive
  rex::be<int16_t> thumb_rx;        // +12 [right_x]
  rex::be<int16_t> thumb_ry;        // +14 [right_y]
};
REX_CHECK_OFFSET(GuestInputState, buttons, 4);
REX_CHECK_OFFSET(GuestInputState, thumb_lx, 8);
REX_CHECK_SIZE(GuestInputState, 16);

// The console's vibration record. [PadMotors]
struct GuestVibration {
  rex::be<uint16_t> slow_motor;  // +0 [slow] the low-frequency motor
  rex::be<uint16_t> fast_motor;  // +2 [fast] the high-frequency motor
};
REX_CHECK_SIZE(GuestVibration, 4);

// Fills the 16-byte controller state at `state` (packet number, button bits,
// two trigger bytes, four stick axes) and returns 0; 1167 (device not
// connected) when no controller answers for the slot, 160 (bad arguments)
// for a slot out of range. Nothing is written unless 0 is returned.
uint32_t SysInputGetState(uint32_t slot, uint32_t state);
// Sends the 4-byte vibration record at `vibration` (slow motor, fast motor)
// to the slot's controller; the motors stay still while the "qvr1_rumble"
// setting is off. Results as for SysInputGetState.
uint32_t SysInputSetState(uint32_t slot, uint32_t vibration);

}  // namespace sdk::sys
