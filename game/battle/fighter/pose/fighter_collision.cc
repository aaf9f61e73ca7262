/*
 * Separates a fighter from its opponent and from the stage by moving positions horizontally. The
 * body step measures how deep pairs of spheres overlap and passes each depth to FighterPushApart,
 * which moves both fighters and refreshes their reference points for the next test. The stage step
 * queries contacts around one reference point and shifts the fighter by their average. The two
 * steps share frame_byte in the battle work: a body push sets it, and the stage step then carries
 * the opponent along.
 */
#include "game/battle/fighter/pose/fighter_collision.h"

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// The sphere the stage query tests against the stage's solid parts.
struct StageProbe {
  // The stage query receives this struct by address, so its layout is fixed. With the centre at
  // offset 0, the probe's address also serves as the centre's address in the distance test.
  Vec4 centre;            // +0
  rex::be<float> radius;  // +16
  rex::be<float> second;  // +20
  uint8_t unused_24[8];
};
REX_CHECK_OFFSET(StageProbe, radius, 16);
REX_CHECK_OFFSET(StageProbe, second, 20);

// One entry of the stage query's contact list.
struct StageContact {
  // The contact list is walked in strides of this struct's size, so the 96 bytes matter as much as
  // the offsets.
  Vec4 point;      // +0
  Vec4 direction;  // +16 the push out of the part (x and z)
  uint8_t unused_32[64];
};
REX_CHECK_OFFSET(StageContact, direction, 16);
REX_CHECK_SIZE(StageContact, 96);

namespace {

namespace fc = qvr1::fighter;
using fc::ImageFloat;

constexpr int32_t kSweepSteps = 8;
constexpr int32_t kBodyContactWeight = 4;

FighterWork& BodyFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
uint32_t BodyAddress(const FighterWork& f) { return rex::GuestAddressOf(&f); }
uint32_t PointAddress(const Vec4& v) { return rex::GuestAddressOf(&v); }

float UpperRadius(const FighterWork& f) { return rex::Load<float>(f.character_row + kCharParamsUpperRadius); }
float LowerRadius(const FighterWork& f) { return rex::Load<float>(f.character_row + kCharParamsLowerRadius); }

// The centre of the fighter's lower body sphere.
void LowerCentre(const FighterWork& f, Vec4& out) {
  out = f.ref_points[1];
  // The drop is a share of the upper radius, not of the lower one; x and z stay those of reference
  // point 1.
  out.y = float{out.y} - UpperRadius(f) * ImageFloat(fc::kLowerSphereDrop);
}

// Positive while two spheres with the summed radius `radii` overlap, and 0 or negative when they
// just touch or are apart. The result is how far each of the two fighters moves, not how far the
// pair parts in total.
float Overlap(float radii, uint32_t a, uint32_t b) {
  return (radii - VecDistance(a, b)) * ImageFloat(fc::kOverlapShare);
}

// The fighter's body point swept along its path of this frame against the
// opponent's centre that `centre` gives; ends at the first sub-step without overlap.
template <typename Centre>
void SweptPush(FighterWork& f, float radii, Centre centre) {
  rex::GuestLocal<Vec4> s;
  rex::GuestLocal<Vec4> o;
  rex::GuestLocal<Vec4> d;
  const float fraction = ImageFloat(fc::kSweepStep);
  for (int32_t i = 1; i <= kSweepSteps; ++i) {
    VecLerp(s.address(), PointAddress(f.ref_points_prev[1]), PointAddress(f.ref_points[1]),
            static_cast<float>(i) * fraction);
    // Read anew in each sub-step, because a push moves the opponent too and refreshes its points.
    centre(*o);
    const float overlap = Overlap(radii, s.address(), o.address());
    // Written as a negation so that a NaN overlap ends the sweep as well.
    if (!(overlap > 0.0f)) return;
    VecSubTo(d.address(), o.address(), s.address());
    FighterPushApart(BodyAddress(f), overlap, d.address());
  }
}

}  // namespace

void FighterPushApart(uint32_t fighter, float amount, uint32_t direction) {
  // Amounts of 0 or below do nothing, so callers can pass the result of Overlap without testing
  // it.
  if (!(amount > 0.0f)) return;
  FighterWork& f = BodyFighter(fighter);
  FighterWork& o = BodyFighter(f.opponent);
  rex::GuestLocal<Vec4> v;
  if (direction != 0u) {
    *v = *rex::GuestPtr<Vec4>(direction);
  } else {
    VecSubTo(v.address(), PointAddress(o.ref_points[0]), PointAddress(f.ref_points[0]));
  }
  // Only the local copy is flattened; the caller's vector stays as it was. Direction (0, 5, 2)
  // with amount 0.2 becomes (0, 0, 0.2), so the fighter's z falls by 0.2 and the opponent's rises
  // by 0.2.
  v->y = 0.0f;
  VecSetLengthTo(v.address(), v.address(), amount);
  VecSub(PointAddress(f.position), v.address());
  VecAdd(PointAddress(o.position), v.address());
  // The sphere tests that follow in the same step read these points, so both sets have to match
  // the moved positions.
  FighterUpdateRefPoints(fighter, kEveryRefPoint);
  FighterUpdateRefPoints(BodyAddress(o), kEveryRefPoint);
  if (BattleWork* work = BattleWorkGet(); work != nullptr) work->frame_byte = 1;
}

void FighterResolveBodyCollision(uint32_t fighter) {
  FighterWork& f = BodyFighter(fighter);
  FighterWork& o = BodyFighter(f.opponent);
  // Done ahead of the early return, so both fighters' points are current even when no sphere is
  // tested.
  FighterUpdateRefPoints(fighter, kEveryRefPoint);
  FighterUpdateRefPoints(BodyAddress(o), kEveryRefPoint);
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr || work->fighters_engaged == 0 || f.hold_point >= 0 || o.hold_point >= 0) return;
  const float growth = ImageFloat(fc::kSphereGrowth);
  // The body contact weights of both fighters widen only the tests of an upper against a lower
  // sphere. Weights 1 and 0 add one growth, 1 and 1 add two.
  const float g =
      float{f.contact_weights[kBodyContactWeight]} * growth + float{o.contact_weights[kBodyContactWeight]} * growth;
  const float r1f = UpperRadius(f);
  const float r2f = LowerRadius(f);
  const float r1o = UpperRadius(o);
  const float r2o = LowerRadius(o);
  // The first two tests sweep this fighter's upper sphere along its path. The remaining three use
  // the current positions only and push along the line between the two points 0.
  SweptPush(f, r1f + r1o, [&](Vec4& out) { out = o.ref_points[1]; });
  SweptPush(f, (r1f + r2o) + g, [&](Vec4& out) { LowerCentre(o, out); });
  rex::GuestLocal<Vec4> lower_f;
  rex::GuestLocal<Vec4> lower_o;
  LowerCentre(f, *lower_f);
  FighterPushApart(fighter, Overlap((r2f + r1o) + g, lower_f.address(), PointAddress(o.ref_points[1])), 0u);
  // The push just above may have moved this fighter, so its lower centre is derived again.
  LowerCentre(f, *lower_f);
  LowerCentre(o, *lower_o);
  FighterPushApart(fighter, Overlap(r2f + r2o, lower_f.address(), lower_o.address()), 0u);
  // A minimum distance between the two points 3, the same for all characters since no radius
  // enters it.
  const float kept =
      (ImageFloat(fc::kPoint3Distance) - VecDistance(PointAddress(f.ref_points[3]), PointAddress(o.ref_points[3]))) *
      ImageFloat(fc::kOverlapShare);
  FighterPushApart(fighter, kept, 0u);
}

void FighterResolveStageCollision(uint32_t fighter) {
  FighterWork& f = BodyFighter(fighter);
  if (f.stage_collide == 0) return;
  const int32_t k = f.bone_source == 0u ? -1 : rex::Load<int16_t>(f.bone_source);
  // The root node's number stands for a reference point here; one past the points has none.
  if (k < 0 || k >= kFighterRefPointCount) {
    BattleLog().error("battle: fighter {}'s root node {} is no reference point; no stage collision",
                      int32_t{f.player_index}, k);
    return;
  }
  rex::GuestLocal<StageProbe> probe;
  rex::GuestLocal<Vec4> motion;
  probe->centre = f.ref_points[k];
  probe->radius = ImageFloat(fc::kStageProbeRadius);
  probe->second = ImageFloat(fc::kStageProbeSecond);
  VecSubTo(motion.address(), PointAddress(f.ref_points[k]), PointAddress(f.ref_points_prev[k]));
  // The fighter's flag is used up by one query. The matching bit in the shared effect work is
  // cleared after the query whether or not it was set here, so it does not carry over to a later
  // one.
  if (f.stage_collide_flag != 0) {
    gEffectWork->flags = gEffectWork->flags | fc::kStageQueryOnceFlag;
    f.stage_collide_flag = 0;
  }
  const int32_t n = CallSceneModule<kModuleEffectPartsUpdateA>(probe.address(), motion.address(), 0u);
  gEffectWork->flags = gEffectWork->flags & ~fc::kStageQueryOnceFlag;
  // This return also keeps n above 0 for the division below.
  if (n <= 0) return;
  rex::GuestLocal<Vec4> a;
  rex::GuestLocal<Vec4> d;
  *a = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  const uint32_t list = rex::Load<uint32_t>(fc::kStageContactsWord);
  const float radius = probe->radius;
  for (int32_t e = 0; e < n; ++e) {
    const StageContact& contact = *rex::GuestPtr<StageContact>(list + static_cast<uint32_t>(e) * sizeof(StageContact));
    // How deep the contact lies inside the probe: radius 1 and a contact 0.7 from the centre give
    // a push of 0.3.
    const float p = radius - VecDistance(probe.address(), PointAddress(contact.point));
    *d = contact.direction;
    d->y = 0.0f;
    VecSetLengthTo(d.address(), d.address(), p);
    VecAdd(a.address(), d.address());
  }
  // The pushes are averaged, not summed: (0.3, 0, 0) and (0, 0, 0.1) move the fighter by (0.15, 0,
  // 0.05). Each push was flattened, so the height does not change.
  const float share = 1.0f / static_cast<float>(n);
  a->x = float{a->x} * share;
  a->y = float{a->y} * share;
  a->z = float{a->z} * share;
  VecAdd(PointAddress(f.position), a.address());
  FighterUpdateRefPoints(fighter, kEveryRefPoint);
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FighterWork& o = BodyFighter(f.opponent);
  // Skipped when the byte is already set. Otherwise the upper spheres are compared with some extra
  // reach, after this fighter has been moved.
  if (work->frame_byte == 0) {
    const float reach = (UpperRadius(f) + UpperRadius(o)) + ImageFloat(fc::kTouchDistance);
    if (Overlap(reach, PointAddress(f.ref_points[1]), PointAddress(o.ref_points[1])) > 0.0f) work->frame_byte = 1;
  }
  if (work->frame_byte != 0) {
    // The opponent gets the same shift, so leaving the stage part does not push the fighter into
    // it.
    VecAdd(PointAddress(o.position), a.address());
    FighterUpdateRefPoints(BodyAddress(o), kEveryRefPoint);
  }
}

REX_FUNC(FighterPushApart);
REX_FUNC(FighterResolveBodyCollision);
REX_FUNC(FighterResolveStageCollision);
