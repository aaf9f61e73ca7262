/*
 * Corrects the fighters' positions once the frame's motion has been applied. The pose task calls
 * the distance limit once for the pair, then the height update for each fighter, which goes to the
 * held or the airborne placement. Both measure with the stored reference points, so the distance
 * limit refreshes those of a fighter it moves, while the height update leaves that to the pose
 * task's later refresh.
 */
#include "game/battle/fighter/pose/fighter_placement.h"

#include <cmath>
#include <utility>

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fc = qvr1::fighter;
using fc::ImageFloat;

constexpr int32_t kPlacementClashState = 24;
// In these states the pull, hover and follow steps still run; just the closing least-height clamp
// is skipped.
constexpr int32_t kPlacementNoLeastHeight[] = {14, 18, 19};

FighterWork& PlacedFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

// Both bounds are inclusive. The distance limit asks for 2 to 3 and the airborne height for 1 to
// 3, so phase 1 corrects heights but not distance.
bool PlacementRuleIs(const BattleWork& work, int32_t low, int32_t high) {
  const auto rule = static_cast<int8_t>(work.round_phase);
  return work.script_active == 0 && rule >= low && rule <= high;
}

// The rank of a control state in the distance limit: the lower rank moves.
int32_t DistanceRank(uint8_t state) {
  // State 15 must be tested before the range up to 17, which would give it rank 1; from 22 upward
  // the rank drops back to 1.
  if (state == 3 || state == 6) return 0;
  if (state == 15) return 2;
  if (state <= 17) return 1;
  if (state <= 21) return 2;
  return 1;
}

float PlacementStep(const FighterWork& f, const BattleWork& work) {
  return float{work.time_step} * float{f.motion_speed};
}

bool IsRefPoint(int32_t point) { return point >= 0 && point < kFighterRefPointCount; }

// The held fighter: its point holdPoint on the holder's point holderPoint, the
// offset turned by the holder's facing.
void PlaceHeld(uint32_t fighter) {
  FighterWork& f = PlacedFighter(fighter);
  const FighterWork& holder = PlacedFighter(f.opponent);
  const int32_t own = f.hold_point;
  const int32_t on = f.holder_point;
  if (f.model_instance == 0u || f.bone_source == 0u) {
    BattleLog().error("battle: held fighter {} has no model; left in place", int32_t{f.player_index});
    return;
  }
  if (!IsRefPoint(own) || !IsRefPoint(on)) {
    BattleLog().error("battle: fighter {} is held by points {} and {}, not reference points; left in place",
                      int32_t{f.player_index}, own, on);
    return;
  }
  // The mask wraps the angle at 16 bits: offset -0x4000 on a holder facing 0x1000 gives 0xD000. A
  // full matrix stack below leaves the fighter turned but not moved.
  f.facing = (static_cast<uint32_t>(int32_t{f.hold_facing_offset}) + holder.facing) & 0xFFFFu;
  const int32_t bone = rex::Load<int16_t>(f.bone_source + 2u * static_cast<uint32_t>(own));
  const ModelInstance& model = InstanceAt(f.model_instance);
  const uint32_t bone_matrix = model.world.address() + static_cast<uint32_t>(bone) * sizeof(Matrix44);
  if (MatrixPush(bone_matrix) == 0) {
    BattleLog().error("battle: the matrix stack is full; held fighter {} is not placed this frame",
                      int32_t{f.player_index});
    return;
  }
  rex::GuestLocal<Vec4> p;
  MatrixGetTranslation(p.address());
  // Without this reset the bone's own rotation would turn the offset too, not just the holder's
  // facing.
  MatrixSetCurrent(gMatrixIdentity.address());
  MatrixRotateY(static_cast<float>(static_cast<int16_t>(holder.facing & 0xFFFFu)) * ImageFloat(fc::kAngleToRadians));
  MatrixTransformVector(p.address(), p.address());
  MatrixPop(1);
  // With the holder's point at height 10 and a turned offset of 3, the root goes to 7, which puts
  // the held point on 10.
  VecSubTo(rex::GuestAddressOf(&f.position), rex::GuestAddressOf(&holder.ref_points[on]), p.address());
  f.facing_rate = 0.0f;
}

float ComparedHeight(const FighterWork& f) {
  return f.height_override_on != 0 ? float{f.height_override} : float{f.position.y};
}

// The free airborne fighter's height: pulled down from high up, kept in the
// hover band, following the opponent's height, above its least height.
void PlaceAirborne(uint32_t fighter, const BattleWork& work) {
  FighterWork& f = PlacedFighter(fighter);
  const FighterWork& o = PlacedFighter(f.opponent);
  const float s = PlacementStep(f, work);
  const float g = f.floor_height;
  float e = float{f.position.y} - g;
  const float pull = ImageFloat(fc::kPullHeight);
  if (e > pull) {
    f.position.y = float{f.position.y} - ((e - pull) * s) * ImageFloat(fc::kPullStrength);
    // Measured again so that the hover tests see the pulled height.
    e = float{f.position.y} - g;
  }
  const float step = s * ImageFloat(fc::kHoverSpeed);
  if (e < ImageFloat(fc::kHoverLow) || e > ImageFloat(fc::kHoverHigh)) {
    f.position.y = float{f.position.y} - step;
  } else if (e < ImageFloat(fc::kHoverHeight)) {
    f.position.y = float{f.position.y} + step;
  }
  const float dy = ComparedHeight(o) - ComparedHeight(f);
  rex::GuestLocal<Vec4> a;
  rex::GuestLocal<Vec4> b;
  *a = f.ref_points[0];
  *b = o.ref_points[0];
  // With both heights zeroed, h is the horizontal distance; the closer the fighters are, the
  // smaller the height difference allowed.
  a->y = 0.0f;
  b->y = 0.0f;
  const float h = VecDistance(a.address(), b.address());
  float allowed = h * ImageFloat(fc::kHeightAllowance) - ImageFloat(fc::kHeightAllowanceAtZero);
  if (allowed < 0.0f) allowed = 0.0f;
  if (std::fabs(dy) > allowed) {
    // Just the part beyond the allowance is followed: with 2 allowed, a difference of 5 leaves 3
    // and one of -5 leaves -3.
    const float excess = dy > 0.0f ? dy - allowed : dy + allowed;
    f.position.y = float{f.position.y} + (excess * s) * ImageFloat(fc::kHeightFollowSpeed);
  }
  for (const int32_t state : kPlacementNoLeastHeight) {
    if (f.action_state == state) return;
  }
  // This clamp ignores the time step: a root that is too low is set to the least height at once.
  const float least = ImageFloat(fc::kLeastHeightFactor) * rex::Load<float>(f.character_row + kCharParamsRootHeight);
  if (least > float{f.position.y} - g) f.position.y = g + least;
}

}  // namespace

void FighterLimitDistance() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || !PlacementRuleIs(*work, 2, 3)) return;
  const float d = FighterDistance();
  const float limit = ImageFloat(fc::kMaxDistance);
  if (!(d > limit)) return;
  FighterWork* a = &work->fighters[0];
  FighterWork* b = &work->fighters[1];
  const int32_t rank0 = DistanceRank(a->action_state);
  const int32_t rank1 = DistanceRank(b->action_state);
  // After the swap a has the lower rank, or the ranks are equal. The vector v runs from b to a, so
  // subtracting it draws a toward b.
  if (rank1 < rank0) std::swap(a, b);
  rex::GuestLocal<Vec4> v;
  VecSubTo(v.address(), rex::GuestAddressOf(&a->ref_points[0]), rex::GuestAddressOf(&b->ref_points[0]));
  const uint32_t pa = rex::GuestAddressOf(a);
  const uint32_t pb = rex::GuestAddressOf(b);
  if (rank0 != rank1) {
    // At distance 12 with a limit of 10, the lower rank alone moves the whole 2.
    VecSetLengthTo(v.address(), v.address(), d - limit);
    VecSub(rex::GuestAddressOf(&a->position), v.address());
    FighterUpdateRefPoints(pa, 1);
    return;
  }
  VecSetLengthTo(v.address(), v.address(), (d - limit) * ImageFloat(fc::kDistanceShare));
  VecSub(rex::GuestAddressOf(&a->position), v.address());
  VecAdd(rex::GuestAddressOf(&b->position), v.address());
  FighterUpdateRefPoints(pa, 1);
  FighterUpdateRefPoints(pb, 1);
}

void FighterUpdateHeight(uint32_t fighter) {
  FighterWork& f = PlacedFighter(fighter);
  // A held fighter is placed in any round phase, and even while a script runs.
  if (f.hold_point >= 0) {
    PlaceHeld(fighter);
    return;
  }
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr || !PlacementRuleIs(*work, 1, 3)) return;
  if (f.action_state == kPlacementClashState || f.glow_points[0] == 0) return;
  // The holder keeps its height, since the held fighter is placed against the holder's stored
  // points.
  if (PlacedFighter(f.opponent).hold_point >= 0) return;
  PlaceAirborne(fighter, *work);
}

REX_FUNC(FighterLimitDistance);
REX_FUNC(FighterUpdateHeight);
