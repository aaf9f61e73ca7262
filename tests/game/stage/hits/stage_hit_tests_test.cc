/*
 * Runs the stage's shape tests against a text file of known answers, and the area tests against
 * distances worked out by hand. ReadReference turns each text line into a ReferenceLine, and
 * RunLine builds the guest records for it and picks the shape test by its name. The first test
 * then compares hit flag, contact and normal. Shape tests hit only while gEffectWork->stage_active
 * is set, so it must be set before the queries.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/stage/hits/stage_hit_points.h"
#include "game/stage/hits/stage_hit_segments.h"
#include "game/stage/records/stage_hits.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/stage/stage_fixture.h"

namespace qvr1::testing {
namespace {

using StageHitTestsTest = StageTest;

// One text line: name, shape numbers, "--", query numbers, "--", hit flag and, for a hit, the six
// answers. RunLine reads 5 shape numbers for a sphere, 9 for a capsule or cylinder, 8 for a cone
// and 12 for a triangle; a point query has 4 numbers and a segment 6.
struct ReferenceLine {
  std::string test;
  std::vector<float> shape, query;
  bool hit = false;
  std::array<float, 6> answer{};  // contact x, y, z, normal x, y, z
};

std::vector<ReferenceLine> ReadReference() {
  std::ifstream file(QVR1_HIT_REFERENCE);
  std::vector<ReferenceLine> lines;
  // A file that cannot be opened ends this loop at once; the empty list then fails the caller's
  // size check.
  for (std::string text; std::getline(file, text);) {
    std::istringstream in(text);
    ReferenceLine line;
    in >> line.test;
    // Where the next number goes: the shape, after the first "--" the query, and after the second
    // nowhere (null), which makes the next word the hit flag.
    std::vector<float>* into = &line.shape;
    for (std::string word; in >> word;) {
      if (word == "--") {
        into = into == &line.shape ? &line.query : nullptr;
        continue;
      }
      if (into != nullptr) {
        into->push_back(static_cast<float>(std::stod(word)));
        continue;
      }
      line.hit = word == "1";
      for (float& value : line.answer) {
        if (line.hit && in >> word) value = static_cast<float>(std::stod(word));
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// The indexing is unchecked, so values must reach at least to first + 2.
Vec4 At(const std::vector<float>& values, size_t first) {
  return Vec4{values[first], values[first + 1], values[first + 2], 1.0f};
}

// The test of one reference line on records built from its inputs; its hit flag.
int32_t RunLine(const ReferenceLine& line, uint32_t contact, uint32_t normal) {
  const std::vector<float>& s = line.shape;
  const std::vector<float>& q = line.query;
  // Raw room shared by the sphere, capsule and cone records. It ends with this call, while contact
  // and normal are the caller's addresses, so the results remain.
  rex::GuestLocal<std::array<uint8_t, 0x40>> shape;
  rex::GuestLocal<StageHitProbe> probe;
  rex::GuestLocal<std::array<Vec4, 2>> segment;
  rex::GuestLocal<std::array<Vec4, 4>> vertices;
  rex::GuestLocal<StageHitTriangle> triangle;
  // A name without this ending runs as a segment, and one with no known beginning falls through to
  // the triangle, so a new shape needs its own branch.
  const bool point = line.test.ends_with("_point");
  if (point) {
    *probe = StageHitProbe{At(q, 0), q[3], q[3] * q[3]};
  } else {
    *segment = {At(q, 0), At(q, 3)};
  }
  const uint32_t s0 = segment.address();
  const uint32_t s1 = segment.address() + 16;
  if (line.test.starts_with("sphere")) {
    *rex::GuestPtr<StageHitSphere>(shape.address()) = StageHitSphere{At(s, 0), s[3], s[4]};
    return point ? StageHitSpherePoint(contact, normal, probe.address(), 0, shape.address())
                 : StageHitSphereSegment(contact, normal, s0, s1, shape.address());
  }
  if (line.test.starts_with("capsule") || line.test.starts_with("cylinder")) {
    *rex::GuestPtr<StageHitCapsule>(shape.address()) = StageHitCapsule{At(s, 0), At(s, 3), s[6], s[7], s[8]};
    // Capsule and cylinder lines share a record and both calls: the query alone decides between
    // the capsule's point test and the cylinder's segment test.
    return point ? StageHitCapsulePoint(contact, normal, probe.address(), 0, shape.address())
                 : StageHitCylinderSegment(contact, normal, s0, s1, shape.address());
  }
  if (line.test.starts_with("cone")) {
    *rex::GuestPtr<StageHitCone>(shape.address()) = StageHitCone{At(s, 0), At(s, 3), s[6], s[7]};
    return point ? StageHitConePoint(contact, normal, probe.address(), 0, shape.address())
                 : StageHitConeSegment(contact, normal, s0, s1, shape.address());
  }
  (*vertices)[1] = At(s, 0);
  (*vertices)[2] = At(s, 3);
  (*vertices)[3] = At(s, 6);
  *triangle = StageHitTriangle{At(s, 9), -1, {0x10000000u, 1u, 0xF0000002u}};  // only the low 28 bits count
  // The masked indices are 0, 1 and 2 and mean vertices[1] to vertices[3], since the corners start
  // 16 bytes into the block.
  return point ? StageHitTrianglePoint(contact, normal, probe.address(), vertices.address(), triangle.address())
               : StageHitTriangleSegment(contact, normal, s0, s1, vertices.address(), triangle.address());
}

TEST_F(StageHitTestsTest, PointAndSegmentTestsMatchTheReference) {
  gEffectWork->stage_active = 1;
  // Drops batches drawn earlier, so the marker count below covers these queries alone.
  TakeDrawnBatches();
  const std::vector<ReferenceLine> lines = ReadReference();
  ASSERT_GT(lines.size(), 30u) << "no reference at " << QVR1_HIT_REFERENCE;
  int32_t cone_hits = 0;
  for (const ReferenceLine& line : lines) {
    rex::GuestLocal<std::array<Vec4, 2>> out;
    const Vec4 untouched{-7.0f, -7.0f, -7.0f, -7.0f};
    *out = {untouched, untouched};
    const int32_t hit = RunLine(line, out.address(), out.address() + 16);
    const std::string where = line.test + " " + std::to_string(line.query[0]) + " " + std::to_string(line.query[1]);
    ASSERT_EQ(hit, line.hit ? 1 : 0) << where;
    // Point hits on a cone are not counted, so the total below also requires that they draw
    // nothing.
    if (line.test == "cone_segment" && line.hit) ++cone_hits;
    if (!line.hit) {
      EXPECT_EQ((*out)[0].x, -7.0f) << where << ": a miss writes nothing";
      continue;
    }
    const std::array<float, 6> got = {(*out)[0].x, (*out)[0].y, (*out)[0].z, (*out)[1].x, (*out)[1].y, (*out)[1].z};
    // An exact float comparison: the reference needs enough digits to give back the same floats.
    EXPECT_EQ(got, line.answer) << where;
  }
  // Every cone hit draws its three marker lines, each a line of two vertices.
  const std::vector<DrawnBatch> markers = TakeDrawnBatches();
  EXPECT_EQ(markers.size(), static_cast<size_t>(3 * cone_hits));
  for (const DrawnBatch& marker : markers) EXPECT_EQ(marker.vertices.size(), 2u);

  gEffectWork->stage_active = 0;  // no stage requested: no test hits
  for (const ReferenceLine& line : lines) {
    rex::GuestLocal<std::array<Vec4, 2>> out;
    EXPECT_EQ(RunLine(line, out.address(), out.address() + 16), 0) << line.test;
  }
}

TEST_F(StageHitTestsTest, TheAreaTestsUseGroundDistancesAndSumsOfReaches) {
  gEffectWork->stage_active = 1;
  rex::GuestLocal<std::array<Vec4, 3>> points;
  *points = {Vec4{0.0f, 50.0f, 3.0f, 1.0f}, Vec4{-10.0f, 0.0f, 0.0f, 1.0f}, Vec4{10.0f, 0.0f, 0.0f, 1.0f}};
  const uint32_t p = points.address();
  // The point's height of 50 plays no part; only x and z are measured.
  EXPECT_EQ(StageHitSegmentDistance(p, p + 16, p + 32), 3.0f);  // beside the middle: the perpendicular
  (*points)[0].x = 14.0f;
  // 4 past the end in x and 3 away in z give 5.
  EXPECT_EQ(StageHitSegmentDistance(p, p + 16, p + 32), 5.0f);  // beyond an end: the nearer end
  rex::GuestLocal<std::array<rex::be<float>, 12>> circles;
  // Two records of six floats: a centre of four, the radius, then the reach that the overlap test
  // adds up. The heights 9 and -9 must not matter.
  const float circle_words[12] = {0.0f, 9.0f, 0.0f, 1.0f, 0.0f, 16.0f, 5.0f, -9.0f, 0.0f, 1.0f, 0.0f, 9.0f};
  for (size_t i = 0; i < 12; ++i) (*circles)[i] = circle_words[i];
  const uint32_t a = circles.address();
  const uint32_t b = circles.address() + 24;
  EXPECT_EQ(StageHitAreaOverlap(a, b), 1);  // ground distance squared 25 against the reaches 16 + 9
  (*circles)[11] = 8.0f;
  // The reaches now sum to 24, below 25; the equal case above still counted as an overlap.
  EXPECT_EQ(StageHitAreaOverlap(a, b), 0);
  (*circles)[4] = 3.0f;  // circle a's radius: the segment at ground distance 3 from its centre is within
  (*points)[0] = Vec4{0.0f, 0.0f, 3.0f, 1.0f};
  *rex::GuestPtr<Vec4>(a) = (*points)[0];
  // The new centre overwrites only the first four floats, so the radius of 3 stays. A distance
  // equal to the radius is within; 2.5 below falls short.
  EXPECT_EQ(StageHitAreaSegment(p + 16, p + 32, a), 1);
  (*circles)[4] = 2.5f;
  EXPECT_EQ(StageHitAreaSegment(p + 16, p + 32, a), 0);
}

}  // namespace
}  // namespace qvr1::testing
