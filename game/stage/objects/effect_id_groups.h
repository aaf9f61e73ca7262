// The effect-id spawn groups A and B: a fighter's contact with a triggering
// surface plays every id of the fighter's effect-id list and then the
// contact's own id; each id picks a member that spawns a camera-facing stage
// model which drifts, rises or falls, grows and fades, most with a spray of
// particles, and starts a sound. The trigger table of the image reaches the
// two entries with the contact's spawn record and the entry's model reference.
#pragma once

#include <cstdint>

#include "game/stage/objects/effect_id_spawn.h"

void EffectIdSpawnGroupA(uint32_t record, uint32_t model_ref);
void EffectIdSpawnGroupB(uint32_t record, uint32_t model_ref);

void EffectModelCurveUpdateA(uint32_t task);
void EffectModelCurveUpdateB(uint32_t task);
void EffectModelCurveUpdateC(uint32_t task);
void EffectModelLinearUpdateA(uint32_t task);
void EffectModelLinearUpdateB(uint32_t task);
void EffectParticleFadeUpdate(uint32_t task);

void EffectModelDrawA(uint32_t task);
void EffectModelDrawB(uint32_t task);
void EffectModelDrawC(uint32_t task);
void EffectModelDrawD(uint32_t task);
void EffectModelDrawE(uint32_t task);
void EffectModelDrawF(uint32_t task);
void EffectParticleDrawA(uint32_t task);
void EffectParticleDrawB(uint32_t task);
void EffectParticleDrawC(uint32_t task);
void EffectParticleDrawD(uint32_t task);
void EffectParticleDrawE(uint32_t task);
void EffectParticleDrawF(uint32_t task);
void EffectParticleDrawG(uint32_t task);
