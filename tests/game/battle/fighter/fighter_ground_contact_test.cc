// The ground contact of the five limbs over the synthetic fighter, its limbs'
// bone table entries pointed at ends with four joints above them: the weight
// ramp, the targets each limb is bent to (a surface above the end always
// lifts it, one below pulls it by the weight), the stage query's record, the
// reference points' refresh after the first limb, and the real solvers
// lifting a foot onto a raised surface.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "game/battle/fighter/fighter_life.h"
#include "game/battle/fighter/ground_contact.h"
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
#include "tests/support/module_calls_noted.h"
#include "tests/support/step_recorder.h"

namespace {

namespace fc = qvr1::fighter;
using qvr1::testing::StepArguments;

constexpr float kLiftFirst = 1.0f;
constexpr float kLiftSecond = 2.0f;
constexpr float kLiftThird = 0.5f;
constexpr float kRampRate = 0.25f;

struct Solve {
  std::string solver;
  int32_t node;
  float y;
  int32_t keep;
};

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
    ModelComputeWorld(f.model_instance);
    FighterUpdateRefPoints(FighterAt(0), -1);
    Work().time_step = 1.0f;
    // The stage answers the height that puts limb k's resting height `offset_[k]` above its end.
    recorder_.stand_ins["EffectStageFighterUpdate"] = [this](StepArguments args) {
      const uint32_t query = std::get<uint32_t>(args[2]);
      const int32_t point = rex::Load<int32_t>(query + 4);
      queries_.push_back({rex::Load<uint32_t>(query), point, rex::Load<int16_t>(query + 8),
                          (gEffectWork->flags & fc::kStageQueryOnceFlag) != 0, std::get<float>(args[0])});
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
  // The solvers stood in; their calls go to solves_.
  void StandInSolvers() {
    for (const char* name : {"PoseAimGrandparent", "PoseSolveLimb"}) {
      recorder_.stand_ins[name] = [this, name](StepArguments args) {
        solves_.push_back({name, std::get<int32_t>(args[1]), rex::Load<float>(std::get<uint32_t>(args[2]) + 4),
                           args.size() > 3 ? std::get<int32_t>(args[3]) : -1});
        return std::optional<StepValue>(std::monostate{});
      };
    }
  }

  struct Query {
    uint32_t fighter;
    int32_t point;
    int16_t tag;
    bool once_flag;
    float x;  // where the stage is asked
  };
  float offset_[5] = {};
  std::vector<Query> queries_;
  std::vector<Solve> solves_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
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
  StandInSolvers();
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
  for (const LimbCase& lc : cases) {
    SCOPED_TRACE(lc.what);
    StandInSolvers();
    solves_.clear();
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
    float ends[5];
    for (int32_t k = 0; k < 5; ++k) ends[k] = EndY(k);
    FighterSolveContacts(FighterAt(0));
    ASSERT_EQ(queries_.size(), 5u);
    for (int32_t k = 0; k < 5; ++k) {
      EXPECT_EQ(queries_[k].fighter, FighterAt(0));
      EXPECT_EQ(queries_[k].point, kLimbPoints[k]) << "limbs are asked in order";
      EXPECT_EQ(queries_[k].tag, -1);
    }
    ASSERT_EQ(solves_.size(), lc.solved ? 5u : 0u);
    for (size_t k = 0; k < solves_.size(); ++k) {
      EXPECT_EQ(solves_[k].solver, k == 0 ? "PoseAimGrandparent" : "PoseSolveLimb");
      EXPECT_EQ(solves_[k].node, EndNode(static_cast<int32_t>(k)));
      EXPECT_NEAR(solves_[k].y, ends[k] + lc.moved, 1e-4f) << "limb " << k;
      EXPECT_EQ(solves_[k].keep, k == 0 ? -1 : k < 3 ? 0 : 1);
    }
  }
  rex::Store<float>(fc::kContactWeightRamp, kRampRate);
}

TEST_F(GroundContactTest, TheFirstLimbRefreshesThePointsAndTheMiddleLimbsClearTheQueryFlag) {
  StandInSolvers();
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
  // A bent knee: a straight leg is not shortened by turning its joints toward a target along it.
  PoseEntry& knee = *Model().pose_ptr[NodeIndex({}, "KneeL")];
  rex::GuestLocal<Quat> bend;
  QuatFromEuler(bend.address(), 1.2f, 0.0f, 0.0f);
  knee.rotation = *bend;
  MatrixFromQuat(rex::GuestAddressOf(&knee.matrix), bend.address(), rex::GuestAddressOf(&knee.translation));
  ModelComputeWorld(f.model_instance);
  FighterUpdateRefPoints(FighterAt(0), -1);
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
