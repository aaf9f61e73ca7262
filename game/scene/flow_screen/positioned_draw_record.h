// The record of one positioned draw request, as the draw list's positioned
// draw function reads it: the UI services' requests build it from key tracks,
// the flow screen's prompt fills one itself. Declared here, below the UI
// services, because the flow screen writes it.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

struct PositionedDrawRecord {
  rex::be<uint32_t> data;           // +0 gTaskCurData at request time
  rex::be<uint32_t> parameter;      // +4 gTaskCurParam at request time
  rex::be<uint32_t> texture_index;  // +8
  rex::be<uint32_t> flags;          // +12
  uint8_t unused_16[4];             // +16
  rex::be<float> angle;             // +20
  rex::be<uint64_t> render_state;   // +24
  Vec4 colour;                      // +32
  uint8_t unused_48[16];
  Vec4 position;       // +64
  rex::be<float> x0;   // +80 corner x0 x scale x
  rex::be<float> x1;   // +84
  rex::be<float> y0;   // +88 corner y0 x scale y
  rex::be<float> y1;   // +92
  rex::be<float> u_a;  // +96
  rex::be<float> u_b;  // +100
  rex::be<float> v_a;  // +104
  rex::be<float> v_b;  // +108
};
REX_CHECK_OFFSET(PositionedDrawRecord, angle, 20);
REX_CHECK_OFFSET(PositionedDrawRecord, render_state, 24);
REX_CHECK_OFFSET(PositionedDrawRecord, colour, 32);
REX_CHECK_OFFSET(PositionedDrawRecord, position, 64);
REX_CHECK_OFFSET(PositionedDrawRecord, x0, 80);
REX_CHECK_OFFSET(PositionedDrawRecord, u_a, 96);
REX_CHECK_OFFSET(PositionedDrawRecord, v_b, 108);
REX_CHECK_SIZE(PositionedDrawRecord, 112);
