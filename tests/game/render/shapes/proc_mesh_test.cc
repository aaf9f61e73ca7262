/*
 * Builds procedural meshes in a block of guest memory and checks the header and face records that
 * come out. Type 0 is a cylinder, 1 a cone, 2 a sphere and 3 a double cone, cut into count
 * segments around the Y axis. Build calls MeshBuildProcedural, ReadFace copies a record out, and
 * the block is filled with 0xCD beforehand so that unwritten bytes stand out. The builder uses the
 * shared matrix stack, so SetUp initialises it first, and two tests check what a build leaves
 * there. AngleSinCos is tested by itself at the end.
 */
#include "game/render/shapes/proc_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "game/core/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/guest/test_image.h"

namespace {

constexpr float kTolerance = 1e-4f;
// Two such bytes read as 0xCDCD and four as a float far from 1, so an unwritten field can't pass
// for a written one.
constexpr uint8_t kUntouched = 0xCD;
constexpr uint32_t kBlockBytes = 32 * 1024;
constexpr int32_t kUnknownType = 5;

struct Point {
  float x, y, z;
};

// A face record read back from guest memory.
struct Face {
  Point corner[3];
  Point centroid;
  Point normal;
  // In the order of the three corners, the centroid and the normal, so w[4] is the normal's.
  float w[5];
};

Point ToPoint(const Vec4& v) { return {v.x, v.y, v.z}; }

float Dot(Point a, Point b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point Minus(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

::testing::AssertionResult Near(Point actual, Point expected) {
  if (std::fabs(actual.x - expected.x) <= kTolerance && std::fabs(actual.y - expected.y) <= kTolerance &&
      std::fabs(actual.z - expected.z) <= kTolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

const float kHalf = std::sqrt(0.5f);

class ProcMeshTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The image's constants 0.0 and 1.0, which the vector normalisation reads.
    qvr1::testing::TestImage().Float(qvr1::core::kImageZeroAddress, 0.0f).Float(qvr1::core::kImageOneAddress, 1.0f);
    // The block lies on the guest stack, so it is taken after the base SetUp and given back before
    // the base TearDown.
    block_.emplace(kBlockBytes);
    std::fill_n(rex::GuestPtr(mesh()), kBlockBytes, kUntouched);
    MatrixStackInit();
    MatrixIdentity(0);
  }
  void TearDown() override {
    block_.reset();
    GuestTest::TearDown();
  }

  uint32_t mesh() const { return block_->address(); }
  const ProcMesh& header() const { return *rex::GuestPtr<ProcMesh>(mesh()); }

  void Build(int32_t type, float a, float b, int32_t count, float c = 0.0f) {
    // A negative face count would turn into a huge unsigned size, hence the max with 0. A failed
    // ASSERT leaves Build before the mesh is written, but doesn't end the calling test.
    ASSERT_LE(
        sizeof(ProcMesh) + sizeof(ProcMeshFace) * static_cast<uint32_t>(std::max(0, ProcMeshFaceCount(type, count))),
        kBlockBytes);
    MeshBuildProcedural(mesh(), type, a, b, count, c);
  }

  Face ReadFace(int index) const {
    const auto& record = rex::GuestPtr<ProcMeshFace>(mesh() + sizeof(ProcMesh))[index];
    return {{ToPoint(record.corner[0]), ToPoint(record.corner[1]), ToPoint(record.corner[2])},
            ToPoint(record.centroid),
            ToPoint(record.normal),
            {record.corner[0].w, record.corner[1].w, record.corner[2].w, record.centroid.w, record.normal.w}};
  }
  std::vector<Face> Faces() const {
    std::vector<Face> faces;
    for (int i = 0; i < header().face_count; ++i) faces.push_back(ReadFace(i));
    return faces;
  }

  // True when no byte from offset to the end of the block was written.
  bool UntouchedFrom(uint32_t offset) const {
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(mesh());
    return std::all_of(bytes + offset, bytes + kBlockBytes, [](uint8_t b) { return b == kUntouched; });
  }

  static std::vector<uint8_t> MatrixBytes(uint32_t m) {
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(m);
    return {bytes, bytes + sizeof(Matrix44)};
  }

 private:
  std::optional<rex::GuestStackAllocation> block_;
};

// The header, and exactly the faces the count field announces: nothing past
// the last face is written.
TEST_F(ProcMeshTest, HeaderAndFaceCountPerTypeAndSegmentCount) {
  struct Case {
    int32_t type;
    float a, b;
    int32_t count;
    float c;
    uint16_t type_field, count_field;
    // The header's d is the size of c with the sign turned against b's: b = -2 and c = 3 give 3,
    // while b = 0 and c = -3 give -3. The count field can wrap: a cone with count -1 has -2 faces,
    // stored as 0xFFFE.
    float b_field, d_field;
  };
  constexpr uint16_t kKept = 0xCDCD;
  // Faces per segment: 4 for the cylinder, 2 for the cone and the double cone. The sphere has 2
  // cap faces a segment and 4 for each of its count / 4 - 1 bands, with no fewer than 0 bands:
  // count 8 gives 8 * (2 + 4) = 48, 12 gives 12 * (2 + 8) = 120 and 7 gives 14.
  const Case cases[] = {
      {0, 1, 2, 4, 0, 0, 16, 2, 0},
      {0, 1, 2, 1, 0, 0, 4, 2, 0},
      {1, 1, 2, 4, 0, 1, 8, 2, 0},
      {1, 1, 2, 1, 0, 1, 2, 2, 0},
      {3, 1, 2, 4, 3, 3, 8, 2, -3},
      {3, 1, -2, 4, 3, 3, 8, -2, 3},
      {3, 1, 0, 4, -3, 3, 8, 0, -3},
      {2, 1, 5, 8, 3, 2, 48, 1, -3},  // the sphere's b is its radius
      {2, 1, 0, 4, 0, 2, 8, 1, 0},
      {2, 1, 0, 2, 0, 2, 4, 1, 0},
      {2, 1, 0, 7, 0, 2, 14, 1, 0},
      {2, 2, 0, 12, 0, 2, 120, 2, 0},
      {1, 1, 2, 0, 0, 1, 0, 2, 0},
      {1, 1, 2, -1, 0, 1, 0xFFFE, 2, 0},
      {kUnknownType, 1, 2, 4, 3, 5, kKept, 2, -3},
      {0x10001, 1, 2, 4, 0, 1, kKept, 2, 0},  // only the low 16 bits are stored; the type is unknown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", count " << c.count);
    std::fill_n(rex::GuestPtr(mesh()), kBlockBytes, kUntouched);
    Build(c.type, c.a, c.b, c.count, c.c);
    EXPECT_EQ(static_cast<uint16_t>(header().type), c.type_field);
    EXPECT_EQ(static_cast<uint16_t>(header().face_count), c.count_field);
    EXPECT_EQ(static_cast<float>(header().a), c.a);
    EXPECT_EQ(static_cast<float>(header().b), c.b_field);
    EXPECT_EQ(static_cast<float>(header().d), c.d_field);
    const int32_t faces = c.count_field == kKept || c.count <= 0 ? 0 : c.count_field;
    EXPECT_TRUE(UntouchedFrom(sizeof(ProcMesh) + sizeof(ProcMeshFace) * faces));
    // A w of 1 in the last announced record shows that the count isn't too high; the untouched
    // rest above shows that it isn't too low.
    if (faces > 0) {
      EXPECT_EQ(ReadFace(faces - 1).w[4], 1.0f);
    }
  }
}

TEST_F(ProcMeshTest, FaceRecordsOfEachSolid) {
  // Side normals are those of the round solid at the middle of a segment, not of the flat
  // triangle. The cone of radius 1 and height 2 has the slope (2, 1) / sqrt(5), turned 45 degrees
  // for 4 segments: (0.632, 0.447, 0.632), where the flat face would give (0.667, 0.333, 0.667).
  const float n5 = 1.0f / std::sqrt(5.0f);
  const float n10 = 1.0f / std::sqrt(10.0f);
  // The lower cone, 3 deep, has the slope (3, -1) / sqrt(10); n20 is its 3 / sqrt(10) times
  // sqrt(1/2) for the same turn.
  const float n20 = 3.0f / std::sqrt(20.0f);
  const float s8 = std::sin(std::numbers::pi_v<float> / 8);
  const float c8 = std::cos(std::numbers::pi_v<float> / 8);
  // The cap's normals are the first band's turned up about the X axis by one segment (45 degrees).
  const Point cap = {s8 * c8, kHalf * (s8 + c8 * c8), kHalf * (c8 * c8 - s8)};
  struct Case {
    const char* what;
    int32_t type;
    float a, b;
    int32_t count;
    float c;
    int face;
    Point corner[3];
    Point normal;
  };
  // The face numbers follow the order of writing. The cylinder writes top, bottom and two side
  // faces per segment, so face 4 is the next segment's top; the cones write two. The sphere writes
  // its bands first: 8 segments of 4 faces take 0 to 31, so the caps start at 32.
  const Case cases[] = {
      {"cone base", 1, 1, 2, 4, 0, 0, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, -1, 0}},
      {"cone side", 1, 1, 2, 4, 0, 1, {{0, 0, 1}, {1, 0, 0}, {0, 2, 0}}, {2 * n5 * kHalf, n5, 2 * n5 * kHalf}},
      {"cylinder top", 0, 1, 2, 4, 0, 0, {{0, 2, 0}, {0, 2, 1}, {1, 2, 0}}, {0, 1, 0}},
      {"cylinder bottom", 0, 1, 2, 4, 0, 1, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, -1, 0}},
      {"cylinder side", 0, 1, 2, 4, 0, 2, {{1, 0, 0}, {0, 2, 1}, {1, 2, 0}}, {kHalf, 0, kHalf}},
      {"cylinder side 2", 0, 1, 2, 4, 0, 3, {{0, 0, 1}, {1, 0, 0}, {0, 2, 1}}, {kHalf, 0, kHalf}},
      {"cylinder next top", 0, 1, 2, 4, 0, 4, {{0, 2, 0}, {1, 2, 0}, {0, 2, -1}}, {0, 1, 0}},
      {"cylinder below", 0, 1, -2, 4, 0, 1, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 0}},
      {"cylinder below top", 0, 1, -2, 4, 0, 0, {{0, -2, 0}, {0, -2, 1}, {1, -2, 0}}, {0, -1, 0}},
      {"double cone lower", 3, 1, 2, 4, 3, 0, {{0, -3, 0}, {0, 0, 1}, {1, 0, 0}}, {n20, -n10, n20}},
      {"double cone lower turned", 3, 1, 2, 4, 3, 2, {{0, -3, 0}, {1, 0, 0}, {0, 0, -1}}, {n20, -n10, -n20}},
      {"double cone upper", 3, 1, 2, 4, 3, 1, {{0, 0, 1}, {1, 0, 0}, {0, 2, 0}}, {2 * n5 * kHalf, n5, 2 * n5 * kHalf}},
      {"mirrored lower", 3, 1, -2, 4, 3, 0, {{0, 3, 0}, {0, 0, 1}, {1, 0, 0}}, {n20, n10, n20}},
      {"mirrored upper", 3, 1, -2, 4, 3, 1, {{0, 0, 1}, {1, 0, 0}, {0, -2, 0}}, {2 * n5 * kHalf, -n5, 2 * n5 * kHalf}},
      {"flat upper", 3, 1, 0, 4, 3, 1, {{0, 0, 1}, {1, 0, 0}, {0, 0, 0}}, {0, 1, 0}},
      {"flat lower", 3, 1, 0, 4, 3, 0, {{0, -3, 0}, {0, 0, 1}, {1, 0, 0}}, {n20, -n10, n20}},
      {"sphere band", 2, 1, 5, 8, 0, 0, {{0, 0, 1}, {kHalf, 0, kHalf}, {0, kHalf, kHalf}}, {s8 * c8, s8, c8 * c8}},
      {"sphere band 2",
       2,
       1,
       5,
       8,
       0,
       1,
       {{kHalf, 0, kHalf}, {0, kHalf, kHalf}, {0.5f, kHalf, 0.5f}},
       {s8 * c8, s8, c8 * c8}},
      {"sphere band mirrored",
       2,
       1,
       5,
       8,
       0,
       2,
       {{0, 0, 1}, {kHalf, 0, kHalf}, {0, -kHalf, kHalf}},
       {s8 * c8, -s8, c8 * c8}},
      {"sphere top cap", 2, 1, 5, 8, 0, 32, {{0, kHalf, kHalf}, {0.5f, kHalf, 0.5f}, {0, 1, 0}}, {cap.x, cap.y, cap.z}},
      {"sphere bottom cap",
       2,
       1,
       5,
       8,
       0,
       33,
       {{0, -kHalf, kHalf}, {0.5f, -kHalf, 0.5f}, {0, -1, 0}},
       {cap.x, -cap.y, cap.z}},
      {"sphere without bands", 2, 1, 0, 4, 0, 0, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {0.5f, kHalf, 0.5f}},
  };
  // A negative b turns a solid over: the cylinder's face at y = 0 is then its upper end, and its
  // normal has to point up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.type, c.a, c.b, c.count, c.c);
    const Face face = ReadFace(c.face);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(face.corner[i], c.corner[i])) << "corner " << i;
    const Point mean = {(c.corner[0].x + c.corner[1].x + c.corner[2].x) / 3,
                        (c.corner[0].y + c.corner[1].y + c.corner[2].y) / 3,
                        (c.corner[0].z + c.corner[1].z + c.corner[2].z) / 3};
    EXPECT_TRUE(Near(face.centroid, mean)) << "centroid";
    EXPECT_TRUE(Near(face.normal, c.normal)) << "normal";
  }
}

// Every solid is closed (each edge is shared by exactly two faces), every
// normal is a unit vector pointing away from a point inside, every centroid is
// the mean of its corners and every w is 1.
TEST_F(ProcMeshTest, SolidsAreClosedWithOutwardUnitNormals) {
  struct Case {
    int32_t type;
    float a, b;
    int32_t count;
    float c;
    Point inside;
  };
  // Sphere counts 10 and 6 aren't multiples of 4, so count / 4 is cut short; the caps still have
  // to close the solid without a gap.
  const Case cases[] = {
      {0, 1, 2, 8, 0, {0, 1, 0}},      {0, 1, -2, 3, 0, {0, -1, 0}}, {1, 1, 2, 8, 0, {0, 0.5f, 0}},
      {1, 1, -2, 3, 0, {0, -0.5f, 0}}, {3, 1, 2, 8, 3, {0, 0, 0}},   {3, 1, -2, 5, 3, {0, 0, 0}},
      {2, 1, 0, 8, 0, {0, 0, 0}},      {2, 2, 0, 12, 0, {0, 0, 0}},  {2, 1, 0, 10, 0, {0, 0, 0}},
      {2, 1, 0, 6, 0, {0, 0, 0}},      {2, 1, 0, 4, 0, {0, 0, 0}},   {2, 1.5f, 0, 16, 0, {0, 0, 0}},
  };
  using Key = std::tuple<long, long, long>;
  // Corners that neighbouring faces work out by different routes may differ in their last bits;
  // rounding to thousandths gives them one key.
  const auto key = [](Point p) {
    return Key{std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", b " << c.b << ", count " << c.count);
    Build(c.type, c.a, c.b, c.count, c.c);
    const std::vector<Face> faces = Faces();
    ASSERT_EQ(static_cast<int32_t>(faces.size()), ProcMeshFaceCount(c.type, c.count));
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t f = 0; f < faces.size(); ++f) {
      const Face& face = faces[f];
      for (int i = 0; i < 3; ++i) {
        const Key from = key(face.corner[i]);
        const Key to = key(face.corner[(i + 1) % 3]);
        ASSERT_NE(from, to) << "face " << f << " is degenerate";
        // minmax orders the two ends, so an edge counts as the same whichever way a face runs
        // along it.
        ++edges[std::minmax(from, to)];
      }
      const Point mean = {(face.corner[0].x + face.corner[1].x + face.corner[2].x) / 3,
                          (face.corner[0].y + face.corner[1].y + face.corner[2].y) / 3,
                          (face.corner[0].z + face.corner[1].z + face.corner[2].z) / 3};
      EXPECT_TRUE(Near(face.centroid, mean)) << "face " << f;
      EXPECT_NEAR(Dot(face.normal, face.normal), 1.0f, kTolerance) << "face " << f;
      // The solids are convex and the point lies within them, so the line from there to a face's
      // centroid makes less than a right angle with an outward normal.
      EXPECT_GT(Dot(face.normal, Minus(face.centroid, c.inside)), 0.0f) << "face " << f;
      for (float w : face.w) EXPECT_EQ(w, 1.0f) << "face " << f;
    }
    for (const auto& [edge, uses] : edges) EXPECT_EQ(uses, 2) << "an edge is used by " << uses << " faces";
  }
}

TEST_F(ProcMeshTest, ZeroSizesGiveDegenerateFacesAndZeroNormals) {
  Build(3, 0, 0, 4, 0);  // double cone of radius 0: both normals normalise a zero vector
  ASSERT_EQ(header().face_count, 8);
  for (const Face& face : Faces()) {
    for (const Point& corner : face.corner) EXPECT_TRUE(Near(corner, {0, 0, 0}));
    EXPECT_TRUE(Near(face.normal, {0, 0, 0}));
    EXPECT_EQ(face.w[4], 1.0f);
  }
  Build(1, 0, 2, 4);  // cone of radius 0: the rim collapses onto the axis
  ASSERT_EQ(header().face_count, 8);
  // With no radius the slope is level, and the half-segment turn alone leaves (kHalf, 0, kHalf):
  // the normal is still a unit vector although the face has no area.
  const Face side = ReadFace(1);
  EXPECT_TRUE(Near(side.corner[0], {0, 0, 0}));
  EXPECT_TRUE(Near(side.corner[1], {0, 0, 0}));
  EXPECT_TRUE(Near(side.corner[2], {0, 2, 0}));
  EXPECT_TRUE(Near(side.normal, {kHalf, 0, kHalf}));
}

// The caller's current matrix and stack depth survive every build; only the
// sphere leaves its band rotation in the save slot.
TEST_F(ProcMeshTest, BuildsKeepTheMatrixStateAndTheSphereLeavesItsBandRotation) {
  rex::GuestLocal<Matrix44> band;
  // One band is an eighth of a turn, which matches the count of 8 passed to Build below.
  MatrixLoadRotateX(-2.0f * std::numbers::pi_v<float> / 8);
  MatrixGetCurrent(band.address());
  MatrixLoadRotateZ(0.3f);
  MatrixTranslateXYZ(1, 2, 3);
  ASSERT_EQ(MatrixPush(0), -1);
  MatrixSaveCurrent(0);
  const std::vector<uint8_t> current = MatrixBytes(gMatrixCurrent.address());
  // The sphere comes last: it overwrites the save slot, and a type built after it would find the
  // band rotation there instead of the caller's matrix.
  for (int32_t type : {0, 1, 3, kUnknownType, 2}) {
    SCOPED_TRACE(type);
    Build(type, 1, 2, 8, 3);
    EXPECT_EQ(MatrixBytes(gMatrixCurrent.address()), current);
    EXPECT_EQ(*gMatrixStackDepth, 1);
    EXPECT_EQ(MatrixBytes(gMatrixSaved.address()), type == 2 ? MatrixBytes(band.address()) : current);
  }
}

TEST_F(ProcMeshTest, AFullMatrixStackRefusesTheBuildAndWritesNothing) {
  MatrixLoadRotateY(0.5f);
  // Filling the stack leaves the build no room to keep the caller's matrix. Not even the header
  // may be written then, so the whole block has to keep its fill.
  for (int32_t i = 0; i < kMatrixStackCapacity; ++i) ASSERT_EQ(MatrixPush(0), -1);
  const std::vector<uint8_t> current = MatrixBytes(gMatrixCurrent.address());
  Build(1, 1, 2, 4);
  EXPECT_TRUE(UntouchedFrom(0));
  EXPECT_EQ(*gMatrixStackDepth, kMatrixStackCapacity);
  EXPECT_EQ(MatrixBytes(gMatrixCurrent.address()), current);
}

TEST_F(ProcMeshTest, AngleSinCosFollowsTheSixteenBitUnit) {
  rex::GuestLocal<rex::be<float>> sine;
  rex::GuestLocal<rex::be<float>> cosine;
  const auto sin_cos = [&](int32_t angle) {
    AngleSinCos(angle, sine.address(), cosine.address());
    return std::pair<float, float>{*sine, *cosine};
  };
  struct Case {
    int32_t angle;
    float sine, cosine;
  };
  // 0x10000 is a full turn: 0x6000 is 135 degrees, and -0x2000 is the same angle as 0xE000. The
  // low 16 bits count, so 0x12345 must equal 0x2345.
  const Case cases[] = {
      {0, 0, 1},       {0x4000, 1, 0},          {0x6000, kHalf, -kHalf}, {0x8000, 0, -1}, {0xA000, -kHalf, -kHalf},
      {0xC000, -1, 0}, {0xE000, -kHalf, kHalf}, {-0x2000, -kHalf, kHalf}};
  for (const Case& c : cases) {
    const auto [s, co] = sin_cos(c.angle);
    EXPECT_NEAR(s, c.sine, 1e-6f) << std::hex << c.angle;
    EXPECT_NEAR(co, c.cosine, 1e-6f) << std::hex << c.angle;
  }
  EXPECT_EQ(sin_cos(0x12345), sin_cos(0x2345));
  // 97 has no factor in common with 0x10000, so the 676 steps reach angles with varied low bits
  // instead of a few round ones.
  for (int32_t angle = 0; angle < 0x10000; angle += 97) {
    const double radians = angle * 2.0 * std::numbers::pi / 65536.0;
    const auto [s, co] = sin_cos(angle);
    EXPECT_NEAR(s, std::sin(radians), 1e-6) << angle;
    EXPECT_NEAR(co, std::cos(radians), 1e-6) << angle;
  }
}

}  // namespace
