/*
 * Fits the limbs of an already posed fighter to the stage surface. Each call first ramps the
 * contact weights, then takes the limbs in table order: it asks the stage for the surface height,
 * derives a target height for the end node and passes that to a limb solver. The solvers read and
 * change the model's poses and world matrices, so the world matrices must be computed beforehand,
 * as the pose task does.
 */
#include "game/battle/fighter/pose/ground_contact.h"

#include "game/battle/battle_log.h"
#include "game/battle/fighter/pose/limb_solvers.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/model/instance/model_instance.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fc = qvr1::fighter;
using fc::ImageFloat;

enum class LimbSolver { kAim, kSolveShared, kSolveKept };

// The slot is independent of the solving order: the limb solved first uses weight 4. The lift is
// what ImageFloat looks up, not the height itself.
struct ContactLimb {
  int32_t point;  // the reference point and bone table entry of the end node
  uint32_t lift;  // the height above the surface at which the end rests
  int32_t slot;   // the contact weight
  LimbSolver solver;
};

// The limbs in the order they are solved; the first one's solve refreshes the
// reference points the others are asked under.
constexpr ContactLimb kContactLimbs[kFighterContactLimbs] = {
    {2, fc::kContactLiftFirst, 4, LimbSolver::kAim},
    {12, fc::kContactLiftSecond, 0, LimbSolver::kSolveShared},
    {13, fc::kContactLiftSecond, 1, LimbSolver::kSolveShared},
    {14, fc::kContactLiftThird, 2, LimbSolver::kSolveKept},
    {15, fc::kContactLiftThird, 3, LimbSolver::kSolveKept},
};
constexpr int16_t kContactQueryTag = -1;

// Bends one limb toward the surface under its reference point.
void ContactSolveLimb(FighterWork& f, const ContactLimb& limb, ContactQuery& query, uint32_t query_address) {
  const ModelInstance& model = InstanceAt(f.model_instance);
  const int32_t bone = rex::GuestPtr<rex::be<int16_t>>(f.bone_source)[limb.point];
  if (bone < 0 || bone >= model.node_count) {
    BattleLog().error("battle: fighter {}'s limb at point {} names node {}, which its model lacks; not solved",
                      int32_t{f.player_index}, limb.point, bone);
    return;
  }
  const Matrix44& world = model.world.get()[bone];
  rex::GuestLocal<Vec4> p;
  *p = Vec4{world.m[12], world.m[13], world.m[14], world.m[15]};
  query.point = limb.point;
  const Vec4& at = f.ref_points[limb.point];
  // The query takes the reference point's stage position, because p is relative to the fighter's
  // root.
  const float h = CallSceneModule<kModuleEffectStageFighterUpdate>(float{at.x}, float{at.z}, query_address);
  if (limb.solver == LimbSolver::kSolveShared) gEffectWork->flags = gEffectWork->flags & ~fc::kStageQueryOnceFlag;
  // Subtracting the root height brings the target into model space: surface 0, rest height 1, root
  // at 3 and no contact lift give -2.
  const float t = ((h + ImageFloat(limb.lift)) - float{f.position.y}) + float{f.contact_lift};
  const float y = p->y;
  const float w = f.contact_weights[limb.slot];
  if (t > y) {
    p->y = t;
  } else if (w > 0.0f) {
    // The weight sets how much of the gap is closed: y 5, t 1 and weight 0.25 give 4.
    p->y = y - (y - t) * w;
  } else {
    // With no weight, an end on or above its target keeps the animated pose.
    return;
  }
  if (limb.solver == LimbSolver::kAim) {
    PoseAimGrandparent(f.model_instance, bone, p.address());
  } else {
    PoseSolveLimb(f.model_instance, bone, p.address(), limb.solver == LimbSolver::kSolveKept ? 1 : 0);
  }
}

}  // namespace

void FighterSolveContacts(uint32_t fighter) {
  FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  const float s = float{work->time_step} * ImageFloat(fc::kContactWeightRamp);
  for (int32_t k = 0; k < kFighterContactLimbs; ++k) {
    float w = f.contact_weight_on[k] == 0 ? float{f.contact_weights[k]} - s : float{f.contact_weights[k]} + s;
    if (w < 0.0f) {
      w = 0.0f;
    } else if (w > 1.0f) {
      w = 1.0f;
    }
    f.contact_weights[k] = w;
  }
  // The weights have already advanced here, so they keep ramping even while the fighter has no
  // model.
  if (f.model_instance == 0u || f.bone_source == 0u) return;
  rex::GuestLocal<ContactQuery> query;
  query->fighter = fighter;
  query->tag = kContactQueryTag;
  for (const ContactLimb& limb : kContactLimbs) {
    ContactSolveLimb(f, limb, *query, query.address());
    // This refresh runs even if the aim was refused, and before the next limb's query reads its
    // point.
    if (limb.solver == LimbSolver::kAim) FighterUpdateRefPoints(fighter, kEveryRefPoint);
  }
}

REX_FUNC(FighterSolveContacts);
