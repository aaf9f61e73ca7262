/*
 * Turns two bones of a fighter's model toward reference point 3 of the opponent. A weight fades
 * the turn in and out with look_on, which FighterMotionStep sets. The first bone takes a tilt
 * only; the second takes a tilt and a yaw, measured after the first has turned, so their order is
 * fixed. The angles are smoothed in the fighter from step to step, and the results go into the
 * pose records, while the world matrices are only read.
 */
#include "game/battle/fighter/pose/fighter_look_at.h"

#include <cmath>

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fc = qvr1::fighter;
using fc::ImageFloat;

constexpr int32_t kLookParentEntry = 1;
constexpr int32_t kLookFirstEntry = 2;
constexpr int32_t kLookSecondEntry = 3;
constexpr int32_t kLookTargetPoint = 3;

// The tilt toward `l` as a ratio of its height to its horizontal distance, within its limits.
float LookTiltRatio(const Vec4& l) {
  // A target 2 up at x = 3, z = 4 has d = 5 and a ratio of 0.4. Straight above or below, d is 0
  // and the height itself is taken, which avoids the division; the limits then apply.
  const float x = l.x;
  const float z = l.z;
  const float d = qvr1::gf::Sqrt(x * x + z * z);
  float r = d > 0.0f ? float{l.y} / d : float{l.y};
  const float lowest = ImageFloat(fc::kLookLowestTilt);
  if (r < lowest) {
    r = lowest;
  } else if (r > 1.0f) {
    r = 1.0f;
  }
  return r;
}

// The bone's pose record turned toward `q` by the weight and its matrix rebuilt.
void LookBlend(PoseEntry& pose, uint32_t q, float w) {
  // The matrix is derived from the rotation, so it is rebuilt after the blend to keep the record
  // consistent.
  const uint32_t rotation = rex::GuestAddressOf(&pose.rotation);
  QuatNlerp(rotation, rotation, q, w);
  MatrixFromQuat(rex::GuestAddressOf(&pose.matrix), rotation, rex::GuestAddressOf(&pose.translation));
}

}  // namespace

void FighterLookAt(uint32_t fighter) {
  FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr || f.model_instance == 0u || f.bone_source == 0u) return;
  const ModelInstance& model = InstanceAt(f.model_instance);
  const auto* bones = rex::GuestPtr<rex::be<int16_t>>(f.bone_source);
  const int32_t parent = bones[kLookParentEntry];
  const int32_t first = bones[kLookFirstEntry];
  const int32_t second = bones[kLookSecondEntry];
  // All three bones are checked before anything is changed, since they index the pose and world
  // arrays below.
  for (const int32_t bone : {parent, first, second}) {
    if (bone < 0 || bone >= model.node_count || model.pose_ptr[bone].address() == 0u) {
      BattleLog().error("battle: fighter {}'s look-at names bone {}, which its model lacks", int32_t{f.player_index},
                        bone);
      return;
    }
  }
  const float s = float{work->time_step} * float{f.motion_speed};
  const float rate = s * ImageFloat(fc::kLookWeightRate);
  float w = f.look_on != 0 ? float{f.look_weight} + rate : float{f.look_weight} - rate;
  // A weight of 0.95 with a rate of 0.1 passes 1 and is held there. The negated tests also turn a
  // NaN into 1.
  if (!(w < 1.0f)) w = 1.0f;
  if (!(w > 0.0f)) w = 0.0f;
  f.look_weight = w;

  const HierNode* nodes = model.model->nodes.get();
  const uint32_t target = rex::GuestAddressOf(&rex::GuestPtr<FighterWork>(f.opponent)->ref_points[kLookTargetPoint]);
  rex::GuestLocal<Matrix44> joint;
  rex::GuestLocal<Vec4> l;
  // Builds the first joint's matrix from the fighter's position and facing, the parent's matrix
  // and the joint's translation, without its rotation. The inverse then brings the target into the
  // joint's own space.
  MatrixSaveCurrent(0);
  MatrixIdentity(0);
  MatrixTranslate(rex::GuestAddressOf(&f.position));
  // The low 16 bits of the facing are read as signed, so 0xC000 counts as -16384, a turn the other
  // way.
  MatrixRotateY(static_cast<float>(static_cast<int16_t>(f.facing & 0xFFFFu)) * ImageFloat(fc::kAngleToRadians));
  MatrixPreMultiply(model.world.address() + static_cast<uint32_t>(parent) * sizeof(Matrix44));
  MatrixTranslate(rex::GuestAddressOf(&nodes[first].translation));
  MatrixGetCurrent(joint.address());
  MatrixInvertOrtho(0);
  MatrixTransformPoint(l.address(), target);
  MatrixRestoreSaved();

  const float b = ImageFloat(fc::kLookTiltSmoothing) * s;
  // Moves the stored tilt a share b toward the new one: from 0.2 toward 0.6 with b = 0.25 gives
  // 0.15 + 0.15 = 0.3. A step of 0 keeps the old tilt.
  f.look_pitch_a = (LookTiltRatio(*l) * ImageFloat(fc::kLookTiltScaleA)) * b + float{f.look_pitch_a} * (1.0f - b);
  rex::GuestLocal<Quat> q;
  QuatFromEuler(q.address(), f.look_pitch_a, 0.0f, 0.0f);
  PoseEntry& pose_a = *model.pose_ptr[first];
  LookBlend(pose_a, q.address(), w);

  // Continues from the first joint with its rotation as just blended, so the second bone covers
  // only what is left of the turn.
  MatrixSaveCurrent(joint.address());
  MatrixRotateQuat(rex::GuestAddressOf(&pose_a.rotation), rex::GuestAddressOf(&nodes[second].translation));
  MatrixInvertOrtho(0);
  MatrixTransformPoint(l.address(), target);
  MatrixRestoreSaved();

  float yaw = qvr1::gf::Single(std::atan2(static_cast<double>(float{l->x}), static_cast<double>(float{l->z})));
  // The unclamped yaw is compared here. When it differs too much from the stored one, the stored
  // yaw is kept for this step, while the tilt below still follows.
  if (std::fabs(float{f.look_yaw} - yaw) < ImageFloat(fc::kLookLargestTurn)) {
    const float lowest = ImageFloat(fc::kLookLowestYaw);
    const float highest = ImageFloat(fc::kLookHighestYaw);
    if (yaw < lowest) {
      yaw = lowest;
    } else if (yaw > highest) {
      yaw = highest;
    }
    const float c = ImageFloat(fc::kLookYawSmoothing) * s;
    f.look_yaw = (1.0f - c) * float{f.look_yaw} + c * yaw;
  }
  f.look_pitch_b = (LookTiltRatio(*l) * ImageFloat(fc::kLookTiltScaleB)) * b + float{f.look_pitch_b} * (1.0f - b);
  QuatFromEuler(q.address(), f.look_pitch_b, f.look_yaw, 0.0f);
  LookBlend(*model.pose_ptr[second], q.address(), w);
}

REX_FUNC(FighterLookAt);
