// The records of the radial line burst: each script context has two line
// sets of up to 128 lines, each line a segment from an inner to an outer
// circle around the set's centre, transparent at its inner end, whose outer
// alpha is its remaining life.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/script/engine/script_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kRadialLineCapacity = 128;
inline constexpr int32_t kRadialLineSetsPerContext = 2;

struct RadialLine {
  Vec4 inner;  // +0 (x, y, 0, 1)
  Vec4 outer;  // +16 (x, y, 0, 1)
  uint8_t unused_32[16];
  Vec4 inner_colour;  // +48 (r, g, b, 0)
  Vec4 outer_colour;  // +64 (r, g, b, life)
  Vec4 fade_step;     // +80 (0, 0, 0, d), added to the outer colour every frame
};
REX_CHECK_OFFSET(RadialLine, inner_colour, 48);
REX_CHECK_OFFSET(RadialLine, outer_colour, 64);
REX_CHECK_OFFSET(RadialLine, outer_colour.w, 76);
REX_CHECK_OFFSET(RadialLine, fade_step, 80);
REX_CHECK_SIZE(RadialLine, 96);

struct RadialLineSet {
  rex::be<uint32_t> frozen;     // +0 non-zero: the lines are neither drawn nor respawned
  rex::be<float> centre_x;      // +4
  rex::be<float> centre_y;      // +8
  rex::be<float> inner_radius;  // +12
  rex::be<float> outer_radius;  // +16
  uint8_t unused_20[12];
  Vec4 colour;             // +32 (r, g, b, 1)
  rex::be<int32_t> count;  // +48 lines in use, 0..128
  uint8_t unused_52[12];
  RadialLine lines[kRadialLineCapacity];  // +64
};
REX_CHECK_OFFSET(RadialLineSet, centre_x, 4);
REX_CHECK_OFFSET(RadialLineSet, inner_radius, 12);
REX_CHECK_OFFSET(RadialLineSet, outer_radius, 16);
REX_CHECK_OFFSET(RadialLineSet, colour, 32);
REX_CHECK_OFFSET(RadialLineSet, count, 48);
REX_CHECK_OFFSET(RadialLineSet, lines, 64);
REX_CHECK_SIZE(RadialLineSet, 12352);

// The two sets of each context, cleared with the context's event data.
using RadialLineSetStorage = RadialLineSet[kScriptContextCount][kRadialLineSetsPerContext];
REX_DECLARE_GLOBAL(RadialLineSetStorage, gRadialLineSets);
