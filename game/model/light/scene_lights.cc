/*
 * Keeps scene lights in a fixed pool: a doubly linked list threads the records in use, and a stack
 * holds the addresses of the free ones. SceneLightPoolInit has to run before the first allocation,
 * because it fills the stack that SceneLightAlloc pops and SceneLightFree pushes. A query walks
 * the list from the head, filters by group, has SceneLightScore write weight and score into the
 * light's own record, ranks by that score and then writes out the winners. Weight and score are
 * thus scratch results of the latest scoring, tied to one target.
 */
#include "game/model/light/scene_lights.h"

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/model/constants.h"
#include "game/model/model_log.h"
#include "game/render/model/model_part_draw.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(SceneLightPool, gSceneLightPool);

namespace {

constexpr int32_t kPicked = 3;

SceneLightPool& Pool() { return *gSceneLightPool; }

// The pool record at `light`, or null when the address is none of them.
SceneLight* PoolRecord(uint32_t light) {
  const uint32_t first = rex::GuestAddressOf(&Pool().records[0]);
  const uint32_t offset = light - first;
  // The first test catches addresses below the pool, for which the unsigned subtraction wraps. The
  // remainder test refuses addresses inside a record: offset 80 is record 1, offset 84 is nothing.
  if (light < first || offset >= sizeof(Pool().records) || offset % sizeof(SceneLight) != 0) return nullptr;
  return rex::GuestPtr<SceneLight>(light);
}

// A freed record still has a valid pool address, so only this walk of the active list can tell a
// second free from a first one.
bool IsActive(uint32_t light) {
  for (uint32_t at = Pool().head; at != 0; at = rex::GuestPtr<SceneLight>(at)->next) {
    if (at == light) return true;
  }
  return false;
}

float FalloffWeight(const SceneLight& light, uint32_t target) {
  const uint16_t flags = light.flags;
  if ((flags & (kSceneLightFalloffLinear | kSceneLightFalloffSquare)) == 0) return 1.0f;
  const LightTarget& at = *rex::GuestPtr<LightTarget>(target);
  // Distance counts from the edge of the target's radius, so it is negative when the light lies
  // inside it. LightTarget begins with its position, which lets its address serve as a vector
  // address.
  const float d = VecDistance(rex::GuestAddressOf(&light.position), target) - static_cast<float>(at.radius);
  const float start = light.falloff_start;
  const float end = light.falloff_end;
  if (d <= start) return 1.0f;
  if (end <= d) return 0.0f;
  // Getting here means start < d < end, so the divisor is positive even for lights whose range is
  // empty or reversed. With start 100, end 300 and d 200, t is 0.5: linear falloff gives 0.5,
  // square gives 1 - 0.25 = 0.75.
  const float t = (d - start) / (end - start);
  if ((flags & kSceneLightFalloffSquare) != 0) return qvr1::gf::NegFma(t, t, -1.0f);
  return 1.0f - t;
}

// Places `light` among the best three by score, highest first; ties keep the earlier.
void Rank(uint32_t (&best)[kPicked], uint32_t light) {
  const float score = rex::GuestPtr<SceneLight>(light)->score;
  for (int32_t i = 0; i < kPicked; ++i) {
    if (best[i] == 0) {
      best[i] = light;
      return;
    }
    if (score > static_cast<float>(rex::GuestPtr<SceneLight>(best[i])->score)) {
      // Shifts from the back so that no entry is overwritten before it is copied. Scores 0.9, 0.5,
      // 0.2 with a new 0.6 become 0.9, 0.6, 0.5, and the 0.2 drops out.
      for (int32_t j = kPicked - 1; j > i; --j) best[j] = best[j - 1];
      best[i] = light;
      return;
    }
  }
}

bool PassesMask(uint16_t flags, uint32_t mask) {
  if (mask == 0 || (flags & kSceneLightGroups) == 0) return true;
  return (flags & mask) != 0;
}

// Entry k of the set for the chosen light; entry 3 serves as the scratch vector
// of a point light's direction (it is written last).
void WriteEntry(SceneLightSet& out, int32_t k, const SceneLight& light, uint32_t target) {
  Vec4& direction = out.direction[k];
  if (light.type == kSceneLightDirectional) {
    direction = light.direction;
  } else {
    const uint32_t scratch = rex::GuestAddressOf(&out.direction[kPicked]);
    VecSubTo(scratch, target, rex::GuestAddressOf(&light.position));
    VecNormalizeTo(rex::GuestAddressOf(&direction), scratch);  // a zero vector leaves the entry alone
  }
  // Clears the w of 1.0 that a directional light's vector brings along from allocation.
  direction.w = 0.0f;
  const float weight = light.weight;
  out.colour[k] = {light.colour.x * weight, light.colour.y * weight, light.colour.z * weight, light.colour.w * weight};
}

}  // namespace

float SceneLightLuminance(float r, float g, float b) {
  using qvr1::gf::Fma;
  using namespace qvr1::model;
  return Fma(r, kLumaR, Fma(g, kLumaG, b * kLumaB));
}

void SceneLightPoolInit() {
  SceneLightPool& pool = Pool();
  for (int32_t i = 0; i < kSceneLightCapacity; ++i) pool.free_stack[i] = rex::GuestAddressOf(&pool.records[i]);
  // The count is also the index of the next free address: with 5 lights in use, free_stack[5] is
  // handed out next.
  pool.count = 0;
  pool.head = 0;
  pool.tail = 0;
}
REX_FUNC(SceneLightPoolInit);

uint32_t SceneLightAlloc() {
  SceneLightPool& pool = Pool();
  const int32_t count = pool.count;
  if (count >= kSceneLightCapacity) {
    qvr1::model::Log().error("SceneLightAlloc: all {} scene lights are in use", kSceneLightCapacity);
    return 0;
  }
  const uint32_t address = pool.free_stack[count];
  pool.count = count + 1;
  SceneLight& light = *rex::GuestPtr<SceneLight>(address);
  // Wipes the links and values of the previous use. The new light is directional with no enable
  // bit set, so it scores nothing until its flags are written.
  light = SceneLight{};
  light.position.w = 1.0f;
  light.direction.w = 1.0f;
  // Appending at the tail keeps the list in allocation order, which is what decides between lights
  // of equal score.
  light.prev = pool.tail;
  if (pool.tail) pool.tail->next = address;
  pool.tail = address;
  if (!pool.head) pool.head = address;
  return address;
}
REX_FUNC(SceneLightAlloc);

void SceneLightFree(uint32_t address) {
  SceneLight* light = PoolRecord(address);
  if (light == nullptr || !IsActive(address)) {
    qvr1::model::Log().error("SceneLightFree: {:#x} is no scene light in use", address);
    return;
  }
  SceneLightPool& pool = Pool();
  // Lowered before the push, so the address lands in the slot just vacated: from 5 in use, it goes
  // to free_stack[4] and is the next one allocated.
  pool.count = pool.count - 1;
  if (light->next) {
    light->next->prev = light->prev;
  } else {
    pool.tail = light->prev;
  }
  if (light->prev) {
    light->prev->next = light->next;
  } else {
    pool.head = light->next;
  }
  pool.free_stack[pool.count] = address;
}
REX_FUNC(SceneLightFree);

int32_t SceneLightScore(uint32_t address, uint32_t target) {
  SceneLight& light = *rex::GuestPtr<SceneLight>(address);
  if ((light.flags & kSceneLightEnabled) == 0) return 0;
  const float luminance = SceneLightLuminance(light.colour.x, light.colour.y, light.colour.z);
  if (light.type == kSceneLightDirectional) {
    light.weight = 1.0f;
    light.score = luminance;
    return 1;
  }
  if (light.type != kSceneLightPoint) return 0;
  const float weight = FalloffWeight(light, target);
  light.weight = weight;
  // The score is left at its old value here, so it may be read only after a return of 1.
  if (weight <= 0.0f) return 0;
  light.score = luminance * weight;
  return 1;
}
REX_FUNC(SceneLightScore);

void SceneLightsEvaluate(uint32_t out, uint32_t target, uint32_t mask) {
  uint32_t best[kPicked] = {};
  for (uint32_t at = Pool().head; at != 0; at = rex::GuestPtr<SceneLight>(at)->next) {
    // The mask is cut to 16 bits before it is tested for zero, so 0x10000 filters nothing.
    if (!PassesMask(rex::GuestPtr<SceneLight>(at)->flags, mask & 0xFFFF)) continue;
    if (SceneLightScore(at, target) == 0) continue;
    Rank(best, at);
  }
  SceneLightSet& set = *rex::GuestPtr<SceneLightSet>(out);
  for (int32_t k = 0; k < kPicked; ++k) {
    if (best[k] == 0) {
      // Only the colour of an unfilled entry is cleared; its direction keeps whatever the caller's
      // set held.
      set.colour[k] = {0.0f, 0.0f, 0.0f, 0.0f};
    } else {
      WriteEntry(set, k, *rex::GuestPtr<SceneLight>(best[k]), target);
    }
  }
  set.direction[kPicked] = {0.0f, 0.0f, 0.0f, 1.0f};
  set.colour[kPicked] = *gSceneLightVector;
}
REX_FUNC(SceneLightsEvaluate);
