/*
 * Runs the three states of a player's camera task: charge, release and trail. The task's first
 * work word holds the address of its CameraPlayer record, through which the states share timers,
 * followed points and the glow node. The charge and trail states create nodes for the last
 * advance, then move the timer on and, if it moved, refresh the points. Release and trail kill the
 * task once the timer passes the end time. The nodes live on without it until the node draw task
 * ages them out.
 */
#include "game/battle/camera/camera_player_states.h"

#include <cmath>
#include <optional>

#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_player.h"
#include "game/battle/camera/camera_player_task.h"
#include "game/battle/camera/camera_random.h"
#include "game/battle/camera/camera_single.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// These numbers only go into a node's key together with the player. They are not the list kinds:
// gather nodes are streaks, while glow and trail nodes are both sprites.
constexpr int32_t kCameraGlowKind = 0;
constexpr int32_t kCameraGatherKind = 1;
constexpr int32_t kCameraTrailKind = 2;
constexpr uint16_t kCameraGatherFlags = 0x002C;
constexpr uint16_t kCameraGlowFlags = 0x0014;
constexpr uint16_t kCameraTrailFlags = 0x0054;
constexpr int32_t kCameraGatherNodes = 2;

CameraPlayer& CameraPlayerOf(uint32_t task) {
  return *rex::GuestPtr<CameraPlayer>(rex::GuestPtr<TaskRecord>(task)->work[0]);
}

// Advances the timer by the battle's time step while the battle runs; true when it moved.
bool CameraPlayerAdvance(CameraPlayer& r) {
  // Set even when the battle is frozen, so both timers become equal and the next call sees that
  // nothing moved. With step 1, a timer of 5 becomes the pair 5 and 6; a pause then leaves 6 and
  // 6.
  r.previous_timer = r.timer;
  const BattleWork* work = BattleWorkGet();
  if (work != nullptr && !BattlePaused(*work) && work->time_step != 0.0f) r.timer = r.timer + work->time_step;
  return r.timer > r.previous_timer;
}

float CameraPlayerStep() {
  const BattleWork* work = BattleWorkGet();
  return work == nullptr ? 0.0f : float{work->time_step};
}

const FighterWork* CameraPlayerFighter(const CameraPlayer& r) {
  return r.fighter == 0u ? nullptr : rex::GuestPtr<FighterWork>(r.fighter);
}

// The followed reference point; the last one kept when the record names none.
Vec4 CameraPlayerPoint(const CameraPlayer& r) {
  const FighterWork* f = CameraPlayerFighter(r);
  const int16_t value = r.value;
  if (f == nullptr || value < 0 || value >= kFighterRefPointCount) return r.point_now;
  return f->ref_points[value];
}

void CameraPlayerFollow(CameraPlayer& r) {
  // The old point has to be saved first. When the record names no valid point, both end up equal
  // and the distance moved is 0.
  r.point_last = r.point_now;
  r.point_now = CameraPlayerPoint(r);
}

// The fighter's character colour, with `opacity` in place of the table's own when given.
Vec4 CameraPlayerColour(const CameraPlayer& r, std::optional<float> opacity = std::nullopt) {
  const FighterWork* f = CameraPlayerFighter(r);
  const int32_t character = f == nullptr ? -1 : int32_t{f->character};
  if (character < 0 || character >= kCameraCharacterColourCount) return Vec4{1.0f, 1.0f, 1.0f, opacity.value_or(1.0f)};
  const float(&c)[4] = kCameraCharacterColours[character];
  return Vec4{c[0], c[1], c[2], opacity.value_or(c[3])};
}

void CameraPlayerEnd(uint32_t task, const CameraPlayer& r) {
  TaskKill(task);
  // The slot comes from the record's place in gCameraPlayer, so `r` must refer to the array
  // element itself and not to a copy.
  gCameraPlayerTask->tasks[&r - gCameraPlayer->players] = 0u;
}

// How far through the trail's time `timer` lies; an end time of 0 or less counts as over.
float CameraTrailProgress(const CameraPlayer& r, float timer) {
  const float end = r.end_time;
  return end > 0.0f ? timer / end : 1.0f;
}

void CameraGatherStreaks(const CameraPlayer& r) {
  const int32_t p = r.player;
  const Vec4 centre = CameraPlayerPoint(r);
  for (int32_t i = 0; i < kCameraGatherNodes; ++i) {
    const uint32_t node = CameraNodeCreate(kCameraStreakKind);
    if (node == 0u) return;
    CameraNode& n = CameraNodeAt(node);
    n.flags = kCameraGatherFlags;
    n.texture = 0;
    n.count = kCameraStreaks;
    n.key = static_cast<int16_t>(CameraPlayerKey(p, kCameraGatherKind));
    n.age = 0.0f;
    n.lifetime = kCameraGatherLifetime;
    n.colour0_start = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
    n.colour0_end = CameraPlayerColour(r, 1.0f);
    n.streak.colour1_start = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    n.streak.colour1_end = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
    // The flags hold kCameraNodeMoveShared but not kCameraNodeOwnSizes, so speeds and widths are
    // read from the first streak only. The ends start at one point and swap speeds over the life,
    // so they draw apart until t 0.5, where the speeds meet, and then close up again.
    CameraStreak& first = n.streak.streaks[0];
    first.speed_a_start = kCameraGatherSpeed[0];
    first.speed_a_end = kCameraGatherSpeed[1];
    first.speed_b_start = kCameraGatherSpeed[1];
    first.speed_b_end = kCameraGatherSpeed[0];
    first.width_a_start = kCameraGatherWidth;
    first.width_a_end = 1.0f;
    first.width_b_start = kCameraGatherWidth;
    first.width_b_end = 1.0f;
    for (CameraStreak& s : n.streak.streaks) {
      VecRandomDirection(rex::GuestAddressOf(&s.axis));
      // The start lies behind the centre as seen along the axis, so positive speeds lead inward:
      // centre x 10, axis (1, 0, 0) and radius 5 start at x 5.
      s.end_a = Vec4{centre.x - s.axis.x * kCameraGatherRadius, centre.y - s.axis.y * kCameraGatherRadius,
                     centre.z - s.axis.z * kCameraGatherRadius, centre.w};
      s.end_b = s.end_a;
    }
    CameraNodeOrient(node);
  }
}

uint32_t CameraGlowCreate(const CameraPlayer& r) {
  const uint32_t node = CameraNodeCreate(kCameraSpriteKind);
  if (node == 0u) return 0u;
  CameraNode& n = CameraNodeAt(node);
  n.flags = kCameraGlowFlags;
  n.texture = 0;
  n.count = kCameraSprites;
  n.key = static_cast<int16_t>(CameraPlayerKey(r.player, kCameraGlowKind));
  n.on_remove = rex::GuestAddressOfFunction<&CameraPlayerGlowRemoved>();
  n.age = 0.0f;
  // The rest of the sequence plus one step: end time 30, timer 10 and step 1 give 21.
  n.lifetime = (r.end_time - r.timer) + CameraPlayerStep();
  n.colour0_start = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  n.colour0_end = CameraPlayerColour(r);
  float ring = kCameraGlowRingSize;
  for (int32_t k = 0; k < kCameraSprites; ++k) {
    CameraSprite& s = n.sprites[k];
    s.position = r.point_now;
    s.direction = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    s.speed_start = 0.0f;
    s.speed_end = 0.0f;
    s.size_end = kCameraGlowEndSize;
    if (k == 0) {
      s.size_start = kCameraGlowCoreSize;
    } else {
      s.size_start = ring;
      ring = ring * kCameraGlowRingRatio;
    }
  }
  CameraNodeOrient(node);
  return node;
}

// Keeps the glow's sprites on the followed point while the record still holds it.
void CameraGlowFollow(const CameraPlayer& r) {
  if (r.glow_node == 0u) return;
  CameraNode& n = CameraNodeAt(r.glow_node);
  // CameraNodeFreeAll runs no callback that would clear the address, so the key is what shows that
  // the block is still this player's glow.
  if (n.key != CameraPlayerKey(r.player, kCameraGlowKind)) return;
  for (int32_t i = 0; i < n.count && i < kCameraSprites; ++i) n.sprites[i].position = r.point_now;
}

// One frame's four trail sprites along the arc from the last point to the current one about the pivot.
void CameraTrailLay(CameraPlayer& r, float u0, float u1) {
  const uint32_t node = CameraNodeCreate(kCameraSpriteKind);
  if (node == 0u) return;
  const float moved = VecDistance(rex::GuestAddressOf(&r.point_now), rex::GuestAddressOf(&r.point_last));
  rex::GuestLocal<Vec4> from;
  rex::GuestLocal<Vec4> to;
  VecSubTo(from.address(), rex::GuestAddressOf(&r.point_last), rex::GuestAddressOf(&r.origin));
  const float length_from = VecNormalize(from.address());
  VecSubTo(to.address(), rex::GuestAddressOf(&r.point_now), rex::GuestAddressOf(&r.origin));
  const float length_to = VecNormalize(to.address());
  const float w0 = r.sweep;
  // The new sweep stays in the record and becomes the next frame's w0, so the sprite width changes
  // gradually between frames.
  r.sweep = (w0 + kCameraSweepBias) * kCameraSweepKeep + kCameraSweepGain * moved;
  const float dw = (r.sweep - w0) * kCameraTrailSpriteStep;
  const float s0 = std::sin(kCameraProfileFrequency * u0);
  const float s1 = std::sin(kCameraProfileFrequency * u1);
  CameraNode& n = CameraNodeAt(node);
  n.texture = 0;
  n.flags = kCameraTrailFlags;
  n.count = kCameraSprites;
  n.lifetime = kCameraTrailLifetime;
  n.key = static_cast<int16_t>(CameraPlayerKey(r.player, kCameraTrailKind));
  n.colour0_start = CameraPlayerColour(r, kCameraTrailOpacity);
  n.colour0_end = CameraPlayerColour(r, 0.0f);
  for (int32_t j = 0; j < kCameraSprites; ++j) {
    const auto step = static_cast<float>(j);
    const float t = step * kCameraTrailSpriteStep;
    const float w = w0 + step * dw;
    CameraSprite& s = n.sprites[j];
    const uint32_t direction = rex::GuestAddressOf(&s.direction);
    VecLerp(direction, from.address(), to.address(), t);
    // Direction and distance from the pivot are blended apart, so the sprites follow an arc: from
    // (2, 0) to (0, 4), t 0.5 gives distance 3, where a straight blend would give about 2.24. The
    // unit vector also stays as the sprite's direction of motion, along the line through the
    // pivot.
    VecNormalize(direction);
    VecScaleTo(rex::GuestAddressOf(&s.position), direction, (1.0f - t) * length_from + t * length_to);
    VecAdd(rex::GuestAddressOf(&s.position), rex::GuestAddressOf(&r.origin));
    s.position.w = 1.0f;
    s.size_start = w;
    s.size_end = w * kCameraTrailSizeRatio;
    s.speed_start = kCameraProfileScale * (s0 + step * (s1 - s0));
    s.speed_end = 0.0f;
  }
  CameraNodeOrient(node);
}

}  // namespace

void CameraPlayerChargeState(uint32_t task) {
  CameraPlayer& r = CameraPlayerOf(task);
  const float timer = r.timer;
  const float previous = r.previous_timer;
  if (timer > previous) {
    if (kCameraGatherStart <= timer && timer < kCameraGatherEnd) CameraGatherStreaks(r);
    // True just in the frame after the timer crosses the start: with a start of 10, the pair 9 and
    // 10 does not count, 10 and 11 does, 11 and 12 does not.
    if (previous <= kCameraGatherStart && kCameraGatherStart < timer) r.glow_node = CameraGlowCreate(r);
  }
  if (!CameraPlayerAdvance(r)) return;
  CameraPlayerFollow(r);
  CameraGlowFollow(r);
}

void CameraPlayerReleaseState(uint32_t task) {
  CameraPlayer& r = CameraPlayerOf(task);
  const bool advanced = CameraPlayerAdvance(r);
  if (r.timer > r.end_time) CameraPlayerEnd(task, r);
  if (advanced) CameraPlayerFollow(r);
}

void CameraPlayerTrailState(uint32_t task) {
  CameraPlayer& r = CameraPlayerOf(task);
  // The trail is laid before advancing, while both timers and both points still describe the same
  // last interval.
  if (r.timer > r.previous_timer)
    CameraTrailLay(r, CameraTrailProgress(r, r.previous_timer), CameraTrailProgress(r, r.timer));
  const bool advanced = CameraPlayerAdvance(r);
  if (r.end_time < r.timer) {
    CameraPlayerEnd(task, r);
    r.phase = 0;
  }
  if (advanced) CameraPlayerFollow(r);
}

void CameraPlayerGlowRemoved(uint32_t node) {
  for (CameraPlayer& r : gCameraPlayer->players) {
    // CameraNodeRemove calls this while the node is still linked; without the clearing, the record
    // would keep the address of a freed block.
    if (r.glow_node == node) r.glow_node = 0u;
  }
  CameraNodeFadeOnRemove(node);
}

REX_FUNC(CameraPlayerChargeState);
REX_FUNC(CameraPlayerReleaseState);
REX_FUNC(CameraPlayerTrailState);
REX_FUNC(CameraPlayerGlowRemoved);
