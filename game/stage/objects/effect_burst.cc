/*
 * Spawns a burst as eleven independent effect tasks, then steps and draws each one until it
 * deletes itself. Both spawn forms reduce their input to a 48-byte block, a start, a direction and
 * an aim, and SpawnBurst copies what the pieces need into their work areas. From then on the
 * update functions advance the ages, and the draw functions work out position, size and spin from
 * the age. The disc's colour is the exception: its update changes it from step to step.
 */
#include "game/stage/objects/effect_burst.h"

#include <array>

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/runtime.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kBurstPass = 2;
constexpr int32_t kBurstStreaks = 10;
constexpr int32_t kBurstSound = 40;
// The size of `block` at the head of both work structs; the age follows directly behind it, so a
// longer copy would run into the other fields.
constexpr uint32_t kBurstBlockBytes = 48;
constexpr uint32_t kBurstAimRecordAt = 32;
constexpr int32_t kBurstRandomHalf = 0x3FFF;
constexpr int32_t kBurstDeviationSteps = 100;
constexpr uint32_t kBurstDrawFlags = 0x812;
constexpr uint64_t kBurstStreakState = (uint64_t{128} << 32) | 105;
constexpr uint64_t kBurstDiscState = 72;
constexpr int32_t kBurstRimPoints = 18;

BurstStreakWork& StreakWork(uint32_t task) { return *rex::GuestPtr<BurstStreakWork>(EffectWorkArea(task)); }
BurstDiscWork& DiscWork(uint32_t task) { return *rex::GuestPtr<BurstDiscWork>(EffectWorkArea(task)); }

// One deviation angle: two draws, a sign flip on a high first draw, then 0..99 steps.
float BurstDeviation(float& sign) {
  // The flip stays in the caller's `sign` and so carries over to the next angle: draws of high,
  // low, high from +1 give the signs -, -, +.
  if (sdk::crt::rand() > kBurstRandomHalf) sign = sign * st::ImageFloat(st::kMinusOne);
  const auto steps = static_cast<float>(sdk::crt::rand() % kBurstDeviationSteps);
  return steps * sign * st::ImageFloat(st::kRandomAngleScale);
}

// The eleven pieces: `block` copied into each, streaks from `start` along `direction`
// (clamped when `clamp`), the disc aimed along `aim`. Stops at a record the list refuses.
void SpawnBurst(uint32_t block, uint32_t start, uint32_t direction, bool clamp, uint32_t aim) {
  float sign = 1.0f;
  rex::GuestLocal<Quat> turn;
  for (int32_t i = 0; i < kBurstStreaks; ++i) {
    const uint32_t task =
        EffectTaskCreate(kBurstPriority, st::kBurstName, 0, rex::GuestAddressOfFunction<&EffectStreakDraw>(),
                         rex::GuestAddressOfFunction<&EffectStreakUpdate>());
    // A refused record ends the whole burst: the streaks already made live on, but no disc follows
    // and no sound plays.
    if (task == 0) return;
    // Separate statements fix the order of the draws; as arguments of one call their order would
    // be left to the compiler.
    const float a1 = BurstDeviation(sign);
    const float a2 = BurstDeviation(sign);
    const float a3 = BurstDeviation(sign);
    QuatFromEuler(turn.address(), a1, a2, a3);
    BurstStreakWork& streak = StreakWork(task);
    // The block's first vector becomes the origin from which EffectStreakDraw measures the tail;
    // both spawn forms pass a `start` equal to it.
    sdk::crt::memcpy(EffectWorkArea(task), block, kBurstBlockBytes);
    streak.age = 0.0f;
    const uint32_t velocity = rex::GuestAddressOf(&streak.velocity);
    VecCopy(rex::GuestAddressOf(&streak.start), start);
    VecCopy(velocity, direction);
    if (clamp) {
      const float length = VecLength(velocity);
      const float least = st::ImageFloat(st::kBurstMinimumSpeed);
      // A length above 1.0 is cut to 1.0, one from `least` to 1.0 stays, and a shorter one gets
      // `least` added to each component. So (0, 3, 4) with length 5 becomes (0, 0.6, 0.8), and a
      // zero direction, which could not be normalised, becomes (least, least, least).
      if (length > 1.0f) {
        VecScaleTo(velocity, velocity, 1.0f / length);
      } else if (length < least) {
        VecAddXYZ(velocity, least, least, least);
      }
    }
    // Turned after the clamp, so the deviation changes where the streak goes but not how fast.
    QuatRotateVec(velocity, velocity, turn.address(), 0);
    EffectRecordSetPasses(task, kBurstPass);
  }
  const uint32_t task =
      EffectTaskCreate(kBurstPriority, st::kBurstName, 0, rex::GuestAddressOfFunction<&EffectDiscDraw>(),
                       rex::GuestAddressOfFunction<&EffectDiscUpdate>());
  if (task == 0) return;
  BurstDiscWork& disc = DiscWork(task);
  sdk::crt::memcpy(EffectWorkArea(task), block, kBurstBlockBytes);
  disc.age = 0.0f;
  // The alpha starts at the same constant that EffectDiscUpdate uses as the ceiling of the other
  // three channels, so a change to it moves both.
  disc.colour = Vec4{0.0f, st::ImageFloat(st::kEffectIdGrowFast), st::ImageFloat(st::kEffectIdRise),
                     st::ImageFloat(st::kEffectIdDarkGrey)};
  disc.lifetime = st::ImageFloat(st::kBurstDiscLife);
  rex::GuestLocal<Vec4> plus_z;
  *plus_z = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  // EffectDiscDraw builds the disc flat across its z axis, so this turn from +z makes its face
  // look along `aim`.
  QuatFromTwoVectors(rex::GuestAddressOf(&disc.aim), plus_z.address(), aim);
  EffectRecordSetPasses(task, kBurstPass);
  if (gEffectWork->no_manager_tasks == 0) EffectSoundPlay(kBurstSound);
}

// The disc's lifetime as its time scale: 1.0 for a lifetime of 0.0.
float DiscScale(const BurstDiscWork& disc) {
  // EffectDiscUpdate and EffectDiscDraw divide by the result, hence the substitute for zero.
  const float lifetime = disc.lifetime;
  return lifetime == 0.0f ? 1.0f : lifetime;
}

}  // namespace

void EffectSpawnTwoPart(uint32_t block) {
  const auto aim_record = rex::Load<uint32_t>(block + kBurstAimRecordAt);
  if (aim_record == 0) {
    rex::log::Get("stage").error("EffectSpawnTwoPart: the block at {:#010x} has no aim record; no burst", block);
    return;
  }
  // The block doubles as the start because its first vector is the origin.
  SpawnBurst(block, block, block + 16, true, rex::Load<uint32_t>(aim_record));
}

void EffectSpawnTwoPartB(uint32_t origin, uint32_t direction) {
  // This block lives only as long as the call, which is enough because SpawnBurst copies it into
  // each task. Its word at +32 stays 0, since the aim goes in as an argument of its own.
  rex::GuestLocal<std::array<uint8_t, kBurstBlockBytes>> block;
  sdk::crt::memset(block.address(), 0, kBurstBlockBytes);
  VecCopy(block.address(), origin);
  // Without the clamp the length of `direction` is the speed: a length of 3 carries the head 3
  // units per unit of age.
  SpawnBurst(block.address(), origin, direction, false, direction);
}

void EffectStreakUpdate(uint32_t task) {
  const float step = EffectTimeStep();
  // A negative step leaves the streak untouched; a step of 0.0 passes but adds no age.
  if (step < 0.0f) return;
  BurstStreakWork& streak = StreakWork(task);
  streak.age = streak.age + step;
  if (streak.age > st::ImageFloat(st::kBurstStreakLife)) EffectTaskDelete(task);
}

void EffectStreakDraw(uint32_t task) {
  BurstStreakWork& streak = StreakWork(task);
  const float age = streak.age;
  rex::GuestLocal<Vec4> head;
  VecScaleTo(head.address(), rex::GuestAddressOf(&streak.velocity), age);
  VecAddTo(head.address(), rex::GuestAddressOf(&streak.start), head.address());
  rex::GuestLocal<Vec4> tail;
  // The head is at start + velocity x age. The tail lies on the line from the origin to the head,
  // at a fraction that itself depends on the age, so it does not stay at the origin.
  VecLerp(tail.address(), EffectWorkArea(task), head.address(), st::ImageFloat(st::kBurstTailFactor) * age);
  MatrixPush(0);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{1.0f, 1.0f, 1.0f, st::ImageFloat(st::kHalf)};
  PrimBeginKind3(0, kBurstDrawFlags, colour.address(), kBurstStreakState);
  PrimVertexColor(head.address(), colour.address());
  // One local serves both ends, so its alpha may change only after the head vertex has been handed
  // over; the difference makes the fade along the line.
  colour->w = st::ImageFloat(st::kEffectIdGrowFast);
  PrimVertexColor(tail.address(), colour.address());
  PrimFlush();
  MatrixPop(1);
}

void EffectDiscUpdate(uint32_t task) {
  const float step = EffectTimeStep();
  if (step < 0.0f) return;
  BurstDiscWork& disc = DiscWork(task);
  const float d = DiscScale(disc);
  const float r = st::ImageFloat(st::kHitTolerance) * step;
  const float top = st::ImageFloat(st::kEffectIdDarkGrey);
  // Each channel climbs on its own and one exactly at `top` stays. With a top of 0.5, for example,
  // 0.48 + 0.04 gives 0.52 and restarts at 0.0.
  for (rex::be<float>* channel : {&disc.colour.x, &disc.colour.y, &disc.colour.z}) {
    const float v = *channel + r;
    *channel = v > top ? 0.0f : v;  // dropped, not wrapped
  }
  disc.age = disc.age + step;
  disc.colour.w = disc.colour.w - st::ImageFloat(st::kEffectIdRise) / d;  // once per update, whatever the step
  // An age equal to the lifetime is not yet deleted; with a nonzero lifetime t is then 1.0 in
  // EffectDiscDraw and the rim's alpha 0.0.
  if (disc.lifetime < disc.age) EffectTaskDelete(task);
}

void EffectDiscDraw(uint32_t task) {
  BurstDiscWork& disc = DiscWork(task);
  const float age = disc.age;
  const float t = age / DiscScale(disc);
  // Grows in a straight line from the base radius at t = 0 to base x (1 + growth) at t = 1.
  const float radius =
      st::ImageFloat(st::kBurstDiscRadius) * qvr1::gf::Fma(t, st::ImageFloat(st::kBurstDiscGrowth), 1.0f);
  // A young disc is shifted along its own axis until kBurstLiftAge. Rim and centre share this z,
  // which keeps the disc flat.
  const float z = age < st::ImageFloat(st::kBurstLiftAge) ? st::ImageFloat(st::kEffectIdOffsetB) : 0.0f;
  rex::GuestLocal<Vec4> base;
  *base = Vec4{radius, 0.0f, z, 1.0f};
  rex::GuestLocal<std::array<Vec4, kBurstRimPoints>> rim;
  rex::GuestLocal<Quat> turn;
  const float step_angle = st::ImageFloat(st::kBurstRimAngle);
  for (int32_t i = 0; i < kBurstRimPoints; ++i) {
    const uint32_t point = rex::GuestAddressOf(&(*rim)[i]);
    // Each point is turned afresh from `base` and not from its predecessor, so rounding does not
    // add up around the rim.
    QuatFromEuler(turn.address(), 0.0f, 0.0f, static_cast<float>(i) * step_angle);
    QuatRotateVec(point, base.address(), turn.address(), 0);
    rex::GuestPtr<Vec4>(point)->w = 1.0f;
  }
  rex::GuestLocal<Vec4> centre;
  *centre = Vec4{0.0f, 0.0f, z, 1.0f};
  MatrixPush(0);
  MatrixRotateQuat(rex::GuestAddressOf(&disc.aim), EffectWorkArea(task));
  // The spin comes after the aim, so the disc turns about its own z axis and not the world's.
  MatrixRotateZ(st::ImageFloat(st::kBurstSpinRate) * age);
  const uint32_t centre_colour = rex::GuestAddressOf(&disc.colour);
  // The rim takes the complement of the centre's colour: (0.2, 0.5, 0.1) gives (0.8, 0.5, 0.9).
  // Its alpha follows the age, whereas the centre's falls by a fixed amount per update.
  rex::GuestLocal<Vec4> rim_colour;
  *rim_colour = Vec4{1.0f - disc.colour.x, 1.0f - disc.colour.y, 1.0f - disc.colour.z,
                     st::ImageFloat(st::kBurstMinimumSpeed) * (1.0f - t)};
  PrimBeginKind7(1, kBurstDrawFlags, 0, -1, kBurstDiscState, 0);
  for (int32_t i = 0; i < kBurstRimPoints; ++i) {
    // The modulo joins point 17 to point 0, so the 18 triangles close the disc.
    const int32_t next = (i + 1) % kBurstRimPoints;
    PrimVertexColor(rex::GuestAddressOf(&(*rim)[i]), rim_colour.address());
    PrimVertexColor(centre.address(), centre_colour);
    PrimVertexColor(rex::GuestAddressOf(&(*rim)[next]), rim_colour.address());
  }
  PrimFlush();
  MatrixPop(1);
}

REX_FUNC_AT(EffectSpawnTwoPart, 0x820B4908);
REX_FUNC_AT(EffectSpawnTwoPartB, 0x820B4BC0);
REX_FUNC_AT(EffectStreakUpdate, 0x820B3CD8);
REX_FUNC_AT(EffectStreakDraw, 0x820B3D18);
REX_FUNC_AT(EffectDiscUpdate, 0x820B3E00);
REX_FUNC_AT(EffectDiscDraw, 0x820B3EB0);
