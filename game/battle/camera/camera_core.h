// What the camera modes share below the switch (camera_switch.h): the mode
// requests' parameter blocks, the switch's words and mode table, the mode that
// clears every effect and the view-direction task. The switch is locked (-2)
// from the camera stop to the next camera start, idle (-1) between requests,
// and holds the mode being entered while its entry runs.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kCameraModes = 15;
inline constexpr int32_t kCameraSwitchLocked = -2;
inline constexpr int32_t kCameraSwitchIdle = -1;

// The parameter block of a request: four words, passed as two 64-bit values
// (words[0] in the high half of the first, words[1] in its low half, words[2]
// and words[3] likewise). Each mode reads the block as one of the views below.
struct CameraModeParams {
  rex::be<uint32_t> words[4];  // +0
};
REX_CHECK_SIZE(CameraModeParams, 16);

// The block of a mode played at a point: the Vec4 of its position and, for the
// directed modes, the Vec4 of its unit direction.
struct CameraPointParams {
  rex::be<uint32_t> position;   // +0 guest address of a Vec4
  rex::be<uint32_t> direction;  // +4 guest address of a Vec4
  uint8_t unused_8[8];          // +8
};
REX_CHECK_OFFSET(CameraPointParams, direction, 4);
REX_CHECK_SIZE(CameraPointParams, sizeof(CameraModeParams));

// The block of a request in fighter terms: a player, that fighter's reference
// point and the opponent's point (-1 for none).
struct CameraFighterPointParams {
  rex::be<int32_t> player;          // +0
  rex::be<int32_t> point;           // +4
  rex::be<int32_t> opponent_point;  // +8
  uint8_t unused_12[4];             // +12
};
REX_CHECK_OFFSET(CameraFighterPointParams, opponent_point, 8);
REX_CHECK_SIZE(CameraFighterPointParams, sizeof(CameraModeParams));

// The block of a fighter camera task's command: the player, a value (its low
// half) and the command.
struct CameraFighterTaskParams {
  rex::be<int32_t> player;   // +0
  rex::be<int32_t> value;    // +4
  rex::be<int32_t> command;  // +8
  uint8_t unused_12[4];      // +12
};
REX_CHECK_OFFSET(CameraFighterTaskParams, command, 8);
REX_CHECK_SIZE(CameraFighterTaskParams, sizeof(CameraModeParams));

using CameraModeTable = rex::OperationTable<kCameraModes>;

REX_DECLARE_GLOBAL(rex::be<int32_t>, gCameraModeRequest);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gCameraModeCurrent);
// The battle camera's target minus its eye, refreshed every frame.
REX_DECLARE_GLOBAL(Vec4, gCameraViewDir);
REX_DECLARE_GLOBAL(CameraModeTable, gCameraModeTable);

// A mode entry: ends both players' camera tasks and frees every camera node without callbacks.
void CameraModeClear(uint32_t params);
// The view-direction task's update function.
void CameraViewDirTask(uint32_t task);
