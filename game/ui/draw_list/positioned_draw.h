// Positioned draw requests: one textured quad whose placement (position,
// scale, angle) and look (texture entry, render state, colour, texture
// rectangle) follow two key tracks, a frame track of ShapeFrameKey records and
// a part track of ShapePartKey records. A request evaluates both tracks at their
// times into a record of the frame's draw scratch area and queues it on the
// draw list at the position's depth; the list draws it in one of three styles.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "rex/base/byte_order.h"

inline constexpr uint32_t kPositionedGradient = 0x4;  // gradient strip
inline constexpr uint32_t kPositionedHalo = 0x2;      // halo copies (axis-aligned style only)

// Evaluates the tracks at their times (a time past length - 1 is taken as
// length - 1), builds the record in the draw scratch area and queues it at the
// position's z. `image` is the sheet's image entry (ShapeEntry): its corners
// give the quad's extent around its position before scaling, and its frame and
// part key counts bound the walks of the position and appearance tracks. The
// optional pointers (0 = none): appearance_override replaces the texture
// index, render state and texture rectangle; position_offset adds to x, y, z;
// colour_scale multiplies the colour; scale_pair multiplies the two scales. A
// request of image 0 draws nothing; one is dropped (logged) when the scratch
// area is full or a track does not reach the time within its length and its
// image's keys.
void DrawListAddByPosition(uint32_t image, uint32_t position_track, float position_time, float position_length,
                           uint32_t appearance_track, float appearance_time, float appearance_length,
                           uint32_t appearance_override, uint32_t position_offset, uint32_t flags,
                           uint32_t colour_scale, uint32_t scale_pair);
// The draw function of a request: selects the data block current at request
// time and draws the quad as a gradient strip (flag 0x4), a rotated strip (an
// angle other than 0) or an axis-aligned rectangle with optional halo copies.
void DrawListPositionedDraw(uint32_t record, uint32_t unused);
// Gives a record filled by hand the corners of a sheet's image and the texture rectangle of its part key.
void PositionedDrawSetQuad(PositionedDrawRecord& r, const ShapeEntry& image, const ShapePartKey& look);
