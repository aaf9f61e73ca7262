// The swing states, as a table over a root with two children: which records
// turn for a still fighter and for a moving one (the fan swing's children,
// the fan hang's children also under gravity, the root swing's root), and
// that the others keep their reference rotation. The pendulum under gravity
// settles with its X axis toward the pull, within its limit, and a locked
// axis keeps its reference angle.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/parts/attach_parts_swing.h"
#include "game/core/tasks/task_manager.h"
#include "tests/game/battle/attach_parts_fixture.h"

namespace {

using qvr1::testing::AttachPartsTest;

class AttachPartsSwingTest : public AttachPartsTest {
 protected:
  void SetUp() override {
    AttachPartsTest::SetUp();
    AttachPartsInit(0u);
  }
  static bool Turned(const AttachPartNode& r) {
    for (int k = 0; k < 16; ++k) {
      if (std::fabs(r.rotation.m[k] - ((k % 5 == 0) ? 1.0f : 0.0f)) > 1e-5f) return true;
    }
    return false;
  }
};

TEST_F(AttachPartsSwingTest, EachStateTurnsItsOwnNodes) {
  struct Case {
    const char* name;
    uint32_t state;
    bool moving;
    bool root, children;  // which records end turned
  };
  const Case cases[] = {
      {"fan swing, still", rex::GuestAddressOfFunction<&AttachPartFanSwingState>(), false, false, false},
      {"fan swing, moving", rex::GuestAddressOfFunction<&AttachPartFanSwingState>(), true, false, true},
      {"fan hang, still (gravity)", rex::GuestAddressOfFunction<&AttachPartFanHangState>(), false, false, true},
      {"root swing, still", rex::GuestAddressOfFunction<&AttachPartRootSwingState>(), false, false, false},
      {"root swing, moving", rex::GuestAddressOfFunction<&AttachPartRootSwingState>(), true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttachPartsReset();
    Fighter(0).position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    const uint32_t instance = Model(0, {{.name = "Hips"},
                                        {.name = "Chest", .parent = 0, .translation = {0, 10, 0}},
                                        {.name = "R", .parent = 1, .translation = {0, 0, -1}},
                                        {.name = "c0", .parent = 2, .translation = {1, 0, 0}},
                                        {.name = "c1", .parent = 2, .translation = {1, 0, 1}}});
    AttachPartDef& def = Def(0, "R", c.state);
    def.gains = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
    def.upper = def.lower = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
    def.tip = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
    def.restoring = 0.05f;
    Give(0, 0, 0, 0, {0});
    AttachPartsCreate(FighterAddress(0));
    ASSERT_EQ(Block(0).count, 3);
    for (int frame = 0; frame < 8; ++frame) {
      if (c.moving) Fighter(0).position.z = static_cast<float>(frame * frame) * 0.1f;
      ModelComputeWorld(instance);
      TaskRunAll();
    }
    EXPECT_EQ(Turned(Block(0).nodes[0]), c.root);
    EXPECT_EQ(Turned(Block(0).nodes[1]), c.children);
    EXPECT_EQ(Turned(Block(0).nodes[2]), c.children);
  }
}

TEST_F(AttachPartsSwingTest, APendulumSettlesTowardThePullWithinItsLimit) {
  struct Case {
    const char* name;
    float limit;
    uint32_t axes;
    float settled;  // the root's final turn about z
  };
  const float half_turn = 1.5707964f;
  const Case cases[] = {
      {"free", 2.0f, 0u, -half_turn},
      {"limited", 0.5f, 0u, -0.5f},
      {"z locked", 2.0f, kAttachAxisZ, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttachPartsReset();
    const uint32_t instance = Model(0, {{.name = "Hips"},
                                        {.name = "Chest", .parent = 0, .translation = {0, 10, 0}},
                                        {.name = "P", .parent = 1, .translation = {0, 0, -1}},
                                        {.name = "w", .parent = 2, .translation = {1, 0, 0}}});
    AttachPartDef& def = Def(0, "P", rex::GuestAddressOfFunction<&AttachPartPendulumState>());
    def.gains = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
    def.upper = def.lower = Vec4{c.limit, c.limit, c.limit, 0.0f};
    def.axes = c.axes;
    Give(0, 0, 0, 0, {0});
    AttachPartsCreate(FighterAddress(0));
    const AttachPartNode& r = Block(0).nodes[0];
    for (int frame = 0; frame < 200; ++frame) {
      ModelComputeWorld(instance);
      TaskRunAll();
      // The X axis is the rotation's first row; its turn about z stays inside the limit.
      const float turn = std::atan2(static_cast<float>(r.rotation.m[1]), static_cast<float>(r.rotation.m[0]));
      ASSERT_LE(std::fabs(turn), c.limit + 1e-3f) << "frame " << frame;
    }
    EXPECT_NEAR(std::atan2(static_cast<float>(r.rotation.m[1]), static_cast<float>(r.rotation.m[0])), c.settled, 0.02f);
    EXPECT_NEAR(r.rotation.m[2], 0.0f, 1e-3f);  // no turn out of the plane of the pull
  }
}

}  // namespace
