// The ground contact of the five limbs over the synthetic fighter, its limbs'
// bone table entries pointed at ends with four joints above them and its
// waist, elbows and knees bent so that the solvers can move the ends: the
// weight ramp, where each end lies after its own solve (read at the next
// limb's stage query: a surface above the end always lifts it, one below pulls
// it by the weight; the chest is aimed along the line to its target), which
// joints the hands' and feet's solves keep, the stage query's record, the
// reference points' refresh after the first limb, and a foot lifted onto a
// raised surface.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/pose/ground_contact.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/world_walk.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

namespace fc = qvr1::fighter;
using qvr1::testing::StepArguments;

constexpr float kLiftFirst = 1.0f;
constexpr float kLiftSecond = 2.0f;
constexpr float kLiftThird = 0.5f;
constexpr float kRampRate = 0.25f;

constexpr int32_t kLimbs = 5;
// How near a solved end comes to its target: the solver stops when a step's
// turn rounds to none, which leaves a hand, some 50 units from the waist that
// turns it, farther off than a foot.
constexpr float kFootMiss = 0.15f;
constexpr float kHandMiss = 0.6f;

using LimbEnds = std::array<Vec4, kLimbs>;
using Vec3 = std::array<float, 3>;

Vec3 Xyz(const Vec4& v) { return {float{v.x}, float{v.y}, float{v.z}}; }
Vec3 Between(const Vec4& from, const Vec4& to) {
  return {float{to.x} - float{from.x}, float{to.y} - float{from.y}, float{to.z} - float{from.z}};
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

class GroundContactTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    ASSERT_TRUE(LoadFighters(recorder_));
    rex::Store<float>(fc::kContactLiftFirst, kLiftFirst);
    rex::Store<float>(fc::kContactLiftSecond, kLiftSecond);
    rex::Store<float>(fc::kContactLiftThird, kLiftThird);
    rex::Store<float>(fc::kContactWeightRamp, kRampRate);
    rex::Store<float>(fc::kLimbStepThreshold, 0.7f);
    GiveLimbsFourJoints(0);
    noted_.emplace();
    FighterWork& f = Fighter(0);
    f.position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    FighterUpdateSkeleton(FighterAt(0));
    // Straight limbs are not shortened by turning their joints toward a target along them,
    // and an upright spine is not turned by a target above or below the chest.
    Bend("Waist", 0.6f);
    Bend("ElbowL", 0.0f, -1.2f);
    Bend("ElbowR", 0.0f, 1.2f);
    Bend("KneeL", 1.2f);
    Bend("KneeR", 1.2f);
    for (int32_t n = 0; n < Model().node_count; ++n) {
      if (Model().pose_ptr[n].address() != 0u) posed_.push_back(*Model().pose_ptr[n]);
    }
    ModelComputeWorld(f.model_instance);
    FighterUpdateRefPoints(FighterAt(0), -1);
    Work().time_step = 1.0f;
    // The stage answers the height that puts limb k's resting height `offset_[k]` above its end.
    recorder_.stand_ins["EffectStageFighterUpdate"] = [this](StepArguments args) {
      const uint32_t query = std::get<uint32_t>(args[2]);
      const int32_t point = rex::Load<int32_t>(query + 4);
      queries_.push_back({rex::Load<uint32_t>(query), point, rex::Load<int16_t>(query + 8),
                          (gEffectWork->flags & fc::kStageQueryOnceFlag) != 0, std::get<float>(args[0]), Ends()});
      gEffectWork->flags = gEffectWork->flags | fc::kStageQueryOnceFlag;
      const int32_t k = LimbOf(point);
      const float lifts[5] = {kLiftFirst, kLiftSecond, kLiftSecond, kLiftThird, kLiftThird};
      const FighterWork& f = Fighter(0);
      return std::optional<StepValue>(((EndY(k) + offset_[k]) + float{f.position.y}) - lifts[k]);
    };
  }
  void TearDown() override {
    FighterTerm();
    FighterCoreTest::TearDown();
  }
  static int32_t LimbOf(int32_t point) {
    for (int32_t k = 0; k < 5; ++k) {
      if (kLimbPoints[k] == point) return k;
    }
    return -1;
  }
  static const ModelInstance& Model() { return InstanceAt(Fighter(0).model_instance); }
  static int32_t EndNode(int32_t k) { return rex::GuestPtr<rex::be<int16_t>>(Fighter(0).bone_source)[kLimbPoints[k]]; }
  static float EndY(int32_t k) { return Model().world.get()[EndNode(k)].m[13]; }
  static Vec4 Point(int32_t node) {
    const Matrix44& w = Model().world.get()[node];
    return Vec4{float{w.m[12]}, float{w.m[13]}, float{w.m[14]}, 1.0f};
  }
  static LimbEnds Ends() {
    LimbEnds ends;
    for (int32_t k = 0; k < kLimbs; ++k) ends[k] = Point(EndNode(k));
    return ends;
  }
  static PoseEntry& Pose(const char* joint) { return *Model().pose_ptr[NodeIndex({}, joint)]; }
  // Turns the joint's pose by `about_x`, then `about_z`.
  static void Bend(const char* joint, float about_x, float about_z = 0.0f) {
    PoseEntry& pose = Pose(joint);
    rex::GuestLocal<Quat> bend;
    QuatFromEuler(bend.address(), about_x, 0.0f, about_z);
    pose.rotation = *bend;
    MatrixFromQuat(rex::GuestAddressOf(&pose.matrix), bend.address(), rex::GuestAddressOf(&pose.translation));
  }
  // The bent pose of SetUp again, its world matrices and reference points.
  void Repose() {
    size_t at = 0;
    for (int32_t n = 0; n < Model().node_count; ++n) {
      if (Model().pose_ptr[n].address() != 0u) *Model().pose_ptr[n] = posed_[at++];
    }
    ModelComputeWorld(Fighter(0).model_instance);
    FighterUpdateRefPoints(FighterAt(0), -1);
  }

  struct Query {
    uint32_t fighter;
    int32_t point;
    int16_t tag;
    bool once_flag;
    float x;        // where the stage is asked
    LimbEnds ends;  // every end as the stage is asked: limb k's own before its solve, limb k - 1's after
  };
  float offset_[5] = {};
  std::vector<Query> queries_;
  std::vector<PoseEntry> posed_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(GroundContactTest, TheWeightsRampWithTheirSwitchesWithinZeroAndOne) {
  FighterWork& f = Fighter(0);
  const float start[5] = {0.9f, 0.1f, 0.5f, 0.5f, 0.0f};
  const int16_t on[5] = {1, 0, 1, 0, 0};
  const float after[5] = {1.0f, 0.0f, 0.75f, 0.25f, 0.0f};
  for (int32_t k = 0; k < 5; ++k) {
    f.contact_weights[k] = start[k];
    f.contact_weight_on[k] = on[k];
    offset_[k] = -10.0f;  // every surface far below: weights decide
  }
  FighterSolveContacts(FighterAt(0));
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(float{f.contact_weights[k]}, after[k]) << "slot " << k;
}

TEST_F(GroundContactTest, EachLimbIsLiftedOntoASurfaceAboveAndPulledByItsWeightBelow) {
  FighterWork& f = Fighter(0);
  struct LimbCase {
    const char* what;
    float offset;  // the resting height above the end
    float weight;
    float contact_lift;
    bool solved;
    float moved;  // how far the end's target lies above it
  };
  const LimbCase cases[] = {
      {"a surface above lifts the end even without weight", 3.0f, 0.0f, 0.0f, true, 3.0f},
      {"a surface below without weight is left alone", -4.0f, 0.0f, 0.0f, false, 0.0f},
      {"a surface below with full weight pulls the end onto it", -4.0f, 1.0f, 0.0f, true, -4.0f},
      {"half the weight pulls half way", -4.0f, 0.5f, 0.0f, true, -2.0f},
      {"the contact lift raises the target above the end", -1.0f, 0.0f, 2.5f, true, 1.5f},
  };
  const float unmoved[3] = {float{Pose("ThighL").rotation.x}, float{Pose("ThighR").rotation.x},
                            float{Pose("Chest").rotation.x}};
  for (const LimbCase& lc : cases) {
    SCOPED_TRACE(lc.what);
    Repose();
    queries_.clear();
    recorder_.heard.clear();
    f.contact_lift = lc.contact_lift;
    for (int32_t k = 0; k < 5; ++k) {
      f.contact_weights[k] = lc.weight;
      f.contact_weight_on[k] = lc.weight > 0.0f ? 1 : 0;  // full weight stays full, none stays none
      offset_[k] = lc.offset;
    }
    // Half a weight must not ramp before it pulls.
    rex::Store<float>(fc::kContactWeightRamp, lc.weight == 0.5f ? 0.0f : kRampRate);
    const Vec4 hips = Point(NodeIndex({}, "Hips"));
    FighterSolveContacts(FighterAt(0));
    ASSERT_EQ(queries_.size(), 5u);
    for (int32_t k = 0; k < 5; ++k) {
      SCOPED_TRACE("limb " + std::to_string(k));
      EXPECT_EQ(queries_[k].fighter, FighterAt(0));
      EXPECT_EQ(queries_[k].point, kLimbPoints[k]) << "limbs are asked in order";
      EXPECT_EQ(queries_[k].tag, -1);
      const Vec4 before = queries_[k].ends[k];
      const Vec4 after = k + 1 < 5 ? queries_[k + 1].ends[k] : Ends()[k];
      const Vec4 target{float{before.x}, float{before.y} + lc.moved, float{before.z}, 1.0f};
      if (!lc.solved) {
        EXPECT_EQ(Xyz(after), Xyz(before)) << "the end is left where it was";
      } else if (k == 0) {
        // The chest is turned about the hips until it lies on the line toward its target.
        const Vec3 along = Cross(Between(hips, after), Between(hips, target));
        for (float e : along) EXPECT_NEAR(e, 0.0f, 0.05f) << "the chest lies off the line to its target";
        EXPECT_NE(Xyz(after), Xyz(before));
      } else {
        const float miss = k < 3 ? kHandMiss : kFootMiss;
        EXPECT_NEAR(float{after.y}, float{target.y}, miss) << "the end reaches its target";
        EXPECT_NEAR(float{after.x}, float{target.x}, miss);
        EXPECT_NEAR(float{after.z}, float{target.z}, miss);
      }
    }
    // The feet keep their solve in the hips; the hands' is shared with the chest below the waist.
    const float now[3] = {float{Pose("ThighL").rotation.x}, float{Pose("ThighR").rotation.x},
                          float{Pose("Chest").rotation.x}};
    EXPECT_EQ(now[0], unmoved[0]) << "the left thigh";
    EXPECT_EQ(now[1], unmoved[1]) << "the right thigh";
    if (lc.solved) {
      EXPECT_NE(now[2], unmoved[2]) << "the chest shares the hands' turn of the waist";
    } else {
      EXPECT_EQ(now[2], unmoved[2]);
    }
  }
  rex::Store<float>(fc::kContactWeightRamp, kRampRate);
}

TEST_F(GroundContactTest, TheFirstLimbRefreshesThePointsAndTheMiddleLimbsClearTheQueryFlag) {
  for (float& o : offset_) o = -10.0f;
  gEffectWork->flags = gEffectWork->flags | fc::kStageQueryOnceFlag;
  // Stale points: the stage is asked where they lie until they are refreshed from the model.
  constexpr float kStale = 999.0f;
  FighterWork& f = Fighter(0);
  for (Vec4& point : f.ref_points) point = Vec4{kStale, 0.0f, 0.0f, 1.0f};
  FighterSolveContacts(FighterAt(0));
  std::vector<bool> flags;
  std::vector<bool> stale;
  for (const Query& q : queries_) {
    flags.push_back(q.once_flag);
    stale.push_back(q.x == kStale);
  }
  EXPECT_EQ(flags, (std::vector<bool>{true, true, false, false, true})) << "cleared after limbs 2 and 3";
  EXPECT_EQ(stale, (std::vector<bool>{true, false, false, false, false}))
      << "the points are refreshed after the first limb even unsolved";
  for (int32_t k = 1; k < 5; ++k) EXPECT_NE(float{f.ref_points[kLimbPoints[k]].x}, kStale) << "limb " << k;
}

TEST_F(GroundContactTest, TheSolverLiftsAFootOntoARaisedSurface) {
  FighterWork& f = Fighter(0);
  for (int32_t k = 0; k < 5; ++k) {
    f.contact_weights[k] = 0.0f;
    offset_[k] = k == 3 ? 2.0f : -10.0f;  // only the left foot's surface is above it
  }
  const Matrix44& end = Model().world.get()[EndNode(3)];
  const float x = end.m[12];
  const float target = EndY(3) + offset_[3];
  const float z = end.m[14];
  FighterSolveContacts(FighterAt(0));
  ModelComputeWorld(f.model_instance);
  EXPECT_NEAR(float{end.m[13]}, target, 0.1f) << "the toe rests on the surface";
  EXPECT_NEAR(float{end.m[12]}, x, 0.2f) << "and stays above the same place";
  EXPECT_NEAR(float{end.m[14]}, z, 0.2f);
}

}  // namespace
