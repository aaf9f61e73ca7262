/*
 * Keeps a small pool of particles in the player's record and runs it with one task. While the
 * record is not frozen, ParticleAuraTask counts frames, emits on every kParticleEmitPeriod-th and
 * updates the pool; it draws in either case. Positions are stored relative to reference point 0
 * and added back when drawn, so the particles follow the fighter. A graceful end swaps the task's
 * update for ParticleAuraEndTask, which no longer emits and ends the task once `live` is 0. That
 * count must match the number of slots whose life is not 0.
 */
#include "game/battle/aura/aura_particles.h"

#include <cstring>

#include "game/battle/aura/aura_files.h"
#include "game/battle/aura/aura_records.h"
#include "game/battle/aura/constants.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

constexpr int32_t kPoint2 = 2;

ScenePlayerRecord& RecordOf(const ParticleAuraWork& w) { return gScenePlayers->players[w.player & 1u]; }

// The points are read through the stored address at each use, so they must stay valid for as long
// as the particle task runs.
const Vec4& PointOf(const ScenePlayerRecord& r, int32_t k) { return rex::GuestPtr<Vec4>(r.points)[k]; }

float Wrapped(float value) { return value < 0.0f ? value + 1.0f : value > 1.0f ? value - 1.0f : value; }

}  // namespace

void ScenePlayerStartTask(int32_t player, uint32_t variant, uint32_t points, uint32_t camera) {
  ScenePlayerRecord* r = ScenePlayerAt(player, "the particle aura");
  if (r == nullptr) return;
  // Has to come before the memset, which clears the task word and with it the way to the old task.
  if (r->particle_task != 0u) TaskKill(r->particle_task);
  r->presence = r->presence | kAuraPresentParticles;
  // Clears every field from particle_word up to but not including burst, so the order of the
  // record's fields matters: a field placed between the two is lost at each start.
  std::memset(reinterpret_cast<uint8_t*>(r) + offsetof(ScenePlayerRecord, particle_word), 0,
              offsetof(ScenePlayerRecord, burst) - offsetof(ScenePlayerRecord, particle_word));
  r->particle_word = 1u;
  r->points = points;
  if (points == 0u)
    BattleLog().error("aura: the particle aura of player {} follows no points; it emits nothing", player);
  if (camera == 0u) BattleLog().error("aura: the particle aura of player {} faces no camera; it emits nothing", player);
  const uint32_t task =
      BattleTaskCreate(rex::GuestAddressOfFunction<&ParticleAuraTask>(), kAuraEffectTask, kParticleAuraName);
  if (task == 0u) return;
  r->particle_task = task;
  ParticleAuraWork& w = ParticleAuraWorkOf(task);
  // The work starts from zeros, so `live` agrees with the slots just cleared.
  w = ParticleAuraWork{};
  w.player = static_cast<uint32_t>(player);
  // Checked here because ParticleAuraDraw indexes the colour table with it unchecked.
  w.variant = ParticleColourChecked(variant);
  w.scroll[2] = kParticleScrollStart;
  w.camera = camera;
  r->particle_state = kAuraParticlesRunning;
}

void ScenePlayerKillTask(int32_t player, uint32_t how) {
  ScenePlayerRecord* r = ScenePlayerAt(player, "the particle aura's end");
  if (r == nullptr) return;
  if (how == 1u) {
    if (r->particle_task != 0u) TaskKill(r->particle_task);
    r->particle_task = 0u;
    r->particle_state = kAuraParticlesNone;
    return;
  }
  // Only a running aura can be told to end, so a second graceful stop changes nothing.
  if (r->particle_state == kAuraParticlesNone || r->particle_state == kAuraParticlesEnding) return;
  if (r->particle_task != 0u) {
    rex::GuestPtr<TaskRecord>(r->particle_task)->update = rex::GuestAddressOfFunction<&ParticleAuraEndTask>();
  }
  r->particle_state = kAuraParticlesEnding;
}

void ParticleAuraTask(uint32_t task) {
  ParticleAuraWork& w = ParticleAuraWorkOf(task);
  const ScenePlayerRecord& r = RecordOf(w);
  if (r.freeze == 0) {
    w.frames = w.frames + 1u;
    // The count is raised first, so with a period of 8 the first boxes appear on the 8th unfrozen
    // frame. Three boxes every 8 frames, each gone after 26, make at most 12 live, below the limit
    // of 15.
    if (w.frames % kParticleEmitPeriod == 0u && r.mode != kAuraModeNoEmission) {
      for (const float p : kParticleEmit) ParticleAuraEmit(task, p);
    }
    // Runs after the emission, so a new particle is already moved and at age 1 when first drawn.
    ParticleAuraUpdate(task);
  }
  ParticleAuraDraw(task);
}

void ParticleAuraEndTask(uint32_t task) {
  ParticleAuraWork& w = ParticleAuraWorkOf(task);
  ScenePlayerRecord& r = RecordOf(w);
  if (r.freeze == 0) ParticleAuraUpdate(task);
  ParticleAuraDraw(task);
  // Updates are skipped during a freeze, so `live` cannot fall and the end waits until the freeze
  // is over.
  if (w.live != 0u) return;
  r.particle_state = kAuraParticlesNone;
  r.particle_task = 0u;
  TaskKill(task);
}

void ParticleAuraEmit(uint32_t task, float p) {
  ParticleAuraWork& w = ParticleAuraWorkOf(task);
  ScenePlayerRecord& r = RecordOf(w);
  // Points and camera are addresses used below; with either at 0 nothing is emitted.
  if (w.live >= kParticleMostLive || r.points == 0u || w.camera == 0u) return;
  // The lowest of points 0-11, then every point within the band above it.
  float low = kParticleLowStart;
  for (int32_t k = 0; k < kParticlesLowPoints; ++k) {
    const float y = PointOf(r, k).y;
    if (y < low) low = y;
  }
  // The leftmost and rightmost of them in the camera's view.
  int32_t left = -1;
  int32_t right = -1;
  if (MatrixPush(0) == 0) return;  // logged by the stack
  CameraApplyView(w.camera);
  float left_x = kParticleLeftStart;
  float right_x = kParticleRightStart;
  rex::GuestLocal<Vec4> seen;
  for (int32_t k = 0; k < kParticlesLowPoints; ++k) {
    // Written as a negated less-than, which also passes over a point whose height is not a number.
    if (!(PointOf(r, k).y < low + kParticleLowBand)) continue;
    MatrixTransformPoint(seen.address(), rex::GuestAddressOf(&PointOf(r, k)));
    // The comparison uses view space, but only the index is kept; the position below is worked out
    // from the world points. A single point in the band becomes both left and right, and the box
    // then starts exactly there.
    if (seen->x < left_x) left_x = seen->x, left = k;
    if (seen->x > right_x) right_x = seen->x, right = k;
  }
  MatrixPop(1);
  if (left < 0 || right < 0) return;  // no point in the band: nothing to stand on
  AuraParticle* slot = nullptr;
  for (AuraParticle& particle : r.particles) {
    if (particle.life == 0) {
      slot = &particle;
      break;
    }
  }
  if (slot == nullptr) return;
  // Raised only once a slot is certain, so the early returns above leave the count matching the
  // pool.
  w.live = w.live + 1u;
  // A negative p picks one of 256 evenly spaced fractions.
  const float frac = p >= 0.0f ? p : static_cast<float>(sdk::crt::rand() & 0xFF) * kParticleRandomScale;
  const Vec4& l = PointOf(r, left);
  const Vec4& rr = PointOf(r, right);
  const Vec4& p0 = PointOf(r, 0);
  const Vec4& p2 = PointOf(r, kPoint2);
  // Fraction 0 is the rightmost point and 1 the leftmost: with left x 2, right x 6 and fraction
  // 0.25 the result is (2 - 6) * 0.25 + 6 = 5.
  const float x = qvr1::gf::Fma(l.x - rr.x, frac, rr.x);
  const float z = qvr1::gf::Fma(l.z - rr.z, frac, rr.z);
  AuraParticle& a = *slot;
  a.position[0] = x - p0.x;
  a.position[1] = low - p0.y;
  a.position[2] = z - p0.z;
  a.top = p2.y + kParticleSize - p0.y;
  float side = (p - kParticleSideMiddle) * kParticleSideScale * kParticleEmit[0];
  if (side > 0.0f) side = side * kParticleSideOut;
  a.speed[0] = side;
  a.speed[2] = side;
  // The vertical speed is a share of the height from point 0 to point 2, plus a part that grows
  // with the gauge.
  a.speed[1] = qvr1::gf::Fma(p2.y - p0.y, kParticleGrowth, r.gauge * kParticleGaugeRise);
  a.width = kParticleSize;
  a.height = kParticleSize;
  a.fade = 0.0f;
  a.age = 0;
  // A life other than 0 takes the slot; until then the update and the draw pass it over.
  a.life = kParticleLife;
  a.variant = static_cast<uint8_t>(w.variant & 0xFFu);
}

void ParticleAuraUpdate(uint32_t task) {
  ParticleAuraWork& w = ParticleAuraWorkOf(task);
  ScenePlayerRecord& r = RecordOf(w);
  for (AuraParticle& a : r.particles) {
    if (a.life == 0) continue;
    a.age = static_cast<uint8_t>(a.age + 1);
    // With a life of 26 a particle is drawn at ages 1 to 25, and its 26th update frees the slot.
    if (a.age >= a.life) {
      w.live = w.live - 1u;
      a.age = 0;
      a.life = 0;
      continue;
    }
    for (const int axis : {0, 2}) {
      // A positive speed moves the particle toward 0, the axis through point 0, from either side:
      // with speed 0.1, -0.3 becomes -0.2 and 0.3 becomes 0.2.
      a.position[axis] = a.position[axis] < 0.0f ? a.position[axis] + a.speed[axis] : a.position[axis] - a.speed[axis];
      a.speed[axis] = a.speed[axis] + kParticleGrowth;
    }
    a.position[1] = a.position[1] + a.speed[1];
    a.speed[1] = a.speed[1] + kParticleRiseChange;
    a.width = a.width - kParticleShrink;
    a.height = a.height + kParticleStretch;
    // kParticleShrink is both the width lost a frame and the fade-in step, so changing it for one
    // changes the other. kParticleStretch is shared in the same way by the height here and the
    // alpha in the draw.
    a.fade = a.age < kParticleFadeInAge ? a.fade + kParticleShrink : a.fade - kParticleFadeOut;
  }
  w.scroll[0] = Wrapped(w.scroll[2]);
  w.scroll[1] = Wrapped(w.scroll[3]);
}

void ParticleAuraDraw(uint32_t task) {
  const ParticleAuraWork& w = ParticleAuraWorkOf(task);
  const ScenePlayerRecord& r = RecordOf(w);
  const uint32_t package = gAuraFiles->particle_package;
  // A refused package, or no points or camera, leaves nothing to draw with.
  if (w.live == 0u || r.mode == kAuraModeHideAll || r.hide != 0 || package == 0u || r.points == 0u || w.camera == 0u) {
    return;
  }
  // The boxes are given in world positions, so they are drawn under an identity matrix instead of
  // what the stack holds.
  if (MatrixPush(gMatrixIdentity.address()) == 0) return;  // logged by the stack
  *gDrawAuxFlag = 0u;                                      // no screen-fixed sprites
  TaskSetCurrentData(package, kParticleDataParameter);
  DrawSwapStateFlag(0, 1);
  rex::GuestLocal<Vec4> rect;
  *rect = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  PrimBeginKind5(1, kParticleDrawFlags, 0, rect.address(), 0, kParticleRenderState, 0);
  struct Box {
    Vec4 at, toward, centre, size, colour;
  };
  rex::GuestLocal<Box> box;
  Box& b = *box;
  const uint32_t eye = rex::GuestAddressOf(&rex::GuestPtr<CameraRecord>(w.camera)->eye);
  const Vec4& p0 = PointOf(r, 0);
  // The colour comes from the task's variant, not the particle's own, so ScenePlayerSetObjectWord
  // recolours particles already in flight.
  const float* rgb = kParticleColours[w.variant];
  for (const AuraParticle& a : r.particles) {
    if (a.life == 0) continue;
    b.at = Vec4{p0.x + a.position[0], p0.y + a.position[1], p0.z + a.position[2], 1.0f};
    VecSubTo(rex::GuestAddressOf(&b.toward), eye, rex::GuestAddressOf(&b.at));
    VecNormalize(rex::GuestAddressOf(&b.toward));
    // Moves the box kParticleSize toward the eye; the same constant is the starting width and
    // height.
    VecScaleTo(rex::GuestAddressOf(&b.toward), rex::GuestAddressOf(&b.toward), kParticleSize);
    VecAddTo(rex::GuestAddressOf(&b.centre), rex::GuestAddressOf(&b.at), rex::GuestAddressOf(&b.toward));
    b.size = Vec4{a.width, a.height, 0.0f, 0.0f};
    // The share of life left: a life of 26 at age 13 gives 0.5. The alpha also scales with the
    // gauge, so at gauge 0 the particles live on but cannot be seen.
    const float left = static_cast<float>(a.life - a.age) / static_cast<float>(a.life);
    const float alpha = left * (r.gauge * kParticleGaugeAlpha) * a.fade * kParticleStretch;
    b.colour = Vec4{rgb[0], rgb[1], rgb[2], alpha};
    PrimBoxEx(rex::GuestAddressOf(&b.centre), rex::GuestAddressOf(&b.size), rex::GuestAddressOf(&b.colour));
  }
  MatrixPop(1);
  PrimFlush();
  DrawSwapStateFlag(0, 0);
}

REX_FUNC(ScenePlayerStartTask);
REX_FUNC(ScenePlayerKillTask);
REX_FUNC(ParticleAuraTask);
REX_FUNC(ParticleAuraEndTask);
REX_FUNC(ParticleAuraEmit);
REX_FUNC(ParticleAuraUpdate);
REX_FUNC(ParticleAuraDraw);
