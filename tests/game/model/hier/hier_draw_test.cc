// Hierarchy drawing: the walk reaches the meshes in pre-order at their world
// matrices, with billboards, culling, switch selections, poses and the node
// filter, and leaves the caller's matrix stack as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/model/create/instance_create.h"
#include "game/model/data/model_file.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/render/state/draw_setup.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// Zero matches none of the nodes; a test sets it to a node's guest address.
uint32_t g_filtered_node = 0;  // the node whose mesh the filter refuses
std::vector<uint32_t> g_filter_calls;

}  // namespace

// Returning 1 refuses the node's mesh and 0 lets it be drawn. The call is recorded before the
// decision, so refused nodes are counted too.
int32_t HierTestFilter(uint32_t node) {
  g_filter_calls.push_back(node);
  return node == g_filtered_node ? 1 : 0;
}
REX_FUNC(HierTestFilter);

namespace qvr1::testing {
namespace {

// A one-batch mesh drawn as `id`, with an optional bounding sphere.
MeshPlan MeshOf(uint32_t id, uint32_t geometry, float sphere_radius = 0.0f, Floats3 sphere_centre = {0, 0, 0}) {
  MeshPlan mesh{.batches = {{.id = id}}, .geometry = geometry};
  // With radius 0 the plan's sphere fields keep their defaults, which lets a test fill in a centre
  // alone.
  if (sphere_radius != 0.0f) {
    mesh.sphere_centre = sphere_centre;
    mesh.sphere_radius = sphere_radius;
  }
  return mesh;
}

// Matrices are stored with the translation in the fourth row, elements 12 to 14.
Floats3 Position(const Floats16& m) { return {m[12], m[13], m[14]}; }

class HierDrawTest : public ModelDrawTest {
 protected:
  void SetUp() override {
    ModelDrawTest::SetUp();
    g_filter_calls.clear();
    g_filtered_node = 0;
    HierDrawDataInit();
  }
  // Root at depth 10 with mesh 10; child A (x + 1) with mesh 20 and its child
  // (y + 1) with mesh 30; child B (x - 1) without a mesh, whose child has mesh 40.
  std::vector<NodePlan> Tree() {
    return {{.name = "Root", .translation = {0, 0, -10}, .mesh = MeshOf(10, geometry())},
            {.name = "A", .parent = 0, .translation = {1, 0, 0}, .mesh = MeshOf(20, geometry())},
            {.name = "A1", .parent = 1, .translation = {0, 1, 0}, .mesh = MeshOf(30, geometry())},
            {.name = "B", .parent = 0, .translation = {-1, 0, 0}},
            {.name = "B1", .parent = 3, .mesh = MeshOf(40, geometry())}};
  }
  // Taking the drawn parts empties the record, so positions and ids have to come from the same
  // call; entry i of one belongs to entry i of the other.
  std::vector<Floats3> DrawnPositions(std::vector<uint32_t>* ids = nullptr) {
    std::vector<Floats3> positions;
    for (const DrawnPart& part : TakeDrawn()) {
      positions.push_back(Position(part.world));
      if (ids != nullptr) ids->push_back(part.id);
    }
    return positions;
  }
  static HierNode& NodeAt(uint32_t nodes, int i) { return rex::GuestPtr<HierNode>(nodes)[i]; }
};

TEST_F(HierDrawTest, PlainTreesReachTheirMeshesInPreorderAndLeaveTheStackAsItWas) {
  const uint32_t root = WriteNodeTree(file(), Tree());
  // The caller's matrix moves everything by -5 along z, so the root's -10 ends at -15. The
  // children add their own offsets: A at (1, 0, -15), A1 at (1, 1, -15), and B1 at (-1, 0, -15)
  // through B, which has no mesh but still moves its child.
  const Floats16 caller = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
  Store(gMatrixCurrent.address(), caller);
  // One level is already in use when the drawing starts, so the depth expected afterwards is 1,
  // not 0.
  MatrixPush(0);
  HierDrawA(root);
  std::vector<uint32_t> ids;
  EXPECT_EQ(DrawnPositions(&ids), (std::vector<Floats3>{{0, 0, -15}, {1, 0, -15}, {1, 1, -15}, {-1, 0, -15}}));
  EXPECT_EQ(ids, (std::vector<uint32_t>{10, 20, 30, 40}));
  EXPECT_EQ(Matrix(gMatrixCurrent.address()), caller);
  EXPECT_EQ(*gMatrixStackDepth, 1);
  EXPECT_EQ(Matrix(gMatrixSaved.address()), Matrix(gViewMatrix.address()));
}

TEST_F(HierDrawTest, SpheresOutsideTheViewAreCulledButTheirChildrenAreVisited) {
  std::vector<NodePlan> tree = Tree();
  // The sphere's centre is in the node's space, so A's lies at about z = -510 and mesh 20 is
  // dropped. A1's sphere surrounds the node itself and is drawn, although its parent was culled.
  tree[1].mesh = MeshOf(20, geometry(), 1.0f, {0, 0, -500});
  tree[2].mesh = MeshOf(30, geometry(), 1.0f, {0, 0, 0});
  tree[4].mesh->sphere_centre = Floats3{0, 0, -500};  // radius 0: never culled
  HierDrawA(WriteNodeTree(file(), tree));
  EXPECT_EQ(TakeDrawnIds(), (std::vector<uint32_t>{10, 30, 40}));
}

// Each node carries a quarter turn about z that a working billboard must replace; the last case is
// the one where that turn survives.
TEST_F(HierDrawTest, BillboardsTurnAboutTheVerticalTowardsTheCamera) {
  const float h = std::sqrt(0.5f);
  struct Case {
    uint32_t flags;
    Floats3 at;
    Floats16 world;
  };
  // For a node at (5, 0, -5) the direction to the origin is (-5, 0, 5), normalised to (-h, 0, h),
  // which is the third row. The second row stays vertical and the first is their cross product,
  // (h, 0, h). With both flags set the camera direction wins. Below the camera the direction has
  // no horizontal part, so there is no heading to turn to.
  const Case cases[] = {
      // Towards the camera at the origin: +z along (-1, 0, 1) / sqrt 2.
      {kNodeBillboardCamera, {5, 0, -5}, {h, 0, h, 0, 0, 1, 0, 0, -h, 0, h, 0, 5, 0, -5, 1}},
      {kNodeBillboardCamera | kNodeBillboardAxis, {5, 0, -5}, {h, 0, h, 0, 0, 1, 0, 0, -h, 0, h, 0, 5, 0, -5, 1}},
      // Along the viewing axis: the view's +z, whatever the position.
      {kNodeBillboardAxis, {5, 0, -5}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, -5, 1}},
      // Straight below the camera: the node keeps its own turn (a quarter about z).
      {kNodeBillboardCamera, {0, -5, 0}, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, -5, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << c.flags);
    HierDrawA(WriteNodeTree(file(), {{.name = "b",
                                      .rotation = {0, 0, h, h},
                                      .translation = c.at,
                                      .flags = c.flags,
                                      .mesh = MeshOf(1, geometry())}}));
    const std::vector<DrawnPart> drawn = TakeDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_THAT(drawn[0].world, FloatsNear(c.world, 1e-6f));
  }
}

TEST_F(HierDrawTest, PosedInstancesDrawTheirPoseAndBillboardsKeepThePoseScale) {
  std::vector<NodePlan> tree = Tree();
  tree[2].flags = kNodeBillboardAxis;
  const uint32_t instance = ModelInstanceCreate(WriteModelData(file(), tree), 0, 0);
  PoseEntry& a = InstanceAt(instance).pose.get()[1];
  // A's own offset of 1 plus 0.5 gives x = 1.5. Its scale of 2 then stretches A1's offset from y =
  // 1 to y = 2.
  a.matrix.m[12] = 0.5f;  // the pose's own offset
  a.scale = {2, 2, 2, 1};
  PoseEntry& a1 = InstanceAt(instance).pose.get()[2];
  // A1 is a billboard, so its axes have length 3 from this scale alone; multiplied with the
  // parent's they would have length 6.
  a1.scale = {3, 3, 3, 1};
  // A cleared pose pointer makes B take the default pose, leaving its child at the rest position
  // (-1, 0, -10).
  InstanceAt(instance).pose_ptr[3] = 0;  // B at rest
  HierDrawC(instance);
  const std::vector<DrawnPart> drawn = TakeDrawn();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(Position(drawn[1].world), (Floats3{1.5f, 0, -10}));
  EXPECT_EQ(drawn[1].world[0], 2.0f) << "the pose's scale";
  EXPECT_EQ(Position(drawn[2].world), (Floats3{1.5f, 2, -10})) << "the parent's scale moves the child";
  EXPECT_EQ(drawn[2].world, (Floats16{3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 1.5f, 2, -10, 1}))
      << "a billboard keeps the pose's scale but not the parents' or its own turn";
  EXPECT_EQ(Position(drawn[3].world), (Floats3{-1, 0, -10}));
  EXPECT_EQ(*gMatrixStackDepth, 0);
}

TEST_F(HierDrawTest, TheNodeFilterSkipsMeshesButNotChildrenAndPosedPlainTreesNeverAskIt) {
  const uint32_t root = WriteNodeTree(file(), Tree());
  rex::WriteOperationSlots(gDrawHookTable->hooks, {rex::Operation<&HierTestFilter>(kDrawHookNodeFilter)});
  // Refusing A removes mesh 20, while mesh 30 below it is still drawn.
  g_filtered_node = rex::GuestAddressOf(&NodeAt(root, 1));
  HierDrawA(root);
  EXPECT_EQ(TakeDrawnIds(), (std::vector<uint32_t>{10, 30, 40}));
  // Four calls for five nodes, since B has no mesh to ask about.
  EXPECT_EQ(g_filter_calls.size(), 4u) << "once per node with a mesh";

  g_filter_calls.clear();
  const uint32_t instance = ModelInstanceCreate(WriteModelData(file(), Tree()), 0, 0);
  // The instance has its own model data, so the address of its node A, one node past the first, is
  // set anew. Without this a call to the filter would refuse nothing and the count of four would
  // prove less.
  g_filtered_node = InstanceAt(instance).model->nodes + sizeof(HierNode);
  HierDrawC(instance);
  EXPECT_EQ(TakeDrawnIds().size(), 4u);
  EXPECT_TRUE(g_filter_calls.empty());
}

// Draws switch trees, in which each switch node holds several alternative node trees and a
// selection picks the one to show.
class SwitchDrawTest : public HierDrawTest {
 protected:
  // Switch 0 (root) with its child switch 1, whose child is switch 2; switch 3
  // is the root's second child. Each alternative is one node drawn as mesh
  // 100 x switch + alternative, moved by (alternative + 1) along x.
  uint32_t File(float sphere_radius = 0.0f) {
    std::vector<SwitchPlan> switches;
    // Entry s is the parent of switch s, and -1 marks the root. Only the root's alternatives carry
    // the depth of -10; the others inherit it.
    const int parents[] = {-1, 0, 1, 0};
    for (int s = 0; s < 4; ++s) {
      SwitchPlan plan{.parent = parents[s]};
      for (int a = 0; a < 2; ++a) {
        plan.alternatives.push_back(NodePlan{.name = "alt",
                                             .translation = {static_cast<float>(a + 1), 0, s == 0 ? -10.0f : 0.0f},
                                             .mesh = MeshOf(100 * s + a, geometry(), sphere_radius, {0, 0, -500})});
      }
      switches.push_back(plan);
    }
    return WriteModelFile(file(), Tree(), switches, 2);
  }
  // Entry k of the selection belongs to switch k of the file. A value of -1 hides the switch.
  static void Select(uint32_t selection, std::vector<int32_t> selected) {
    for (size_t k = 0; k < selected.size(); ++k) SwitchSelectionEntries(selection)[k].selected = selected[k];
  }
};

TEST_F(SwitchDrawTest, SelectedAlternativesAreDrawnAndHiddenOnesStillCarryTheirSubtrees) {
  const uint32_t selection = SwitchSelectionCreate(File(), 0);
  ASSERT_NE(selection, 0u);
  // Switch 0 shows alternative 1 (id 1), switch 1 is hidden, switch 2 shows alternative 0 (id 200)
  // and switch 3 alternative 1 (id 301).
  Select(selection, {1, -1, 0, 1});
  HierDrawB(selection);
  std::vector<uint32_t> ids;
  const std::vector<Floats3> positions = DrawnPositions(&ids);
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 200, 301}));
  // The x offsets are 2 from switch 0's alternative 1, 1 from the hidden switch 1 and 1 from
  // switch 2's alternative 0. A hidden switch thus still moves its subtree.
  EXPECT_EQ(positions[1], (Floats3{2 + 1 + 1, 0, -10})) << "under the hidden switch's alternative 0";
  EXPECT_EQ(positions[2], (Floats3{2 + 2, 0, -10}));

  LogCapture log;
  Select(selection, {2, 0, 0, 0});  // outside the two alternatives: hidden
  HierDrawB(selection);
  EXPECT_EQ(TakeDrawnIds(), (std::vector<uint32_t>{100, 200, 300}));
  // The out-of-range selection is reported once; the -1 of the first drawing falls before the
  // capture.
  EXPECT_EQ(log.messages().size(), 1u);
}

TEST_F(SwitchDrawTest, SwitchTreesAreCulledOnlyWhileTheSwitchIsOn) {
  const uint32_t selection = SwitchSelectionCreate(File(1.0f), 0);
  // Every alternative's sphere is centred 500 along -z and lies outside the view, so all four
  // switches are culled here and all four return once the switch is cleared.
  HierDrawB(selection);
  EXPECT_TRUE(TakeDrawn().empty());
  *gSwitchCullEnable = 0;
  HierDrawB(selection);
  EXPECT_EQ(TakeDrawn().size(), 4u);
  HierDrawA(WriteNodeTree(file(), {{.name = "n", .mesh = MeshOf(1, geometry(), 1.0f, {0, 0, -500})}}));
  EXPECT_TRUE(TakeDrawn().empty()) << "plain trees are still culled";
}

TEST_F(SwitchDrawTest, PosedSwitchTreesTakeOnePoseEntryPerSwitchNode) {
  const uint32_t selection = SwitchSelectionCreate(File(), 0);
  const uint32_t instance = ModelInstanceFromFile(selection, 0, 0);
  ASSERT_NE(instance, 0u);
  // Pose entries are counted by switch, not by alternative or tree node, so entry 3 moves switch 3
  // to y = 7. Its x is 1 from the root's alternative 0 plus 1 from its own.
  InstanceAt(instance).pose.get()[3].matrix.m[13] = 7.0f;  // the pose of switch 3
  HierDrawC(instance);
  std::vector<uint32_t> ids;
  const std::vector<Floats3> positions = DrawnPositions(&ids);
  EXPECT_EQ(ids, (std::vector<uint32_t>{0, 100, 200, 300}));
  EXPECT_EQ(positions[3], (Floats3{1 + 1, 7, -10}));
}

TEST_F(SwitchDrawTest, AFileWithoutSwitchNodesWalksNoSwitchTree) {
  const uint32_t file = File();
  const uint32_t selection = SwitchSelectionCreate(file, 0);
  // Selection and instance are made while the file still counts its four switches; the counts in
  // file and selection are cleared afterwards.
  const uint32_t instance = ModelInstanceFromFile(selection, 0, 0);
  ASSERT_NE(instance, 0u);
  // No switch nodes counted: the root word is not followed (it is not checked either).
  rex::GuestPtr<ModelFile>(file)->switch_count = 0;
  rex::GuestPtr<SwitchSelection>(selection)->count = 0;
  rex::GuestPtr<ModelFile>(file)->switch_root = 0xFFFFFF00u;
  HierDrawB(selection);
  HierDrawC(instance);
  EXPECT_TRUE(TakeDrawn().empty());
}

TEST_F(HierDrawTest, LevelsTheMatrixStackCannotTakeAreNotDrawnAndTheRestIs) {
  const uint32_t root = WriteNodeTree(file(), Tree());
  while (*gMatrixStackDepth < kMatrixStackCapacity - 3) MatrixPush(0);
  LogCapture log;
  HierDrawA(root);
  // Levels: the root chain, the meshes' level and the children's level fit; the grandchildren's do not.
  EXPECT_EQ(TakeDrawnIds(), (std::vector<uint32_t>{10, 20}));
  EXPECT_TRUE(log.ContainsPrefix("hierarchy drawing: no matrix stack level"));
  EXPECT_EQ(*gMatrixStackDepth, kMatrixStackCapacity - 3);
}

TEST_F(HierDrawTest, MalformedTreesAreNotDrawn) {
  const uint32_t root = WriteNodeTree(file(), Tree());
  // B1 now names its own parent as its sibling, which closes a loop. Mesh 10 comes before the loop
  // in drawing order, yet it is missing as well: the tree is refused whole, not drawn up to the
  // bad link.
  NodeAt(root, 4).sibling = rex::GuestAddressOf(&NodeAt(root, 3));
  HierDrawA(root);
  EXPECT_TRUE(TakeDrawn().empty());
}

}  // namespace
}  // namespace qvr1::testing
