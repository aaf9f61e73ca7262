// The fighters' bodies against each other and against the stage's solid
// parts: overlapping body spheres push both fighters apart horizontally, and a
// fighter is pushed out of the stage by the average of the stage's contacts
// (its opponent with it while the two touch).
#pragma once

#include <cstdint>

// Moves the fighter by `amount` away from its opponent and the opponent by as
// much toward the other side, horizontally along `direction` (a Vec4, or 0:
// from the fighter's point 0 to the opponent's); records that the two touch.
void FighterPushApart(uint32_t fighter, float amount, uint32_t direction);
void FighterResolveBodyCollision(uint32_t fighter);
void FighterResolveStageCollision(uint32_t fighter);
