// The pad layer: turns up to four controllers into the game's input words once
// per frame and drives the controllers' two vibration motors. A pad is a
// physical controller slot 0..3; a player is a logical seat 0..3, and the
// player map says which pad each player uses. PadUpdate works on pads, every
// other operation takes a player. The records of gPadBlock are read directly
// by the rest of the game; these functions are their only writers.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"
#include "sdk/sys/input.h"

inline constexpr uint32_t kPadCount = 4;

// Bits of the button word (held, pressed, released, repeat) and of the stick word.
enum PadButton : uint16_t {
  PadBtnBack = 0x0001,
  PadBtnLeftStick = 0x0002,
  PadBtnRightStick = 0x0004,
  PadBtnStart = 0x0008,
  PadBtnUp = 0x0010,
  PadBtnRight = 0x0020,
  PadBtnDown = 0x0040,
  PadBtnLeft = 0x0080,
  PadBtnLeftTrigger = 0x0100,
  PadBtnRightTrigger = 0x0200,
  PadBtnLeftShoulder = 0x0400,
  PadBtnRightShoulder = 0x0800,
  PadBtnTop = 0x1000,
  PadBtnRightFace = 0x2000,
  PadBtnBottom = 0x4000,
  PadBtnLeftFace = 0x8000,
};
inline constexpr uint16_t kPadDirectionGroup = 0x00F0;
inline constexpr uint16_t kPadButtonGroup = 0xFF0F;

inline constexpr uint32_t kPadStatusAnswered = 3;
inline constexpr uint32_t kPadFlagVibrationOff = 0x1;
inline constexpr int8_t kPadStickDeadZone = 64;
inline constexpr int16_t kPadRepeatDelay = 30;
inline constexpr int16_t kPadRepeatInterval = 5;

struct PadActuator {
  rex::be<uint32_t> pad;      // +0
  rex::be<uint32_t> zero[2];  // +4
  rex::be<uint32_t> link[2];  // +12 cleared whenever the controller does not answer
  uint8_t unused_20[12];      // +20
  uint8_t bytes[8];           // +32 [0] fast on-byte, [1] slow level, [2..5] kept only
  rex::be<uint32_t> buffer;   // +40 this pad's 1,024-byte buffer
};
REX_CHECK_OFFSET(PadActuator, link, 12);
REX_CHECK_OFFSET(PadActuator, bytes, 32);
REX_CHECK_SIZE(PadActuator, 44);

// One controller's input words as the rest of the game reads them.
struct PadRecord {
  rex::be<uint32_t> status;          // +0 kPadStatusAnswered or 0
  rex::be<uint32_t> unused_4;        // +4
  rex::be<uint16_t> unused_8;        // +8
  rex::be<int16_t> seen;             // +10 1 once the controller has answered
  rex::be<uint16_t> held;            // +12
  rex::be<uint16_t> pressed;         // +14
  rex::be<uint16_t> released;        // +16
  rex::be<uint16_t> repeat;          // +18
  rex::be<int16_t> direction_delay;  // +20 auto-repeat counter of the direction group
  rex::be<int16_t> button_delay;     // +22 auto-repeat counter of the button group
  int8_t raw_right_x;                // +24
  int8_t raw_right_y;                // +25 positive = down
  int8_t raw_left_x;                 // +26
  int8_t raw_left_y;                 // +27 positive = down
  uint8_t pressure[8];               // +28 Right, Left, Up, Down, Top, Right face, Bottom, Left face
  uint8_t blank_inputs[4];           // +36 left 0 by every read; the event scripts' pad reads reach it as input words
  rex::be<int32_t> hold[16];         // +40 button word, bit 0 first
  int8_t right_x;                    // +104 after the dead zone
  int8_t right_y;                    // +105
  int8_t left_x;                     // +106
  int8_t left_y;                     // +107
  rex::be<uint16_t> stick;           // +108
  rex::be<uint16_t> stick_pressed;   // +110
  rex::be<uint16_t> stick_released;  // +112
  rex::be<uint16_t> stick_repeat;    // +114
  rex::be<int32_t> stick_hold[16];   // +116
  rex::be<uint32_t> flags;           // +180 kPadFlagVibrationOff; kept when the record is cleared
};
REX_CHECK_OFFSET(PadRecord, held, 12);
REX_CHECK_OFFSET(PadRecord, raw_right_x, 24);
REX_CHECK_OFFSET(PadRecord, hold, 40);
REX_CHECK_OFFSET(PadRecord, right_x, 104);
REX_CHECK_OFFSET(PadRecord, stick_hold, 116);
REX_CHECK_OFFSET(PadRecord, flags, 180);
REX_CHECK_SIZE(PadRecord, 184);

struct PadBlock {
  rex::be<int32_t> player_map[kPadCount];      // +0 entry p = pad of player p
  sdk::sys::GuestInputState state[kPadCount];  // +16 as the platform fills them; the packet number is not used
  sdk::sys::GuestVibration motors[kPadCount];  // +80 slow: byte level x 257; fast: 0, or the negated on-byte
  PadActuator actuators[kPadCount];            // +96
  PadRecord records[kPadCount];                // +272
  uint8_t scratch[kPadCount][32];              // +1008
  uint8_t buffers[kPadCount][1024];            // +1136
};
REX_CHECK_OFFSET(PadBlock, state, 16);
REX_CHECK_OFFSET(PadBlock, motors, 80);
REX_CHECK_OFFSET(PadBlock, actuators, 96);
REX_CHECK_OFFSET(PadBlock, records, 272);
REX_CHECK_OFFSET(PadBlock, scratch, 1008);
REX_CHECK_OFFSET(PadBlock, buffers, 1136);
REX_CHECK_SIZE(PadBlock, 5232);

REX_DECLARE_GLOBAL(PadBlock, gPadBlock);

void PadInit();
// Reads the four controllers into their records, then sends the four motor
// records; called once per frame.
void PadUpdate();
// 1 when the pad's controller answered (status 3, seen 1); 0 after clearing its record.
int32_t PadPoll(uint32_t pad);
// Converts the pad's controller state into its PadRecord.
void PadReadState(uint32_t pad);
int8_t PadApplyDeadZone(int8_t value, int8_t dead_zone);

// The operations by player. A player outside 0..3 is reported and changes
// nothing (PadGetPort then answers pad 0).
int32_t PadGetPort(uint32_t player);
// The pad record the player map gives the player (pad 0's for a player outside 0..3, reported).
const PadRecord& PadRecordOfPlayer(uint32_t player);
// Exchanges pads with the player that holds `pad`; nothing when nobody holds it.
void PadAssignPort(uint32_t player, uint32_t pad);
// Sets both motors from six actuator bytes; every non-zero byte of the
// caller's array becomes odd.
void PadVibratePattern(uint32_t player, uint32_t bytes);
void PadSetVibrationFast(uint32_t player, uint8_t on);
void PadSetVibrationSlow(uint32_t player, uint8_t level);
// Stops both motors, whatever the vibration-off flag says.
void PadStopVibration(uint32_t player);
// Clears the input words of the player's pad (its connection words and flags
// stay) and stops both motors: what is held counts as pressed again.
void PadClearInput(uint32_t player);
// Mode 0 clears `bits` of the flags word, mode 1 sets them, other modes change nothing.
void PadSetFlags(uint32_t player, uint32_t bits, uint32_t mode);
