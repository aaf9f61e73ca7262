// The aura driver: one task a fighter (0x3010, before the effects) that every
// frame copies the battle's freeze and the fighter's hide byte into the aura
// record, starts and stops the layered aura with the fighter's action state 4
// and the particle aura with its energy gauge and health, and keeps their
// placement following the fighter.
#pragma once

#include <cstdint>

// Sets up both aura records with the fighters' model instances and makes the
// drivers of the fighters given (FighterWork addresses; 0 for none).
void FighterAuraTasksCreate(uint32_t fighter0, uint32_t fighter1);
// Starts effect `kind` of `player`: 1 the layered aura, 2 the particle aura, 3 the burst.
void ScenePlayerStartEffect(int32_t player, uint32_t kind);
// Ends effect `kind` gracefully: 1 the layered aura (for sub 0 or 1), 2 the particle aura.
void ScenePlayerStopEffect(int32_t player, uint32_t kind, uint32_t sub);
void FighterAuraTask(uint32_t task);
