// The effect-id spawn group C: the same contact and effect-id list as groups A
// and B, but the contact's own id picks a member unreduced by the id base.
// Its members grow a stage model that fades (one turned onto the contact
// surface's normal, the others upright billboards drifting towards the
// camera), one throws five coloured drift particles that fly off and shrink.
#pragma once

#include <cstdint>

#include "game/stage/objects/effect_id_spawn.h"

// The drift particle's work area (from record +48).
struct EffectDriftParticleWork {
  uint8_t unused_0[32];
  Vec4 velocity;  // +80 per time unit
  Vec4 position;  // +96
  Vec4 colour;    // +112 w: the alpha
  uint8_t unused_80[16];
  rex::be<float> age;     // +144
  rex::be<float> width;   // +148
  rex::be<float> height;  // +152
  uint8_t unused_108[20];
};
REX_CHECK_OFFSET(EffectDriftParticleWork, velocity, 32);
REX_CHECK_OFFSET(EffectDriftParticleWork, age, 96);
REX_CHECK_SIZE(EffectDriftParticleWork, 128);

void EffectIdSpawnGroupC(uint32_t record, uint32_t model_ref);

void EffectModelGrowUpdateA(uint32_t task);
void EffectModelGrowUpdateB(uint32_t task);
void EffectModelGrowUpdateC(uint32_t task);
void EffectModelGrowUpdateD(uint32_t task);
void EffectDriftParticleUpdate(uint32_t task);

void EffectModelDrawG(uint32_t task);
void EffectModelDrawH(uint32_t task);
void EffectModelDrawI(uint32_t task);
void EffectModelDrawJ(uint32_t task);
void EffectModelDrawK(uint32_t task);
void EffectDriftParticleDraw(uint32_t task);
