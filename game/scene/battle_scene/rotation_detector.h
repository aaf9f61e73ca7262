// The battle scene's rotation detector: turns of the left stick, the right
// stick and the D-pad through the four directions, one full circle counted as
// a clockwise or anticlockwise turn. Direction codes: 0 up, 1 left, 2 down,
// 3 right, 0xFF none (centre, a diagonal, or several D-pad directions held).
#pragma once

#include <cstdint>

inline constexpr uint8_t kRotationNoDirection = 0xFF;
// The sources, in the order they are looked at.
inline constexpr int32_t kRotationLeftStick = 0;
inline constexpr int32_t kRotationRightStick = 1;
inline constexpr int32_t kRotationDpad = 2;

// Clears the detector's state of a new game: the step counts, the last
// directions, both turn flags and the step tables.
void BattleSceneRotationReset();
// Writes the current directions of the two sticks of the player's pad.
void BattleSceneStickDirections();
// Reads the player's pad for this frame; sets the clockwise or the
// anticlockwise flag when a source completes a turn (never clears them).
void BattleSceneRotationDetect();
