// The scene light pool: 32 directional or point lights that scenes, scripts
// and the battle set-up place in the world, and the query that picks the
// three most important of them for a model's position.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint16_t kSceneLightDirectional = 0;
inline constexpr uint16_t kSceneLightPoint = 1;

inline constexpr uint16_t kSceneLightEnabled = 0x0003;  // either bit enables
inline constexpr uint16_t kSceneLightFalloffLinear = 0x0010;
inline constexpr uint16_t kSceneLightFalloffSquare = 0x0020;  // wins over linear
inline constexpr uint16_t kSceneLightGroups = 0xFF00;         // group bits for mask filtering

// One pool record (80 bytes).
struct SceneLight {
  Vec4 position;                 // +0 w is 1.0 from allocation
  Vec4 direction;                // +16 of directional lights; w is 1.0 from allocation
  Vec4 colour;                   // +32
  rex::be<uint16_t> type;        // +48 0 directional, 1 point, others ignored
  rex::be<uint16_t> flags;       // +50
  rex::be<float> falloff_start;  // +52 full weight up to this distance
  rex::be<float> falloff_end;    // +56 weight 0 from this distance
  rex::be<float> score;          // +60 importance of the last evaluation
  rex::be<float> weight;         // +64 falloff factor of the last evaluation
  rex::gptr<SceneLight> prev;    // +68 active list
  rex::gptr<SceneLight> next;    // +72
  uint8_t unused_76[4];
};
REX_CHECK_OFFSET(SceneLight, type, 48);
REX_CHECK_OFFSET(SceneLight, flags, 50);
REX_CHECK_OFFSET(SceneLight, prev, 68);
REX_CHECK_SIZE(SceneLight, 80);

inline constexpr int32_t kSceneLightCapacity = 32;

struct SceneLightPool {
  SceneLight records[kSceneLightCapacity];
  rex::gptr<SceneLight> free_stack[kSceneLightCapacity];  // free records from index `count` on
  rex::be<int32_t> count;
  rex::gptr<SceneLight> head;
  rex::gptr<SceneLight> tail;
};
REX_CHECK_SIZE(SceneLightPool, 80 * 32 + 4 * 32 + 12);

// The point a light query is made for.
struct LightTarget {
  Vec4 position;
  rex::be<float> radius;  // +16
  rex::be<float> spread;  // +20 a spread some callers give; the query does not read it
};
REX_CHECK_OFFSET(LightTarget, radius, 16);
REX_CHECK_OFFSET(LightTarget, spread, 20);
REX_CHECK_SIZE(LightTarget, 24);

// A light query's result: entries 0-2 the chosen lights, most important first;
// entry 3 the ambient term.
struct SceneLightSet {
  Vec4 direction[4];
  Vec4 colour[4];  // +64
};
REX_CHECK_OFFSET(SceneLightSet, colour, 64);
REX_CHECK_SIZE(SceneLightSet, 128);

// kLumaR * r + kLumaG * g + kLumaB * b in two fused multiply-adds, blue first.
float SceneLightLuminance(float r, float g, float b);

REX_DECLARE_GLOBAL(SceneLightPool, gSceneLightPool);

// Forgets every light (their records are left as they are) and empties the list.
void SceneLightPoolInit();
// A zeroed record with position.w = direction.w = 1.0, appended to the active
// list; 0 (logged) when all 32 are in use.
uint32_t SceneLightAlloc();
// Unlinks the light and returns it to the free records; a light that is not
// in use (freed already, or no pool record) is refused with a logged error.
void SceneLightFree(uint32_t light);
// 1 when the light contributes at the target, with its weight and score
// written; 0 when it is disabled, of an unknown type or falls off to nothing.
int32_t SceneLightScore(uint32_t light, uint32_t target);
// Fills the set `out` with the three best-scoring lights at the target; a
// non-zero 16-bit mask passes the lights of its groups and those of none.
void SceneLightsEvaluate(uint32_t out, uint32_t target, uint32_t mask);
