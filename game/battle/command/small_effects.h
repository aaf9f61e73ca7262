// The small battle effects of the fighter actions: the grow-and-fade model
// flash, a task that shows the camera data's common model at a point while it
// grows or shrinks and fades out, and the kill of every small effect task.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The flash's parameters, copied into its task's work area.
struct GrowFadeParams {
  Vec4 position;                      // +0 drawn at this point of the current matrix's axes
  rex::be<float> colour[3];           // +16 red, green and blue of the global colour
  rex::be<float> alpha;               // +28 its fourth component, kept within 0..1
  rex::be<float> scale;               // +32 drawn only while above 0
  rex::be<float> scale_velocity;      // +36 per unit of time
  rex::be<float> scale_acceleration;  // +40
  rex::be<float> scale_damping;       // +44 the velocity is multiplied by 1 + damping * step
  rex::be<float> alpha_velocity;      // +48
  rex::be<float> alpha_damping;       // +52
  rex::be<float> duration;            // +56 in the battle's time units
  rex::be<float> age;                 // +60 0 at the start
};
REX_CHECK_OFFSET(GrowFadeParams, alpha, 28);
REX_CHECK_OFFSET(GrowFadeParams, duration, 56);
REX_CHECK_SIZE(GrowFadeParams, 64);

// Ends every small battle effect task (group 4, any class bit of 0x40000).
void BattleFxKillAll();
// Starts a grow-and-fade task with a copy of the 64-byte parameters at `params`.
void FighterStartMatrixDraw(uint32_t params);
// The task's update: advances the copy while the battle runs, ends the task
// once its age passes its duration, and draws the model while the scale is
// above 0, leaving the draw state as it found it.
void FxGrowFadeTask(uint32_t task);
