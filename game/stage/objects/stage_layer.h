// The stage layer: the glare of a stage variant's light, one effect record
// drawn in draw pass 4. Its update finds the light's screen position, its
// depth and how directly the camera looks at it; its draw fades the glare in
// while the light is on the screen and in front of the camera and out
// otherwise (one step per drawn frame), and draws a glow at the light and four
// flare elements along the line through the screen centre, with the flare
// request of the system work block set for the draw's batches.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The layer's work area (the spawn's 48-byte parameter block is copied over it).
struct StageLayerWork {
  Vec4 light;                  // +0 light position
  rex::be<float> screen_x;     // +16
  rex::be<float> screen_y;     // +20
  rex::be<float> projected_z;  // +24
  rex::be<float> projected_w;  // +28
  rex::be<float> depth;        // +32 projected z / w
  rex::be<float> intensity;    // +36 0.0 to 1.0
  rex::be<float> alignment;    // +40 camera forward . light reference, both normalised
  uint8_t unused_44[4];
};
REX_CHECK_OFFSET(StageLayerWork, screen_x, 16);
REX_CHECK_OFFSET(StageLayerWork, depth, 32);
REX_CHECK_OFFSET(StageLayerWork, intensity, 36);
REX_CHECK_SIZE(StageLayerWork, 48);

inline constexpr uint32_t kStageLayerPriority = 0x90000000;

// Creates the layer's record from the 48-byte block at `block` (light position at +0, intensity at +36).
void StageLayerSpawn(uint32_t block);
void StageLayerUpdate(uint32_t record);
void StageLayerDraw(uint32_t record);
