// The fighter in the world: facing over a grid of positions and the reference
// points over the synthetic model's bone matrices against an independent numpy
// reference (make_skeleton_reference.py), the edges of the turn, the
// root-motion flags, the distance, the floor query and the pull of an airborne
// fighter.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

using qvr1::testing::Floats4;

// The lines of the skeleton's numpy reference whose kind starts with `kind`.
std::vector<std::string> SkeletonReferenceLines(const std::string& kind) {
  std::ifstream file(QVR1_SKELETON_REFERENCE);
  // This check doesn't stop the test. With no file the result is empty, so callers that loop over
  // it need a count check of their own.
  EXPECT_TRUE(file.good()) << "no reference at " << QVR1_SKELETON_REFERENCE;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    // Matching by prefix lets "point" collect both the "points" headers and the "point" lines, in
    // file order.
    if (line.starts_with(kind)) lines.push_back(line);
  }
  return lines;
}

// Reads from where the stream stands, so the words in front of the numbers have to be taken off
// first.
template <size_t N>
std::array<float, N> SkeletonReferenceFloats(std::istream& in) {
  std::array<float, N> values{};
  for (float& v : values) in >> v;
  return values;
}

class FighterSkeletonTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    noted_.emplace();
    // A fatal failure here keeps the test body from running on fighters that were not loaded.
    ASSERT_TRUE(LoadFighters(recorder_));
  }
  void TearDown() override {
    // The fighters are ended while the memory set up by the base fixture still exists.
    FighterTerm();
    FighterCoreTest::TearDown();
  }
  static PoseEntry& Root(int32_t p) { return *FighterRootPose(FighterAt(p)); }
  static const Matrix44& WorldOf(int32_t p, int32_t node) {
    return InstanceAt(Fighter(p).model_instance).world.get()[node];
  }

  // The recorder is declared first because the members after it are built on it. They are
  // destroyed in reverse order, so it outlives them.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(FighterSkeletonTest, FacingFollowsTheReferenceOverAGrid) {
  FighterWork& f = Fighter(0);
  int32_t cases = 0;
  for (const std::string& line : SkeletonReferenceLines("facing")) {
    std::istringstream in(line);
    std::string kind;
    float dx, dz, rate;
    int32_t facing;
    uint32_t delta;
    int32_t turned;
    in >> kind >> dx >> dz >> facing >> rate >> delta >> turned;
    // The two points differ in height, but the reference is given only dx and dz, so the expected
    // angle doesn't depend on height.
    f.ref_points[1] = Vec4{0.0f, 50.0f, 0.0f, 1.0f};
    Fighter(1).ref_points[1] = Vec4{dx, 80.0f, dz, 1.0f};
    f.facing = static_cast<uint32_t>(facing);
    FighterUpdateFacing(FighterAt(0), rate);
    EXPECT_EQ(f.facing_delta, delta) << line;
    // An angle of -16384 is held as 0xFFFFC000, not as 0x0000C000.
    EXPECT_EQ(f.facing, static_cast<uint32_t>(turned)) << line << ": the facing word holds the sign-extended angle";
    ++cases;
  }
  // Guards against a reference that is empty or cut short, with which the loop would pass without
  // checking much.
  EXPECT_GT(cases, 900);
}

TEST_F(FighterSkeletonTest, TheTurnsEdges) {
  struct TurnCase {
    const char* what;
    float rate;
    float time_step;
    int16_t own_hold, opponent_hold;
    int32_t facing_after;
    uint32_t delta_after;  // 0xDEAD: untouched
  };
  // The opponent stands at +x: a quarter turn (16384) from facing 0.
  const TurnCase cases[] = {
      {"rate 0 only refreshes the delta", 0.0f, 1.0f, -1, -1, 0, 16384},
      {"a whole turn faces the opponent", 1.0f, 1.0f, -1, -1, 16384, 16384},
      {"the back toward the opponent", -1.0f, 1.0f, -1, -1, 16384 - 32768, 16384},
      {"a pause changes nothing", 1.0f, 0.0f, -1, -1, 0, 0xDEAD},
      {"a held fighter keeps its facing", 1.0f, 1.0f, 0, -1, 0, 0xDEAD},
      {"a held opponent keeps it too", 1.0f, 1.0f, -1, 2, 0, 0xDEAD},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    f.ref_points[1] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    Fighter(1).ref_points[1] = Vec4{100.0f, 0.0f, 0.0f, 1.0f};
    f.facing = 0u;
    // The marker tells a delta that was left alone from one that was worked out anew.
    f.facing_delta = 0xDEADu;
    f.hold_point = c.own_hold;
    Fighter(1).hold_point = c.opponent_hold;
    Work().time_step = c.time_step;
    FighterUpdateFacing(FighterAt(0), c.rate);
    EXPECT_EQ(static_cast<int32_t>(f.facing), c.facing_after);
    EXPECT_EQ(f.facing_delta, c.delta_after);
  }
}

// The turn has to leave the root where it stands in the world. It starts at x 1 + 10 = 11 and z 3.
// After a quarter turn its offset of (10, 0) becomes (0, -10), so the fighter has to move to x 11
// and z 13 to keep the root at (11, 3).
TEST_F(FighterSkeletonTest, TheTurnPivotsAboutTheRootNode) {
  FighterWork& f = Fighter(0);
  f.position = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  f.ref_points[1] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  Fighter(1).ref_points[1] = Vec4{100.0f, 0.0f, 0.0f, 1.0f};
  f.facing = 0u;
  Root(0).translation = Vec4{10.0f, 0.0f, 0.0f, 1.0f};
  FighterUpdateFacing(FighterAt(0), 1.0f);
  // The root at +x turned a quarter toward +x lies at -z: the fighter moves by the root's travel, backwards.
  EXPECT_NEAR(f.position.x, 1.0f + 10.0f, 1e-4f);
  EXPECT_NEAR(f.position.z, 3.0f + 10.0f, 1e-4f);
  EXPECT_EQ(f.position.y, 2.0f);
}

TEST_F(FighterSkeletonTest, RootMotionFlagsMoveTheFighterOrTheRoot) {
  constexpr float kRootHeight = 77.0f;
  const uint32_t height_word = Fighter(0).character_row + kCharParamsRootHeight;
  // The height belongs to the character's row and not to the test, so it is kept here and written
  // back at the end.
  const float saved = rex::Load<float>(height_word);
  rex::Store<float>(height_word, kRootHeight);
  struct RootCase {
    const char* what;
    uint32_t flags;
    int32_t facing;
    Vec4 moved;  // position change
    Vec4 root;   // root translation after
  };
  // Motion that moves the fighter is taken out of the root, so it isn't applied twice. At a
  // quarter turn the root's (x 3, z 5) becomes (5, -3) in the world. The lift moves the fighter by
  // the motion of 4 and an offset of 5, which makes 9. With the y flag as well, the motion counts
  // again and makes 13.
  const RootCase cases[] = {
      {"no flag: the root keeps its motion", 0, 0, {0, 0, 0, 0}, {3, 4, 5, 1}},
      {"x and z move the fighter", kRootMotionMoveXZ, 0, {3, 0, 5, 0}, {0, 4, 0, 1}},
      {"a quarter turn walks forward along +x", kRootMotionMoveXZ, 16384, {5, 0, -3, 0}, {0, 4, 0, 1}},
      {"y moves the fighter", kRootMotionMoveY, 0, {0, 4, 0, 0}, {3, 0, 5, 1}},
      {"the lift adds the offset and sets the root", kRootMotionLift, 0, {0, 9, 0, 0}, {3, 40, 5, 1}},
      {"y and the lift add the motion twice", kRootMotionMoveY | kRootMotionLift, 0, {0, 13, 0, 0}, {3, 40, 5, 1}},
      {"the root at the character's height", kRootMotionHeight, 0, {0, 0, 0, 0}, {3, kRootHeight, 5, 1}},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    f.position = Vec4{10.0f, 20.0f, 30.0f, 1.0f};
    f.facing = static_cast<uint32_t>(c.facing);
    f.root_motion_flags = c.flags;
    PoseEntry& root = Root(0);
    // The translation is written anew for each case because the update changes it.
    root.translation = Vec4{3.0f, 4.0f, 5.0f, 1.0f};
    FighterUpdateSkeleton(FighterAt(0));
    EXPECT_NEAR(f.position.x, 10.0f + c.moved.x, 1e-4f);
    EXPECT_NEAR(f.position.y, 20.0f + c.moved.y, 1e-4f);
    EXPECT_NEAR(f.position.z, 30.0f + c.moved.z, 1e-4f);
    EXPECT_EQ(root.translation.x, c.root.x);
    EXPECT_EQ(root.translation.y, c.root.y);
    EXPECT_EQ(root.translation.z, c.root.z);
    EXPECT_EQ(root.matrix.m[12], c.root.x) << "the local matrix carries the translation";
    EXPECT_EQ(root.matrix.m[13], c.root.y);
    EXPECT_EQ(root.matrix.m[14], c.root.z);
    const Matrix44& world = WorldOf(0, Fighter(0).bone_tables[0][0]);
    // Only at facing 0 is the point the plain sum of the bone's translation and the position. At
    // other angles the offset would have to be turned first.
    if (c.facing == 0) {
      EXPECT_EQ(f.ref_points[0].x, world.m[12] + f.position.x) << "point 0 from the rebuilt world matrix";
      EXPECT_EQ(f.ref_points[0].z, world.m[14] + f.position.z);
    }
    // The first update has set the root's x and z to 0, so this one finds no motion left to add.
    FighterUpdateSkeleton(FighterAt(0));
    if ((c.flags & kRootMotionMoveXZ) != 0u) {
      EXPECT_NEAR(f.position.x, 10.0f + c.moved.x, 1e-4f) << "a second update without a new frame adds nothing";
    }
  }
  rex::Store<float>(height_word, saved);
}

TEST_F(FighterSkeletonTest, ReferencePointsAreTheReferencesProductsOfTheBoneMatrices) {
  // The reference's bone matrices replace the pose's in the model's world buffer.
  FighterWork& f = Fighter(0);
  // The matrices are written straight into the buffer. The test then calls only the point update,
  // since rebuilding the skeleton would replace them with the pose's own.
  const uint32_t world = InstanceAt(f.model_instance).world.address();
  for (const std::string& line : SkeletonReferenceLines("bone")) {
    std::istringstream in(line);
    std::string kind;
    int32_t bone = 0;
    in >> kind >> bone;
    // The reference numbers bones, while the buffer is ordered by model node. The fighter's bone
    // table turns one into the other, and the matrix size turns the node into a byte offset.
    Store(world + sizeof(Matrix44) * static_cast<uint32_t>(int16_t{f.bone_tables[0][bone]}),
          SkeletonReferenceFloats<16>(in));
  }
  struct PointCase {
    std::string line;
    int32_t facing = 0;
    int32_t mask = 0;
    Vec4 position{};
    std::map<int32_t, Floats4> points{};
  };
  // A "points" line opens a case with its facing, mask and position. Each "point" line after it
  // adds one expected point to the latest case, under its index.
  std::vector<PointCase> cases;
  for (const std::string& line : SkeletonReferenceLines("point")) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "points") {
      PointCase& c = cases.emplace_back(PointCase{.line = line});
      in >> c.facing >> c.mask;
      const Floats4 p = SkeletonReferenceFloats<4>(in);
      c.position = Vec4{p[0], p[1], p[2], p[3]};
    } else {
      int32_t i = 0;
      in >> i;
      // A point ahead of the first header has no case to belong to, and back() on an empty vector
      // would be undefined.
      ASSERT_FALSE(cases.empty()) << line;
      cases.back().points[i] = SkeletonReferenceFloats<4>(in);
    }
  }
  // Without a minimum, an empty reference would leave the loop below with nothing to compare.
  ASSERT_GE(cases.size(), 5u);
  const Floats4 untouched{-1.0f, -2.0f, -3.0f, -4.0f};
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Every point gets the marker before each case, so one written outside the mask, or left over
    // from the previous case, is caught.
    for (Vec4& point : f.ref_points) point = Vec4{untouched[0], untouched[1], untouched[2], untouched[3]};
    f.facing = static_cast<uint32_t>(c.facing);
    f.position = c.position;
    FighterUpdateRefPoints(FighterAt(0), c.mask);
    // All points are walked, not just the expected ones, because the mask also promises that the
    // others stay as they were.
    for (int32_t i = 0; i < kFighterRefPointCount; ++i) {
      const Vec4& point = f.ref_points[i];
      const auto expected = c.points.find(i);
      const Floats4 got{point.x, point.y, point.z, point.w};
      if (expected == c.points.end()) {
        EXPECT_EQ(got, untouched) << "point " << i << " is outside the mask";
      } else {
        EXPECT_EQ(got, expected->second) << "point " << i;
      }
    }
  }
}

TEST_F(FighterSkeletonTest, DistanceFloorAndThePullOfTheAir) {
  Fighter(0).ref_points[0] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  Fighter(1).ref_points[0] = Vec4{30.0f, 500.0f, 40.0f, 1.0f};
  // Over x and z the sides are 30 and 40, which gives exactly 50. The 500 in height would make it
  // far longer.
  EXPECT_EQ(FighterDistance(), 50.0f) << "the height is ignored";

  // This function answers the stage call. It checks that x and z come from the fighter's reference
  // point 0, and its 12.5 has to arrive as the floor height.
  recorder_.stand_ins["EffectStageFighterUpdate"] = [](qvr1::testing::StepArguments arguments) {
    EXPECT_EQ(std::get<float>(arguments[0]), 30.0f);
    EXPECT_EQ(std::get<float>(arguments[1]), 40.0f);
    const uint32_t query = std::get<uint32_t>(arguments[2]);
    EXPECT_EQ(rex::Load<uint32_t>(query), FighterAt(1)) << "the query names the fighter";
    EXPECT_EQ(rex::Load<int32_t>(query + 4), 0);
    EXPECT_EQ(rex::Load<int16_t>(query + 8), -1);
    return std::optional<StepValue>(12.5f);
  };
  FighterQueryStage(FighterAt(1));
  EXPECT_EQ(Fighter(1).floor_height, 12.5f);

  struct PullCase {
    const char* what;
    uint8_t airborne;
    Vec4 own, opponent, after;
  };
  // The kept distance is 100 and the share 0.25.
  const PullCase cases[] = {
      {"on the ground nothing moves", 0, {0, 0, 0, 1}, {400, 0, 0, 1}, {0, 0, 0, 1}},
      {"too far: a quarter of the way in", 1, {0, 10, 0, 1}, {400, 30, 0, 1}, {75, 15, 0, 1}},
      {"too near: a quarter of the way out", 1, {360, 0, 0, 1}, {400, 0, 0, 1}, {345, 0, 0, 1}},
      {"at the same x and z: toward the opponent itself", 1, {5, 0, 5, 1}, {5, 40, 5, 1}, {5, 10, 5, 1}},
  };
  for (const PullCase& c : cases) {
    SCOPED_TRACE(c.what);
    // This byte is what switches the pull on: at 0 the fighter counts as grounded and keeps its
    // position.
    Fighter(0).glow_points[0] = c.airborne;
    Fighter(0).position = c.own;
    Fighter(1).position = c.opponent;
    FighterBlendTowardTarget(FighterAt(0));
    EXPECT_EQ(Fighter(0).position.x, c.after.x);
    EXPECT_EQ(Fighter(0).position.y, c.after.y);
    EXPECT_EQ(Fighter(0).position.z, c.after.z);
    EXPECT_EQ(Fighter(0).position.w, c.after.w);
  }
}

}  // namespace
