// Model instances: the block and its buffers, the state after creation, the
// inverse bind matrices, creation from a model file's selection, switch
// selections, node lookup and the pose copies.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/model/constants.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/hier_work_size.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// Every expected buffer address starts from this size, because the buffers follow the fixed
// ModelInstance directly, in the same block.
constexpr uint32_t kFixed = sizeof(ModelInstance);

// Node indices in these tests follow the order of Nodes(): 0 Hips, 1 Spine, 2 XHead, 3 Leg. The
// file is taken after the base fixture is up and given back before the base goes down, so whatever
// the base sets up outlives it.
class ModelInstanceTest : public ModelTest {
 protected:
  // Hips at the root; Spine below it with XHead below that; Leg below the root.
  static std::vector<NodePlan> Nodes() {
    // Each rotation is a unit quaternion, for example 0.6² + 0.8² = 1 and 0.28² + 0.96² = 1, so
    // the matrices built from them are pure rotations and compare cleanly. The name prefixes
    // matter too: lookups match the end of a name, and "XHead" begins with X so that the copy by
    // name has something to skip.
    return {{.name = "c01_Hips", .rotation = {0, 0.6f, 0, 0.8f}, .translation = {0, 1, 0}},
            {.name = "c01_Spine", .parent = 0, .rotation = {0.6f, 0, 0, 0.8f}, .translation = {0, 0.5f, 0}},
            {.name = "XHead", .parent = 1, .translation = {0, 0.25f, 0}},
            {.name = "c01_Leg", .parent = 0, .rotation = {0, 0, 0.28f, 0.96f}, .translation = {0.2f, 0, 0}}};
  }
  void SetUp() override {
    ModelTest::SetUp();
    file_.emplace(0x10000);
  }
  void TearDown() override {
    file_.reset();
    ModelTest::TearDown();
  }
  uint32_t Model() { return WriteModelData(*file_, Nodes()); }

  std::optional<GuestFile> file_;
};

TEST_F(ModelInstanceTest, TheBlockHoldsTheFixedPartThenTheBuffersOfTheFlags) {
  struct Case {
    uint32_t flags;
    // The total is a base plus a share for each flag: 256 bytes without flags, 64 more for flag 1,
    // 128 more for flag 2 and 128 more for flag 4. Flags 7 therefore need 256 + 64 + 128 + 128 =
    // 576.
    uint32_t bytes_per_node;
    // Offsets from the end of the fixed part, in units of 64 bytes per node; -1: absent.
    int world, pose, saved, a, b, inverse, spare;
  };
  // A flag's buffers push back those that follow. The saved pose of flag 2 takes units 3 and 4, so
  // player A's states move from unit 3 to unit 5; with flags 3, player B's states then follow at
  // unit 6.
  const Case cases[] = {
      {0, 256, 0, 1, -1, 3, -1, -1, -1}, {1, 320, 0, 1, -1, 3, 4, -1, -1}, {2, 384, 0, 1, 3, 5, -1, -1, -1},
      {3, 448, 0, 1, 3, 5, 6, -1, -1},   {4, 384, 0, 1, -1, 3, -1, 4, 5},  {7, 576, 0, 1, 3, 5, 6, 7, 8},
  };
  const uint32_t model = Model();
  const uint32_t n = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // The size function and the creation code must agree, since a caller that supplies its own
    // buffer has only this size to go by. With four nodes and no flags it is the fixed part plus 4
    // × 256 = 1024 bytes.
    ASSERT_EQ(HierWorkSize(model, c.flags), static_cast<int32_t>(kFixed + c.bytes_per_node * n));
    const uint32_t instance = ModelInstanceCreate(model, c.flags, 0);
    ASSERT_NE(instance, 0u);
    const ModelInstance& in = InstanceAt(instance);
    // An absent buffer is expected as address 0. Otherwise a unit spans 64 bytes for each of the
    // four nodes, so unit 3 lies 3 × 256 = 768 bytes after the fixed part.
    const auto at = [&](int unit) { return unit < 0 ? 0u : instance + kFixed + 64 * n * static_cast<uint32_t>(unit); };
    EXPECT_EQ(in.world, at(c.world));
    EXPECT_EQ(in.pose, at(c.pose));
    EXPECT_EQ(in.pose_prev, at(c.saved));
    EXPECT_EQ(in.players[kPlayerA].nodes, at(c.a));
    EXPECT_EQ(in.players[kPlayerB].nodes, at(c.b));
    EXPECT_EQ(in.bind_inverse, at(c.inverse));
    EXPECT_EQ(in.spare, at(c.spare));
    // The zero third argument made creation take the block from the pool, so the test has to give
    // it back before the next case.
    PoolFree(instance);
  }
}

TEST_F(ModelInstanceTest, ACreatedInstanceShowsTheBindPoseWithEverythingElseOff) {
  const uint32_t model = Model();
  GuestFile buffer(0x8000);
  // The fill makes a field that creation forgets to write show up as 0xA5 bytes; in zeroed memory
  // the many checks for zero below could pass by luck.
  std::memset(rex::GuestPtr(buffer.address()), 0xA5, buffer.capacity());
  // A nonzero third argument places the instance in that buffer and comes back as the result. The
  // player B flag is needed because the loop at the end reads the node states of both players.
  ASSERT_EQ(ModelInstanceCreate(model, kInstancePlayerB, buffer.address()), buffer.address());
  const ModelInstance& in = InstanceAt(buffer.address());
  EXPECT_EQ(in.model, model);
  EXPECT_EQ(in.selection, 0u);
  EXPECT_EQ(in.node_count, 4);
  EXPECT_EQ(in.base_node, 0) << "c01_Hips ends like " << qvr1::model::kBaseNodeName;
  EXPECT_EQ(in.height_node, -1);
  EXPECT_EQ(in.height_row, -1);
  EXPECT_EQ(in.height_mode, 0u);
  for (const MotionPlayer& player : in.players) {
    EXPECT_EQ(player.evaluated_time, qvr1::model::kNoTime);
    EXPECT_EQ(player.motion_id, 0u);
  }
  for (uint32_t set : in.motions) EXPECT_EQ(set, 0u);
  for (const auto& slot : in.node_map) {
    for (int16_t track : slot) ASSERT_EQ(track, 0);
  }
  // Entries past the node count must be cleared as well, so the loop runs through the whole table
  // and not just the four nodes in use.
  for (int i = 0; i < qvr1::model::kMaxNodes; ++i) {
    ASSERT_EQ(in.pose_ptr[i], i < 4 ? in.pose + static_cast<uint32_t>(i) * sizeof(PoseEntry) : 0u) << i;
  }
  const std::vector<NodePlan> nodes = Nodes();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const PoseEntry& pose = Pose(buffer.address(), i);
    const Floats4 rest{nodes[i].rotation[0], nodes[i].rotation[1], nodes[i].rotation[2], nodes[i].rotation[3]};
    EXPECT_THAT(GetVec(rex::GuestAddressOf(&pose.rotation)), FloatsNear(rest, 1e-6f));
    // The pose translation starts at zero although the nodes have bind translations: Hips sits at
    // (0, 1, 0) and still shows 0 here. Writing the node's own translation into the pose would
    // break this.
    EXPECT_EQ(GetVec(rex::GuestAddressOf(&pose.translation)), (Floats4{0, 0, 0, 1}));
    EXPECT_EQ(GetVec(rex::GuestAddressOf(&pose.scale)), (Floats4{1, 1, 1, 1}));
    // The expected matrix is built from the pose rotation alone, so it also shows that the entry's
    // matrix carries no translation.
    QuatToMatrix(M(0), rex::GuestAddressOf(&pose.rotation), 0);
    EXPECT_THAT(GetMat(rex::GuestAddressOf(&pose.matrix)), FloatsNear(GetMat(M(0)), 1e-6f));
    for (int player = 0; player < 2; ++player) {
      const NodeMotionState& s = State(buffer.address(), player, i);
      EXPECT_EQ(s.rotation_cursor, -1);
      EXPECT_EQ(s.translation_cursor, -1);
      EXPECT_EQ(s.scale_cursor, -1);
    }
  }
}

TEST_F(ModelInstanceTest, InverseBindMatricesUndoTheBindPoseWorldMatrices) {
  // The flag is required: without it bind_inverse is 0 and there is nothing to multiply by.
  const uint32_t instance = ModelInstanceCreate(Model(), kInstanceBindInverse, 0);
  ASSERT_NE(instance, 0u);
  const ModelInstance& in = InstanceAt(instance);
  // The root's bind world: its rotation, then its translation.
  QuatToMatrix(M(0), rex::GuestAddressOf(&in.model->nodes.get()[0].rotation), 0);
  // Byte 52 is float 13, the y translation in the fourth row, which gives the root its bind
  // position (0, 1, 0).
  rex::Store<float>(M(0) + 52, 1.0f);
  EXPECT_THAT(World(instance, 0), FloatsNear(GetMat(M(0)), 1e-6f));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The world buffer still holds the bind pose here because nothing has evaluated the instance
    // since creation, so world times inverse must give identity. The tolerance is wider than
    // above, since rounding builds up along the parent chain and in the product.
    MatrixMultiply(in.world + 64u * i, in.bind_inverse + 64u * i, M(1));
    EXPECT_THAT(GetMat(M(1)), FloatsNear(kIdentity, 1e-5f));
  }
  // Creation must leave the shared matrix stack balanced, or later users would start from a wrong
  // depth.
  EXPECT_EQ(*gMatrixStackDepth, 0);
  EXPECT_EQ(Current(), kIdentity) << "the caller's current matrix comes back";
}

TEST_F(ModelInstanceTest, AnInstanceFromAFileKeepsItsSelectionAndTheNextOneDoesNot) {
  const uint32_t file = WriteModelFile(*file_, Nodes(), {{.alternatives = {Nodes()[0]}}}, 1);
  // The selection comes first because ModelInstanceFromFile is given the selection, not the file,
  // and reaches the model data through it.
  const uint32_t selection = SwitchSelectionCreate(file, 0);
  ASSERT_NE(selection, 0u);
  const uint32_t instance = ModelInstanceFromFile(selection, 0, 0);
  ASSERT_NE(instance, 0u);
  EXPECT_EQ(InstanceAt(instance).selection, selection);
  EXPECT_EQ(InstanceAt(instance).model, ModelFileData(*rex::GuestPtr<ModelFile>(file)));
  // The global must be back at zero once creation is done; the second instance below then checks
  // that no selection carries over from the first.
  EXPECT_EQ(*gModelFile, 0u);
  GuestFile other(0x4000);
  const uint32_t second = ModelInstanceCreate(WriteModelData(other, Nodes()), 0, 0);
  EXPECT_EQ(InstanceAt(second).selection, 0u);
}

TEST_F(ModelInstanceTest, SwitchSelectionsHaveOneZeroedEntryPerSwitchNode) {
  // The plans mix present and empty alternatives, on a root and on its children, yet each switch
  // node still gets exactly one entry.
  const std::vector<SwitchPlan> three = {{.alternatives = {Nodes()[0], std::nullopt}},
                                         {.parent = 0, .alternatives = {Nodes()[1], Nodes()[3]}},
                                         {.parent = 0, .alternatives = {std::nullopt, Nodes()[3]}}};
  const uint32_t file = WriteModelFile(*file_, Nodes(), three, 2);
  const uint32_t selection = SwitchSelectionCreate(file, 0);
  ASSERT_NE(selection, 0u);
  EXPECT_EQ(rex::GuestPtr<SwitchSelection>(selection)->file, file);
  EXPECT_EQ(rex::GuestPtr<SwitchSelection>(selection)->count, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(SwitchSelectionEntries(selection)[k].selected, 0);
    EXPECT_EQ(SwitchSelectionEntries(selection)[k].unused_4, 0u);
  }

  GuestFile empty(0x4000);
  GuestFile buffer(0x100);
  std::memset(rex::GuestPtr(buffer.address()), 0xA5, buffer.capacity());
  ASSERT_EQ(SwitchSelectionCreate(WriteModelFile(empty, Nodes(), {}, 0), buffer.address()), buffer.address());
  // With no switch nodes the selection is 8 bytes long: the file at +0 and a count of 0 at +4. The
  // word at +8 would be the first entry and must keep its fill.
  EXPECT_EQ(rex::Load<uint32_t>(buffer.address() + 4), 0u);
  EXPECT_EQ(rex::Load<uint32_t>(buffer.address() + 8), 0xA5A5A5A5u) << "just the two header words";

  GuestFile plain(0x4000);
  // The fill is renewed because the creation before this wrote both header words, and the check
  // below looks at the first of them.
  std::memset(rex::GuestPtr(buffer.address()), 0xA5, buffer.capacity());
  // The switch plans are the same three as before, so the tag alone is what makes creation return
  // 0.
  const uint32_t no_tree = WriteModelFile(plain, Nodes(), three, 2, qvr1::model::kNoSelectionTag);
  EXPECT_EQ(SwitchSelectionCreate(no_tree, buffer.address()), 0u);
  EXPECT_EQ(rex::Load<uint32_t>(buffer.address()), 0xA5A5A5A5u) << "nothing written";
}

TEST_F(ModelInstanceTest, FindNodeTakesTheFirstMatchAndNeedsNames) {
  GuestFile twice(0x4000);
  // Both "a_Arm" and "Arm" end in "Arm". The search takes index 0, the first in node order, even
  // though index 1 is the exact name.
  const uint32_t model =
      WriteModelData(twice, {{.name = "a_Arm"}, {.name = "Arm", .parent = 0}, {.name = "b_Leg", .parent = 0}});
  rex::GuestLocal<char[32]> name;
  for (const auto& [text, index] : std::vector<std::pair<const char*, int32_t>>{{"Arm", 0}, {"Leg", 2}, {"Tail", -1}}) {
    rex::WriteGuestString(name.address(), text, 32);
    EXPECT_EQ(ModelFindNode(model, name.address()), index) << text;
  }
  GuestFile nameless(0x4000);
  rex::WriteGuestString(name.address(), "Arm", 32);
  // The last argument leaves the names out of the model data, so a name that would otherwise match
  // the root gives -1.
  EXPECT_EQ(ModelFindNode(WriteModelData(nameless, {{.name = "Arm"}}, false), name.address()), -1);
}

TEST_F(ModelInstanceTest, SavedPoseComesBackAndNeedsItsFlag) {
  const uint32_t model = Model();
  const uint32_t instance = ModelInstanceCreate(model, kInstanceSavedPose, 0);
  // The save must come before the change: it records the translation 0 of the fresh pose, which is
  // the value expected back after 9 is written over it.
  ModelSavePose(instance);
  Pose(instance, 2).translation.x = 9.0f;
  ModelRestorePose(instance);
  EXPECT_EQ(Pose(instance, 2).translation.x, 0.0f);

  // Without the flag there is no buffer for a saved pose, so both calls must leave the pose alone
  // and the 9 stays.
  const uint32_t without = ModelInstanceCreate(model, 0, 0);
  Pose(without, 2).translation.x = 9.0f;
  LogCapture log;
  ModelRestorePose(without);
  ModelSavePose(without);
  EXPECT_EQ(Pose(without, 2).translation.x, 9.0f);
  EXPECT_TRUE(log.Contains("ModelRestorePose: the instance keeps no saved pose"));
}

TEST_F(ModelInstanceTest, PoseCopiesByNameSkipNamesBeginningWithX) {
  GuestFile source_file(0x4000);
  const uint32_t source = ModelInstanceCreate(
      WriteModelData(source_file, {{.name = "Hips"}, {.name = "XSpine", .parent = 0}, {.name = "Leg", .parent = 0}}), 0,
      0);
  const uint32_t destination = ModelInstanceCreate(Model(), 0, 0);
  // Source nodes 0, 1 and 2 carry 10, 11 and 12, so each value in the destination tells which node
  // it came from.
  for (int i = 0; i < 3; ++i) Pose(source, i).translation.x = static_cast<float>(10 + i);
  ModelCopyPoseByName(destination, source);
  // Leg is node 2 in the source and node 3 in the destination, so its 12 arrives at index 3: nodes
  // pair by name, not by index.
  const std::vector<float> expected = {10, 0, 0, 12};  // Spine is no match for XSpine; XHead takes no part
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Pose(destination, k).translation.x, expected[k]) << k;
  EXPECT_EQ(std::memcmp(&Pose(destination, 0), &Pose(source, 0), sizeof(PoseEntry)), 0) << "the whole entry";
}

}  // namespace
}  // namespace qvr1::testing
