// Spawn hooks of stages with their own scenery: the tinted spawn (the default
// lists and a stage vector pair of its own), the tint hook (a pair by
// variant), and the flash hook with its two effects: the flash, a camera-facing
// square on the view axis that lights up at long intervals with sound 43 and
// fades, and the ambient model, one of the variant's models that plays its
// motion once at a random far offset, waits a random while and plays it again
// with one of the sounds 44 to 46.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint32_t kStageHookEffectPriority = 0x83000000;

struct FlashWork {
  rex::be<float> countdown;  // +48 to the next flash
  rex::be<float> intensity;  // +52 0 = no flash
};
REX_CHECK_SIZE(FlashWork, 8);

struct AmbientModelWork {
  rex::be<float> offset_x;  // +48
  rex::be<float> offset_y;  // +52 0
  rex::be<float> offset_z;  // +56
  rex::be<float> offset_w;  // +60 0
  rex::be<float> wait;      // +64
  uint8_t unused_20[12];
};
REX_CHECK_SIZE(AmbientModelWork, 32);

void StageObjectsSpawnTinted();
void StageSpawnHookTint();
void StageSpawnHookFlash();

void EffectFlashSpawn();
void EffectFlashUpdate(uint32_t task);
void EffectFlashDraw(uint32_t task);
// An ambient model of the model slot `slot`.
void EffectAmbientModelSpawn(uint32_t slot);
void EffectAmbientModelUpdate(uint32_t task);
void EffectAmbientModelDraw(uint32_t task);
