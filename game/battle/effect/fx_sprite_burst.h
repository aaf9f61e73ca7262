// Sprite bursts: sprays of textured, view-facing sprites that fly out from one
// point, speed up or slow down along their flight, fall under gravity, grow or
// shrink, change colour and fade; up to four sprites to a node, all sharing
// one colour, one size and one batch.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFxBurstSpritesPerNode = 4;

// The caller's description of a burst (callers clear 112 bytes before they fill it).
struct FxSpawnAParams {
  Vec4 origin;                  // +0 [position] every sprite starts here
  rex::be<float> lifetime;      // +16 [life] the node's lifetime, 0 none
  rex::be<float> speed;         // +20 start speed
  rex::be<float> acceleration;  // +24 [accel] along each sprite's flight, per unit of time
  rex::be<float> gravity;       // +28
  rex::be<float> size;          // +32
  rex::be<float> size_speed;    // +36
  rex::be<float> size_accel;    // +40
  uint8_t unused_44[4];
  Vec4 colour_a;                   // +48 [color]
  Vec4 colour_b;                   // +64 [colorEnd]
  rex::be<float> life;             // +80 [alpha]
  rex::be<float> life_rate;        // +84 [alphaSpeed]
  rex::be<int16_t> blend;          // +88 [drawMode] row of the blend table
  rex::be<uint16_t> flags;         // +90 [fxFlags]
  rex::be<uint32_t> data_block;    // +92 [resource]
  rex::be<uint32_t> data_param;    // +96 [resourceParam]
  rex::be<int32_t> texture_index;  // +100 [batchArg]
};
REX_CHECK_OFFSET(FxSpawnAParams, colour_a, 48);
REX_CHECK_OFFSET(FxSpawnAParams, life, 80);
REX_CHECK_OFFSET(FxSpawnAParams, texture_index, 100);
REX_CHECK_SIZE(FxSpawnAParams, 104);

// The work area of a sprite-burst node (node +32).
struct FxSpriteBurstWork {
  Vec4 positions[kFxBurstSpritesPerNode];   // +32
  Vec4 velocities[kFxBurstSpritesPerNode];  // +96
  rex::be<int32_t> count;                   // +160 sprites in the node, 1 to 4
  rex::be<float> acceleration;              // +164
  rex::be<float> gravity;                   // +168
  rex::be<float> size;                      // +172
  rex::be<float> size_speed;                // +176
  rex::be<float> size_accel;                // +180
  uint8_t unused_152[8];
  Vec4 colour_a;                   // +192
  Vec4 colour_b;                   // +208
  rex::be<float> life;             // +224
  rex::be<float> life_rate;        // +228
  rex::be<uint32_t> data_block;    // +232
  rex::be<uint32_t> data_param;    // +236
  rex::be<int32_t> texture_index;  // +240
  rex::be<int16_t> blend;          // +244
  rex::be<uint16_t> flags;         // +246
};
REX_CHECK_OFFSET(FxSpriteBurstWork, count, 128);
REX_CHECK_OFFSET(FxSpriteBurstWork, colour_a, 160);
REX_CHECK_OFFSET(FxSpriteBurstWork, flags, 214);

FxSpriteBurstWork& FxSpriteBurstWorkOf(uint32_t node);

// Starts `count` sprites from `params` (direction: the mean flight, 0 = +z;
// spread: the cone in whole units of the random tilt): a node per four sprites
// and one for the rest. A count of 0 or less makes nothing.
void FxSpawnA(int32_t count, uint32_t params, uint32_t direction, float spread);
// The node task: life, growth, flight under acceleration and gravity, then the batch of the node's sprites.
void FxNodeTaskA(uint32_t node);
