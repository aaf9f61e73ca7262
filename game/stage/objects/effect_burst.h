// The two-part burst: ten thin streaks that shoot out of a point around a
// direction and fade along their length, and a flat disc aimed along a given
// direction that spins, grows, cycles its colours and fades. Form A spawns it
// from a 48-byte block (the last stage hit's event: its contact point and the
// hit triangle's normal), form B from an origin and a direction of fighter code.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

inline constexpr uint32_t kBurstPriority = 0x91000000;

struct BurstStreakWork {
  uint8_t block[48];   // +48 the spawn block; +48 the block's origin
  rex::be<float> age;  // +96
  uint8_t unused_52[12];
  Vec4 start;     // +112
  Vec4 velocity;  // +128
  uint8_t unused_96[32];
};
REX_CHECK_OFFSET(BurstStreakWork, start, 64);
REX_CHECK_SIZE(BurstStreakWork, 128);

struct BurstDiscWork {
  uint8_t block[48];   // +48 the spawn block; +48 the disc's centre
  rex::be<float> age;  // +96
  uint8_t unused_52[12];
  Vec4 colour;              // +112 the centre's r, g, b cycling, alpha fading
  rex::be<float> lifetime;  // +128
  uint8_t unused_84[12];
  Quat aim;  // +144 from +z to the aim direction
  uint8_t unused_112[16];
};
REX_CHECK_OFFSET(BurstDiscWork, lifetime, 80);
REX_CHECK_OFFSET(BurstDiscWork, aim, 96);
REX_CHECK_SIZE(BurstDiscWork, 128);

// Form A: block +0 the origin, +16 the streak direction, +32 the aim record
// (its first word the address of the aim direction). A block without an aim
// record spawns nothing (logged).
void EffectSpawnTwoPart(uint32_t block);
// Form B: the streaks at the direction's own length, the disc aimed along it.
void EffectSpawnTwoPartB(uint32_t origin, uint32_t direction);

void EffectStreakUpdate(uint32_t task);
void EffectStreakDraw(uint32_t task);
void EffectDiscUpdate(uint32_t task);
void EffectDiscDraw(uint32_t task);
