// The chain states over a fighter model with a 16-node strand hanging over a
// body sphere and a floor: frame after frame the angles stay inside their
// limits while gravity pulls the strand down; without gravity and motion the
// strand keeps its reference pose; the pause holds every record. The branch
// state: with a blend of 1 every direct child of the root shows its reference
// rotation; without it the children and the chains below them turn; the root
// stays as the body poses it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/battle/parts/attach_parts_branch.h"
#include "game/battle/parts/attach_parts_chain.h"
#include "game/battle/parts/constants.h"
#include "game/core/math/quaternion.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/battle/attach_parts_fixture.h"

namespace {

using qvr1::testing::AttachPartsTest;
using qvr1::testing::StrandModel;

constexpr float kLimit = 0.6f;
constexpr float kFloor = 4.0f;
constexpr float kRadius = 2.0f;

class AttachPartsChainTest : public AttachPartsTest {
 protected:
  void SetUp() override {
    AttachPartsTest::SetUp();
    AttachPartsInit(0u);
    // The strand hangs from the chest (y = 10) along -z, one unit a node.
    instance_ = Model(0, StrandModel(16));
    AttachPartDef& def = Def(0, "s0", rex::GuestAddressOfFunction<&AttachPartChainFloorState>());
    def.gains = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
    def.upper = def.lower = Vec4{kLimit, kLimit, kLimit, 0.0f};
    def.tip = Vec4{0.0f, 0.0f, -1.0f, 0.0f};
    def.restoring = 0.05f;
    def.sphere_count = 1;
    std::strcpy(def.spheres[0].node, "Chest");
    def.spheres[0].centre = Vec4{0.0f, -1.5f, -4.0f, 1.0f};
    def.spheres[0].radius = kRadius;
    Fighter(0).floor_height = kFloor;
    Give(0, 0, 0, 0, {0});
    AttachPartsCreate(FighterAddress(0));
    ASSERT_EQ(Block(0).count, 16);
  }
  // One battle frame: the model's world pass, then the tasks.
  void Frame() const {
    ModelComputeWorld(instance_);
    TaskRunAll();
  }
  static void Angles(const AttachPartNode& r, float (&e)[3]) {
    rex::GuestLocal<Quat> q;
    rex::GuestLocal<rex::be<float>[3]> a;
    QuatFromMatrix(q.address(), rex::GuestAddressOf(&r.rotation));
    QuatToEuler(a.address(), a.address() + 4u, a.address() + 8u, q.address());
    for (int i = 0; i < 3; ++i) e[i] = (*a)[i];
  }
  uint32_t instance_ = 0;
};

TEST_F(AttachPartsChainTest, EveryFrameTheStrandsAnglesStayInsideTheirLimits) {
  float lowest = 10.0f;
  for (int frame = 0; frame < 120; ++frame) {
    // The fighter walks along x and back to swing the strand.
    Fighter(0).position.x = 3.0f * std::sin(static_cast<float>(frame) * 0.2f);
    Frame();
    for (int32_t i = 0; i < 16; ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << " record " << i);
      const AttachPartNode& r = Block(0).nodes[i];
      float e[3];
      Angles(r, e);
      for (float angle : e) {
        EXPECT_LE(angle, kLimit + 1e-3f);
        EXPECT_GE(angle, -kLimit - 1e-3f);
      }
      if (i == 0) continue;
      lowest = std::min(lowest, static_cast<float>(r.position.y));
    }
  }
  // Gravity pulled the strand down toward the floor.
  EXPECT_LT(lowest, 10.0f - 3.0f);
}

TEST_F(AttachPartsChainTest, WithoutGravityOrMotionTheStrandKeepsItsReferencePose) {
  gAttachPartTuning->gravity = 0.0f;
  gAttachPartDefs->defs[0].sphere_count = 0;  // no sphere in the way
  std::vector<Vec4> before;
  for (int32_t i = 0; i < 16; ++i) before.push_back(Block(0).nodes[i].position);
  for (int frame = 0; frame < 30; ++frame) Frame();
  for (int32_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const AttachPartNode& r = Block(0).nodes[i];
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(r.rotation.m[k], (k % 5 == 0) ? 1.0f : 0.0f, 1e-6f) << k;
    EXPECT_NEAR(r.position.y, before[i].y, 1e-5f);
    EXPECT_NEAR(r.position.z, before[i].z, 1e-5f);
  }
}

TEST_F(AttachPartsChainTest, ThePauseHoldsEveryRecord) {
  Frame();
  Work().pause_owner = 1;
  std::vector<uint8_t> held(sizeof(AttachPartWork));
  std::memcpy(held.data(), &Block(0), held.size());
  Fighter(0).position.x = 5.0f;
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(std::memcmp(held.data(), &Block(0), held.size()), 0);
}

TEST_F(AttachPartsChainTest, TheBranchChildrenTurnOnlyWithoutTheBlendAndTheRootStays) {
  AttachPartsReset();
  std::vector<qvr1::testing::NodePlan> nodes{{.name = "Hips"},
                                             {.name = "Chest", .parent = 0, .translation = {0, 10, 0}},
                                             {.name = "R", .parent = 1, .translation = {0, 0, -1}}};
  for (int b = 0; b < 3; ++b) {
    nodes.push_back({.name = "b" + std::to_string(b), .parent = 2, .translation = {static_cast<float>(b) - 1, 0, -1}});
    for (int i = 0; i < 3; ++i) {
      nodes.push_back({.name = "b" + std::to_string(b) + "_" + std::to_string(i),
                       .parent = static_cast<int>(nodes.size()) - 1,
                       .translation = {0, 0, -1}});
    }
  }
  const uint32_t instance = Model(0, nodes);
  AttachPartDef& def = Def(0, "R", rex::GuestAddressOfFunction<&AttachPartBranchState>());
  def.gains = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  def.upper = def.lower = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  def.restoring = 0.05f;
  def.blend = 1.0f;
  Give(0, 0, 0, 0, {0});
  AttachPartsCreate(FighterAddress(0));
  AttachPartWork& block = Block(0);
  ASSERT_EQ(block.count, 13);
  const AttachPartNode root = block.nodes[0];
  for (int frame = 0; frame < 20; ++frame) {
    Fighter(0).position.x = static_cast<float>(frame) * 0.3f;
    ModelComputeWorld(instance);
    TaskRunAll();
    int children = 0;
    for (uint32_t c = block.nodes[0].child; c != 0u; c = AttachNodeAt(c).sibling, ++children) {
      for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(AttachNodeAt(c).rotation.m[k], (k % 5 == 0) ? 1.0f : 0.0f, 1e-6f) << "frame " << frame;
      }
    }
    EXPECT_EQ(children, 3);
  }
  // Without the blend the children turn with the motion and the chains below them with gravity.
  def.blend = 0.0f;
  for (int frame = 0; frame < 10; ++frame) {
    Fighter(0).position.x = static_cast<float>(frame) * -0.5f;
    ModelComputeWorld(instance);
    TaskRunAll();
  }
  for (int32_t i : {1, 2, 5, 6, 9, 10}) EXPECT_GT(std::fabs(block.nodes[i].rotation.m[0] - 1.0f), 1e-6f) << i;
  EXPECT_EQ(std::memcmp(&root.rotation, &block.nodes[0].rotation, sizeof(Matrix44)), 0);
}

}  // namespace
