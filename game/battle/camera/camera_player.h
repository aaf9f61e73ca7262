// The per-player camera record of mode 13: the phase of the player's sequence,
// the followed fighter and point, and the timers of the task states.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kCameraPlayers = 2;

struct CameraPlayer {
  rex::be<int16_t> player;        // +0 0 or 1; 2 after the stop
  rex::be<int16_t> value;         // +2 the last accepted command's value; 20 after start and stop
  rex::be<int16_t> phase;         // +4 0 idle, 1 after command 1, 3 after command 3
  uint8_t unused_6[2];            // +6
  rex::be<uint32_t> fighter;      // +8 the player's FighterWork; 0 after the stop
  rex::be<float> timer;           // +12 time since the command
  rex::be<float> previous_timer;  // +16
  rex::be<float> end_time;        // +20
  rex::be<float> sweep;           // +24
  uint8_t unused_28[4];           // +28
  Vec4 point_now;                 // +32
  Vec4 point_last;                // +48
  Vec4 origin;                    // +64
  rex::be<uint32_t> glow_node;    // +80
  uint8_t state_words[12];        // +84 kept by the task states
};
REX_CHECK_OFFSET(CameraPlayer, value, 2);
REX_CHECK_OFFSET(CameraPlayer, phase, 4);
REX_CHECK_OFFSET(CameraPlayer, fighter, 8);
REX_CHECK_OFFSET(CameraPlayer, timer, 12);
REX_CHECK_OFFSET(CameraPlayer, previous_timer, 16);
REX_CHECK_OFFSET(CameraPlayer, end_time, 20);
REX_CHECK_OFFSET(CameraPlayer, sweep, 24);
REX_CHECK_OFFSET(CameraPlayer, point_now, 32);
REX_CHECK_OFFSET(CameraPlayer, point_last, 48);
REX_CHECK_OFFSET(CameraPlayer, origin, 64);
REX_CHECK_OFFSET(CameraPlayer, glow_node, 80);
REX_CHECK_SIZE(CameraPlayer, 96);

struct CameraPlayers {
  CameraPlayer players[kCameraPlayers];
};
struct CameraPlayerTasks {
  rex::be<uint32_t> tasks[kCameraPlayers];
};

REX_DECLARE_GLOBAL(CameraPlayers, gCameraPlayer);
// Per player, the address of the player's camera task or 0.
REX_DECLARE_GLOBAL(CameraPlayerTasks, gCameraPlayerTask);
