// Model sub-effects: small models of the common effect file (rings, flashes,
// shells) placed at a point, turned so that one of their axes points along a
// direction, growing or shrinking, tinted and faded. D spins about its x axis
// and comes in bursts of random directions, E spins about its y axis, F
// scrolls its texture two ways and pulses its scale every two units of age.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The caller's description; the tail is read differently by D, E and F.
struct FxModelParams {
  Vec4 position;              // +0
  Vec4 direction;             // +16 D reads it only when asked to
  rex::be<float> lifetime;    // +32 the node's lifetime, 0 none
  rex::be<float> spin_speed;  // +36 degrees per unit of time (D, E)
  uint8_t unused_40[8];
  Vec4 scale;                // +48
  Vec4 scale_speed;          // +64
  Vec4 colour_a;             // +80
  Vec4 colour_b;             // +96
  rex::be<float> life;       // +112
  rex::be<float> life_rate;  // +116
  union {
    rex::be<uint32_t> frame;        // +120 D, E: the model's frame word
    rex::be<float> scroll_speed_u;  // F
  };
  union {
    rex::be<uint32_t> flags_e;      // +124 E: its flags in the high half
    rex::be<float> scroll_speed_v;  // F
  };
  uint8_t unused_128[4];
  rex::be<int16_t> blend;   // +132 D
  rex::be<uint16_t> flags;  // +134 D
  uint8_t unused_136[2];
  rex::be<uint16_t> flags_f;  // +138 F
};
REX_CHECK_OFFSET(FxModelParams, scale, 48);
REX_CHECK_OFFSET(FxModelParams, life, 112);
REX_CHECK_OFFSET(FxModelParams, frame, 120);
REX_CHECK_OFFSET(FxModelParams, flags_e, 124);
REX_CHECK_OFFSET(FxModelParams, blend, 132);
REX_CHECK_OFFSET(FxModelParams, flags_f, 138);
REX_CHECK_SIZE(FxModelParams, 140);

// The work area of a model node (node +32): the sub-effects D, E and F, the
// wave entries' ring and the fading model. Offsets are from the work area.
struct FxModelWork {
  uint8_t unused_0[16];
  Vec4 position;                  // +16
  Vec4 direction;                 // +32 D, E, F
  Vec4 scale;                     // +48
  Vec4 scale_speed;               // +64 per unit of time
  Vec4 colour_a;                  // +80 D, E, F
  Vec4 colour_b;                  // +96 D, E, F
  rex::be<float> life;            // +112 [alpha] the draw's alpha; the node ends below 0
  rex::be<float> life_rate;       // +116 per unit of time
  rex::be<float> scroll_speed_u;  // +120 F, the ring and the fading model
  rex::be<float> scroll_speed_v;  // +124
  rex::be<float> scroll_u;        // +128 kept in [0, 1]
  rex::be<float> scroll_v;        // +132 kept in [0, 1]
  rex::be<float> angle;           // +136 D, E: degrees
  rex::be<float> spin_speed;      // +140 D, E
  rex::be<uint32_t> frame;        // +144 D, E: the model's frame word
  rex::be<int16_t> blend;         // +148 D
  rex::be<uint16_t> flags;        // +150 D, E, F
  rex::be<uint32_t> model;        // +152 0: nothing to draw
  rex::be<uint32_t> data_block;   // +156 the data the model is drawn with
  rex::be<uint32_t> data_param;   // +160
};
REX_CHECK_OFFSET(FxModelWork, position, 16);
REX_CHECK_OFFSET(FxModelWork, direction, 32);
REX_CHECK_OFFSET(FxModelWork, scale, 48);
REX_CHECK_OFFSET(FxModelWork, scale_speed, 64);
REX_CHECK_OFFSET(FxModelWork, colour_a, 80);
REX_CHECK_OFFSET(FxModelWork, life, 112);
REX_CHECK_OFFSET(FxModelWork, scroll_speed_u, 120);
REX_CHECK_OFFSET(FxModelWork, scroll_v, 132);
REX_CHECK_OFFSET(FxModelWork, angle, 136);
REX_CHECK_OFFSET(FxModelWork, blend, 148);
REX_CHECK_OFFSET(FxModelWork, model, 152);
REX_CHECK_OFFSET(FxModelWork, data_param, 160);
REX_CHECK_SIZE(FxModelWork, 164);

FxModelWork& FxModelWorkOf(uint32_t node);

// `count` models (none for 0 or less), each along the params' direction when
// `use_direction` is not 0, else along its own random direction.
void FxSpawnD(int32_t count, uint32_t params, int32_t use_direction);
void FxSpawnE(uint32_t params);
void FxSpawnF(uint32_t params);
// A texture scroll value brought back into 0 to 1 by one step of 1 (exactly 0 and 1 are kept).
float FxScrollWrap(float offset);
void FxNodeTaskD(uint32_t node);
void FxNodeTaskE(uint32_t node);
void FxNodeTaskF(uint32_t node);
