// Mode 13: each player's camera task, started, moved on and stopped by fighter
// commands 1, 2, 3 and 0, each accepted only in its phase; a command out of
// phase ends the player's task.
#pragma once

#include <cstdint>

inline constexpr int32_t kCameraPlayerStop = 0;
inline constexpr int32_t kCameraPlayerCharge = 1;
inline constexpr int32_t kCameraPlayerRelease = 2;
inline constexpr int32_t kCameraPlayerTrail = 3;

// The node key of player p's nodes of kind k (0 to 2): (256 + k) x (p + 1).
inline int32_t CameraPlayerKey(int32_t player, int32_t k) { return (256 + k) * (player + 1); }

// Mode entry; `params` is a CameraFighterTaskParams block.
void CameraModeFighterTask(uint32_t params);
