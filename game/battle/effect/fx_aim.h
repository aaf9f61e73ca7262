// Where effects place themselves: a fighter's reference points with three
// blended ones, the aim direction of a player's action (the fighter's facing
// tilted toward the opponent's height within a limit, computed once an
// action), and a random tilt of a direction within a spread.
#pragma once

#include <cstdint>

inline constexpr int32_t kFxRefPointLast = 22;

// out = reference point id (0..19), or 20, 21, 22: the blends of points (15, 14), (9, 8), (13, 12).
void FighterGetRefPoint(uint32_t out, uint32_t fighter, int32_t id);
// out = the player's aim direction, computed on the first call of an action.
void FxGetPlayerAnchor(uint32_t out, uint32_t origin, uint32_t fighter, float limit);
void FxComputeAimDirection(uint32_t out, uint32_t origin, uint32_t fighter, float limit);
// The fighter's facing angle in radians (the low half of its facing word, signed).
float FxFacingYaw(uint32_t fighter);
// out = the fighter's horizontal facing as a unit vector (+z turned by its facing angle).
void FxFacingDirection(uint32_t out, uint32_t fighter);
// out = direction (or +z when 0) turned by three random angles within the spread.
void FxRandomTilt(uint32_t out, uint32_t direction, float spread);
