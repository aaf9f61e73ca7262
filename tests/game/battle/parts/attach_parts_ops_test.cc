// The attached parts' transform operations: the limited turn (Euler angles in
// the turn's order, limits, free axes, the 16-bit wrap, the normalised lerp
// with its sign flip) and the push out of a sphere (shortest arc) against a
// numpy model, each within a few units in the last place; the position
// history; the model-space matrix with a node without pose entry and with
// an infinite pose element, its path kept from walk to walk and the child's
// walk a turn forms; a chain share's frame inverses; the restoring vector.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/parts/attach_parts_ops.h"
#include "game/core/math/matrix_access.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/model/create/instance_create.h"
#include "tests/game/battle/attach_parts_fixture.h"
#include "tests/support/references/reference_lines.h"

namespace {

using qvr1::testing::AttachPartsTest;
using qvr1::testing::NodePlan;

// Within a few units in the last place of a float of magnitude up to 1.
constexpr float kUlps = 8.0f * 1.1920929e-7f;

std::vector<double> Numbers(std::istringstream& in, int count) {
  std::vector<double> v(count);
  for (double& x : v) in >> x;
  return v;
}

class AttachPartsOpsTest : public AttachPartsTest {
 protected:
  void SetUp() override {
    AttachPartsTest::SetUp();
    // A body node "Hips" and the part's node "n" with a child "t" one unit along x.
    instance_ =
        Model(0, {{.name = "Hips"}, {.name = "n", .parent = 0}, {.name = "t", .parent = 1, .translation = {1, 0, 0}}});
    AttachPartNode& r = Record();
    r = AttachPartNode{};
    r.node = 1;
    r.def = rex::GuestAddressOf(&Def());
    r.rotation = *gMatrixIdentity;
    r.reference = Quat{0.0f, 0.0f, 0.0f, 1.0f};
  }
  static AttachPartNode& Record() { return gAttachPartWork->blocks[0].nodes[0]; }
  static uint32_t RecordAddress() { return rex::GuestAddressOf(&Record()); }
  static AttachPartDef& Def() { return gAttachPartDefs->defs[0]; }
  PoseEntry& Pose(int32_t node) const { return *InstanceAt(instance_).pose_ptr[node]; }
  static void SetRotation(Matrix44& m, const std::vector<double>& rows) {
    m = *gMatrixIdentity;
    for (int i = 0; i < 9; ++i) m.m[4 * (i / 3) + i % 3] = static_cast<float>(rows[i]);
  }
  void ExpectRotation(const std::vector<double>& expected) const {
    for (int i = 0; i < 9; ++i) {
      EXPECT_NEAR(Record().rotation.m[4 * (i / 3) + i % 3], expected[i], kUlps) << "element " << i;
      EXPECT_EQ(Pose(1).matrix.m[4 * (i / 3) + i % 3], Record().rotation.m[4 * (i / 3) + i % 3]);
    }
    EXPECT_EQ(Pose(1).translation.w, 1.0f);
    EXPECT_EQ(Pose(1).translation.x, 0.0f);
  }

  uint32_t instance_ = 0;
};

TEST_F(AttachPartsOpsTest, TheLimitedTurnMatchesTheNumpyModel) {
  const auto lines = qvr1::testing::ReferenceLines(QVR1_ATTACH_PARTS_REFERENCE, "turn");
  ASSERT_FALSE(lines.empty()) << "the reference in " << QVR1_ATTACH_PARTS_REFERENCE;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    SCOPED_TRACE(name);
    const auto m0 = Numbers(in, 9), refq = Numbers(in, 4), a = Numbers(in, 3), refang = Numbers(in, 3);
    const auto upper = Numbers(in, 3), lower = Numbers(in, 3);
    uint32_t axes = 0;
    double t = 0;
    in >> axes >> t;
    const auto expected = Numbers(in, 9);
    ASSERT_FALSE(in.fail());
    SetRotation(Record().rotation, m0);
    Record().reference = Quat{static_cast<float>(refq[0]), static_cast<float>(refq[1]), static_cast<float>(refq[2]),
                              static_cast<float>(refq[3])};
    for (int i = 0; i < 3; ++i) Record().reference_angles[i] = static_cast<float>(refang[i]);
    Def().upper = Vec4{static_cast<float>(upper[0]), static_cast<float>(upper[1]), static_cast<float>(upper[2]), 0};
    Def().lower = Vec4{static_cast<float>(lower[0]), static_cast<float>(lower[1]), static_cast<float>(lower[2]), 0};
    Def().axes = axes;
    Def().blend = static_cast<float>(t);
    rex::GuestLocal<Vec4> angles;
    *angles = Vec4{static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]), 0.0f};
    const Matrix44 caller = *gMatrixCurrent;
    AttachPartRotateNode(RecordAddress(), instance_, angles.address());
    ExpectRotation(expected);
    EXPECT_EQ(std::memcmp(gMatrixCurrent.get(), &caller, sizeof(caller)), 0) << "the caller's matrix";
  }
}

TEST_F(AttachPartsOpsTest, ThePushOutOfASphereMatchesTheNumpyModel) {
  const auto lines = qvr1::testing::ReferenceLines(QVR1_ATTACH_PARTS_REFERENCE, "collide");
  ASSERT_FALSE(lines.empty());
  Def().upper = Def().lower = Vec4{3.0f, 3.0f, 3.0f, 0.0f};
  Def().sphere_count = 1;
  Record().spheres[0].node = 0;  // on "Hips", at the model's origin
  Record().spheres[0].sphere = rex::GuestAddressOf(&Def().spheres[0]);
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    SCOPED_TRACE(name);
    const auto p = Numbers(in, 3), centre = Numbers(in, 3), radius = Numbers(in, 1), node = Numbers(in, 3);
    const auto expected = Numbers(in, 9);
    ASSERT_FALSE(in.fail());
    Record().rotation = *gMatrixIdentity;
    Record().position = Vec4{static_cast<float>(node[0]), static_cast<float>(node[1]), static_cast<float>(node[2]), 1};
    Def().spheres[0].centre =
        Vec4{static_cast<float>(centre[0]), static_cast<float>(centre[1]), static_cast<float>(centre[2]), 1.0f};
    Def().spheres[0].radius = static_cast<float>(radius[0]);
    rex::GuestLocal<Vec4> point;
    *point = Vec4{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), 1.0f};
    EXPECT_EQ(AttachPartCollide(instance_, RecordAddress(), point.address(), gMatrixIdentity.address(),
                                gMatrixIdentity.address()),
              1);
    ExpectRotation(expected);
  }
  // A point on the surface is a hit with no push: the node keeps its reference rotation.
  Record().rotation = *gMatrixIdentity;
  Def().spheres[0].centre = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  Def().spheres[0].radius = 2.0f;
  rex::GuestLocal<Vec4> surface;
  *surface = Vec4{0.0f, 2.0f, 0.0f, 1.0f};
  EXPECT_EQ(AttachPartCollide(instance_, RecordAddress(), surface.address(), gMatrixIdentity.address(),
                              gMatrixIdentity.address()),
            1);
  EXPECT_EQ(Record().rotation.m[0], 1.0f);
  EXPECT_EQ(Record().rotation.m[5], 1.0f);
  // Outside every sphere, or no spheres: 0 and nothing turns.
  surface->y = 2.5f;
  Record().rotation.m[1] = 0.25f;
  EXPECT_EQ(AttachPartCollide(instance_, RecordAddress(), surface.address(), gMatrixIdentity.address(),
                              gMatrixIdentity.address()),
            0);
  Def().sphere_count = 0;
  surface->y = 0.0f;
  EXPECT_EQ(AttachPartCollide(instance_, RecordAddress(), surface.address(), gMatrixIdentity.address(),
                              gMatrixIdentity.address()),
            0);
  EXPECT_EQ(Record().rotation.m[1], 0.25f);
}

TEST_F(AttachPartsOpsTest, ThePositionHistoryMovesOn) {
  rex::GuestLocal<Vec4> p;
  *p = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
  AttachPartPointPush(RecordAddress(), p.address());
  const AttachPartNode& r = Record();
  EXPECT_EQ(r.position.x, 1.0f);
  EXPECT_EQ(r.previous.x, 0.0f);
  EXPECT_EQ(r.velocity.x, 1.0f);
  EXPECT_EQ(r.velocity_prev.x, 0.0f);
  EXPECT_EQ(r.acceleration.x, 1.0f);
  AttachPartPointPush(RecordAddress(), p.address());
  EXPECT_EQ(r.previous.x, 1.0f);
  EXPECT_EQ(r.velocity.x, 0.0f);
  EXPECT_EQ(r.velocity_prev.x, 1.0f);
  EXPECT_EQ(r.acceleration.x, -1.0f);
}

TEST_F(AttachPartsOpsTest, TheModelMatrixTakesTheRestRotationWithoutAPoseEntry) {
  // n sits one unit up with no pose entry and a quarter turn about z at rest; t one unit along x below it.
  files_.push_back(std::make_unique<qvr1::testing::GuestFile>(0x4000));
  const float h = 0.70710677f;
  const uint32_t instance = ModelInstanceCreate(
      WriteModelData(*files_.back(), {{.name = "Hips"},
                                      {.name = "n", .parent = 0, .rotation = {0, 0, h, h}, .translation = {0, 1, 0}},
                                      {.name = "t", .parent = 1, .translation = {1, 0, 0}}}),
      0, 0);
  InstanceAt(instance).pose_ptr[1] = 0u;
  rex::GuestLocal<Matrix44> m;
  AttachPartNodeModelMatrix(m.address(), instance, 2);
  // t's origin: (1, 0, 0) turned by n's quarter to (0, 1, 0), then up one: (0, 2, 0).
  const float expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m->m[i], expected[i], 1e-6f) << i;
}

TEST_F(AttachPartsOpsTest, TheModelMatrixOfAnInfinitePoseIsNaNThroughout) {
  // n's pose has an infinity at [0][0]: the zeros of the identity and of the offset matrices times it
  // are NaN, and the products below the body's root carry them into every element.
  Pose(1).matrix.m[0] = std::numeric_limits<float>::infinity();
  rex::GuestLocal<Matrix44> m;
  AttachPartNodeModelMatrix(m.address(), instance_, 1);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isnan(float{m->m[i]})) << i;
}

TEST_F(AttachPartsOpsTest, AKeptPathWalksAsAFreshOne) {
  // A second instance of the same model whose n has no pose entry (its rest rotation is a path
  // level of its own): the same hierarchy records under other rotations.
  const uint32_t other = ModelInstanceCreate(InstanceAt(instance_).model, 0, 0);
  InstanceAt(other).pose_ptr[1] = 0u;
  // The same node again, its child, an ancestor, another instance and back, n's pose turning
  // before every walk: a kept path must read the pose anew and never stand for another node.
  const struct {
    uint32_t instance;
    int32_t node;
  } walks[] = {{instance_, 1}, {instance_, 1}, {instance_, 2}, {instance_, 2}, {instance_, 0},
               {other, 2},     {other, 1},     {other, 2},     {instance_, 2}, {instance_, 1}};
  AttachPartWalkPath path;
  rex::GuestLocal<Matrix44[2]> m;
  Matrix44* kept = *m.get();
  for (size_t i = 0; i < std::size(walks); ++i) {
    const float turn = 0.1f * static_cast<float>(i + 1);
    Pose(1).matrix.m[0] = std::cos(turn), Pose(1).matrix.m[1] = std::sin(turn);
    Pose(1).matrix.m[4] = -std::sin(turn), Pose(1).matrix.m[5] = std::cos(turn);
    AttachPartNodeModelMatrixOn(path, rex::GuestAddressOf(&kept[0]), walks[i].instance, walks[i].node);
    AttachPartNodeModelMatrix(rex::GuestAddressOf(&kept[1]), walks[i].instance, walks[i].node);
    EXPECT_EQ(std::memcmp(&kept[0], &kept[1], sizeof(Matrix44)), 0) << "walk " << i;
  }
}

TEST_F(AttachPartsOpsTest, ATurnFormsItsChildsWalkAsAFreshWalkDoes) {
  // The turned record's child on t (under n in the hierarchy) with and without a pose entry, and
  // on Hips (above n): after the turn, the walk of the child's node through the share's path
  // must give a fresh walk's bits, taking the child's walk the turn formed where it is n's child.
  AttachPartNode& child = gAttachPartWork->blocks[0].nodes[1];
  Record().child = rex::GuestAddressOf(&child);
  Record().position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  Def().upper = Def().lower = Vec4{3.0f, 3.0f, 3.0f, 0.0f};
  const uint32_t t_pose = InstanceAt(instance_).pose_ptr[2];
  Pose(2).matrix.m[0] = Pose(2).matrix.m[5] = 0.8f, Pose(2).matrix.m[1] = 0.6f, Pose(2).matrix.m[4] = -0.6f;
  const struct {
    const char* name;
    int32_t node;
    bool pose;
    bool formed;
  } cases[] = {{"t posed", 2, true, true}, {"t at rest", 2, false, true}, {"Hips", 0, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    child = AttachPartNode{};
    child.node = c.node;
    InstanceAt(instance_).pose_ptr[2] = c.pose ? t_pose : 0u;
    Record().rotation = *gMatrixIdentity;
    AttachPartChainShare share;
    AttachPartTurnBetween(share, RecordAddress(), instance_, {1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.5f, 0.0f},
                          gMatrixIdentity.address(), gMatrixIdentity.address(), 0u);
    EXPECT_EQ(share.path().child_hier != 0u, c.formed);
    rex::GuestLocal<Matrix44[2]> m;
    Matrix44* walks = *m.get();
    EXPECT_NE(Record().rotation.m[0], 1.0f) << "the node turned";
    // The child's walk, then (the path moved on to the child) a walk of the child after its pose
    // entry, where it has one, turns.
    for (const float turn : {0.0f, 0.5f}) {
      if (InstanceAt(instance_).pose_ptr[c.node] != 0u) Pose(c.node).matrix.m[0] = std::cos(turn) * 0.8f;
      AttachPartNodeModelMatrixOn(share.path(), rex::GuestAddressOf(&walks[0]), instance_, c.node);
      AttachPartNodeModelMatrix(rex::GuestAddressOf(&walks[1]), instance_, c.node);
      EXPECT_EQ(std::memcmp(&walks[0], &walks[1], sizeof(Matrix44)), 0) << "turn " << turn;
    }
  }
}

TEST_F(AttachPartsOpsTest, AShareInvertsEveryFrameItIsGiven) {
  // Two frames in two records; the first record's frame changed in place and changed back:
  // every inverse the share hands out must be the frame's fresh inverse.
  rex::GuestLocal<Matrix44[3]> m;
  Matrix44* frames = *m.get();
  const auto frame_of = [](float turn, float x) {
    Matrix44 f = *gMatrixIdentity;
    f.m[0] = std::cos(turn), f.m[2] = -std::sin(turn), f.m[8] = std::sin(turn), f.m[10] = std::cos(turn);
    f.m[12] = x, f.m[13] = 2.0f, f.m[14] = -3.0f;
    return f;
  };
  frames[0] = frames[1] = frame_of(0.3f, 1.0f);
  const uint32_t first = rex::GuestAddressOf(&frames[0]), second = rex::GuestAddressOf(&frames[1]);
  const struct {
    uint32_t frame;
    float turn;
    float x;
  } asks[] = {{first, 0.3f, 1.0f}, {first, 0.3f, 1.0f},  {first, 0.3f, 1.5f},
              {first, 0.3f, 1.0f}, {second, 0.7f, 1.0f}, {first, 0.3f, 1.0f}};
  AttachPartChainShare share;
  for (size_t i = 0; i < std::size(asks); ++i) {
    *rex::GuestPtr<Matrix44>(asks[i].frame) = frame_of(asks[i].turn, asks[i].x);
    frames[2] = *rex::GuestPtr<Matrix44>(asks[i].frame);
    MatrixInvertOrtho(rex::GuestAddressOf(&frames[2]));
    const qvr1::core::Float16 expected = qvr1::core::LoadMatrix(rex::GuestAddressOf(&frames[2]));
    EXPECT_EQ(std::memcmp(&share.FrameInverse(asks[i].frame), &expected, sizeof(expected)), 0) << "ask " << i;
  }
}

TEST_F(AttachPartsOpsTest, TheRestoringVectorPointsFromTheCurrentToTheReferenceTip) {
  rex::GuestLocal<Vec4[2]> v;
  const uint32_t tip = v.address(), out = v.address() + 16u;
  *rex::GuestPtr<Vec4>(tip) = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
  AttachPartTipDelta(out, RecordAddress(), instance_, gMatrixIdentity.address(), tip);
  const Vec4& d = *rex::GuestPtr<Vec4>(out);
  EXPECT_EQ(d.x, 0.0f);
  EXPECT_EQ(d.y, 0.0f);
  // The current rotation a quarter about z: the tip ends at (0, 1, 0), the reference's at (1, 0, 0).
  Record().rotation.m[0] = 0.0f, Record().rotation.m[1] = 1.0f;
  Record().rotation.m[4] = -1.0f, Record().rotation.m[5] = 0.0f;
  AttachPartTipDelta(out, RecordAddress(), instance_, gMatrixIdentity.address(), tip);
  EXPECT_NEAR(d.x, 1.0f, 1e-6f);
  EXPECT_NEAR(d.y, -1.0f, 1e-6f);
  EXPECT_EQ(d.z, 0.0f);
}

}  // namespace
