// The link-driven states, as a table: the root's pose follows how far its link
// node is turned from rest through the link's response vectors (the signed
// state's second vector for a zero or negative angle), and a link node the
// model lacks takes no part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/battle/parts/attach_parts_link.h"
#include "game/core/tasks/task_manager.h"
#include "tests/game/battle/attach_parts_fixture.h"

namespace {

using qvr1::testing::AttachPartsTest;

class AttachPartsLinkTest : public AttachPartsTest {
 protected:
  void SetUp() override {
    AttachPartsTest::SetUp();
    AttachPartsInit(0u);
  }
};

TEST_F(AttachPartsLinkTest, TheRootFollowsItsLinkThroughTheResponses) {
  struct Case {
    const char* name;
    uint32_t state;
    const char* link;
    float arm;       // the link node's turn about x from rest
    float expected;  // the root's turn about z
  };
  const uint32_t plain = rex::GuestAddressOfFunction<&AttachPartLinkDriveState>();
  const uint32_t signed_state = rex::GuestAddressOfFunction<&AttachPartLinkDriveSignedState>();
  const Case cases[] = {
      {"plain, positive", plain, "Arm", 0.3f, 0.6f},
      {"plain, negative", plain, "Arm", -0.3f, -0.6f},
      {"signed, positive", signed_state, "Arm", 0.3f, 0.6f},
      {"signed, negative takes the second vector by its size", signed_state, "Arm", -0.3f, 0.15f},
      {"a link the model lacks", plain, "Leg", 0.3f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttachPartsReset();
    const uint32_t instance = Model(0, {{.name = "Hips"},
                                        {.name = "Chest", .parent = 0, .translation = {0, 10, 0}},
                                        {.name = "Arm", .parent = 1, .translation = {1, 0, 0}},
                                        {.name = "Flap", .parent = 1, .translation = {0, 0, -1}}});
    AttachPartDef& def = Def(0, "Flap", c.state);
    def.link_count = 1;
    std::strcpy(def.links[0].node, c.link);
    def.links[0].response[0][0] = Vec4{0.0f, 0.0f, 2.0f, 0.0f};  // x angles drive z twice over
    def.links[0].response[0][1] = Vec4{0.0f, 0.0f, 0.5f, 0.0f};  // signed: zero or negative x angles
    Give(0, 0, 0, 0, {0});
    AttachPartsCreate(FighterAddress(0));
    ASSERT_EQ(Block(0).count, 1);
    // The arm's pose turned about x.
    PoseEntry& arm = *InstanceAt(instance).pose_ptr[2];
    const float s = std::sin(c.arm), k = std::cos(c.arm);
    arm.matrix.m[5] = k, arm.matrix.m[6] = s, arm.matrix.m[9] = -s, arm.matrix.m[10] = k;
    TaskRunAll();
    const PoseEntry& flap = *InstanceAt(instance).pose_ptr[3];
    EXPECT_NEAR(flap.matrix.m[0], std::cos(c.expected), 1e-5f);
    EXPECT_NEAR(flap.matrix.m[1], std::sin(c.expected), 1e-5f);
    EXPECT_NEAR(flap.rotation.z, std::sin(c.expected / 2.0f), 1e-5f);
  }
}

}  // namespace
