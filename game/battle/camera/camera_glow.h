// The fighter glow of character 21: two points that follow two named nodes of
// the fighter's model, drawn every frame as camera-facing sprites from the
// camera file's package; a lit point pulses with the glow's clock and trails
// a ring of four shrinking sprites along its direction. The fighter's hide
// byte hides both; its two lit bytes light the points. The points drawn in a
// frame are those computed at the end of the last running frame.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kCameraGlowPoints = 2;
inline constexpr int32_t kCameraGlowFighters = 2;
// The node word of a point whose node the model lacks: the point is skipped.
inline constexpr int16_t kCameraGlowNoNode = -1;

struct CameraGlow {
  Vec4 points[kCameraGlowPoints];             // +0 world positions
  Vec4 previous[kCameraGlowPoints];           // +32 the points of the frame before
  Vec4 directions[kCameraGlowPoints];         // +64 the rings' axes
  Vec4 colour;                                // +96
  uint8_t unused_112[32];                     // +112
  rex::be<uint32_t> fighter;                  // +144 the fighter's FighterWork
  rex::be<int16_t> nodes[kCameraGlowPoints];  // +148 model node of each point
  uint8_t unused_152[2];                      // +152
  uint8_t hide;                               // +154 the fighter's hide byte as last seen
  uint8_t unused_155[5];                      // +155
};
REX_CHECK_OFFSET(CameraGlow, colour, 96);
REX_CHECK_OFFSET(CameraGlow, fighter, 144);
REX_CHECK_OFFSET(CameraGlow, nodes, 148);
REX_CHECK_OFFSET(CameraGlow, hide, 154);
REX_CHECK_SIZE(CameraGlow, 160);

struct CameraGlows {
  CameraGlow fighters[kCameraGlowFighters];
};
REX_DECLARE_GLOBAL(CameraGlows, gCameraGlow);

// Sets up the glow of fighter slot `slot` and creates its task (the camera start, for a fighter of character 21).
void CameraGlowStart(int32_t slot);
// Recomputes the record's points and directions from the model's node matrices.
void CameraGlowUpdate(uint32_t glow);
// The glow task's update function: work word 0 the record, 1 the clock, 2 the clock of the frame before.
void CameraGlowTask(uint32_t task);
