// Pose blending between the two players and into the pose, the world walk's
// use of the matrix stack, and the unit-square matrix of the UI's 3D view.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/quaternion.h"
#include "game/model/constants.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/pose_blend.h"
#include "game/model/pose/unit_square.h"
#include "game/model/pose/world_walk.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// Checks how a pose is made from the two players' node states and how world matrices follow from
// the pose. Most tests write the states directly with SetState, so no motion has to be bound, then
// call MotionBlendPose with a weight between the players and a weight for the pose, and read the
// pose entries back. The world walk test carries on from the pose to ModelComputeWorld and the
// shared matrix stack. The last test needs only the guest memory the fixture provides.
class PoseBlendTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    file_.emplace(0x8000);
    instance_ = ModelInstanceCreate(
        WriteModelData(*file_, {{.name = "Root", .translation = {1, 2, 3}}, {.name = "Child", .parent = 0}}),
        kInstancePlayerB, 0);
  }
  void TearDown() override {
    file_.reset();
    ModelTest::TearDown();
  }
  void SetState(int player, int node, Floats4 rotation, Floats4 translation, Floats4 scale) {
    NodeMotionState& s = State(instance_, player, node);
    SetVec(rex::GuestAddressOf(&s.rotation), rotation);
    SetVec(rex::GuestAddressOf(&s.translation), translation);
    SetVec(rex::GuestAddressOf(&s.scale), scale);
  }
  // The field is passed as a pointer to member, so one reader serves the rotation, translation and
  // scale of an entry.
  Floats4 PoseVec(int node, const Vec4 PoseEntry::*field) {
    return GetVec(rex::GuestAddressOf(&(Pose(instance_, node).*field)));
  }

  std::optional<GuestFile> file_;
  uint32_t instance_ = 0;
};

TEST_F(PoseBlendTest, ZeroPoseWeightKeepsThePoseAndRebuildsOnlyTheMatrices) {
  const float h = std::sqrt(0.5f);
  // h is both the sine and the cosine of 45 degrees, so (0, 0, h, h) with w last is a quarter turn
  // about z.
  SetVec(rex::GuestAddressOf(&Pose(instance_, 0).rotation), {0, 0, h, h});
  SetVec(rex::GuestAddressOf(&Pose(instance_, 0).translation), {5, 6, 7, 1});
  // If a pose weight of 0 let anything of the player through, these nines would appear in the
  // pose.
  SetState(kPlayerA, 0, {1, 0, 0, 0}, {9, 9, 9, 1}, {9, 9, 9, 1});
  MotionBlendPose(instance_, 0.0f, 0.0f);
  EXPECT_EQ(PoseVec(0, &PoseEntry::translation), (Floats4{5, 6, 7, 1}));
  // The first row sends x to y and the second sends y to -x; the translation fills the last row.
  const Floats16 quarter_turn_about_z = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  EXPECT_THAT(GetMat(rex::GuestAddressOf(&Pose(instance_, 0).matrix)), FloatsNear(quarter_turn_about_z, 1e-6f));

  Player(instance_, kPlayerA).time = 3.0f;  // no motion bound: an update would be refused and logged
  LogCapture log;
  MotionUpdateAndPose(instance_, 0.0f, 0.0f);
  EXPECT_TRUE(log.messages().empty()) << "nothing at all, not even the update";
  EXPECT_EQ(Player(instance_, kPlayerA).evaluated_time, qvr1::model::kNoTime);
}

TEST_F(PoseBlendTest, PlayersMixByTheFirstWeightAlongTheShorterArc) {
  SetState(kPlayerA, 0, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1});
  SetState(kPlayerB, 0, {0, 0, 0, -1}, {2, 4, 6, 1}, {3, 3, 3, 1});  // the same rotation, negated
  SetState(kPlayerA, 1, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1});
  SetState(kPlayerB, 1, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 1});  // half a turn about y
  // For node 0 the plain half sum of (0, 0, 0, 1) and (0, 0, 0, -1) would have length zero, so one
  // sign must be flipped before mixing. Halfway between translations (0, 0, 0) and (2, 4, 6) is
  // (1, 2, 3), and between scales 1 and 3 it is 2.
  MotionBlendPose(instance_, 0.5f, 1.0f);
  EXPECT_THAT(PoseVec(0, &PoseEntry::rotation), FloatsNear(Floats4{0, 0, 0, 1}, 1e-6f));
  EXPECT_EQ(PoseVec(0, &PoseEntry::translation), (Floats4{1, 2, 3, 1}));
  EXPECT_EQ(PoseVec(0, &PoseEntry::scale), (Floats4{2, 2, 2, 1}));
  const float h = std::sqrt(0.5f);
  // The half sum (0, 0.5, 0, 0.5) has length h; divided by that length, both parts become h.
  EXPECT_THAT(PoseVec(1, &PoseEntry::rotation), FloatsNear(Floats4{0, h, 0, h}, 1e-6f)) << "normalised";

  // B's translation of 8 would give 4 at weight 0.5, so a result of 0 shows that B was left out.
  SetState(kPlayerB, 0, {0, 0, 0, 1}, {8, 8, 8, 1}, {1, 1, 1, 1});
  InstanceAt(instance_).players[kPlayerB].nodes = 0;  // without B, A alone
  MotionBlendPose(instance_, 0.5f, 1.0f);
  EXPECT_EQ(PoseVec(0, &PoseEntry::translation), (Floats4{0, 0, 0, 1}));
}

TEST_F(PoseBlendTest, APartialPoseWeightEasesThePoseTowardsThePlayers) {
  SetState(kPlayerA, 0, {0, 0, 0, 1}, {8, 0, 0, 1}, {1, 1, 1, 1});
  SetVec(rex::GuestAddressOf(&Pose(instance_, 0).translation), {0, 0, 0, 7});
  // Each call covers a quarter of the remaining way to 8: 0 + 8/4 = 2, then 2 + 6/4 = 3.5, then
  // 3.5 + 4.5/4 = 4.625. These are exact in float, so plain equality is enough.
  for (float expected : {2.0f, 3.5f, 4.625f}) {
    MotionBlendPose(instance_, 0.0f, 0.25f);
    EXPECT_EQ(PoseVec(0, &PoseEntry::translation), (Floats4{expected, 0, 0, 7})) << "w stays the entry's";
  }
}

TEST_F(PoseBlendTest, TheWorldWalkKeepsTheCallersMatrixAndRefusesWhatTheStackCannotTake) {
  MotionBlendPose(instance_, 0.0f, 1.0f);
  // A scale of 2 and an offset of 9 would be visible in the world matrices if the walk started
  // from the caller's matrix instead of identity.
  const Floats16 mine = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 9, 9, 9, 1};
  SetMat(gMatrixCurrent.address(), mine);
  MatrixPush(0);
  ModelComputeWorld(instance_);
  EXPECT_EQ(World(instance_, 0), (Floats16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1})) << "model space";
  EXPECT_EQ(World(instance_, 1), (Floats16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
  EXPECT_EQ(*gMatrixStackDepth, 1);
  EXPECT_EQ(Current(), mine);

  // Two levels left: the walk's identity and the root's level; the child's level is refused.
  while (*gMatrixStackDepth < kMatrixStackCapacity - 2) MatrixPush(0);
  // A world matrix is 16 floats, so node 1's begins 64 bytes in. It is preset to identity to make
  // a write to it noticeable.
  SetMat(InstanceAt(instance_).world + 64, kIdentity);
  SetVec(rex::GuestAddressOf(&Pose(instance_, 0).translation), {1, 0, 0, 1});
  MotionBlendPose(instance_, 0.0f, 0.0f);
  LogCapture log;
  ModelComputeWorld(instance_);
  EXPECT_TRUE(log.ContainsPrefix("world walk: no matrix stack level for the 1 nodes"));
  EXPECT_EQ(World(instance_, 0)[12], 2.0f);
  EXPECT_EQ(World(instance_, 1), kIdentity) << "not written";
  EXPECT_EQ(*gMatrixStackDepth, kMatrixStackCapacity - 2);
}

TEST_F(PoseBlendTest, UnitSquareMapsTheViewAroundOneHalf) {
  rex::GuestLocal<View3DRecord> view;
  view->matrix = *rex::GuestPtr<Matrix44>(gMatrixIdentity.address());
  view->extent_x = 2.0f;
  view->extent_y = 2.0f;
  MatrixToUnitSquare(M(0), view.address());
  const float sy = qvr1::model::kUnitSquareScaleY / 2.0f;
  // Under this matrix x = -1 goes to 0 and x = 1 to 1, the origin lands at (0.5, 0.5), and z comes
  // out as 1 whatever it was.
  EXPECT_EQ(GetMat(M(0)), (Floats16{0.5f, 0, 0, 0, 0, sy, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1}));
}

}  // namespace
}  // namespace qvr1::testing
