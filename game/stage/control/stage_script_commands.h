// The stage and effect system's script commands: every command takes the
// interpreter task's work area and the calling thread, reads its words from
// the thread's argument stack (word 0 pushed last), stores an integer result
// in v0 or a float result in f0 and returns 1, so the script goes on in the
// same frame. They change the stage in a battle, switch its variant, show or
// hide the effects, set the fog, play sounds, spawn and end the effects by
// kind, read and set the stage model's node slots, damage a fighter, start and
// stop the screen overlay, read the last stage hit and draw random numbers.
#pragma once

#include <cstdint>

// Enters the commands into their groups of extension set 1 (numbers in
// constants.h); a group whose word of the set's table lies outside guest
// memory or holds another table gets none, logged.
void StageScriptCommandsFill();

// Every node slot of the current variant's stage model gets `value`.
void EffectNodeSlotsFill(int32_t value);

uint32_t EffectCmdSeedRandom(uint32_t work, uint32_t thread);
uint32_t EffectCmdRandomInt(uint32_t work, uint32_t thread);
uint32_t EffectCmdRandomFloat(uint32_t work, uint32_t thread);
uint32_t EffectCmdDistance(uint32_t work, uint32_t thread);
uint32_t EffectCmdSqrt(uint32_t work, uint32_t thread);
uint32_t EffectCmdToggleVariant(uint32_t work, uint32_t thread);
uint32_t EffectCmdLoadNextStage(uint32_t work, uint32_t thread);
uint32_t EffectCmdNextStageLoaded(uint32_t work, uint32_t thread);
uint32_t EffectCmdSwitchToNextStage(uint32_t work, uint32_t thread);
uint32_t EffectCmdShowEffects(uint32_t work, uint32_t thread);
uint32_t EffectCmdHideEffects(uint32_t work, uint32_t thread);
uint32_t EffectCmdSetFog(uint32_t work, uint32_t thread);
uint32_t EffectCmdRestoreStageFog(uint32_t work, uint32_t thread);
uint32_t EffectCmdSpawnLayer(uint32_t work, uint32_t thread);
uint32_t EffectCmdKillLayer(uint32_t work, uint32_t thread);
uint32_t EffectCmdSpawnVariantItem(uint32_t work, uint32_t thread);
uint32_t EffectCmdKillVariantItem(uint32_t work, uint32_t thread);
uint32_t EffectCmdFillNodeSlots(uint32_t work, uint32_t thread);
uint32_t EffectCmdSetNodeSlot(uint32_t work, uint32_t thread);
uint32_t EffectCmdGetNodeSlot(uint32_t work, uint32_t thread);
uint32_t EffectCmdPlaySound(uint32_t work, uint32_t thread);
uint32_t EffectCmdHitPointX(uint32_t work, uint32_t thread);
uint32_t EffectCmdHitPointY(uint32_t work, uint32_t thread);
uint32_t EffectCmdHitPointZ(uint32_t work, uint32_t thread);
uint32_t EffectCmdSpawnTwoPartAtHit(uint32_t work, uint32_t thread);
uint32_t EffectCmdKillTwoPart(uint32_t work, uint32_t thread);
uint32_t EffectCmdKillA(uint32_t work, uint32_t thread);
uint32_t EffectCmdKillB(uint32_t work, uint32_t thread);
uint32_t EffectCmdKillC(uint32_t work, uint32_t thread);
uint32_t EffectCmdKillD(uint32_t work, uint32_t thread);
uint32_t EffectCmdKillBattleKinds(uint32_t work, uint32_t thread);
uint32_t EffectCmdDamageFighter(uint32_t work, uint32_t thread);
uint32_t EffectCmdScreenOverlayStart(uint32_t work, uint32_t thread);
uint32_t EffectCmdScreenOverlayStop(uint32_t work, uint32_t thread);
