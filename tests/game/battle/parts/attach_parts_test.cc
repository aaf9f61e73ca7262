// The attached parts' tasks and chains: records in depth-first pre-order with
// their links, positions and rotations taken from the pose; a hostile model
// or table (a strand past 16 nodes, names missing, too many spheres, a 33rd
// part) refused or skipped, logged; creation order and block indexes across a
// reset; the control task's end taking every part with it; the restart state
// while the model is not shown; the pause; the re-capture of every chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/parts/attach_parts_ops.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/attach_parts_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::AttachPartsTest;
using qvr1::testing::NodePlan;
using qvr1::testing::StrandModel;

bool Logged(const qvr1::testing::LogCapture& log, const std::string& text) {
  const auto all = log.messages();
  return std::any_of(all.begin(), all.end(), [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

int32_t gStateFrames = 0;
// A part state that runs the prologue and counts the frames it goes on in.
void CountingPartState(uint32_t task) {
  if (AttachPartPrologue(task) != 0u) ++gStateFrames;
}

}  // namespace

REX_FUNC(CountingPartState);

namespace {

class AttachPartsLifeTest : public AttachPartsTest {
 protected:
  void SetUp() override {
    AttachPartsTest::SetUp();
    gStateFrames = 0;
    AttachPartsInit(0u);
  }
};

TEST_F(AttachPartsLifeTest, TheChainFollowsTheHierarchyInPreOrder) {
  // Part root "P" with children c1, c2 (whose child is g) and c3; P's sibling "Q" is not part of the chain.
  const uint32_t instance = Model(0, {{.name = "Hips"},
                                      {.name = "P", .parent = 0, .translation = {0, 2, 0}},
                                      {.name = "c1", .parent = 1, .translation = {1, 0, 0}},
                                      {.name = "c2", .parent = 1, .translation = {0, 0, 1}},
                                      {.name = "g", .parent = 3, .translation = {0, 0, 3}},
                                      {.name = "c3", .parent = 1},
                                      {.name = "Q", .parent = 0}});
  Def(5, "P");
  Give(0, 2, 1, 0, {5});
  Fighter(0).position = Vec4{10.0f, 0.0f, 0.0f, 1.0f};
  Fighter(0).facing = 0x4000u;  // a quarter turn: local +z goes to world +x
  AttachPartsCreate(FighterAddress(0));

  ASSERT_EQ(Created(), 1);
  const AttachPartWork& b = Block(0);
  EXPECT_EQ(b.count, 5);
  EXPECT_EQ(b.fighter, FighterAddress(0));
  EXPECT_EQ(b.slot, 0);
  EXPECT_EQ(b.instance, instance);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(Task(0))->work[0], rex::GuestAddressOf(&b));
  struct Expected {
    int32_t node, parent, child, sibling;
  };
  const Expected expected[] = {{1, -1, 1, -1}, {2, 0, -1, 2}, {3, 0, 3, 4}, {4, 2, -1, -1}, {5, 0, -1, -1}};
  for (int32_t i = 0; i < 5; ++i) {
    const AttachPartNode& r = b.nodes[i];
    EXPECT_EQ(r.node, expected[i].node) << i;
    EXPECT_EQ(RecordIndex(b, r.parent), expected[i].parent) << i;
    EXPECT_EQ(RecordIndex(b, r.child), expected[i].child) << i;
    EXPECT_EQ(RecordIndex(b, r.sibling), expected[i].sibling) << i;
    EXPECT_EQ(r.def, rex::GuestAddressOf(&gAttachPartDefs->defs[5]));
  }
  // g lies at (0, 2, 4) in the model; turned a quarter and moved to x = 10 it stands at (14, 2, 0).
  const AttachPartNode& g = b.nodes[3];
  EXPECT_NEAR(g.position.x, 14.0f, 1e-5f);
  EXPECT_NEAR(g.position.y, 2.0f, 1e-5f);
  EXPECT_NEAR(g.position.z, 0.0f, 1e-5f);
  EXPECT_EQ(g.previous.x, g.position.x);
  EXPECT_EQ(b.nodes[15].def, rex::GuestAddressOf(&gAttachPartDefs->defs[5]));
}

TEST_F(AttachPartsLifeTest, AHostileHierarchyOrTableIsRefusedOrSkippedLogged) {
  struct Case {
    const char* name;
    int32_t strand;    // nodes of the strand the part roots at s0
    const char* root;  // the definition's root name
    int32_t spheres;
    const char* sphere_node;
    const char* link_node;
    int32_t part;  // the part number the set names
    int32_t created;
    int32_t records;
    const char* log;
  };
  const Case cases[] = {
      {"a strand of 16 is whole", 16, "s0", 0, "", "", 3, 1, 16, nullptr},
      {"a strand of 17 is refused", 17, "s0", 0, "", "", 3, 0, 0, "more than 16 nodes"},
      {"a root the model lacks", 4, "Tail", 0, "", "", 3, 0, 0, "not in the model"},
      {"the model's root node", 4, "Hips", 0, "", "", 3, 0, 0, "the root of the model"},
      {"a fifth sphere", 4, "s0", 5, "Chest", "", 3, 0, 0, "5 spheres"},
      {"a sphere on a node the model lacks", 4, "s0", 1, "Arm", "", 3, 1, 4, nullptr},
      {"a link to a node the model lacks", 4, "s0", 0, "", "Arm", 3, 1, 4, nullptr},
      {"a part number past the table", 4, "s0", 0, "", "", 58, 0, 0, "outside the 58 definitions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttachPartsReset();
    std::memset(static_cast<void*>(gAttachPartDefs.get()), 0, sizeof(AttachPartDefTable));
    Model(0, StrandModel(c.strand));
    AttachPartDef& def = Def(3, c.root);
    def.sphere_count = c.spheres;
    for (int32_t i = 0; i < std::min(c.spheres, kAttachPartSphereMax); ++i) {
      std::strcpy(def.spheres[i].node, c.sphere_node);
      def.spheres[i].radius = 100.0f;
    }
    if (*c.link_node != 0) {
      def.link_count = 1;
      std::strcpy(def.links[0].node, c.link_node);
    }
    Give(0, 0, 0, 0, {c.part});
    qvr1::testing::LogCapture log;
    AttachPartsCreate(FighterAddress(0));
    EXPECT_EQ(Created(), c.created);
    EXPECT_EQ(Block(0).count, c.records);
    if (c.log != nullptr) {
      EXPECT_TRUE(Logged(log, c.log));
    }
    if (c.created == 0) {
      EXPECT_EQ(Task(0), 0u);
    }
    if (c.spheres == 1) {
      EXPECT_EQ(Block(0).nodes[0].spheres[0].node, -1);
      // The sphere would hold any point; as its body node is missing it is skipped.
      rex::GuestLocal<Vec4> point;
      EXPECT_EQ(AttachPartCollide(Block(0).instance, rex::GuestAddressOf(&Block(0).nodes[0]), point.address(),
                                  gMatrixIdentity.address(), gMatrixIdentity.address()),
                0);
    }
    if (*c.link_node != 0) {
      EXPECT_EQ(Block(0).nodes[0].links[0].node, -1);
    }
  }
}

TEST_F(AttachPartsLifeTest, ThirtyTwoPartsAtMostAndTheSameOrderAfterAReset) {
  // Fighter 0 has 4 slots of 8 parts each, fighter 1 the same set: the second fighter's parts are all refused.
  for (int32_t p = 0; p < 2; ++p) {
    for (int16_t slot = 0; slot < kAttachPartSlots; ++slot) Model(p, StrandModel(2), slot);
  }
  Def(0, "s0");
  for (int32_t slot = 0; slot < kAttachPartSlots; ++slot) Give(0, 1, 0, slot, std::vector<int32_t>(8, 0));
  Fighter(1).character = 1;
  qvr1::testing::LogCapture log;
  AttachPartsCreateBoth();
  EXPECT_EQ(Created(), kAttachPartMax);
  EXPECT_TRUE(Logged(log, "past the 32 a battle holds"));
  for (int32_t k = 0; k < kAttachPartMax; ++k) {
    EXPECT_EQ(Block(k).fighter, FighterAddress(0)) << k;
    EXPECT_EQ(Block(k).slot, k / 8) << k;
  }
  std::vector<uint32_t> first(kAttachPartMax);
  for (int32_t k = 0; k < kAttachPartMax; ++k) first[k] = Task(k);

  AttachPartsReset();
  for (uint32_t task : first) EXPECT_FALSE(Live(task));
  EXPECT_EQ(Created(), 0);
  EXPECT_EQ(Task(0), 0u);
  // Only fighter 1 now has parts: its block indexes start at 0 in slot order.
  for (int32_t slot = 0; slot < kAttachPartSlots; ++slot) Give(0, 1, 0, slot, {});
  Give(1, 3, 2, 1, {0, 0});
  Fighter(0).character = 1;
  AttachPartsCreateBoth();
  ASSERT_EQ(Created(), 2);
  EXPECT_EQ(Block(0).fighter, FighterAddress(1));
  EXPECT_EQ(Block(1).slot, 1);
}

TEST_F(AttachPartsLifeTest, TheControlTasksEndTakesEveryPartWithIt) {
  Model(0, StrandModel(3));
  Def(0, "s0");
  Give(0, 0, 0, 0, {0, 0});
  AttachPartsCreate(FighterAddress(0));
  const uint32_t control = *gAttachPartControl;
  const uint32_t a = Task(0), b = Task(1);
  ASSERT_TRUE(Live(a) && Live(b));
  AttachPartsTerm();
  EXPECT_EQ(*gAttachPartControl, 0u);
  EXPECT_FALSE(Live(control));
  EXPECT_FALSE(Live(a));
  EXPECT_FALSE(Live(b));
  // Safe once ended; creation without a control refuses, logged.
  AttachPartsTerm();
  AttachPartsReset();
  qvr1::testing::LogCapture log;
  AttachPartsCreate(FighterAddress(0));
  EXPECT_EQ(Task(0), 0u);
  EXPECT_TRUE(Logged(log, "before their control is set up"));
}

TEST_F(AttachPartsLifeTest, APartWaitsInTheRestartStateWhileItsModelIsNotShown) {
  const uint32_t shown = Model(0, StrandModel(3), 0);
  const uint32_t other = Model(0, StrandModel(3), 1);
  Fighter(0).model_slot = 0;
  Fighter(0).model_instance = shown;
  const uint32_t state = rex::GuestAddressOfFunction<&CountingPartState>();
  Def(0, "s0", state);
  Give(0, 0, 0, 0, {0});
  AttachPartsCreate(FighterAddress(0));
  const uint32_t task = Task(0);
  TaskRunAll();
  EXPECT_EQ(gStateFrames, 1);

  // A turned pose and the record's rotation away from the rest rotation, to see the re-capture.
  const int32_t s1 = ModelFindNodeNamed(rex::GuestPtr<ModelInstance>(shown)->model, "s1");
  AttachPartNode& r1 = Block(0).nodes[1];
  ASSERT_EQ(r1.node, s1);
  r1.rotation.m[1] = 0.5f;
  r1.velocity = Vec4{1.0f, 2.0f, 3.0f, 0.0f};

  // Another slot shown (its instance differs too): the part switches and waits.
  Fighter(0).model_slot = 1;
  Fighter(0).model_instance = other;
  TaskRunAll();
  auto& record = *rex::GuestPtr<TaskRecord>(task);
  EXPECT_EQ(record.update, rex::GuestAddressOfFunction<&AttachPartRestartState>());
  EXPECT_EQ(record.work[1], 1u);
  // Only the slot back: both must match before it goes on.
  Fighter(0).model_slot = 0;
  TaskRunAll();
  EXPECT_EQ(record.update, rex::GuestAddressOfFunction<&AttachPartRestartState>());
  // Paused: nothing switches.
  Fighter(0).model_instance = shown;
  Work().pause_owner = 1;
  TaskRunAll();
  EXPECT_EQ(record.update, rex::GuestAddressOfFunction<&AttachPartRestartState>());
  Work().pause_owner = 0;
  TaskRunAll();
  EXPECT_EQ(record.update, state);
  EXPECT_EQ(record.work[1], 0u);
  EXPECT_EQ(r1.rotation.m[1], 0.0f);  // the rest rotation of the model file (identity)
  EXPECT_EQ(r1.reference.w, 1.0f);
  EXPECT_EQ(r1.velocity.x, 1.0f);  // the history's motion is kept
  TaskRunAll();
  EXPECT_EQ(gStateFrames, 2);
  // A part whose slot is shown goes on even when the fighter's instance is another one.
  Fighter(0).model_instance = other;
  TaskRunAll();
  EXPECT_EQ(gStateFrames, 3);
  // Paused: the state does not go on.
  Work().pause_owner = 1;
  TaskRunAll();
  EXPECT_EQ(gStateFrames, 3);
}

TEST_F(AttachPartsLifeTest, TheSnapTakesEveryChainFromTheCurrentPose) {
  const uint32_t instance = Model(0, StrandModel(2));
  Def(0, "s0");
  Give(0, 0, 0, 0, {0});
  AttachPartsCreate(FighterAddress(0));
  AttachPartNode& r0 = Block(0).nodes[0];
  r0.velocity = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
  // The pose of s0 turned a quarter about z, the fighter moved.
  PoseEntry& pose = *InstanceAt(instance).pose_ptr[r0.node];
  pose.matrix.m[0] = 0.0f, pose.matrix.m[1] = 1.0f, pose.matrix.m[4] = -1.0f, pose.matrix.m[5] = 0.0f;
  Fighter(0).position = Vec4{0.0f, 0.0f, 5.0f, 1.0f};
  const float z_before = r0.position.z;
  AttachPartsSnapAll();
  EXPECT_EQ(r0.rotation.m[1], 1.0f);
  EXPECT_NEAR(r0.reference_angles[2], static_cast<float>(std::acos(0.0)), 1e-6f);
  EXPECT_NEAR(r0.position.z, z_before + 5.0f, 1e-5f);
  EXPECT_EQ(r0.previous.z, r0.position.z);
  EXPECT_EQ(r0.velocity.x, 1.0f);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(Task(0))->update, rex::GuestAddressOfFunction<&StubNoOp>());
}

}  // namespace
