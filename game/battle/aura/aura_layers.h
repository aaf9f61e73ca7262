// The layered aura and the burst: two layers each of the layer model, placed
// by the record's placement, scaled, with a scrolling texture, a colour
// variant and an alpha. Each layer is a task (0x3020) that appears, runs until
// it is told to end, plays its end and frees itself; the burst's two layers
// play once. Nothing moves while the record's freeze byte is set; nothing is
// drawn while its mode is not 0 or its hide byte is set.
#pragma once

#include <cstdint>

// Starts the layered aura of `player` in colour variant `variant` (its old layers ended first).
void ScenePlayerSpawn(int32_t player, uint32_t variant);
// Starts the burst.
void ScenePlayerSpawnBurst(int32_t player, uint32_t variant);
// Ends the layered aura while it exists: at once (how 1), or each layer not
// free or ending through its end state.
void FighterExtraStop(int32_t player, uint32_t how);
// Once both layers are free, the layered aura's (or the burst's) presence bit and word are cleared.
void ScenePlayerLayersEndCheck(int32_t player);
void ScenePlayerBurstEndCheck(int32_t player);

// The layer task states and their draws.
void AuraLayer0Intro(uint32_t task);
void AuraLayer0Run(uint32_t task);
void AuraLayer0End(uint32_t task);
void AuraLayer1Intro(uint32_t task);
void AuraLayer1Run(uint32_t task);
void AuraLayer1End(uint32_t task);
void BurstLayer0(uint32_t task);
void BurstLayer1(uint32_t task);
void AuraLayerDraw(uint32_t task);
void BurstLayerDraw(uint32_t task);
