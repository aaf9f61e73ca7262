// The console's controller services over the runtime's input system: the
// state of a controller slot and the levels of its two vibration motors. The
// records lie in guest memory, big-endian, in the console's layout.
#pragma once

#include <cstdint>

namespace sdk::sys {

inline constexpr uint32_t kInputSlots = 4;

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
