// The look-at of two bones over the synthetic fighter: the sideways turn and
// the tilt of the second bone against a numpy reference of arctan2 in double
// rounded to float32 (make_look_at_reference.py), and the weight's blend.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/pose/fighter_look_at.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/core/math/quaternion.h"
#include "game/model/data/model_file.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/fighter_pose_image.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

// Turns a fighter's bones toward a point of the opponent and checks the angles and the weight
// stored in the fighter as well as the rotation left in the pose. SetUp places the parent bone by
// hand and works out where the second joint then lies, so a test can give its target as an offset
// from that joint. The target goes into the opponent's reference point 3, and one call of the
// look-at does the rest.
class FighterLookAtTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    ASSERT_TRUE(LoadFighters(recorder_));
    qvr1::testing::WriteLookImage();
    FighterWork& f = Fighter(0);
    f.position = Vec4{0, 0, 0, 1};
    f.facing = 0;
    FighterUpdateSkeleton(FighterAt(0));
    // The parent bone stands upright at (10, 40, 2): the second joint lies at it plus the two nodes' offsets.
    const ModelInstance& model = InstanceAt(f.model_instance);
    // Written after the skeleton update, which would otherwise put its own matrix over this one.
    Matrix44& parent = model.world.get()[Bone(1)];
    parent = *gMatrixIdentity;
    parent.m[12] = 10.0f;
    parent.m[13] = 40.0f;
    parent.m[14] = 2.0f;
    const HierNode* nodes = model.model->nodes.get();
    // Adding the two offsets directly is right only because the parent's matrix has no rotation.
    // Offsets of 4 and 3 in y, for example, would put the joint at 47.
    joint_ = Vec4{10.0f + float{nodes[Bone(2)].translation.x} + float{nodes[Bone(3)].translation.x},
                  40.0f + float{nodes[Bone(2)].translation.y} + float{nodes[Bone(3)].translation.y},
                  2.0f + float{nodes[Bone(2)].translation.z} + float{nodes[Bone(3)].translation.z}, 1.0f};
  }
  void TearDown() override {
    FighterTerm();
    FighterCoreTest::TearDown();
  }
  // The bone table holds 16-bit node indices, so entry 3 is read 6 bytes in.
  static int16_t Bone(int32_t entry) { return rex::Load<int16_t>(Fighter(0).bone_source + 2u * entry); }
  static PoseEntry& PoseOf(int32_t entry) { return *InstanceAt(Fighter(0).model_instance).pose_ptr[Bone(entry)]; }

  Vec4 joint_{};
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

// Each reference line gives a target offset and the previous yaw, then the yaw and tilt to expect.
// The two angles must match exactly; the rotation built from them has a small tolerance.
TEST_F(FighterLookAtTest, TheSecondBoneTurnsAndTiltsAsTheReferenceSays) {
  std::ifstream file(QVR1_LOOK_AT_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_LOOK_AT_REFERENCE;
  FighterWork& f = Fighter(0);
  std::string line;
  int32_t lines = 0;
  while (std::getline(file, line)) {
    SCOPED_TRACE(line);
    std::istringstream in(line);
    float x, y, z, previous, yaw, tilt;
    std::string dashes;
    in >> x >> y >> z >> previous >> dashes >> yaw >> tilt;
    Fighter(1).ref_points[3] = Vec4{float{joint_.x} + x, float{joint_.y} + y, float{joint_.z} + z, 1.0f};
    f.look_on = 1;
    // The earlier yaw is an input of the reference, so it is set for every line instead of
    // carrying over from the last call.
    f.look_yaw = previous;
    FighterLookAt(FighterAt(0));
    EXPECT_EQ(float{f.look_weight}, 1.0f);
    EXPECT_EQ(float{f.look_pitch_a}, 0.0f);
    EXPECT_EQ(float{f.look_yaw}, yaw);
    EXPECT_EQ(float{f.look_pitch_b}, tilt);
    rex::GuestLocal<Quat> q;
    // The tilt turns about x and the yaw about y, with no roll.
    QuatFromEuler(q.address(), f.look_pitch_b, f.look_yaw, 0.0f);
    const Quat& turned = PoseOf(3).rotation;
    EXPECT_NEAR(float{turned.x}, float{q->x}, 1e-6f) << "weight 1 takes the look rotation";
    EXPECT_NEAR(float{turned.y}, float{q->y}, 1e-6f);
    EXPECT_NEAR(float{turned.w}, float{q->w}, 1e-6f);
    ++lines;
  }
  // An empty reference would otherwise pass unchecked.
  EXPECT_GT(lines, 0);
}

// With the look switched off, one call takes the weight from 0.5 to 0, and the rotation must stay
// the animated one although the target lies well off to the side.
TEST_F(FighterLookAtTest, WithoutWeightTheBonesKeepTheirAnimatedTurn) {
  FighterWork& f = Fighter(0);
  Fighter(1).ref_points[3] = Vec4{float{joint_.x} + 5.0f, float{joint_.y} + 3.0f, float{joint_.z} + 1.0f, 1.0f};
  PoseEntry& second = PoseOf(3);
  rex::GuestLocal<Quat> animated;
  QuatFromEuler(animated.address(), 0.3f, -0.2f, 0.1f);
  second.rotation = *animated;
  // Set to identity, whose element 1 is 0, so that a nonzero value there afterwards shows the
  // matrix was rebuilt. The animated turn of 0.1 about z supplies it.
  second.matrix = *gMatrixIdentity;
  f.look_on = 0;
  f.look_weight = 0.5f;
  FighterLookAt(FighterAt(0));
  EXPECT_EQ(float{f.look_weight}, 0.0f) << "faded out and held at 0";
  EXPECT_NEAR(float{second.rotation.x}, float{animated->x}, 1e-6f);
  EXPECT_NEAR(float{second.rotation.z}, float{animated->z}, 1e-6f);
  EXPECT_NE(float{second.matrix.m[1]}, 0.0f) << "the local matrix is rebuilt from the rotation";
}

}  // namespace
