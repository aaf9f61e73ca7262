/*
 * Builds the short-lived bursts of the camera effects out of disc, sprite and streak nodes. Each
 * burst takes its position, and the impact also its direction, from the parameter block, fills in
 * a new node's start and end values, and hands the node to CameraNodeOrient once its fields are
 * set. The blast adds the spark burst to its own discs, and the sparks choose their spreads by the
 * mode currently requested. When no node can be created, the burst goes on with fewer parts.
 */
#include "game/battle/camera/camera_bursts.h"

#include "game/battle/battle_log.h"
#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_params.h"
#include "game/battle/camera/camera_random.h"
#include "game/battle/camera/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint16_t kCameraImpactFlags = 0x002C;
constexpr uint16_t kCameraBlastFlags = 0x0008;
constexpr uint16_t kCameraSparkFlags = 0x1048;
constexpr uint16_t kCameraSparkStreakFlags = 0x0048;
constexpr int8_t kCameraBurstDiscTexture = 4;
constexpr int32_t kCameraImpactStreakNodes = 6;
constexpr int32_t kCameraBlastClones = 2;
constexpr int32_t kCameraSparkNodes = 12;
constexpr int32_t kCameraSparkStreakNodes = 8;

void CameraImpactDisc(const Vec4& start, const Vec4& d) {
  const uint32_t disc = CameraNodeCreate(kCameraDiscKind);
  if (disc == 0u) return;
  CameraNode& n = CameraNodeAt(disc);
  n.flags = kCameraImpactFlags;
  n.texture = kCameraBurstDiscTexture;
  n.count = 1;
  n.lifetime = kCameraImpactDiscLifetime;
  n.colour0_start = CameraColour(kCameraImpactColour, 1.0f);
  n.colour0_end = CameraColour(kCameraImpactColour, 0.0f);
  n.disc.position = start;
  n.disc.facing = d;
  n.disc.direction = d;
  n.disc.width_start = kCameraImpactDiscWidth[0];
  n.disc.width_end = kCameraImpactDiscWidth[1];
  n.disc.speed_start = kCameraImpactDiscSpeed;
  n.disc.speed_end = kCameraImpactDiscSpeed;
  CameraNodeOrient(disc);
}

// The next streak axis: the X axis turned one more angle step about Z, carried by the saved D rotation.
void CameraImpactAxis(Vec4& axis) {
  rex::GuestLocal<Vec4> x;
  *x = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
  // This turn adds to the current matrix, which is not reset between calls, so the angle runs on
  // from streak to streak and from node to node. The first streak already gets one step.
  MatrixRotateZ(kCameraImpactAngleStep);
  const uint32_t out = rex::GuestAddressOf(&axis);
  MatrixTransformVector(out, x.address());
  // Swapping brings in the D rotation for the second transform. The swap back matters as much:
  // without it the next angle step would be added to the D rotation.
  MatrixSwapSaved();
  MatrixTransformVector(out, out);
  MatrixSwapSaved();
}

}  // namespace

void CameraModeImpact(uint32_t params) { CameraImpactBurst(params); }

void CameraImpactBurst(uint32_t params) {
  const Vec4 p = CameraParamPosition(params);
  const Vec4 d = CameraParamDirection(params);
  rex::GuestLocal<Vec4> start;
  rex::GuestLocal<Vec4> dir;
  *dir = d;
  *start = p;
  // The burst starts a little behind the hit point, against the direction. With an offset of 2, a
  // direction of (0, 0, 1) and z at 10, it starts at z 8.
  start->x = p.x - d.x * kCameraImpactOffset;
  start->y = p.y - d.y * kCameraImpactOffset;
  start->z = p.z - d.z * kCameraImpactOffset;
  CameraImpactDisc(*start, d);
  MatrixPush(0u);
  rex::GuestLocal<Vec4> forward;
  *forward = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  rex::GuestLocal<Quat> turn;
  QuatFromTwoVectors(turn.address(), forward.address(), dir.address());
  MatrixFromQuat(0u, turn.address(), 0u);
  // Puts the D rotation in the saved slot and leaves the identity current, the state
  // CameraImpactAxis relies on. The streak axes thus fan out in the plane across d; with d along Z
  // they stay in the XY plane.
  MatrixSaveCurrent(gMatrixIdentity.address());
  for (int32_t k = 0; k < kCameraImpactStreakNodes; ++k) {
    const uint32_t node = CameraNodeCreate(kCameraStreakKind);
    // Leaves the loop and not the function, so that the matrix pushed above is still popped.
    if (node == 0u) break;
    CameraNode& n = CameraNodeAt(node);
    n.flags = kCameraImpactFlags;
    n.texture = 0;
    n.count = kCameraStreaks;
    // Drawn once for each node, so its streaks share one lifetime; a fraction of 0.5 gives 1.5
    // times the base.
    n.lifetime = kCameraImpactStreakLifetime * (1.0f + CameraFraction());
    n.colour0_start = n.streak.colour1_start = CameraColour(kCameraImpactColour, kCameraImpactStreakOpacity);
    n.colour0_end = n.streak.colour1_end = CameraColour(kCameraImpactColour, 0.0f);
    for (CameraStreak& s : n.streak.streaks) {
      s.end_a = s.end_b = *start;
      s.speed_a_start = kCameraImpactSpeedA[0];
      s.speed_a_end = kCameraImpactSpeedA[1];
      s.speed_b_start = kCameraImpactSpeedB[0];
      s.speed_b_end = kCameraImpactSpeedB[1];
      s.width_a_start = s.width_a_end = s.width_b_start = s.width_b_end = kCameraImpactStreakWidth;
      CameraImpactAxis(s.axis);
    }
    CameraNodeOrient(node);
  }
  MatrixPop(1);
}

void CameraModeBlast(uint32_t params) {
  const uint32_t first = CameraNodeCreate(kCameraDiscKind);
  if (first != 0u) {
    CameraNode& n = CameraNodeAt(first);
    n.flags = kCameraBlastFlags;
    n.count = 1;
    n.texture = kCameraBurstDiscTexture;
    n.lifetime = kCameraBlastDiscLifetime;
    const float(&c)[4] = kCameraBlastColour;
    n.colour0_start = Vec4{c[0], c[1], c[2], c[3]};
    n.colour0_end = Vec4{c[0], kCameraBlastEndGreen, c[2], 0.0f};
    n.disc.position = CameraParamPosition(params);
    rex::GuestLocal<Vec4> tilt;
    *tilt = Vec4{kCameraBlastTilt[0], kCameraBlastTilt[1], kCameraBlastTilt[2], kCameraBlastTilt[3]};
    const uint32_t facing = rex::GuestAddressOf(&n.disc.facing);
    VecNormalizeTo(facing, gCameraViewDir.address());
    // The colour's first component doubles as the blend weight from the view direction towards the
    // tilt, so changing the blast's red also changes how its disc leans.
    VecLerp(facing, facing, tilt.address(), c[0]);
    // A blend of two unit vectors is shorter than 1: halfway between two perpendicular ones it is
    // about 0.707.
    VecNormalize(facing);
    n.disc.direction = n.disc.facing;
    n.disc.width_start = kCameraBlastWidth[0];
    n.disc.width_end = kCameraBlastWidth[1];
    CameraNodeOrient(first);
    uint32_t last = first;
    for (int32_t k = 0; k < kCameraBlastClones; ++k) {
      // Each clone is made from the one before, so the ratio compounds: with a ratio of 0.5, a
      // start width of 8 is followed by 4 and 2. The first disc is oriented before it is cloned,
      // and the clones are not oriented again here.
      const uint32_t clone = CameraNodeClone(last);
      if (clone == 0u) break;
      CameraNodeAt(clone).disc.width_start = CameraNodeAt(last).disc.width_start * kCameraBlastCloneRatio;
      last = clone;
    }
  }
  // Runs even when no disc could be created.
  CameraSparkBurst(params);
}

void CameraSparkBurst(uint32_t params) {
  // The spreads depend on the global mode request and not on the caller, so a blast too throws
  // sparks only while one of the three spark modes is requested. The first spark mode gives index
  // 0, and the mode three above it is refused.
  const int32_t table = *gCameraModeRequest - kCameraSparkFirstMode;
  if (table < 0 || table >= 3) {
    BattleLog().error("camera: mode {} has no spark spreads; no sparks are thrown", int32_t{*gCameraModeRequest});
    return;
  }
  const float size_spread = kCameraSparkSizeSpread[table];
  const float speed_spread = kCameraSparkSpeedSpread[table];
  const Vec4 p = CameraParamPosition(params);
  // These two constants serve several uses: k is the least sprite size, the end ratio of size and
  // speed, and a streak's b end distance and end speed; c is the least sprite speed and the
  // streaks' start width.
  const float k = kCameraSparkRatio;
  const float c = kCameraSparkBase;
  for (int32_t i = 0; i < kCameraSparkNodes; ++i) {
    const uint32_t node = CameraNodeCreate(kCameraSpriteKind);
    if (node == 0u) break;
    CameraNode& n = CameraNodeAt(node);
    n.texture = 0;
    n.flags = kCameraSparkFlags;
    n.count = kCameraSprites;
    n.colour0_start = CameraColour(kCameraSparkColour, 1.0f);
    n.colour0_end = CameraColour(kCameraSparkColour, 0.0f);
    n.lifetime = CameraFraction() * kCameraSparkLifetimeSpread + kCameraSparkLifetimeBase;
    const float s = CameraFraction() * size_spread + k;
    // Size is written to the first sprite alone, while position, direction and speed are set for
    // each. With k at 0.5, a size of 1.5 ends at 0.75.
    n.sprites[0].size_start = s;
    n.sprites[0].size_end = s * k;
    for (CameraSprite& sprite : n.sprites) {
      sprite.position = p;
      VecRandomDirection(rex::GuestAddressOf(&sprite.direction));
      const float v = CameraFraction() * speed_spread + c;
      sprite.speed_start = v;
      sprite.speed_end = v * k;
    }
    CameraNodeOrient(node);
  }
  for (int32_t i = 0; i < kCameraSparkStreakNodes; ++i) {
    const uint32_t node = CameraNodeCreate(kCameraStreakKind);
    // Ends only the streaks; the sprite nodes made above remain.
    if (node == 0u) break;
    CameraNode& n = CameraNodeAt(node);
    n.texture = 0;
    n.flags = kCameraSparkStreakFlags;
    n.count = kCameraStreaks;
    n.colour0_start = n.streak.colour1_start = CameraColour(kCameraSparkColour, 1.0f);
    n.colour0_end = n.streak.colour1_end = CameraColour(kCameraSparkColour, 0.0f);
    n.lifetime = kCameraSparkStreakLifetime * (1.0f + CameraFraction());
    CameraStreak& first = n.streak.streaks[0];
    first.width_a_start = first.width_b_start = c;
    first.width_a_end = first.width_b_end = kCameraSparkWidthEnd;
    for (CameraStreak& s : n.streak.streaks) {
      // The axis must be drawn first, as both ends are placed along it. With k at 0.25, p.x at 10
      // and the axis (1, 0, 0), end a lies at 11 and end b at 10.25, so the streak starts 0.75
      // long.
      VecRandomDirection(rex::GuestAddressOf(&s.axis));
      s.speed_a_start = kCameraSparkSpeedA;
      s.speed_a_end = 1.0f;
      s.speed_b_start = 1.0f;
      s.speed_b_end = k;
      s.end_a = Vec4{p.x + s.axis.x * 1.0f, p.y + s.axis.y * 1.0f, p.z + s.axis.z * 1.0f, p.w};
      s.end_b = Vec4{p.x + s.axis.x * k, p.y + s.axis.y * k, p.z + s.axis.z * k, p.w};
    }
    CameraNodeOrient(node);
  }
}

REX_FUNC(CameraModeImpact);
REX_FUNC(CameraModeBlast);
REX_FUNC(CameraImpactBurst);
REX_FUNC(CameraSparkBurst);
