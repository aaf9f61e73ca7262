// A flat image quad of the widgets: one whole image of a data block, drawn at
// a point (centred on it or from its top left corner) at a size scaled by two
// factors, as a positioned draw record built in the frame's draw scratch area,
// queued on the draw list or drawn at once.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/ui/draw_list/positioned_draw.h"

struct FlatQuad {
  uint32_t data, data_param;
  int32_t image;  // the record's texture index
  Vec4 colour;
  float x, y, z;        // z is also the request's depth
  float width, height;  // the image's size in texels
  float scale_x = 1.0f, scale_y = 1.0f;
  bool centred = false;
  uint32_t record_flags = kPositionedHalo;  // the record's flags word (positioned_draw.h); 0 draws the quad alone
};

// Queues the quad; a frame whose scratch area is full skips it (logged by the scratch area).
void FlatQuadQueue(const FlatQuad& quad);
// Draws the quad now (a task that runs after its screen's last draw-list pass); a full scratch area skips it.
void FlatQuadDraw(const FlatQuad& quad);
