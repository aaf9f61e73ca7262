// The limb tools over the synthetic fighter's model: the subtree recompute
// against a full world walk of the model code, and the aim of the joint two
// levels up, which points its segment at the target and keeps opposite
// directions as posed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battle/fighter/fighter_life.h"
#include "game/battle/fighter/fighter_load.h"
#include "game/battle/fighter/fighter_skeleton.h"
#include "game/battle/fighter/limb_solvers.h"
#include "game/core/math/quaternion.h"
#include "game/model/data/model_file.h"
#include "game/model/pose/world_walk.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

// Loads both fighters and links the nodes of fighter 0's model so that the limb tools can climb
// from a joint to its parents. The tests then pose this model through its instance and read joint
// positions back from the world matrices.
class LimbSolversTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    recorder_.stand_ins["StreamStop"] = qvr1::testing::kSkip;
    RequestFighters();
    ASSERT_EQ(FighterLoadFinish(0), 1);
    // The synthetic model's file leaves the parent links and indices to the reader; the limbs need them.
    HierNode* nodes = Model().model->nodes.get();
    const std::vector<qvr1::testing::NodePlan> plan = qvr1::testing::FighterModelNodes({});
    // Plan and model list the nodes in the same order, so a plan index is also a node index; a
    // negative parent marks a root and becomes address 0.
    for (size_t i = 0; i < plan.size(); ++i) {
      nodes[i].index = static_cast<int16_t>(i);
      nodes[i].parent = plan[i].parent < 0 ? 0u : rex::GuestAddressOf(&nodes[plan[i].parent]);
    }
    FighterUpdateSkeleton(FighterAt(0));
  }
  void TearDown() override {
    // Comes first because the base TearDown drops the files and clears the battle work pointer.
    FighterTerm();
    FighterCoreTest::TearDown();
  }
  static uint32_t Instance() { return Fighter(0).model_instance; }
  static const ModelInstance& Model() { return InstanceAt(Instance()); }
  static int16_t Node(const char* name) { return NodeIndex({}, name); }
  static std::vector<Matrix44> Worlds() {
    const ModelInstance& m = Model();
    // Copied out, since the next recompute writes over the model's own matrices.
    return std::vector<Matrix44>(m.world.get(), m.world.get() + int32_t{m.node_count});
  }
  static Vec4 Point(int32_t node) {
    const Matrix44& w = Model().world.get()[node];
    return Vec4{float{w.m[12]}, float{w.m[13]}, float{w.m[14]}, 1.0f};
  }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
};

TEST_F(LimbSolversTest, TheSubtreeRecomputeEqualsAFullWorldWalk) {
  for (const char* name : {"ElbowL", "ShldrR", "Waist"}) {
    SCOPED_TRACE(name);
    const int16_t joint = Node(name);
    ModelComputeWorld(Instance());
    PoseEntry& pose = *Model().pose_ptr[joint];
    rex::GuestLocal<Quat> q;
    QuatFromEuler(q.address(), 0.4f, -0.3f, 0.2f);
    pose.rotation = *q;
    // The pose keeps the rotation both as a quaternion and in its local matrix, so the matrix is
    // rebuilt to match before the worlds are computed again.
    MatrixFromQuat(rex::GuestAddressOf(&pose.matrix), q.address(), rex::GuestAddressOf(&pose.translation));
    const std::vector<Matrix44> before = Worlds();
    PoseRecomputeSubtree(Instance(), joint);
    const std::vector<Matrix44> recomputed = Worlds();
    ModelComputeWorld(Instance());
    const std::vector<Matrix44> walked = Worlds();
    int32_t changed = 0;
    for (size_t n = 0; n < walked.size(); ++n) {
      for (int32_t e = 0; e < 16; ++e) {
        EXPECT_NEAR(float{recomputed[n].m[e]}, float{walked[n].m[e]}, 1e-4f) << "node " << n << " element " << e;
      }
      // Nodes of a lower index than the joint lie outside its subtree, so they have to stay
      // exactly as they were, not just within the tolerance.
      if (static_cast<int32_t>(n) < joint) {
        for (int32_t e = 0; e < 16; ++e) EXPECT_EQ(float{recomputed[n].m[e]}, float{before[n].m[e]}) << n;
      }
      // Guards against an empty comparison: if the new rotation moved no node, both results could
      // agree without proving anything. Turning a joint leaves its own origin in place, so the
      // count comes from nodes under it.
      changed += std::fabs(float{recomputed[n].m[12]} - float{before[n].m[12]}) > 1e-3f ? 1 : 0;
    }
    EXPECT_GT(changed, 0);
  }
}

TEST_F(LimbSolversTest, TheAimPointsTheSegmentAtTheTarget) {
  const int16_t hand = Node("HandL");
  const int16_t shoulder = Node("ShldrL");
  const Vec4 s = Point(shoulder);
  const Vec4 h = Point(hand);
  // Turning the shoulder keeps the hand at this distance, so one measurement serves all cases,
  // though each starts from the pose the last one left.
  const float length = std::hypot(float{h.x} - float{s.x}, float{h.y} - float{s.y}, float{h.z} - float{s.z});
  struct AimCase {
    float dx, dy, dz;
  };
  for (const AimCase& ac : {AimCase{10, 5, 0}, AimCase{-4, 8, 6}, AimCase{0, -3, 12}}) {
    SCOPED_TRACE(testing::Message() << ac.dx << " " << ac.dy << " " << ac.dz);
    rex::GuestLocal<Vec4> target;
    *target = Vec4{float{s.x} + ac.dx, float{s.y} + ac.dy, float{s.z} + ac.dz, 1.0f};
    PoseAimGrandparent(Instance(), hand, target.address());
    const Vec4 now = Point(hand);
    const float d = std::hypot(ac.dx, ac.dy, ac.dz);
    // The target gives the direction, not the reach: for (10, 5, 0), d is about 11.18 and the hand
    // should lie at 0.894 and 0.447 of the length in x and y.
    EXPECT_NEAR(float{now.x} - float{s.x}, ac.dx / d * length, 1e-3f);
    EXPECT_NEAR(float{now.y} - float{s.y}, ac.dy / d * length, 1e-3f);
    EXPECT_NEAR(float{now.z} - float{s.z}, ac.dz / d * length, 1e-3f);
  }
  // Straight back through the shoulder: the joint stays as posed.
  const Vec4 h2 = Point(hand);
  // The hand mirrored through the shoulder: with the shoulder at 3 and the hand at 5, the target
  // is at 1. Two opposite directions do not settle an axis to turn about, so this case needs a
  // rule of its own.
  rex::GuestLocal<Vec4> behind;
  *behind = Vec4{2 * float{s.x} - float{h2.x}, 2 * float{s.y} - float{h2.y}, 2 * float{s.z} - float{h2.z}, 1.0f};
  const Quat kept = Model().pose_ptr[shoulder]->rotation;
  PoseAimGrandparent(Instance(), hand, behind.address());
  EXPECT_EQ(float{Model().pose_ptr[shoulder]->rotation.w}, float{kept.w});
  EXPECT_NEAR(float{Point(hand).x}, float{h2.x}, 1e-4f);
}

}  // namespace
