// The impact and spark bursts: the nodes each makes, in creation order and
// from the same generator state the same bytes; the impact's twelve streaks
// fan out across its direction one angle step apart; a short pool cuts a burst
// short without touching the current matrix; the blast's three discs shrink by
// the clone ratio and its sparks follow even without discs; the spark burst,
// the spray and the streak cone match the numpy transcription field by field.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/node_pool.h"
#include "game/core/math/matrix_stack.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

// The tests drive one path: RequestAimed starts a burst of a given mode at the fixture's aimed
// position, then Nodes hands back the addresses of a kind's nodes and the test reads their fields.
// List order stands for creation order, which is what lets a test match node k with reference row
// k.
class CameraFxBurstsTest : public qvr1::testing::CameraFxTest {
 protected:
  // The view direction is written after CameraStartTasks, so this value stands whatever the start
  // leaves there. Its y is 0 and its length 10, and the blast test relies on both.
  void SetUp() override {
    CameraFxTest::SetUp();
    CameraStartTasks();
    *gCameraViewDir = Vec4{0.0f, 0.0f, -10.0f, 1.0f};
  }
  // Every node's bytes past its links, list by list.
  static std::vector<std::vector<uint8_t>> Snapshot() {
    std::vector<std::vector<uint8_t>> bytes;
    // Kinds go in ascending order and nodes in list order, so two snapshots are equal only if the
    // counts and the order agree as well as the contents.
    for (int32_t kind = 0; kind < kCameraNodeKinds; ++kind) {
      for (uint32_t n : Nodes(kind)) {
        const uint8_t* b = rex::GuestPtr<uint8_t>(n);
        // The 8 bytes of links are skipped because they depend on where the neighbours lie in the
        // pool, not on the burst. The rest is copied, so a snapshot outlives the freeing of its
        // nodes.
        bytes.emplace_back(b + 8, b + sizeof(CameraNode));
      }
    }
    return bytes;
  }
};

TEST_F(CameraFxBurstsTest, TheImpactFansTwelveStreaksAcrossItsDirection) {
  // The numbers below fit an aim at (1, 2, 3) along (0, 0.6, 0.8), a unit direction since 0.36 +
  // 0.64 = 1.
  RequestAimed(kCameraModeImpactModes[0]);
  const std::vector<uint32_t> discs = Nodes(kCameraDiscKind);
  const std::vector<uint32_t> pairs = Nodes(kCameraStreakKind);
  ASSERT_EQ(discs.size(), 1u);
  // Six nodes of two streaks each give the twelve axes gathered below.
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_TRUE(Nodes(kCameraSpriteKind).empty());
  const CameraNode& disc = CameraNodeAt(discs[0]);
  EXPECT_EQ(disc.flags, 0x002C);
  EXPECT_FLOAT_EQ(disc.disc.position.y, 2.0f - 0.6f * kCameraImpactOffset);
  EXPECT_FLOAT_EQ(disc.disc.position.z, 3.0f - 0.8f * kCameraImpactOffset);
  // The disc faces along the direction: its orientation carries +z onto it.
  EXPECT_NEAR(disc.disc.orientation.m[9], 0.6f, 1e-6f);
  // Elements 8 to 10 are the third row, where +z lands when vectors are rows, so m[9] holds the y
  // part and m[10] the z part.
  EXPECT_NEAR(disc.disc.orientation.m[10], 0.8f, 1e-6f);

  std::vector<Vec4> axes;
  for (uint32_t node : pairs) {
    const CameraNode& n = CameraNodeAt(node);
    EXPECT_EQ(n.flags, 0x002C);
    EXPECT_EQ(n.count, 2);
    // The lifetime varies from node to node, so only its range is checked: from the base value up
    // to, but not including, twice it.
    EXPECT_GE(n.lifetime, kCameraImpactStreakLifetime);
    EXPECT_LT(n.lifetime, 2.0f * kCameraImpactStreakLifetime);
    for (const CameraStreak& s : n.streak.streaks) {
      EXPECT_EQ(s.end_a.z, disc.disc.position.z);
      axes.push_back(s.axis);
    }
  }
  // The index wraps, so streak 11 is also compared with streak 0. That last pair fits only if the
  // steps close the circle: twelve steps of 30 degrees, with a dot product of about 0.866 between
  // neighbours.
  for (size_t j = 0; j < axes.size(); ++j) {
    const Vec4& a = axes[j];
    EXPECT_NEAR(a.y * 0.6f + a.z * 0.8f, 0.0f, 1e-5f) << j;  // across the direction
    EXPECT_NEAR(a.x * a.x + a.y * a.y + a.z * a.z, 1.0f, 1e-5f) << j;
    const Vec4& b = axes[(j + 1) % axes.size()];
    EXPECT_NEAR(a.x * b.x + a.y * b.y + a.z * b.z, std::cos(kCameraImpactAngleStep), 1e-5f) << j;
  }
  // Streak 12 has turned a whole circle: the rotation of X onto the direction's plane.
  EXPECT_NEAR(axes[11].x, 1.0f, 1e-5f);
}

TEST_F(CameraFxBurstsTest, AShortPoolCutsTheImpactShortAndKeepsTheMatrix) {
  std::array<float, 16> before{};
  // The values are copied out because gMatrixCurrent is live; a reference to it would only compare
  // the matrix with itself.
  for (int i = 0; i < 16; ++i) before[i] = gMatrixCurrent->m[i];
  struct Case {
    int32_t free;
    size_t discs, pairs;
  };
  // With five nodes free the disc takes the first and four of the six streak nodes get the rest,
  // so the disc has to be made before the streaks. With none free the burst makes nothing.
  for (const Case& c : {Case{5, 1, 4}, Case{0, 0, 0}}) {
    // The lists are emptied before the pool is set up again, so none of them keeps a node of the
    // earlier case. LeaveFree comes last, as it limits the fresh pool.
    CameraNodeFreeAll();
    NodePoolInit();
    LeaveFree(c.free);
    RequestAimed(kCameraModeImpactModes[1]);
    EXPECT_EQ(Nodes(kCameraDiscKind).size(), c.discs) << c.free;
    EXPECT_EQ(Nodes(kCameraStreakKind).size(), c.pairs) << c.free;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(gMatrixCurrent->m[i], before[i]) << c.free;
  }
}

TEST_F(CameraFxBurstsTest, TheBlastShrinksItsDiscsAndThrowsItsSparks) {
  RequestAimed(kCameraModeBlastModes[0]);
  const std::vector<uint32_t> discs = Nodes(kCameraDiscKind);
  ASSERT_EQ(discs.size(), 3u);
  const float r = kCameraBlastCloneRatio;
  // The third width is multiplied in two steps, (width * r) * r, as a clone of a clone would be.
  // The comparison is exact, and width * (r * r) could round differently. With a ratio of one
  // half, a width of 4 would give 4, 2 and 1.
  const float widths[3] = {kCameraBlastWidth[0], kCameraBlastWidth[0] * r, kCameraBlastWidth[0] * r * r};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(CameraNodeAt(discs[i]).disc.width_start, widths[i]) << i;
  // Facing: the view direction tilted toward the blast tilt, of unit length.
  const Vec4& facing = CameraNodeAt(discs[0]).disc.facing;
  // The view direction has length 10, so a facing that was not normalised would come out far from
  // 1 here.
  EXPECT_NEAR(facing.x * facing.x + facing.y * facing.y + facing.z * facing.z, 1.0f, 1e-5f);
  // The view direction set in SetUp has y 0, so a positive y can only come from the tilt.
  EXPECT_GT(facing.y, 0.0f);

  const std::vector<uint32_t> sparks = Nodes(kCameraSpriteKind);
  ASSERT_EQ(sparks.size(), 12u);
  ASSERT_EQ(Nodes(kCameraStreakKind).size(), 8u);
  for (uint32_t node : sparks) {
    const CameraNode& n = CameraNodeAt(node);
    EXPECT_EQ(n.flags, 0x1048);
    EXPECT_EQ(n.count, 4);
    EXPECT_GT(n.sprites[0].size_start, 0.0f);
    EXPECT_EQ(n.sprites[0].size_end, n.sprites[0].size_start * kCameraSparkRatio);
    // Sprite 0 alone carries the size of its node; the other three keep 0.
    for (int k = 1; k < 4; ++k) EXPECT_EQ(n.sprites[k].size_start, 0.0f);
    for (const CameraSprite& s : n.sprites) {
      EXPECT_EQ(s.position.x, 1.0f);
      // Unit directions leave the distance covered to the speeds alone.
      EXPECT_NEAR(s.direction.x * s.direction.x + s.direction.y * s.direction.y + s.direction.z * s.direction.z, 1.0f,
                  1e-5f);
    }
  }

  // With the pool out the blast makes nothing, its sparks included.
  CameraNodeFreeAll();
  NodePoolInit();
  // No node is left free, so the loop over the kinds must find each list empty.
  LeaveFree(0);
  RequestAimed(kCameraModeBlastModes[1]);
  for (int32_t kind = 0; kind < kCameraNodeKinds; ++kind) EXPECT_TRUE(Nodes(kind).empty());
}

TEST_F(CameraFxBurstsTest, TheSameGeneratorStateMakesTheSameBurst) {
  for (int32_t mode : {kCameraModeImpactModes[0], kCameraModeBlastModes[0]}) {
    std::vector<std::vector<uint8_t>> runs[2];
    for (auto& run : runs) {
      CameraNodeFreeAll();
      NodePoolInit();
      // The seed is set right before the request, so no other draw from the generator comes
      // between them. Emptying the pool does the same for the nodes: both runs start level.
      sdk::crt::srand(1234);
      RequestAimed(mode);
      run = Snapshot();
    }
    // Two empty snapshots would be equal too, so this keeps the comparison from passing when no
    // node was made.
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]) << mode;
  }
}

// The reference's lines of `kind`, each split into its words after the kind.
std::vector<std::vector<std::string>> CameraBurstReference(const std::string& kind) {
  std::ifstream file(QVR1_CAMERA_BURST_REFERENCE);
  // A missing file records a failure but does not stop the caller, which then gets an empty list.
  // The callers assert that there is exactly one seed row before they index it.
  EXPECT_TRUE(file.good()) << "no reference at " << QVR1_CAMERA_BURST_REFERENCE;
  std::vector<std::vector<std::string>> lines;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    // The whole first word must match, so "spray" does not pick up the "sprayseed" or
    // "spraysprite" rows. On a blank line the word stays empty and the line is skipped.
    if (first != kind) continue;
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    lines.push_back(rest);
  }
  return lines;
}

// The exact comparisons below need the reference to give enough digits; nine significant ones
// bring a float back unchanged. A word that is not a number throws, which fails the test.
float CameraBurstFloat(const std::string& word) { return std::stof(word); }

TEST_F(CameraFxBurstsTest, TheSparkBurstMatchesTheNumpyReference) {
  // The row holds the generator seed, then the x, y and z of the burst's position. The position
  // has to be in place before the request.
  const auto seed = CameraBurstReference("seed");
  ASSERT_EQ(seed.size(), 1u);
  *rex::GuestPtr<Vec4>(position_) =
      Vec4{CameraBurstFloat(seed[0][1]), CameraBurstFloat(seed[0][2]), CameraBurstFloat(seed[0][3]), 1.0f};
  sdk::crt::srand(static_cast<uint32_t>(std::stoul(seed[0][0])));
  RequestAimed(kCameraSparkFirstMode);
  const std::vector<uint32_t> sparks = Nodes(kCameraSpriteKind);
  const std::vector<uint32_t> streaks = Nodes(kCameraStreakKind);
  ASSERT_EQ(sparks.size(), 12u);
  ASSERT_EQ(streaks.size(), 8u);
  // A row is the node's place in creation order, its lifetime, then its start and end size.
  for (const auto& w : CameraBurstReference("spark")) {
    const CameraNode& n = CameraNodeAt(sparks[std::stoul(w[0])]);
    EXPECT_EQ(n.lifetime, CameraBurstFloat(w[1])) << w[0];
    EXPECT_EQ(n.sprites[0].size_start, CameraBurstFloat(w[2])) << w[0];
    EXPECT_EQ(n.sprites[0].size_end, CameraBurstFloat(w[3])) << w[0];
  }
  for (const auto& w : CameraBurstReference("sprite")) {
    const CameraSprite& s = CameraNodeAt(sparks[std::stoul(w[0])]).sprites[std::stoul(w[1])];
    const float got[5] = {s.direction.x, s.direction.y, s.direction.z, s.speed_start, s.speed_end};
    // Words 0 and 1 name the node and the sprite, so the values start at word 2. Equality is
    // exact: changing the order of the random draws or of the float operations can break it.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], CameraBurstFloat(w[2 + i])) << w[0] << " " << w[1] << " " << i;
  }
  for (const auto& w : CameraBurstReference("streak")) {
    EXPECT_EQ(CameraNodeAt(streaks[std::stoul(w[0])]).lifetime, CameraBurstFloat(w[1])) << w[0];
  }
  for (const auto& w : CameraBurstReference("axis")) {
    const CameraStreak& s = CameraNodeAt(streaks[std::stoul(w[0])]).streak.streaks[std::stoul(w[1])];
    // The w components are left out, as the reference rows have only x, y and z.
    const float got[9] = {s.axis.x,  s.axis.y,  s.axis.z,  s.end_a.x, s.end_a.y,
                          s.end_a.z, s.end_b.x, s.end_b.y, s.end_b.z};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], CameraBurstFloat(w[2 + i])) << w[0] << " " << w[1] << " " << i;
  }
}

TEST_F(CameraFxBurstsTest, TheSprayAndTheConeMatchTheNumpyReference) {
  const auto spray_seed = CameraBurstReference("sprayseed");
  ASSERT_EQ(spray_seed.size(), 1u);
  sdk::crt::srand(static_cast<uint32_t>(std::stoul(spray_seed[0][0])));
  RequestAimed(kCameraModeSparkSpray);
  const std::vector<uint32_t> sprays = Nodes(kCameraSpriteKind);  // the puff first, then the template and its clones
  ASSERT_EQ(sprays.size(), 7u);
  for (const auto& w : CameraBurstReference("spray")) {
    // Reference row 0 is the template, which sits at index 1 behind the puff, so row 5 reads index
    // 6, the last of the seven.
    EXPECT_EQ(CameraNodeAt(sprays[1 + std::stoul(w[0])]).lifetime, CameraBurstFloat(w[1])) << w[0];
  }
  for (const auto& w : CameraBurstReference("spraysprite")) {
    const CameraSprite& s = CameraNodeAt(sprays[1 + std::stoul(w[0])]).sprites[std::stoul(w[1])];
    const float got[4] = {s.size_start, s.size_end, s.speed_start, s.speed_end};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], CameraBurstFloat(w[2 + i])) << w[0] << " " << w[1] << " " << i;
  }

  const auto cone_seed = CameraBurstReference("coneseed");
  ASSERT_EQ(cone_seed.size(), 1u);
  // Seeding again makes the cone independent of how many numbers the spray drew. The spray's nodes
  // are still live here, but the count of six holds because none of them is a streak.
  sdk::crt::srand(static_cast<uint32_t>(std::stoul(cone_seed[0][0])));
  RequestAimed(kCameraModeStreakCone);
  const std::vector<uint32_t> cones = Nodes(kCameraStreakKind);
  ASSERT_EQ(cones.size(), 6u);
  const auto cone = CameraBurstReference("cone");
  ASSERT_EQ(cone.size(), 12u);
  for (const auto& w : cone) {
    const CameraStreak& s = CameraNodeAt(cones[std::stoul(w[0])]).streak.streaks[std::stoul(w[1])];
    const float exact[4] = {s.speed_a_start, s.speed_a_end, s.speed_b_start, s.speed_b_end};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(exact[i], CameraBurstFloat(w[2 + i])) << w[0] << " " << w[1] << " " << i;
    const float axis[3] = {s.axis.x, s.axis.y, s.axis.z};
    // Words 2 to 5 are the speeds, compared exactly; words 6 to 8 are the axis, which gets a
    // tolerance.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(axis[i], CameraBurstFloat(w[6 + i]), 1e-5f) << w[0] << " " << w[1] << " " << i;
    // End b lies one end speed of b along the axis from end a. Only x is checked, to within float
    // rounding.
    EXPECT_FLOAT_EQ(s.end_b.x, s.end_a.x + s.axis.x * exact[3]) << w[0] << " " << w[1];
  }
}

}  // namespace
