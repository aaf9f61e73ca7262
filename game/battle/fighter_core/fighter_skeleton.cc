/*
 * Carries the root motion of a posed model over to the fighter's position, rebuilds the model's
 * world matrices and derives the reference points from them. Facing, distance and the floor query
 * read those stored points, so they are only as fresh as the last update. Facings are 16-bit angle
 * words that wrap at a full turn, converted to radians for the matrix work. That work uses a
 * shared current matrix, which the functions here save first and restore afterwards.
 */
#include "game/battle/fighter_core/fighter_skeleton.h"

#include <cmath>

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/pose/world_walk.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::fighter::ImageFloat;

// The stage's query record: the fighter, its reference point and an end mark.
struct StageFighterQuery {
  rex::be<uint32_t> fighter;
  rex::be<int32_t> point;
  rex::be<int16_t> end;
  uint8_t pad[2];
};
constexpr int16_t kStageQueryEnd = -1;
// Half a turn in angle words; XOR with it reverses a direction, as 0x2000 becomes 0xA000.
constexpr uint32_t kHalfTurn = 0x8000;

FighterWork& SkeletonFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

// The low 16 bits of an angle word as a signed angle.
int16_t SkeletonAngle(uint32_t word) { return static_cast<int16_t>(word & 0xFFFFu); }

float FacingRadians(const FighterWork& f) {
  return static_cast<float>(SkeletonAngle(f.facing)) * ImageFloat(qvr1::fighter::kAngleToRadians);
}

// `in` turned about the vertical axis by `angle` radians into `out` (may be the same).
void SkeletonTurn(uint32_t out, uint32_t in, float angle) {
  // The rotation is built from identity in the shared current matrix, so the caller's matrix is
  // saved around it.
  MatrixSaveCurrent(0);
  MatrixIdentity(0);
  MatrixRotateY(angle);
  MatrixTransformVector(out, in);
  MatrixRestoreSaved();
}

}  // namespace

void FighterTurnByAngle(uint32_t out, uint32_t in, uint32_t angle) {
  SkeletonTurn(out, in, static_cast<float>(SkeletonAngle(angle)) * ImageFloat(qvr1::fighter::kAngleToRadians));
}

int16_t FighterAngleOf(float x, float z) {
  const float radians = qvr1::gf::Single(std::atan2(static_cast<double>(x), static_cast<double>(z)));
  // The cast to 16 bits wraps at half a turn: 32768 units become -32768, which is the same
  // direction.
  return static_cast<int16_t>(qvr1::gf::ToInt32Saturating(radians * ImageFloat(qvr1::fighter::kRadiansToAngle)));
}

PoseEntry* FighterRootPose(uint32_t fighter) {
  const FighterWork& f = SkeletonFighter(fighter);
  if (f.model_instance == 0u) {
    BattleLog().error("battle: fighter {} has no model", int32_t{f.player_index});
    return nullptr;
  }
  const ModelInstance& model = InstanceAt(f.model_instance);
  const int32_t root = model.base_node;
  // The index is checked before pose_ptr is read with it, and a node without a pose counts as no
  // root.
  if (root < 0 || root >= model.node_count || model.pose_ptr[root].address() == 0u) {
    BattleLog().error("battle: the model of fighter {} has no root node", int32_t{f.player_index});
    return nullptr;
  }
  return model.pose_ptr[root].get();
}

void FighterUpdateSkeleton(uint32_t fighter) {
  FighterWork& f = SkeletonFighter(fighter);
  PoseEntry* root = FighterRootPose(fighter);
  if (root == nullptr) return;
  // A reference into the pose itself: clearing its components below changes what the world
  // matrices are built from.
  Vec4& t = root->translation;
  rex::GuestLocal<Vec4> v;
  // Root motion is relative to the model, while the position is in the world, so it is turned by
  // the facing first. At facing 0x8000 a root offset of z = 2 moves the fighter by about -2. The
  // copy also keeps the original values once t is changed.
  SkeletonTurn(v.address(), rex::GuestAddressOf(&t), FacingRadians(f));
  const uint32_t flags = f.root_motion_flags;
  if ((flags & kRootMotionMoveXZ) != 0u) {
    f.position.x = f.position.x + v->x;
    f.position.z = f.position.z + v->z;
    // The offset now lives in the position; left in the root as well, it would be counted twice in
    // the reference points.
    t.x = 0.0f;
    t.z = 0.0f;
  }
  if ((flags & kRootMotionMoveY) != 0u) {
    f.position.y = f.position.y + v->y;
    t.y = 0.0f;
  }
  if ((flags & kRootMotionLift) != 0u) {
    f.position.y = (v->y + ImageFloat(qvr1::fighter::kRootLiftOffset)) + f.position.y;
    t.y = ImageFloat(qvr1::fighter::kRootLiftHeight);
  }
  // Tested last, so the character's root height overrides whatever the earlier flags left in t.y.
  if ((flags & kRootMotionHeight) != 0u) t.y = rex::Load<float>(f.character_row + kCharParamsRootHeight);
  const uint32_t matrix = rex::GuestAddressOf(&root->matrix);
  // Writes the changed translation back into the root's matrix. This must precede
  // ModelComputeWorld, and the reference points must follow it, since they read the world matrices
  // and the new position.
  MatrixSaveCurrent(matrix);
  MatrixSetTranslation(rex::GuestAddressOf(&t));
  MatrixGetCurrent(matrix);
  MatrixRestoreSaved();
  ModelComputeWorld(f.model_instance);
  FighterUpdateRefPoints(fighter, kEveryRefPoint);
}

void FighterUpdateRefPoints(uint32_t fighter, int32_t mask) {
  FighterWork& f = SkeletonFighter(fighter);
  if (f.model_instance == 0u || f.bone_source == 0u) return;
  const ModelInstance& model = InstanceAt(f.model_instance);
  const float angle = FacingRadians(f);
  const auto* bones = rex::GuestPtr<rex::be<int16_t>>(f.bone_source);
  for (int32_t i = 0; i < kFighterRefPointCount; ++i) {
    // The unsigned cast lets kEveryRefPoint (-1) shift as all ones. A mask of 0x3 updates points 0
    // and 1; points not selected keep their old values.
    if ((static_cast<uint32_t>(mask) >> i & 1u) == 0u) continue;
    const int32_t bone = bones[i];
    if (bone < 0 || bone >= model.node_count) {
      BattleLog().error("battle: reference point {} of fighter {} names node {}, which its model lacks", i,
                        int32_t{f.player_index}, bone);
      continue;
    }
    const uint32_t point = rex::GuestAddressOf(&f.ref_points[i]);
    // The world matrices hold neither facing nor position, so the bone's matrix is turned by the
    // facing, its translation taken, and the position added.
    MatrixSaveCurrent(model.world.address() + static_cast<uint32_t>(bone) * sizeof(Matrix44));
    MatrixRotateYPost(angle);
    MatrixGetTranslation(point);
    VecAdd(point, rex::GuestAddressOf(&f.position));
    MatrixRestoreSaved();
  }
}

void FighterUpdateFacing(uint32_t fighter, float rate) {
  FighterWork& f = SkeletonFighter(fighter);
  FighterWork& opponent = SkeletonFighter(f.opponent);
  // A hold point on either fighter stops the turn entirely; facing_delta is not refreshed either.
  if (f.hold_point >= 0 || opponent.hold_point >= 0) return;
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  const bool away = rate < 0.0f;
  const float a = std::fabs(rate);
  const float s = f.motion_speed * work->time_step;
  if (s <= 0.0f) return;
  const float a_less = a - 1.0f;
  // The share of the remaining angle turned now, a * ((a - 1)^2 * (s - 1) + 1). At a = 1 it is 1
  // for any s, a full turn at once; at s = 1 it is just a. With a = 0.5, s = 2 gives 0.625 and s =
  // 0.5 gives 0.4375.
  const float t = a * qvr1::gf::Fma(a_less * a_less, s - 1.0f, qvr1::core::ImageOne());

  const float dx = opponent.ref_points[1].x - f.ref_points[1].x;
  const float dz = opponent.ref_points[1].z - f.ref_points[1].z;
  uint32_t target = static_cast<uint16_t>(FighterAngleOf(dx, dz));
  const int16_t facing = SkeletonAngle(f.facing);
  // Taken before the half-turn flip, so it measures the angle toward the opponent even when the
  // fighter is turning its back.
  f.facing_delta = (target - static_cast<uint32_t>(facing)) & 0xFFFFu;
  if (away) target ^= kHalfTurn;
  if (!(t > 0.0f)) return;

  const float unit = ImageFloat(qvr1::fighter::kAngleToRadians);
  // Narrowing to 16 signed bits picks the shorter way round: from 0x1000 to 0xF000 the difference
  // is 0xE000, read as -8192.
  const int16_t delta = static_cast<int16_t>(target - static_cast<uint32_t>(facing));
  const float step = unit * (static_cast<float>(delta) * t);
  const float turned = qvr1::gf::Fma(static_cast<float>(facing), unit, step);
  if (PoseEntry* root = FighterRootPose(fighter); root != nullptr) {
    rex::GuestLocal<Vec4> before;
    rex::GuestLocal<Vec4> after;
    // Finds how far the root node would swing under the extra step and takes that shift off the
    // position, so the node stays in place while the fighter turns. It needs the old facing, so
    // f.facing is written only afterwards. Without a root pose the fighter still turns, with no
    // position correction.
    SkeletonTurn(before.address(), rex::GuestAddressOf(&root->translation), FacingRadians(f));
    SkeletonTurn(after.address(), before.address(), step);
    VecSub(after.address(), before.address());
    VecSub(rex::GuestAddressOf(&f.position), after.address());
  }
  const int32_t units = qvr1::gf::ToInt32Saturating(turned * ImageFloat(qvr1::fighter::kRadiansToAngle));
  // Wraps into the signed 16-bit range, then sign-extends to the full word: 33000 units are stored
  // as -32536.
  f.facing = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(units)));
}

float FighterDistance() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return 0.0f;
  rex::GuestLocal<Vec4> d;
  VecSubTo(d.address(), rex::GuestAddressOf(&work->fighters[0].ref_points[0]),
           rex::GuestAddressOf(&work->fighters[1].ref_points[0]));
  // Dropping the height before the length is taken makes the distance horizontal.
  d->y = 0.0f;
  return VecLength(d.address());
}

void FighterQueryStage(uint32_t fighter) {
  FighterWork& f = SkeletonFighter(fighter);
  rex::GuestLocal<StageFighterQuery> query;
  *query = StageFighterQuery{fighter, 0, kStageQueryEnd, {0, 0}};
  // Asks at the stored reference point 0, not at f.position, so the points should be up to date
  // before this call.
  f.floor_height = CallSceneModule<kModuleEffectStageFighterUpdate>(float{f.ref_points[0].x}, float{f.ref_points[0].z},
                                                                    query.address());
}

void FighterBlendTowardTarget(uint32_t fighter) {
  FighterWork& f = SkeletonFighter(fighter);
  // Nothing moves while the first glow point is zero.
  if (f.glow_points[0] == 0u) return;
  const FighterWork& opponent = SkeletonFighter(f.opponent);
  rex::GuestLocal<Vec4> d;
  rex::GuestLocal<Vec4> target;
  const uint32_t position = rex::GuestAddressOf(&f.position);
  const uint32_t opponent_position = rex::GuestAddressOf(&opponent.position);
  VecSubTo(d.address(), opponent_position, position);
  d->y = 0.0f;
  VecSetLengthTo(d.address(), d.address(), ImageFloat(qvr1::fighter::kAirKeepDistance));
  // The target lies on the fighter's side of the opponent at the kept distance, and at the
  // opponent's height because d has no y. For a fighter at x = 0, y = 0, an opponent at x = 10, y
  // = 4 and a kept distance of 3, it is x = 7, y = 4; a share of 0.25 then moves the fighter to x
  // = 1.75, y = 1.
  VecSubTo(target.address(), opponent_position, d.address());
  VecLerp(position, position, target.address(), ImageFloat(qvr1::fighter::kAirBlendShare));
}

REX_FUNC(FighterUpdateSkeleton);
REX_FUNC(FighterUpdateRefPoints);
REX_FUNC(FighterUpdateFacing);
REX_FUNC(FighterDistance);
REX_FUNC(FighterQueryStage);
REX_FUNC(FighterBlendTowardTarget);
