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
  uint8_t unknown40[8];
  Vec4 scale;                 // +48
  Vec4 scale_speed;           // +64
  Vec4 colour_a;              // +80
  Vec4 colour_b;              // +96
  rex::be<float> life;        // +112
  rex::be<float> life_rate;   // +116
  rex::be<uint32_t> word120;  // +120 D, E: the model's frame word; F: the first scroll speed's bits
  rex::be<uint32_t> word124;  // +124 E: flags in the high half; F: the second scroll speed's bits
  uint8_t unknown128[4];
  rex::be<int16_t> blend;   // +132 D
  rex::be<uint16_t> flags;  // +134 D
  uint8_t unknown136[2];
  rex::be<uint16_t> flags_f;  // +138 F
};
REX_CHECK_OFFSET(FxModelParams, scale, 48);
REX_CHECK_OFFSET(FxModelParams, life, 112);
REX_CHECK_OFFSET(FxModelParams, blend, 132);
REX_CHECK_OFFSET(FxModelParams, flags_f, 138);
REX_CHECK_SIZE(FxModelParams, 140);

// The work area of a model node (node +32).
struct FxModelWork {
  uint8_t unused32[16];
  Vec4 position;                  // +48
  Vec4 direction;                 // +64
  Vec4 scale;                     // +80
  Vec4 scale_speed;               // +96
  Vec4 colour_a;                  // +112
  Vec4 colour_b;                  // +128
  rex::be<float> life;            // +144
  rex::be<float> life_rate;       // +148
  rex::be<float> scroll_speed_u;  // +152 F
  rex::be<float> scroll_speed_v;  // +156 F
  rex::be<float> scroll_u;        // +160 F, kept in [0, 1]
  rex::be<float> scroll_v;        // +164 F, kept in [0, 1]
  rex::be<float> angle;           // +168 D, E: degrees
  rex::be<float> spin_speed;      // +172 D, E
  rex::be<uint32_t> frame;        // +176 D, E: the model's frame word
  rex::be<int16_t> blend;         // +180 D
  rex::be<uint16_t> flags;        // +182
  rex::be<uint32_t> model;        // +184 D: the common file's model 6
  rex::be<uint32_t> data_block;   // +188 D: the common file's chunk 7
  rex::be<uint32_t> data_param;   // +192 D
};
REX_CHECK_OFFSET(FxModelWork, position, 16);
REX_CHECK_OFFSET(FxModelWork, life, 112);
REX_CHECK_OFFSET(FxModelWork, angle, 136);
REX_CHECK_OFFSET(FxModelWork, data_param, 160);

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
