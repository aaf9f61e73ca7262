// Anchored sprites: one textured, view-facing sprite on a fighter's reference
// point (or a fixed point), pulled a set distance toward the view position so
// that it shows in front of the body it belongs to; it grows, changes colour
// and fades like the other sub-effects and follows its anchor every frame.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The caller's block, copied whole into the node's work area.
struct FxSpawnGBlock {
  rex::be<uint32_t> anchor;  // +0 the fighter whose reference point carries the sprite, 0 the fixed point
  rex::be<int32_t> point;    // +4 the reference point
  uint8_t unused_8[8];
  Vec4 fixed_point;           // +16
  rex::be<float> size;        // +32
  rex::be<float> size_speed;  // +36
  rex::be<float> size_accel;  // +40
  rex::be<float> pull;        // +44 toward the view position
  Vec4 colour_a;              // +48
  Vec4 colour_b;              // +64
  rex::be<float> life;        // +80
  rex::be<float> life_rate;   // +84
  uint8_t unused_88[8];
  Vec4 texture_rect;               // +96 the batch's texture rectangle
  rex::be<uint32_t> data_block;    // +112
  rex::be<uint32_t> data_param;    // +116
  rex::be<int32_t> texture_index;  // +120
  rex::be<int16_t> blend;          // +124
  rex::be<uint16_t> flags;         // +126
};
REX_CHECK_OFFSET(FxSpawnGBlock, size, 32);
REX_CHECK_OFFSET(FxSpawnGBlock, texture_rect, 96);
REX_CHECK_OFFSET(FxSpawnGBlock, flags, 126);
REX_CHECK_SIZE(FxSpawnGBlock, 128);

FxSpawnGBlock& FxAnchoredSpriteWorkOf(uint32_t node);

// One sprite from `block` with the node lifetime `lifetime`; the first word is not read.
void FxSpawnG(uint32_t unused, uint32_t block, float lifetime);
void FxNodeTaskG(uint32_t node);
