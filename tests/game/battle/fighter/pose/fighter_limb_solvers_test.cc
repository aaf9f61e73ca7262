// The limb tools over the synthetic fighter's model: the subtree recompute
// against a full world walk of the model code, the aim of the joint two
// levels up, which points its segment at the target and keeps opposite
// directions as posed, and the two-joint solver over the left arm (waist and
// shoulder) against an independent numpy model of its steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/pose/limb_solvers.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/model/data/model_file.h"
#include "game/model/pose/world_walk.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

// Runs the limb tools on a loaded synthetic fighter and judges them by the world matrices and
// local poses they leave in its model. SetUp loads the fighters and updates the first one's
// skeleton, so the tests start from filled world matrices. A test then poses joints through the
// model's pose entries, calls a tool with the model's address and a node index, and compares
// copies taken before and after. The tools write to shared model memory, so expected values have
// to be copied out before the next call.
class LimbSolversTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    ASSERT_TRUE(LoadFighters(recorder_));
    FighterUpdateSkeleton(FighterAt(0));
  }
  void TearDown() override {
    // The fighters are ended first, while what the base fixture set up for them still stands.
    FighterTerm();
    FighterCoreTest::TearDown();
  }
  static uint32_t Instance() { return Fighter(0).model_instance; }
  static const ModelInstance& Model() { return InstanceAt(Instance()); }
  static int16_t Node(const char* name) { return NodeIndex({}, name); }
  // Returns copies, so a list taken before a recompute keeps the old matrices when the model's own
  // are overwritten.
  static std::vector<Matrix44> Worlds() {
    const ModelInstance& m = Model();
    return std::vector<Matrix44>(m.world.get(), m.world.get() + int32_t{m.node_count});
  }
  // Elements 12 to 14 of a world matrix are its translation, which is the joint's position. It is
  // only as fresh as the last world walk or recompute.
  static Vec4 Point(int32_t node) {
    const Matrix44& w = Model().world.get()[node];
    return Vec4{float{w.m[12]}, float{w.m[13]}, float{w.m[14]}, 1.0f};
  }

  // Every pose of the left arm's chain at rest, the shoulder turned by
  // `bend` about z; the world matrices walked afresh.
  static void PoseArm(float bend) {
    // All six joints are reset, not just the shoulder, so whatever an earlier solve turned is
    // undone and every call gives the same start.
    for (const char* name : {"Hips", "Waist", "Chest", "ShldrL", "ElbowL", "HandL"}) {
      PoseEntry& pose = *Model().pose_ptr[Node(name)];
      // The quaternion routines write through guest addresses, so the result needs a place on the
      // guest stack before it is copied into the pose.
      rex::GuestLocal<Quat> q;
      QuatFromEuler(q.address(), 0.0f, 0.0f, std::string(name) == "ShldrL" ? bend : 0.0f);
      pose.rotation = *q;
      pose.translation = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
      // Rotation, translation and local matrix describe the same pose three times over; the matrix
      // is rebuilt last, from the two just written, so that they agree.
      MatrixFromQuat(rex::GuestAddressOf(&pose.matrix), q.address(), rex::GuestAddressOf(&pose.translation));
    }
    ModelComputeWorld(Instance());
  }
  // Nodes without a pose entry are skipped, so an index into the result is not a node number. Two
  // lists of the same model still line up entry by entry.
  static std::vector<PoseEntry> Poses() {
    std::vector<PoseEntry> poses;
    for (int32_t n = 0; n < Model().node_count; ++n) {
      if (Model().pose_ptr[n].address() != 0u) poses.push_back(*Model().pose_ptr[n]);
    }
    return poses;
  }
  // The distance in space; w is left out.
  static float Gap(const Vec4& a, const Vec4& b) {
    return std::hypot(float{a.x} - float{b.x}, float{a.y} - float{b.y}, float{a.z} - float{b.z});
  }

  // Has to be declared before the two members below, which take a reference to it when they are
  // built and are destroyed before it.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

// The shoulder's turn of the numpy model and the solver's acceptance bound.
constexpr float kArmBend = -1.4f;
// Tests that expect the solver to move the limb write this to guest memory first; the test of the
// still limb also uses 2, at which every step is refused.
constexpr float kStepThreshold = 0.7f;
// How near the hand comes to a reachable target before a step's turn rounds
// to none: a turn below about 1e-3 radians (in single precision its cosine's
// rounding decides) at a joint some 30 units from the hand.
constexpr float kSolverStopMiss = 0.1f;

// Turns one joint, recomputes below it, then walks the whole model and expects the same matrices
// from both ways. The turns add up over the loop: the elbow is still turned when the right
// shoulder's round begins.
TEST_F(LimbSolversTest, TheSubtreeRecomputeEqualsAFullWorldWalk) {
  for (const char* name : {"ElbowL", "ShldrR", "Waist"}) {
    SCOPED_TRACE(name);
    const int16_t joint = Node(name);
    // Brings every world matrix in line with the current poses, so that the copy taken below
    // differs from the later ones by this round's turn alone.
    ModelComputeWorld(Instance());
    PoseEntry& pose = *Model().pose_ptr[joint];
    rex::GuestLocal<Quat> q;
    QuatFromEuler(q.address(), 0.4f, -0.3f, 0.2f);
    pose.rotation = *q;
    MatrixFromQuat(rex::GuestAddressOf(&pose.matrix), q.address(), rex::GuestAddressOf(&pose.translation));
    // Taken after the local pose has changed but before any world matrix has, so it still shows
    // the old stance.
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
      // Nodes with a lower index than the joint lie outside its subtree, and the recompute must
      // not touch them: they are compared exactly, not within a tolerance.
      if (static_cast<int32_t>(n) < joint) {
        for (int32_t e = 0; e < 16; ++e) EXPECT_EQ(float{recomputed[n].m[e]}, float{before[n].m[e]}) << n;
      }
      // Counts the nodes whose x moved by more than 0.001. Without at least one, the comparison
      // above could pass on a turn that moved nothing.
      changed += std::fabs(float{recomputed[n].m[12]} - float{before[n].m[12]}) > 1e-3f ? 1 : 0;
    }
    EXPECT_GT(changed, 0);
  }
}

// The hand's second ancestor is the shoulder. Turning it swings elbow and hand as one rigid piece,
// so the hand must end on the line from shoulder to target at its old distance, however far off
// the target is.
TEST_F(LimbSolversTest, TheAimPointsTheSegmentAtTheTarget) {
  const int16_t hand = Node("HandL");
  const int16_t shoulder = Node("ShldrL");
  const Vec4 s = Point(shoulder);
  const Vec4 h = Point(hand);
  // Measured once, since no aim changes it: only the shoulder's rotation differs between the
  // cases.
  const float length = std::hypot(float{h.x} - float{s.x}, float{h.y} - float{s.y}, float{h.z} - float{s.z});
  struct AimCase {
    float dx, dy, dz;
  };
  // Each case starts from the pose the one before left. For (10, 5, 0) the distance is about
  // 11.18, so the hand is expected at 0.894 of the length along x and 0.447 along y from the
  // shoulder.
  for (const AimCase& ac : {AimCase{10, 5, 0}, AimCase{-4, 8, 6}, AimCase{0, -3, 12}}) {
    SCOPED_TRACE(testing::Message() << ac.dx << " " << ac.dy << " " << ac.dz);
    rex::GuestLocal<Vec4> target;
    *target = Vec4{float{s.x} + ac.dx, float{s.y} + ac.dy, float{s.z} + ac.dz, 1.0f};
    PoseAimGrandparent(Instance(), hand, target.address());
    const Vec4 now = Point(hand);
    const float d = std::hypot(ac.dx, ac.dy, ac.dz);
    EXPECT_NEAR(float{now.x} - float{s.x}, ac.dx / d * length, 1e-3f);
    EXPECT_NEAR(float{now.y} - float{s.y}, ac.dy / d * length, 1e-3f);
    EXPECT_NEAR(float{now.z} - float{s.z}, ac.dz / d * length, 1e-3f);
  }
  // Straight back through the shoulder: the joint stays as posed.
  const Vec4 h2 = Point(hand);
  // The hand mirrored through the shoulder: with the shoulder at 10 and the hand at 13 on an axis,
  // the target lies at 7. Opposite directions have a zero cross product and so give no axis to
  // turn about.
  rex::GuestLocal<Vec4> behind;
  *behind = Vec4{2 * float{s.x} - float{h2.x}, 2 * float{s.y} - float{h2.y}, 2 * float{s.z} - float{h2.z}, 1.0f};
  // A copy, not a reference, as the call below works on this very pose entry.
  const Quat kept = Model().pose_ptr[shoulder]->rotation;
  PoseAimGrandparent(Instance(), hand, behind.address());
  EXPECT_EQ(float{Model().pose_ptr[shoulder]->rotation.w}, float{kept.w});
  EXPECT_NEAR(float{Point(hand).x}, float{h2.x}, 1e-4f);
}

}  // namespace

namespace {

// The reference's first line holds a word and the hand's starting point; every further line holds
// a target, a separator and the point where the numpy model's hand ends. Each target is solved
// from the same pose, and how strictly the result is compared depends on how near the numpy model
// itself came.
TEST_F(LimbSolversTest, TheSolverMovesTheHandAsTheNumpyModelSays) {
  rex::Store<float>(qvr1::fighter::kLimbStepThreshold, kStepThreshold);
  std::ifstream file(QVR1_LIMB_SOLVER_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_LIMB_SOLVER_REFERENCE;
  const int16_t hand = Node("HandL");
  const int16_t waist = Node("Waist");
  std::string line;
  std::getline(file, line);
  std::istringstream start(line);
  std::string word;
  float hx, hy, hz;
  start >> word >> hx >> hy >> hz;
  PoseArm(kArmBend);
  // If the starting points differed, none of the end points below could be compared, so the test
  // stops here.
  ASSERT_LT(Gap(Point(hand), Vec4{hx, hy, hz, 1.0f}), 1e-4f) << "the arm's start is the model's";
  int32_t cases = 0;
  while (std::getline(file, line)) {
    SCOPED_TRACE(line);
    std::istringstream in(line);
    float tx, ty, tz, ex, ey, ez;
    std::string dashes;
    in >> tx >> ty >> tz >> dashes >> ex >> ey >> ez;
    // Undoes the previous line's solve, which makes the cases independent of their order in the
    // file.
    PoseArm(kArmBend);
    const Vec4 before = Point(hand);
    rex::GuestLocal<Vec4> target;
    *target = Vec4{tx, ty, tz, 1.0f};
    PoseSolveLimb(Instance(), hand, target.address(), 1);
    const Vec4 solved = Point(hand);
    // The solver has refreshed only what its own recomputes reached. A full walk from the local
    // poses must put the hand in the same place, or pose and world matrices have drifted apart.
    ModelComputeWorld(Instance());
    const Vec4 walked = Point(hand);
    EXPECT_LT(Gap(solved, walked), 1e-4f) << "the recomputes left the full walk's matrices";
    const Vec4 expected{ex, ey, ez, 1.0f};
    const float expected_miss = Gap(expected, *target);
    // Sorts the target by the numpy model's own miss: below 0.0001 it is hit, below 0.1 it is
    // approached until the steps round away, and beyond that it is out of reach.
    if (expected_miss < 1e-4f) {
      EXPECT_LT(Gap(walked, *target), 1e-4f) << "a target on the upper joint's sweep is reached";
    } else if (expected_miss < kSolverStopMiss) {
      // Both stop once a step's turn rounds to none; where within that reach
      // of the target depends on the rounding.
      EXPECT_LT(Gap(walked, *target), kSolverStopMiss) << "the hand closes in on the target";
      // Stricter than the fixed bound when the hand starts close: from 0.5 away it has to come
      // within 0.05.
      EXPECT_LT(Gap(walked, *target), 0.1f * Gap(before, *target));
      EXPECT_LT(Gap(walked, expected), kSolverStopMiss);
    } else {
      EXPECT_LT(Gap(walked, expected), 1e-3f) << "out of reach the hand ends where the numpy model's does";
      // A turn of the waist leaves the waist's own position alone, so the growing distance comes
      // from the arm straightening.
      EXPECT_GT(Gap(walked, Point(waist)), Gap(before, Point(waist))) << "the arm stretches toward the target";
    }
    ++cases;
  }
  // Fails when the reference holds nothing after its first line, where the loop would check
  // nothing.
  EXPECT_GT(cases, 0);
}

// Solves the same target twice from the same pose. With the last argument 1 the waist keeps its
// whole turn; with 0 its first Euler angle goes to the chest with the sign changed, and the waist
// keeps the second and third. A total of (0.2, 0.1, 0.3) would give the chest (-0.2, 0, 0) and the
// waist (0, 0.1, 0.3).
TEST_F(LimbSolversTest, TheUpperTurnIsSharedWithTheJointBelowUnlessKept) {
  rex::Store<float>(qvr1::fighter::kLimbStepThreshold, kStepThreshold);
  const int16_t hand = Node("HandL");
  const int16_t shoulder = Node("ShldrL");
  const int16_t chest = Node("Chest");
  const int16_t waist = Node("Waist");
  rex::GuestLocal<Vec4> target;
  PoseArm(kArmBend);
  *target = Point(hand);
  // Moves the target a little off the hand, by 3 in x and 2 in z, so that the solver has something
  // to do.
  target->x = float{target->x} - 3.0f;
  target->z = float{target->z} + 2.0f;
  const Quat chest_before = Model().pose_ptr[chest]->rotation;
  const Quat waist_before = Model().pose_ptr[waist]->rotation;
  PoseSolveLimb(Instance(), hand, target.address(), 1);
  // Copies of the first solve's result, needed because the arm is posed afresh before the second
  // one.
  const Quat kept_shoulder = Model().pose_ptr[shoulder]->rotation;
  const Quat kept_waist = Model().pose_ptr[waist]->rotation;
  EXPECT_EQ(float{Model().pose_ptr[chest]->rotation.w}, float{chest_before.w}) << "kept: the chest is not turned";
  // The waist's total turn: its rest rotation's inverse times its solved one.
  rex::GuestLocal<Quat> inverse;
  rex::GuestLocal<Quat> total;
  *inverse = Quat{-float{waist_before.x}, -float{waist_before.y}, -float{waist_before.z}, float{waist_before.w}};
  *total = kept_waist;
  // Inverse on the left, because the solved rotation is the rest rotation times the turn. For a
  // unit quaternion the inverse is just the negated x, y and z. The output shares its address with
  // the second operand.
  QuatMultiply(total.address(), inverse.address(), total.address());
  rex::GuestLocal<float[3]> angles;
  const uint32_t a = angles.address();
  // The three angles go to consecutive floats, at offsets 0, 4 and 8; the checks further down read
  // them from there.
  QuatToEuler(a, a + 4u, a + 8u, total.address());

  PoseArm(kArmBend);
  PoseSolveLimb(Instance(), hand, target.address(), 0);
  // Builds the expected rotation as the old one times the extra turn, the same order in which the
  // total was taken apart. All four components are compared, so a quaternion of opposite sign
  // would not pass.
  const auto expect_turned = [](const Quat& now, const Quat& from, float x, float y, float z) {
    rex::GuestLocal<Quat> turn;
    rex::GuestLocal<Quat> want;
    QuatFromEuler(turn.address(), x, y, z);
    *want = from;
    QuatMultiply(want.address(), want.address(), turn.address());
    EXPECT_NEAR(float{now.x}, float{want->x}, 1e-5f);
    EXPECT_NEAR(float{now.y}, float{want->y}, 1e-5f);
    EXPECT_NEAR(float{now.z}, float{want->z}, 1e-5f);
    EXPECT_NEAR(float{now.w}, float{want->w}, 1e-5f);
  };
  const Quat& solved_shoulder = Model().pose_ptr[shoulder]->rotation;
  EXPECT_EQ(float{solved_shoulder.x}, float{kept_shoulder.x}) << "the lower joint keeps its solved turn";
  EXPECT_EQ(float{solved_shoulder.w}, float{kept_shoulder.w});
  {
    SCOPED_TRACE("the chest takes the first angle, negated");
    expect_turned(Model().pose_ptr[chest]->rotation, chest_before, -rex::Load<float>(a), 0.0f, 0.0f);
  }
  {
    SCOPED_TRACE("the waist keeps the other two");
    expect_turned(Model().pose_ptr[waist]->rotation, waist_before, 0.0f, rex::Load<float>(a + 4u),
                  rex::Load<float>(a + 8u));
  }
  // With no turn to share out, both checks above would hold trivially.
  EXPECT_GT(std::fabs(rex::Load<float>(a)) + std::fabs(rex::Load<float>(a + 4u)), 1e-3f) << "the waist turned";
}

// Four reasons for the solver to do nothing, each tried with both values of its last argument.
// Rotations, local matrices and world matrices must all stay exactly as posed.
TEST_F(LimbSolversTest, ALimbWithoutAStepOrWithoutItsJointsStaysAsPosed) {
  PoseArm(kArmBend);
  const std::vector<Matrix44> worlds = Worlds();
  const std::vector<PoseEntry> poses = Poses();
  rex::GuestLocal<Vec4> target;
  *target = Point(Node("HandL"));
  target->y = float{target->y} - 5.0f;
  struct StillCase {
    const char* what;
    const char* node;
    float threshold;
    uint32_t elbow_parent;  // the elbow's parent link as the file has it; 0 keeps it
  };
  // A reference into the loaded model, so the bad links are written to the very record the solver
  // follows from the hand upward. Four links up from the hand lies the waist; from the chest there
  // are not that many.
  HierNode& elbow = Model().model->nodes.get()[Node("ElbowL")];
  const uint32_t kept_link = elbow.parent.address();
  for (const StillCase& sc : {StillCase{"every step refused", "HandL", 2.0f, 0u},
                              StillCase{"no joint four levels up", "Chest", kStepThreshold, 0u},
                              StillCase{"a parent link outside the model", "HandL", kStepThreshold, 0x12345670u},
                              StillCase{"a parent link into a node record", "HandL", kStepThreshold, kept_link + 8u}}) {
    SCOPED_TRACE(sc.what);
    rex::Store<float>(qvr1::fighter::kLimbStepThreshold, sc.threshold);
    // Zero puts the true link back, so a bad link from one case does not carry over to the next.
    elbow.parent = sc.elbow_parent == 0u ? kept_link : sc.elbow_parent;
    for (const int32_t keep : {0, 1}) {
      PoseSolveLimb(Instance(), Node(sc.node), target.address(), keep);
      const std::vector<PoseEntry> now = Poses();
      ASSERT_EQ(now.size(), poses.size());
      for (size_t k = 0; k < now.size(); ++k) {
        for (int32_t e = 0; e < 16; ++e) EXPECT_EQ(float{now[k].matrix.m[e]}, float{poses[k].matrix.m[e]}) << k;
        EXPECT_EQ(float{now[k].rotation.x}, float{poses[k].rotation.x}) << k;
        EXPECT_EQ(float{now[k].rotation.y}, float{poses[k].rotation.y}) << k;
        EXPECT_EQ(float{now[k].rotation.z}, float{poses[k].rotation.z}) << k;
        EXPECT_EQ(float{now[k].rotation.w}, float{poses[k].rotation.w}) << k;
      }
      const std::vector<Matrix44> walked = Worlds();
      // Compared byte for byte and without a walk beforehand, so any world matrix the solver wrote
      // differently would show.
      EXPECT_EQ(std::memcmp(walked.data(), worlds.data(), worlds.size() * sizeof(Matrix44)), 0);
    }
  }
  // Nor does the recompute below a node whose parent link leaves the model write anything.
  PoseEntry& pose = *Model().pose_ptr[Node("ElbowL")];
  rex::GuestLocal<Quat> q;
  QuatFromEuler(q.address(), 0.5f, 0.0f, 0.0f);
  // The elbow's local pose is changed first: a recompute that did run would then alter the world
  // matrices and fail the comparison below.
  pose.rotation = *q;
  MatrixFromQuat(rex::GuestAddressOf(&pose.matrix), q.address(), rex::GuestAddressOf(&pose.translation));
  elbow.parent = 0x12345670u;
  PoseRecomputeSubtree(Instance(), Node("ElbowL"));
  // The true link is put back before the test ends, so the teardown meets an intact model.
  elbow.parent = kept_link;
  const std::vector<Matrix44> after = Worlds();
  EXPECT_EQ(std::memcmp(after.data(), worlds.data(), worlds.size() * sizeof(Matrix44)), 0);
}

}  // namespace
