/*
 * Throws out sprites and streaks from a point along a direction, most of it shaped by random
 * draws. The spray builds one sprite node and a chain of clones, and hangs CameraSparkSplit on the
 * first node; when that node is removed, the callback reads its sprites and makes a continuation
 * and smaller sprays from them. The cone works out its streak axes with the matrix stack and a
 * quaternion. All three modes begin with a puff at the position, and running out of nodes just
 * leaves the effect thinner.
 */
#include "game/battle/camera/camera_spray.h"

#include "game/battle/camera/camera_bursts.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_params.h"
#include "game/battle/camera/camera_random.h"
#include "game/battle/camera/camera_single.h"
#include "game/battle/camera/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint16_t kCameraSprayFlags = 0x0054;
constexpr uint16_t kCameraConeFlags = 0x104C;
constexpr int32_t kCameraSprayClones = 5;
constexpr int32_t kCameraConeNodes = 6;

// A list-0 node of four sprites with the spray's flags; 0 when the pool is out.
uint32_t CameraSprayNode(float lifetime, float opacity, const Vec4& end) {
  const uint32_t node = CameraNodeCreate(kCameraSpriteKind);
  if (node == 0u) return 0u;
  CameraNode& n = CameraNodeAt(node);
  n.flags = kCameraSprayFlags;
  n.texture = 0;
  n.count = kCameraSprites;
  n.lifetime = lifetime;
  n.colour0_start = CameraColour(kCameraSprayColour, opacity);
  n.colour0_end = end;
  return node;
}

// Tilts the sprite's direction once more and draws its sizes and speeds.
void CameraSprayDraw(CameraSprite& s, float speed_spread) {
  const uint32_t dir = rex::GuestAddressOf(&s.direction);
  VecRandomTilt(dir, dir, kCameraSprayTiltLimit);
  s.size_start = kCameraSpraySizeStart + CameraFraction() * kCameraSpraySizeSpread;
  s.size_end = kCameraSpraySizeEnd + CameraFraction() * kCameraSpraySizeSpread;
  s.speed_start = kCameraSpraySpeedBase + CameraFraction() * speed_spread;
  s.speed_end = s.speed_start * kCameraSpraySpeedRatio;
}

}  // namespace

void CameraModeSparkSpray(uint32_t params) {
  const Vec4 p = CameraParamPosition(params);
  const Vec4 d = CameraParamDirection(params);
  // The spray starts behind the point: with direction (0, 0, 1) and a back-off of 2, base lies 2
  // below p in z.
  const Vec4 base{p.x - d.x * kCameraSprayBackOff, p.y - d.y * kCameraSprayBackOff, p.z - d.z * kCameraSprayBackOff,
                  p.w};
  CameraPuffAt(p, CameraColour(kCameraSprayColour, kCameraSprayPuffOpacity), kCameraSprayPuffLifetime,
               kCameraSprayPuffSize);
  const uint32_t first = CameraNodeCreate(kCameraSpriteKind);
  if (first == 0u) return;
  CameraNode& n = CameraNodeAt(first);
  n.flags = kCameraSprayFlags;
  n.on_remove = rex::GuestAddressOfFunction<&CameraSparkSplit>();
  n.texture = 0;
  n.count = kCameraSprites;
  n.lifetime = kCameraSprayLifetimeBase * (1.0f + CameraFraction());
  n.colour0_start = CameraColour(kCameraSprayColour, 1.0f);
  n.colour0_end = CameraColour(kCameraSprayColour, kCameraSprayEndOpacity);
  for (CameraSprite& s : n.sprites) {
    s.direction = d;
    CameraSprayDraw(s, kCameraSpraySpeedSpread);
    const float v = s.speed_start;
    // Each sprite starts ahead of base by its own start speed along its tilted direction, so
    // CameraSprayDraw must have filled both before this.
    s.position = Vec4{base.x + s.direction.x * v, base.y + s.direction.y * v, base.z + s.direction.z * v, base.w};
  }
  CameraNodeOrient(first);
  uint32_t last = first;
  // Each clone is made from the one before, not from the first node, so the tilts add up: the
  // first node's directions are one tilt away from d, the fifth clone's six. The spray therefore
  // widens from node to node.
  for (int32_t k = 0; k < kCameraSprayClones; ++k) {
    const uint32_t clone = CameraNodeClone(last);
    if (clone == 0u) break;
    CameraNode& c = CameraNodeAt(clone);
    c.lifetime = kCameraSprayLifetimeBase + CameraFraction() * kCameraSprayLifetimeSpread;
    for (CameraSprite& s : c.sprites) CameraSprayDraw(s, kCameraSprayCloneSpeedSpread);
    last = clone;
  }
}

void CameraSparkSplit(uint32_t node) {
  // The source is read until the last new node is filled, so it must stay intact for the whole
  // call.
  const CameraNode& src = CameraNodeAt(node);
  const float lifetime = src.lifetime;
  const float r = kCameraSprayContinuation;
  const uint32_t cont = CameraSprayNode(lifetime * r, r, CameraColour(kCameraSprayColour, 0.0f));
  // Without a continuation the split below is still tried; a failure there ends the call, and the
  // nodes already made stay.
  if (cont != 0u) {
    CameraNode& a = CameraNodeAt(cont);
    for (int32_t i = 0; i < kCameraSprites; ++i) {
      const CameraSprite& from = src.sprites[i];
      CameraSprite& s = a.sprites[i];
      s.position = from.position;
      s.direction = from.direction;
      // The continuation takes up size and speed where the source was due to end, so the sprite
      // goes on without a jump: an end size of 3 becomes the start size 3.
      s.size_start = from.size_end;
      s.size_end = from.size_end * r;
      s.speed_start = from.speed_end;
    }
    CameraNodeOrient(cont);
  }
  // Each source sprite gets a node of its own with four sprites, so one split can take five nodes,
  // the continuation included.
  for (const CameraSprite& from : src.sprites) {
    const uint32_t sub = CameraNodeCreate(kCameraSpriteKind);
    if (sub == 0u) return;
    CameraNode& b = CameraNodeAt(sub);
    b.flags = kCameraSprayFlags;
    b.texture = 0;
    b.count = kCameraSprites;
    b.lifetime = CameraFraction() * kCameraSplitLifetimeRatio * lifetime;
    b.colour0_start = CameraColour(kCameraSprayColour, kCameraSplitOpacity);
    b.colour0_end = CameraColour(kCameraSplitEndColour, 0.0f);
    const float size = from.size_end;
    const float speed = from.speed_end;
    for (CameraSprite& s : b.sprites) {
      s.position = from.position;
      VecRandomTilt(rex::GuestAddressOf(&s.direction), rex::GuestAddressOf(&from.direction), kCameraSprayTiltLimit);
      // The four sprites share the source's position; a step along their own tilted directions
      // sets them apart from the first frame.
      VecAdd(rex::GuestAddressOf(&s.position), rex::GuestAddressOf(&s.direction));
      s.size_start = size * kCameraSplitSizeRatio[0];
      s.size_end = size * kCameraSplitSizeRatio[1];
      s.speed_start = speed * kCameraSplitSpeedRatio[0];
      s.speed_end = speed * kCameraSplitSpeedRatio[1];
    }
    CameraNodeOrient(sub);
  }
}

void CameraModeStreakCone(uint32_t params) {
  const Vec4 p = CameraParamPosition(params);
  rex::GuestLocal<Vec4> d;
  *d = CameraParamDirection(params);
  rex::GuestLocal<Vec4> x;
  rex::GuestLocal<Vec4> z;
  *x = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
  *z = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  CameraPuffAt(p, CameraColour(kCameraConeColour, kCameraConePuffOpacity), kCameraConePuffLifetime,
               kCameraConePuffSize);
  rex::GuestLocal<Quat> q;
  // This rotation takes +z onto the wanted direction, so the streaks can be laid out around z and
  // turned afterwards.
  QuatFromTwoVectors(q.address(), z.address(), d.address());
  MatrixPush(gMatrixIdentity.address());
  for (int32_t k = 0; k < kCameraConeNodes; ++k) {
    const uint32_t node = CameraNodeCreate(kCameraStreakKind);
    // Leaves the loop rather than the function, so the matrix pushed above is still popped.
    if (node == 0u) break;
    CameraNode& n = CameraNodeAt(node);
    n.flags = kCameraConeFlags;
    n.texture = 0;
    n.count = kCameraStreaks;
    n.lifetime = kCameraConeLifetime;
    n.colour0_start = CameraColour(kCameraConeColour, kCameraConeOpacity[0]);
    n.colour0_end = CameraColour(kCameraConeColour, 0.0f);
    n.streak.colour1_start = CameraColour(kCameraConeColour, kCameraConeOpacity[1]);
    n.streak.colour1_end = CameraColour(kCameraConeColour, 0.0f);
    for (CameraStreak& s : n.streak.streaks) {
      // The roll is not reset between streaks or nodes: each turns on from the last, so rolls of
      // 30 and 40 degrees put the second streak at 70. That carries the streaks around the cone.
      MatrixRotateZ((kCameraConeRollBase + CameraFraction() * kCameraConeRollSpread) * kCameraConeDegree);
      const uint32_t axis = rex::GuestAddressOf(&s.axis);
      MatrixTransformVector(axis, x.address());
      QuatRotateVec(axis, axis, q.address(), 0u);
      // The axis is at right angles to d until this blend leans it forward. A blend of 0.5 with a
      // unit d gives 45 degrees and a length of about 0.71, which is why it is normalised next.
      VecLerp(axis, axis, d.address(), kCameraConeBlend);
      VecNormalize(axis);
      s.width_a_start = s.width_a_end = s.width_b_start = s.width_b_end = kCameraConeWidth;
      s.speed_a_start = kCameraConeSpeedA + CameraFraction() * kCameraConeSpeedASpread;
      const float speed = 1.0f + CameraFraction() * kCameraConeSpeedSpread;
      const float ratio = kCameraConeSpeedRatio;
      s.speed_a_end = speed;
      // The b end runs on from the a end's final speed: with speed 2 and ratio 0.5, a ends at 2
      // and b goes from 1 to 0.5.
      s.speed_b_start = speed * ratio;
      s.speed_b_end = speed * ratio * ratio;
      s.end_a = Vec4{p.x, p.y, p.z, 1.0f};
      const float out = speed * ratio * ratio;
      // The b end starts ahead of p by its own final speed, so the streak has length from the
      // start.
      s.end_b = Vec4{p.x + s.axis.x * out, p.y + s.axis.y * out, p.z + s.axis.z * out, 1.0f};
    }
    CameraNodeOrient(node);
  }
  MatrixPop(1);
}

void CameraModePuffBurst(uint32_t params) {
  const float(&c)[4] = kCameraBurstPuffColour;
  CameraPuffAt(CameraParamPosition(params), Vec4{c[0], c[1], c[2], c[3]}, kCameraBurstPuffLifetime,
               kCameraBurstPuffSize);
  // The burst reads the same params block as the puff, so the block must stay valid through both
  // calls.
  CameraSparkBurst(params);
}

REX_FUNC(CameraModeSparkSpray);
REX_FUNC(CameraModeStreakCone);
REX_FUNC(CameraModePuffBurst);
REX_FUNC(CameraSparkSplit);
