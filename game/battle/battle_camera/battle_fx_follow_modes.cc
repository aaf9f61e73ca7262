/*
 * Computes the follow camera's eye, target and view angle for one unpaused frame from the two
 * fighters' focus points. Both modes begin with FollowSetup, which yields the midpoint, the flat
 * axis between the fighters and a vector whose y sign tells which side the camera is on, and both
 * finish through FollowPlace. The frame mode takes the first of five places that no stage wall
 * blocks, while the side mode works from the press biases. Results are blended with the record's
 * previous values, so the record itself carries the motion.
 */
#include "game/battle/battle_camera/battle_fx_follow_modes.h"

#include <algorithm>
#include <array>

#include "game/battle/battle_camera/battle_fx_event_modes.h"
#include "game/battle/battle_camera/camera_values.h"
#include "game/battle/battle_camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(BattleFxFollowModeTable, gBattleFxFollowModes);

namespace {

constexpr int32_t kFollowRecord = 1;
constexpr int32_t kAvoidSteps = 5;

CameraRecord& Follow() {
  return *rex::GuestPtr<CameraRecord>(rex::GuestAddressOf(BattleFxWork().camera_records[kFollowRecord]));
}
// The vector must lie in guest memory, which is why the scratch vectors here are GuestLocal
// objects.
uint32_t Addr(const Vec4& v) { return rex::GuestAddressOf(&v); }

// What both modes start from: the midpoint M of the focus points, the axis A
// between them and C = A x the camera's horizontal line of sight.
struct FollowFrame {
  Vec4 m, a, c;
};

void FollowSetup(FollowFrame& f) {
  BattleWork& w = BattleFxWork();
  // Has to be saved before FollowPlace overwrites the eye.
  w.follow_eye_prev = Follow().eye;
  const uint32_t f0 = Addr(w.camera_anchors[0]);
  const uint32_t f1 = Addr(w.camera_anchors[1]);
  VecLerp(Addr(f.m), f0, f1, BattleFxImageFloat(kMidpointAddress));
  VecSubTo(Addr(f.a), f1, f0);
  f.a.y = 0.0f;
  rex::GuestLocal<Vec4> sight;
  VecSubTo(sight.address(), Addr(Follow().target), Addr(Follow().eye));
  sight->y = 0.0f;
  // Both inputs are flat, so only y can be non-zero and its sign is the side. With A = (2, 0, 0),
  // a sight of (0, 0, -3) gives +6 and (0, 0, 3) gives -6.
  VecCross(Addr(f.c), Addr(f.a), sight.address());
}

void FollowPlace(const Vec4& eye, const Vec4& target) {
  CameraRecord& c = Follow();
  c.target = target;
  c.eye = eye;
  c.flags = c.flags | kCameraOrientationStale;
}

// `v` turned about the vertical axis by `angle` radians.
void TurnY(uint32_t v, float angle) {
  MatrixSaveCurrent(gMatrixIdentity.address());
  MatrixRotateY(angle);
  MatrixTransformVector(v, v);
  MatrixRestoreSaved();
}

// The candidate eye of avoidance step k, and whether a stage wall blocks it.
bool AvoidCandidate(const FollowFrame& f, const Vec4& p, int32_t k, Vec4& eye) {
  // Entry 0 is not an address to load; step 0 skips the turn below.
  static constexpr std::array<uint32_t, kAvoidSteps> kAngles = {0u, kAvoidAngle1Address, kAvoidAngle2Address,
                                                                kAvoidAngle3Address, kAvoidAngle4Address};
  rex::GuestLocal<Vec4> a;
  *a = f.a;
  float l = VecLength(a.address());
  // The distance grows with the fighters' separation, by one rule for the straight view, one for
  // steps 1 and 2 and one for steps 3 and 4.
  if (k == 0) {
    l = l + BattleFxImageFloat(kAvoidNearAddAddress);
  } else if (k <= 2) {
    l = l * BattleFxImageFloat(kAvoidScaleAddress) + BattleFxImageFloat(kAvoidScaleAddAddress);
  } else {
    l = l + BattleFxImageFloat(kAvoidFarAddAddress);
  }
  // This minimum also keeps the rise below from going negative, since the same length is
  // subtracted there.
  l = std::max(l, BattleFxImageFloat(kAvoidMinLengthAddress));
  rex::GuestLocal<Vec4> d;
  VecScaleTo(d.address(), Addr(p), l);
  d->y = (l - BattleFxImageFloat(kAvoidMinLengthAddress)) * BattleFxImageFloat(kAvoidRiseAddress) +
         (k == 0 ? BattleFxImageFloat(kMidpointAddress) : BattleFxImageFloat(kAvoidNearAddAddress));
  if (k > 0) TurnY(d.address(), BattleFxImageFloat(kAngles[k]) * BattleFxImageFloat(kDegreesToRadiansAddress));
  rex::GuestLocal<Vec4> e;
  VecAddTo(e.address(), Addr(f.m), d.address());
  eye = *e;
  rex::GuestLocal<Vec4> u;
  VecSubTo(u.address(), e.address(), Addr(f.m));
  VecNormalize(u.address());
  rex::GuestLocal<Vec4> from;
  rex::GuestLocal<Vec4> to;
  // The tested line starts from the midpoint offset against the eye's direction and extends to at
  // least the reach constant, so a wall behind a close eye can count too.
  VecScaleTo(from.address(), u.address(), -BattleFxImageFloat(kAimLimitAddress));
  VecAdd(from.address(), Addr(f.m));
  VecScaleTo(to.address(), u.address(), std::max(l, BattleFxImageFloat(kAvoidReachAddress)));
  VecAdd(to.address(), Addr(f.m));
  const int32_t hits = CallSceneModule<kModuleEffectPartsUpdateC>(from.address(), to.address());
  const uint32_t buffer = rex::Load<uint32_t>(kStageHitsWordAddress);
  for (int32_t i = 0; buffer != 0u && i < hits; ++i) {
    // A surface blocks when its normal does not point along the line: a wall facing the midpoint
    // gives a dot product of -1 and blocks, one facing away gives +1 and is passed over.
    if (!(VecDot(buffer + kStageHitSize * static_cast<uint32_t>(i) + kStageHitNormalAt, u.address()) > 0.0f)) {
      return true;
    }
  }
  return false;
}

}  // namespace

BattleFxFollowModeTable& BattleFxFollowModes() {
  // Position is the mode number: 0 frames both fighters, 1 keeps to the side.
  rex::FillOperationTable<&BattleFxFollowFrame, &BattleFxFollowSide>(gBattleFxFollowModes);
  return *gBattleFxFollowModes;
}

void BattleFxFollowFrame() {
  BattleWork& w = BattleFxWork();
  if (BattlePaused(w)) return;
  rex::GuestLocal<FollowFrame> f;
  FollowSetup(*f);
  const bool following = w.follow_timer > 0.0f;
  // Flipping up with the side keeps the camera where it is when the fighters swap. For A = (2, 0,
  // 0) and a sight towards -z, s is 1 and p points to +z; with A = (-2, 0, 0) both A and s change
  // sign and p is still +z.
  const float s = following && !(f->c.y > 0.0f) ? BattleFxImageFloat(kMinusOneAddress) : 1.0f;
  rex::GuestLocal<Vec4> up;
  *up = Vec4{0.0f, s, 0.0f, 0.0f};
  rex::GuestLocal<Vec4> p;
  VecCross(p.address(), Addr(f->a), up.address());
  p->y = 0.0f;
  p->w = 1.0f;
  VecNormalize(p.address());
  int32_t k = 0;
  rex::GuestLocal<Vec4> candidate;
  // With steps 0 and 1 blocked and 2 clear, the loop ends with k = 2. When all five are blocked it
  // breaks before the increment, so k stays at 4 and the last candidate is used.
  for (int32_t blocked = 0; AvoidCandidate(*f, *p, k, *candidate);) {
    if (++blocked == kAvoidSteps) break;
    ++k;
  }
  // avoid_time measures how long the current step has been held, so a change of step restarts it.
  if (w.avoid_step != k) {
    w.avoid_step = k;
    w.avoid_time = 0.0f;
  }
  w.avoid_time = w.avoid_time + w.time_step;
  rex::GuestLocal<Vec4> eye;
  VecLerp(eye.address(), Addr(Follow().eye), candidate.address(),
          following ? BattleFxImageFloat(kFollowEyeBlendAddress) : 1.0f);
  const float ground = CallSceneModule<kModuleEffectStageFighterUpdateB>(float{eye->x}, float{eye->z});
  // The ground test follows the blend, because the blended eye, not the candidate, is the one that
  // must clear the ground.
  if (ground + BattleFxImageFloat(kFollowGroundClearAddress) > eye->y)
    eye->y = ground + BattleFxImageFloat(kFollowGroundClearAddress);
  const float h = BattleFxImageFloat(kMidpointAddress);
  float x = 0.0f;
  if (k == 0) {
    // Measures at the focus point's own height, so the camera's height does not affect the
    // weighting.
    const auto flat = [&eye](const Vec4& focus) {
      rex::GuestLocal<Vec4> e;
      *e = *eye;
      e->y = focus.y;
      return VecDistance(Addr(focus), e.address()) + BattleFxImageFloat(kFollowWeightBiasAddress);
    };
    const float i = flat(w.camera_anchors[0]);
    const float j = flat(w.camera_anchors[1]);
    const float k2 = BattleFxImageFloat(kFollowWeightScaleAddress);
    // Weight 0 is fighter 0 and 1 is fighter 1. With i = 6 and j = 4 the ratio is 1.5 and x is h -
    // 0.5 * k2, which for a positive scale leans towards the further fighter; equal distances give
    // h.
    x = i > j ? h - (i / j - 1.0f) * k2 : h + (j / i - 1.0f) * k2;
    x = std::clamp(x, BattleFxImageFloat(kFollowWeightMinAddress), BattleFxImageFloat(kFollowWeightMaxAddress));
  } else {
    const float lean = s * BattleFxImageFloat(kFollowLeanAddress);
    // Odd and even steps lean towards opposite fighters, and s swaps the two when the camera is on
    // the other side.
    x = k % 2 == 1 ? h + lean : h - lean;
  }
  rex::GuestLocal<Vec4> target;
  VecLerp(target.address(), Addr(w.camera_anchors[0]), Addr(w.camera_anchors[1]), x);
  VecLerp(target.address(), Addr(Follow().target), target.address(),
          following ? BattleFxImageFloat(kFollowTargetBlendAddress) : 1.0f);
  FollowPlace(*eye, *target);
  // Keeping a share of the old angle and adding a constant makes it settle: a keep of 0.5 and an
  // add of 0.3 would approach 0.6. A timer of 0 starts from the default angle instead.
  Follow().view_angle =
      following ? BattleFxViewAngleLimited(Follow().view_angle * BattleFxImageFloat(kFollowAngleKeepAddress) +
                                           BattleFxImageFloat(kFollowAngleAddAddress))
                : BattleFxImageFloat(kDefaultViewAngleAddress);
}

void BattleFxFollowSide() {
  BattleWork& w = BattleFxWork();
  if (BattlePaused(w)) return;
  rex::GuestLocal<FollowFrame> f;
  FollowSetup(*f);
  float s = f->c.y > 0.0f ? 1.0f : BattleFxImageFloat(kMinusOneAddress);
  rex::GuestLocal<Vec4> up;
  *up = Vec4{0.0f, s, 0.0f, 1.0f};
  rex::GuestLocal<Vec4> p;
  VecCross(p.address(), Addr(f->a), up.address());
  p->y = 0.0f;
  const int16_t a = w.fighters[0].press_bias;
  const int16_t b = w.fighters[1].press_bias;
  // `up` has already taken s, so this flip reverses only the turn below and not the side the
  // camera stands on.
  if (a > b) s = -s;
  // Widened to 32 bits because the gap between two 16-bit values can reach 65535. Equal biases
  // give g = 0: no turn, no rise and the minimum reach.
  const float g = static_cast<float>(std::abs(int32_t{a} - int32_t{b})) * BattleFxImageFloat(kSideGapScaleAddress);
  MatrixPush(gMatrixIdentity.address());
  MatrixRotateY(g * s * BattleFxImageFloat(kSideTurnAddress));
  MatrixTransformVector(p.address(), p.address());
  MatrixPop(1);
  VecSetLengthTo(p.address(), p.address(),
                 g * BattleFxImageFloat(kSideReachAddress) + BattleFxImageFloat(kSideMinReachAddress));
  // Added after the length is set, so the rise does not shorten the horizontal reach.
  p->y = p->y + g * BattleFxImageFloat(kSideRiseAddress);
  VecAdd(p.address(), Addr(f->m));
  rex::GuestLocal<Vec4> eye;
  // This mode does not test the follow timer, so it blends from the previous eye even on the first
  // frame.
  VecLerp(eye.address(), Addr(Follow().eye), p.address(), BattleFxImageFloat(kSideEyeBlendAddress));
  rex::GuestLocal<Vec4> target;
  *target = f->m;
  target->y = target->y + 1.0f;
  VecLerp(target.address(), Addr(Follow().target), target.address(), BattleFxImageFloat(kFollowTargetBlendAddress));
  FollowPlace(*eye, *target);
  Follow().view_angle = BattleFxViewAngleLimited(Follow().view_angle * BattleFxImageFloat(kFollowAngleKeepAddress) +
                                                 BattleFxImageFloat(kSideAngleAddAddress));
}

REX_FUNC_AT(BattleFxFollowFrame, 0x820D7F70);
REX_FUNC_AT(BattleFxFollowSide, 0x820D84D0);
