// The attachment walk: which attached object hears what, in which order, and
// the positions and orientations of the member nodes in the model's own space.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/model/create/instance_create.h"
#include "game/model/hier/hier_attach.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/platform/system/system_object.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// One record per callback heard. Begin, End and Whole fill just the operation and the object, so
// the remaining fields stay zero for them; position and frame hold copies of the floats taken
// during the call, while node and rotation stay guest addresses because the tests check which
// record was handed over.
struct AttachCall {
  std::string op;
  uint32_t object;
  uint32_t member = 0;
  std::array<float, 3> position{};
  uint32_t node = 0;
  uint32_t rotation = 0;  // the address handed over
  std::array<float, 4> frame{};
};

// The callbacks are free functions outside the fixture, so they share this function-local list
// with the tests. It outlives a single test, which is why SetUp clears it.
std::vector<AttachCall>& Calls() {
  static std::vector<AttachCall> calls;
  return calls;
}

}  // namespace

void AttachTestBegin(uint32_t object) { Calls().push_back({"Begin", object}); }
void AttachTestEnd(uint32_t object) { Calls().push_back({"End", object}); }
// The position and frame arguments are addresses, read here while the walk is still inside the
// call. Of the rotation just the address is recorded.
void AttachTestUpdateMember(uint32_t object, uint32_t renderer, uint32_t member, uint32_t position, uint32_t node,
                            uint32_t rotation, uint32_t frame) {
  EXPECT_EQ(renderer, PlatformRenderer());
  const Vec4& p = *rex::GuestPtr<Vec4>(position);
  const Quat& q = *rex::GuestPtr<Quat>(frame);
  Calls().push_back({"Member", object, member, {p.x, p.y, p.z}, node, rotation, {q.x, q.y, q.z, q.w}});
}
void AttachTestUpdateWhole(uint32_t object, uint32_t renderer, uint32_t zero) {
  EXPECT_EQ(renderer, PlatformRenderer());
  EXPECT_EQ(zero, 0u);
  Calls().push_back({"Whole", object});
}
REX_FUNC(AttachTestBegin);
REX_FUNC(AttachTestEnd);
REX_FUNC(AttachTestUpdateMember);
REX_FUNC(AttachTestUpdateWhole);
REX_GLOBAL(rex::OperationTable<6>, gAttachTestTable);

namespace qvr1::testing {
namespace {

constexpr uint32_t kWhole = kAttachedWholeMember;

class HierAttachTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Calls().clear();
    HierDrawDataInit();
    file_.emplace(0x8000);
    // Four of the table's six slots get a callback, each placed at the operation number the walk
    // calls it by.
    const uint32_t table =
        rex::FillOperationTable(gAttachTestTable, {rex::Operation<&AttachTestBegin>(kAttachedBegin),
                                                   rex::Operation<&AttachTestEnd>(kAttachedEnd),
                                                   rex::Operation<&AttachTestUpdateMember>(kAttachedUpdateMember),
                                                   rex::Operation<&AttachTestUpdateWhole>(kAttachedUpdateWhole)});
    // An attached object is reduced to what the callbacks need: 16 bytes whose first word is the
    // table's address. Both objects share one table, so the object argument alone tells the calls
    // apart.
    for (uint32_t& object : objects_) {
      object = file_->Take(16);
      rex::Store<uint32_t>(object, table);
    }
  }
  void TearDown() override {
    // The guest memory holding the models and objects is given back before the base fixture is
    // torn down.
    file_.reset();
    ModelTest::TearDown();
  }

  static MeshPlan Mesh(uint32_t id, std::vector<uint32_t> members = {}, uint32_t object = 0) {
    MeshPlan mesh;
    mesh.id = id;
    mesh.members = std::move(members);
    mesh.attached_object = object;
    return mesh;
  }
  uint32_t Instance(const std::vector<NodePlan>& nodes) {
    const uint32_t model = WriteModelData(*file_, nodes);
    const uint32_t instance = ModelInstanceCreate(model, 0, 0);
    EXPECT_NE(instance, 0u);
    return instance;
  }
  // Nodes lie one after another in the order of the plan, so the index in the test's node list is
  // also the index here and in the pose array.
  uint32_t NodeAddress(uint32_t instance, int i) {
    return InstanceAt(instance).model->nodes + static_cast<uint32_t>(i) * sizeof(HierNode);
  }

  std::optional<GuestFile> file_;
  std::array<uint32_t, 2> objects_{};
};

TEST_F(HierAttachTest, MembersHearTheirNodesFrameInModelSpaceBracketedForTheFirstObject) {
  const uint32_t a = objects_[0];
  const uint32_t b = objects_[1];
  // The expected six calls follow from this tree: Begin for a, the arm's member, the hand's
  // member, Whole for a, the tail's member for b, End for a. Whole comes after the member call
  // although its entry stands first in the hand's list, and the plain mesh, having no members, is
  // silent.
  const uint32_t instance = Instance({
      {.name = "root", .translation = {1, 0, 0}},
      {.name = "arm", .parent = 0, .translation = {0, 2, 0}, .mesh = Mesh(7, {5, 7, 7}, a)},
      {.name = "hand", .parent = 1, .translation = {1, 0, 0}, .mesh = Mesh(9, {kWhole, 9}, a)},
      {.name = "plain", .parent = 0, .mesh = Mesh(3)},
      {.name = "tail", .parent = 0, .mesh = Mesh(5, {5}, b)},
  });
  // The arm's pose: 3 along z, a quarter turn about z, and a translation row the walk must not use.
  PoseEntry& arm = Pose(instance, 1);
  // Root (1, 0, 0), arm (0, 2, 0) and this offset add up to the arm's position (1, 2, 3). Had the
  // matrix's row of nines been used instead, the sum would show it.
  arm.translation = {0.0f, 0.0f, 3.0f, 1.0f};
  arm.matrix = {{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 9, 9, 9, 1}};
  arm.rotation = {0.0f, 0.0f, 0.5f, 0.5f};
  InstanceAt(instance).pose_ptr[2] = 0;  // the hand takes the default pose
  // The caller's world matrix is not used: positions are in the model's own space.
  MatrixTranslateXYZ(100.0f, 0.0f, 0.0f);
  const Matrix44 before = *gMatrixCurrent;
  const int32_t depth = *gMatrixStackDepth;

  HierUpdateAttachments(instance);

  const float h = std::sqrt(0.5f);
  // An assertion, not an expectation, because the lines below index the list up to entry 5.
  ASSERT_EQ(Calls().size(), 6u);
  EXPECT_EQ(Calls()[0].op, "Begin");
  EXPECT_EQ(Calls()[0].object, a);
  const AttachCall& arm_call = Calls()[1];
  EXPECT_EQ(arm_call.op, "Member");
  EXPECT_EQ(arm_call.object, a);
  EXPECT_EQ(arm_call.member, 1u) << "the first entry holding the id";
  EXPECT_EQ(arm_call.position, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(arm_call.node, NodeAddress(instance, 1));
  // The callback gets the address of the pose entry's own rotation, not of a copy.
  EXPECT_EQ(arm_call.rotation, rex::GuestAddressOf(&arm.rotation));
  // The arm's frame is still the identity although its pose turns it: a node's own turn is left
  // out of the frame it reports and shows up first in its child's.
  EXPECT_EQ(arm_call.frame, (std::array<float, 4>{0, 0, 0, 1}));
  const AttachCall& hand_call = Calls()[2];
  EXPECT_EQ(hand_call.member, 1u);
  // The hand's offset (1, 0, 0) goes through the arm's quarter turn and becomes (0, 1, 0), so the
  // position is (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
  EXPECT_FLOAT_EQ(hand_call.position[0], 1.0f);
  EXPECT_FLOAT_EQ(hand_call.position[1], 3.0f);
  EXPECT_FLOAT_EQ(hand_call.position[2], 3.0f);
  EXPECT_EQ(hand_call.rotation, gDefaultNodePose.address() + offsetof(PoseEntry, rotation));
  // A quarter turn about z is the quaternion (0, 0, sin 45°, cos 45°), both about 0.7071. It is a
  // computed value, hence the tolerance.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(hand_call.frame[k], (std::array<float, 4>{0, 0, h, h})[k], 1e-6f) << k;
  EXPECT_EQ(Calls()[3].op, "Whole");
  EXPECT_EQ(Calls()[3].object, a);
  EXPECT_EQ(Calls()[4].op, "Member");
  EXPECT_EQ(Calls()[4].object, b) << "a second object hears its members without Begin and End";
  EXPECT_EQ(Calls()[4].position, (std::array<float, 3>{1, 0, 0}));
  EXPECT_EQ(Calls()[5].op, "End");
  EXPECT_EQ(Calls()[5].object, a);

  // Compared byte by byte: the walk must hand back the caller's matrix and stack depth exactly as
  // it found them.
  EXPECT_EQ(std::memcmp(&before, &*gMatrixCurrent, sizeof(Matrix44)), 0);
  EXPECT_EQ(*gMatrixStackDepth, depth);
}

TEST_F(HierAttachTest, TheFirstAttachmentFoundDecidesTheBracket) {
  struct Case {
    const char* what;
    std::optional<uint32_t> first_object;  // none: the first mesh has no attachment
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"no attachments at all", std::nullopt, {}},
      {"a first attachment without object", 0u, {"Member"}},
      {"a first attachment with object", objects_[0], {"Begin", "Member", "Member", "End"}},
  };
  for (const Case& c : cases) {
    Calls().clear();
    std::vector<NodePlan> nodes = {{.name = "root", .mesh = Mesh(1)}, {.name = "child", .parent = 0, .mesh = Mesh(2)}};
    if (c.first_object) nodes[0].mesh = Mesh(1, {1}, *c.first_object);
    // The second mesh gets its attachment in the cases that expect calls. With a first object of 0
    // it still hears Member, but without Begin and End, since the bracket was decided by the first
    // mesh.
    if (!c.heard.empty()) nodes[1].mesh = Mesh(2, {2}, objects_[1]);
    LogCapture log;
    HierUpdateAttachments(Instance(nodes));
    std::vector<std::string> heard;
    for (const AttachCall& call : Calls()) heard.push_back(call.op);
    EXPECT_EQ(heard, c.heard) << c.what;
    // Members without an object are skipped, not called through a null table.
    EXPECT_EQ(log.ContainsPrefix("attachment walk: node"), c.first_object == 0u) << c.what;
  }
}

}  // namespace
}  // namespace qvr1::testing
