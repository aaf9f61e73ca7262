// The trail and mirror model views through the real interpreter tasks, event
// object list and renderer (the model drawing tests' recording renderer with
// a vertex builder): the ribbon as the device received it, frame by frame,
// for a node that moves (each trail view from its own ring); the ring's wrap
// of any index; the commands' hooks, attach flag and ring resets; a model
// with too few nodes; the common part of the run methods (attachments, lights,
// blend mode 3, draw data, pose blend) at the model's draw; the mirrored draw;
// and the single restart of a context whose view meets an empty slot.
#include <gtest/gtest.h>
#include <optional>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "game/core/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/texture_set.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_context.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/script/command_helpers/empty_slot.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/event_objects/event_object_delete.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/model_views/constants.h"
#include "game/script/model_views/model_view_kinds.h"
#include "game/script/model_views/trail_mirror_commands.h"
#include "game/script/model_views/trail_mirror_views.h"
#include "game/script/model_views/trail_ring.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/drawn_models.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/script/command_test_support.h"
#include "tests/game/script/model_views/model_view_draw_fixture.h"
#include "tests/game/script/model_views/view_links_noted.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace {

// What a test notes at each draw of user vertices, and the renderer's own draw it then goes on to.
std::function<void()> gAtUserDraw;
uint32_t gRendererDrawUser = 0;

}  // namespace

void TrailTestDrawUser(uint32_t renderer, uint32_t type, uint32_t count, uint32_t data, uint32_t stride,
                       uint32_t format) {
  if (gAtUserDraw) gAtUserDraw();
  rex::GuestCall<void>(gRendererDrawUser, renderer, type, count, data, stride, format);
}
REX_FUNC(TrailTestDrawUser);

namespace qvr1::testing {
namespace {

constexpr int16_t kWaitFrames = 30000;
constexpr size_t kRibbonVertices = 2 * kTrailRingLength;
constexpr float kTolerance = 1e-4f;

struct Point {
  float x, y, z;
};

template <auto Function>
uint32_t AddressOf() {
  return rex::GuestAddressOfFunction<Function>();
}

// The ribbon worked out on its own: the positions newest first, the eye, and
// the test image's width and alpha factors.
std::vector<Point> ExpectedRibbon(const std::vector<Point>& ring, Point eye) {
  std::vector<Point> vertices;
  float half_width = 1.0f;
  const auto n = static_cast<int>(ring.size());
  for (int i = 0; i < n; ++i) {
    const Point p = ring[i];
    const Point from = i < n - 1 ? ring[i] : ring[i - 1];
    const Point to = i < n - 1 ? ring[i + 1] : ring[i];
    const double d[3] = {double(to.x) - from.x, double(to.y) - from.y, double(to.z) - from.z};
    const double v[3] = {double(p.x) - eye.x, double(p.y) - eye.y, double(p.z) - eye.z};
    double c[3] = {d[1] * v[2] - d[2] * v[1], d[2] * v[0] - d[0] * v[2], d[0] * v[1] - d[1] * v[0]};
    const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (double& e : c) e = length == 0.0 ? 0.0 : e / length * half_width;
    vertices.push_back({float(p.x - c[0]), float(p.y - c[1]), float(p.z - c[2])});
    vertices.push_back({float(p.x + c[0]), float(p.y + c[1]), float(p.z + c[2])});
    half_width *= kTestTrailWidthFactor;
  }
  return vertices;
}

// The packed trail colour of the test image with the alpha.
uint32_t Packed(float alpha) {
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{kTestTrailColour[0], kTestTrailColour[1], kTestTrailColour[2], alpha};
  return ColorPackArgb(colour.address());
}

// The last 48 of the positions a node took, newest first; before 48 frames the
// first position fills the rest.
std::vector<Point> RingOf(const std::vector<Point>& path, size_t frames) {
  std::vector<Point> ring;
  for (size_t i = 0; i < static_cast<size_t>(kTrailRingLength); ++i)
    ring.push_back(path[frames - 1 - std::min(i, frames - 1)]);
  return ring;
}

// A model instance of `nodes` nodes (at most kMostNodes) with its world
// buffer, made without a model file: a root whose mesh draws as
// kTrailModelBatch and whose children are the other nodes, all at the root's
// origin with no rotation (written by the model builder into `file`); a pose
// resting at the origin, and player A's node states at x = 1 (player B has
// none): a blend of weight k leaves the pose's x at k.
constexpr uint32_t kTrailModelBatch = 7;

class TestInstance {
 public:
  static constexpr int32_t kMostNodes = 16;
  TestInstance(GuestFile& file, uint32_t geometry, int32_t nodes) : region_(kBytes) {
    std::memset(rex::GuestPtr(region_.address()), 0, kBytes);
    ModelInstance& instance = InstanceAt(address());
    instance.node_count = nodes;
    instance.world = region_.address() + sizeof(ModelInstance);
    instance.pose = instance.world.address() + kMostNodes * sizeof(Matrix44);
    instance.players[kPlayerA].nodes = instance.pose.address() + kMostNodes * sizeof(PoseEntry);
    std::vector<NodePlan> plans = {{.name = "root", .mesh = DrawnMesh(geometry, kTrailModelBatch)}};
    for (int32_t node = 1; node < nodes; ++node) plans.push_back({.name = fmt::format("n{}", node), .parent = 0});
    instance.model = WriteModelData(file, plans);
    for (int32_t node = 0; node < kMostNodes; ++node) {
      NodeMotionState& state = rex::GuestPtr<NodeMotionState>(instance.players[kPlayerA].nodes.address())[node];
      state.rotation = kNoRotation;
      state.translation = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
      state.scale = kUnitScale;
      instance.pose_ptr[node] = rex::GuestAddressOf(&Pose(node));
      PoseEntry& pose = Pose(node);
      pose.matrix = *gMatrixIdentity;
      pose.rotation = kNoRotation;
      pose.translation = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
      pose.scale = kUnitScale;
    }
  }
  uint32_t address() const { return region_.address(); }
  Matrix44& World(int32_t node) const { return rex::GuestPtr<Matrix44>(InstanceAt(address()).world.address())[node]; }
  PoseEntry& Pose(int32_t node) const { return rex::GuestPtr<PoseEntry>(InstanceAt(address()).pose.address())[node]; }
  // The root, and with it every node, moved to the point.
  void Place(Point p) const { Node(0).translation = Vec4{p.x, p.y, p.z, 1.0f}; }
  // The translation of node 3's world matrix.
  Point TrailNodeWorld() const {
    const Matrix44& m = World(kTrailNode);
    return {m.m[12], m.m[13], m.m[14]};
  }

 private:
  static constexpr Quat kNoRotation{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr Vec4 kUnitScale{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr uint32_t kBytes =
      sizeof(ModelInstance) + kMostNodes * (sizeof(Matrix44) + sizeof(PoseEntry) + sizeof(NodeMotionState));
  uint32_t NodeAddress(int32_t node) const {
    return InstanceAt(address()).model->nodes.address() + static_cast<uint32_t>(node) * sizeof(HierNode);
  }
  HierNode& Node(int32_t node) const { return *rex::GuestPtr<HierNode>(NodeAddress(node)); }
  GuestRegion region_;
};

class TrailViewsTest : public ModelViewDrawTest {
 protected:
  void SetUp() override {
    ModelViewDrawTest::SetUp();
    UseVertexBuilder();
    SystemWorkAt(work()).screen = {0.0f, 0.0f, 1.0f, 1.0f};  // no 2D offset, unit scale
    noted_.emplace();
    links_.emplace(recorder_);
    ScriptContextAlloc(-1);
    slot_ = ScriptContextAlloc(-1);  // context 1: the trail reads this context's camera
    thread_work_ = Spawn();
    for (const DrawObjectMethodTable& table : kTrailMethodTables) {
      ASSERT_EQ(rex::Load<uint32_t>(table.table + 4 * kEventObjectDelete), AddressOf<&EventObjectDelete>());
      ASSERT_EQ(rex::Load<uint32_t>(table.table + 4 * kEventObjectRun), table.run);
    }
    ASSERT_EQ(kTrailMethodTables[0].run, AddressOf<&EventObjTrailViewDraw>());
    ASSERT_EQ(kTrailMethodTables[1].run, AddressOf<&EventObjMirrorViewDraw>());

    recorder_.otherwise = kSkip;
    // The renderer's table is this fixture's copy, whose draw of user vertices notes gAtUserDraw first.
    constexpr uint32_t kTableBytes = kRenderSlotCount * 4;
    const uint32_t table = MemAlloc(kTableBytes);
    std::copy_n(rex::GuestPtr(render().table), kTableBytes, rex::GuestPtr(table));
    gRendererDrawUser = rex::Load<uint32_t>(table + kRenderSlotDrawUser * 4);
    rex::Store(table + kRenderSlotDrawUser * 4, AddressOf<&TrailTestDrawUser>());
    render().table = table;
  }
  void TearDown() override {
    gAtUserDraw = nullptr;
    links_.reset();
    ModelViewDrawTest::TearDown();
  }

  struct Moving {
    const TestInstance* instance;
    std::vector<Point> path;
    size_t frame = 0;
  };

  uint32_t Spawn() {
    const uint32_t work = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
    ScriptWorkAt(work).wait = kWaitFrames;
    return work;
  }
  static uint32_t ThreadOf(uint32_t work) { return ScriptWorkAt(work).thread; }
  static uint32_t Run(ScriptCommand command, uint32_t work, const std::vector<int32_t>& words) {
    return RunCommand(command, work, words);
  }
  EventModelSlot& Slot(int32_t m) { return (*gEventModelSlots)[slot_][m]; }
  void Load(int32_t m, const TestInstance& instance) {
    Slot(m).tracked_handle = 0x100 + static_cast<uint32_t>(m);
    Slot(m).instance = instance.address();
  }
  void SetEye(Point eye) { (*gEventCameraSlots)[slot_][0].camera.eye = Vec4{eye.x, eye.y, eye.z, 1.0f}; }
  // One frame of the task manager with each moving model at its frame's point; the models step on afterwards.
  void Frame() {
    for (const Moving& m : moving_) m.instance->Place(m.path[m.frame]);
    TaskRunAll();
    for (Moving& m : moving_) ++m.frame;
  }
  Steps Heard(const std::vector<std::string>& names) { return TakeSteps(recorder_, names); }
  // The ribbons the device received since the last call; the frame's vertex arena starts over.
  std::vector<DrawnBatch> Ribbons() {
    std::vector<DrawnBatch> ribbons;
    RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    for (DrawnBatch& batch : DrawnBatches(sdk::gpu::GpuTakeFrameCommands(device_))) {
      if (batch.vertices.size() == kRibbonVertices) ribbons.push_back(std::move(batch));
    }
    return ribbons;
  }
  std::vector<DrawnBatch> FrameRibbons() {
    Frame();
    return Ribbons();
  }
  static void ExpectRibbon(const DrawnBatch& drawn, const std::vector<Point>& expected) {
    ASSERT_EQ(drawn.vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(fmt::format("vertex {}", i));
      EXPECT_NEAR(drawn.vertices[i].x, expected[i].x, kTolerance);
      EXPECT_NEAR(drawn.vertices[i].y, expected[i].y, kTolerance);
      EXPECT_NEAR(drawn.vertices[i].z, expected[i].z, kTolerance);
    }
  }

  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
  std::optional<qvr1::testing::ViewLinksNoted> links_;  // filled once the fixture has set up guest memory
  std::vector<Moving> moving_;
  int32_t slot_ = 0;
  uint32_t thread_work_ = 0;
};

// A node moving on a curve through all three axes.
std::vector<Point> Curve(float phase, size_t frames) {
  std::vector<Point> path;
  for (size_t f = 0; f < frames; ++f) {
    const float t = static_cast<float>(f) * 0.25f + phase;
    path.push_back({3.0f * std::cos(t), 0.5f * t, 2.0f * std::sin(t)});
  }
  return path;
}

TEST_F(TrailViewsTest, TheRibbonFollowsNode3FacingTheEyeAndNarrowingAndFadingPerPair) {
  const TestInstance model(file(), geometry(), 4);
  Load(2, model);
  moving_.push_back({&model, Curve(0.0f, 60)});
  const Point eye{1.0f, 2.0f, 10.0f};
  SetEye(eye);
  SystemWorkAt(work()).screen = {7.0f, 9.0f, 1.0f, 1.0f};
  Run(EventCmdTrailViewSet, thread_work_, {1, 2});

  for (size_t frame = 1; frame <= 60; ++frame) {
    const std::vector<DrawnBatch> ribbons = FrameRibbons();
    if (frame != 1 && frame != 2 && frame != 30 && frame != 49 && frame != 60) continue;
    SCOPED_TRACE(fmt::format("frame {}", frame));
    ASSERT_EQ(ribbons.size(), 1u);
    ExpectRibbon(ribbons[0], ExpectedRibbon(RingOf(moving_[0].path, frame), eye));
    for (size_t i = 0; i < kRibbonVertices; ++i) {
      ASSERT_EQ(ribbons[0].vertices[i].colour, Packed(std::pow(kTestTrailAlphaFactor, static_cast<float>(i / 2))))
          << "vertex " << i << ": the trail colour, its alpha shrinking once per pair";
    }
  }
  const SystemWork& system = SystemWorkAt(work());
  EXPECT_EQ(system.screen.offset_x, 7.0f) << "the screen offset is back";
  EXPECT_EQ(system.screen.offset_y, 9.0f);
  EXPECT_EQ(*gDrawStateFlag, 0u);
}

TEST_F(TrailViewsTest, EachTrailViewDrawsFromItsOwnRingAndItsCommandRestartsOnlyThatRing) {
  const TestInstance first(file(), geometry(), 4), second(file(), geometry(), 6);
  Load(2, first);
  Load(3, second);
  moving_.push_back({&first, Curve(0.0f, 60)});
  moving_.push_back({&second, Curve(1.5f, 60)});
  const Point eye{-4.0f, 1.0f, 6.0f};
  SetEye(eye);
  const uint32_t other = Spawn();
  Run(EventCmdTrailViewSet, thread_work_, {1, 2});
  Run(EventCmdTrailViewSet, other, {1, 3});
  std::vector<DrawnBatch> ribbons;
  for (int frame = 0; frame < 20; ++frame) ribbons = FrameRibbons();
  Run(EventCmdTrailViewSet, other, {1, 3});
  for (int frame = 0; frame < 30; ++frame) ribbons = FrameRibbons();

  ASSERT_EQ(ribbons.size(), 2u) << "one ribbon a view in the last frame";
  ExpectRibbon(ribbons[0], ExpectedRibbon(RingOf(moving_[0].path, 50), eye));
  const std::vector<Point> since_restart(moving_[1].path.begin() + 20, moving_[1].path.end());
  ExpectRibbon(ribbons[1], ExpectedRibbon(RingOf(since_restart, 30), eye));
}

TEST_F(TrailViewsTest, RingEntriesWrapAnyIndexIntoTheRing) {
  const uint32_t ring = rex::GuestAddressOf(&TrailRingOf(ThreadOf(thread_work_)));
  const uint32_t entries = ring + offsetof(TrailRing, positions);
  const struct {
    int32_t n, entry;
  } cases[] = {{0, 0}, {47, 47}, {48, 0}, {95, 47}, {100, 4}, {-1, 47}, {-48, 0}, {-49, 47}, {-97, 47}};
  for (const auto& c : cases) EXPECT_EQ(TrailRingEntry(ring, c.n), entries + 16u * c.entry) << c.n;
}

TEST_F(TrailViewsTest, CommandsInstallTheirHookAndOffClearsOnlyItsOwn) {
  ScriptTaskWork& work = ScriptWorkAt(thread_work_);
  TrailRing& ring = TrailRingOf(ThreadOf(thread_work_));
  const uint32_t trail = AddressOf<&EventObjTrailViewCreate>(), mirror = AddressOf<&EventObjMirrorViewCreate>();
  struct Case {
    ScriptCommand command;
    std::vector<int32_t> words;
    uint32_t hook;
    int8_t slot;
    uint8_t attach;
    bool ring_restarts;
  };
  const Case cases[] = {
      {EventCmdTrailViewSet, {1, 5}, trail, 5, 7, true},  // the attach flag is left alone
      {EventCmdMirrorViewSet, {1, 1, 6}, mirror, 6, 1, false},
      {EventCmdTrailViewSet, {0, 5}, mirror, 6, 1, true},  // another kind's hook stays
      {EventCmdMirrorViewSet, {0, 0, 6}, 0, 6, 1, false},
      {EventCmdTrailViewSet, {1, 0x104}, trail, 4, 1, true},  // the slot's low byte
      {EventCmdMirrorViewSet, {0, 0, 4}, trail, 4, 1, false},
      {EventCmdTrailViewSet, {0, 4}, 0, 4, 1, true},
  };
  work.attach = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.command == EventCmdTrailViewSet ? "trail" : "mirror", c.words[0]));
    ring.newest = 3;
    EXPECT_EQ(Run(c.command, thread_work_, c.words), 1u);
    EXPECT_EQ(work.post_hook, c.hook);
    EXPECT_EQ(work.object_slot, c.slot);
    EXPECT_EQ(work.attach, c.attach);
    EXPECT_EQ(ring.newest, c.ring_restarts ? kTrailRingRefill : 3);
  }

  LogCapture log;
  Run(EventCmdTrailViewSet, thread_work_, {1, 32});
  Run(EventCmdMirrorViewSet, thread_work_, {1, 1, 0xFF});
  EXPECT_TRUE(log.Contains("EventCmdTrailViewSet: model slot 32 does not exist (0..31); the command does nothing"));
  EXPECT_TRUE(log.Contains("EventCmdMirrorViewSet: model slot -1 does not exist (0..31); the command does nothing"));
  EXPECT_EQ(work.post_hook, 0u) << "a slot outside 0..31 starts nothing";
}

TEST_F(TrailViewsTest, AModelWithFewerThanFourNodesIsDrawnWithoutATrailAndReportedOnce) {
  const TestInstance model(file(), geometry(), 3);
  Load(1, model);
  LogCapture log;
  for (int round = 0; round < 2; ++round) {
    Run(EventCmdTrailViewSet, thread_work_, {1, 1});
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(FrameRibbons().empty());
    EXPECT_EQ(TakeDrawnIds(), std::vector<uint32_t>(3, kTrailModelBatch)) << "the model is drawn";
    EXPECT_EQ(model.World(0).m[15], 0.0f) << "its world matrices are not computed for the trail";
    EXPECT_EQ(log.Count("a trail view follows node 3, but its model has 3 nodes; no trail is drawn"), size_t(round + 1))
        << "once a trail command";
  }
}

TEST_F(TrailViewsTest, BothViewsDrawTheModelLikeTheInstanceViewAroundTheirOwnPart) {
  struct Case {
    ScriptCommand command;
    std::vector<int32_t> on;
    size_t draws;     // the model's draws, the view's own part's included
    bool own_ribbon;  // the view's own part is the trail: node 3's world is computed and the ribbon drawn
  };
  const TestInstance model(file(), geometry(), 4);
  moving_.push_back({&model, std::vector<Point>(4, Point{1.0f, 2.0f, 3.0f})});
  Load(1, model);
  EventModelSlot& slot = Slot(1);
  slot.light_radius = 2.0f;
  slot.blend_mode = 3;
  // The slot's data: a texture set whose table lies 0x40 past its start.
  qvr1::testing::GuestRegion texture_set(sizeof(TextureSetHeader));
  *rex::GuestPtr<TextureSetHeader>(texture_set.address()) = TextureSetHeader{};
  rex::GuestPtr<TextureSetHeader>(texture_set.address())->table_offset = 0x40;
  slot.extra_data = texture_set.address();
  slot.data_param = 9;
  slot.colour = Vec4{0.25f, 0.5f, 0.75f, 1.0f};
  const std::string instance = StepText(model.address());
  const Case cases[] = {
      {EventCmdTrailViewSet, {1, 1}, 1, true},
      {EventCmdMirrorViewSet, {1, 1, 1}, 2, false},
  };
  // The blend mode's draw state (flag mask and values, mode word 0, global colour) at each model and ribbon draw.
  std::vector<std::string> under;
  const auto state = [&slot] {
    const bool slot_colour = std::memcmp(gDrawGlobalColor.get(), &slot.colour, sizeof(Vec4)) == 0;
    return fmt::format("mask {:X} values {:X} mode word {:X}{}", static_cast<uint32_t>(*gDrawFlagMask),
                       static_cast<uint32_t>(*gDrawFlagValues), static_cast<uint32_t>(gDrawModeWords->word[0]),
                       slot_colour ? " slot colour" : "");
  };
  gAtUserDraw = [&] { under.push_back(state()); };
  // The current task data and parameter, the light mode, the pose and node 3's world at each model draw.
  std::vector<std::pair<uint32_t, uint32_t>> data_at_draw;
  std::vector<int32_t> light_mode_at_draw;
  std::vector<float> pose_at_draw;
  std::vector<float> world_at_draw;
  SetAtDraw([&] {
    under.push_back(state());
    pose_at_draw.push_back(model.Pose(0).translation.x);
    world_at_draw.push_back(model.TrailNodeWorld().z);
    data_at_draw.emplace_back(*gTaskCurData, *gTaskCurParam);
    light_mode_at_draw.push_back(gDrawContext->light_mode);
  });
  const std::string blended = "mask DFFFF0FF values 20000B00 mode word 7000D slot colour";
  ScriptWorkAt(thread_work_).attach = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command == EventCmdTrailViewSet ? "trail" : "mirror");
    Run(c.command, thread_work_, c.on);
    slot.motion_started = 1;
    slot.blend_frames = 2.0f;
    *gDrawFlagMask = 0xFFFFFFFF;
    *gDrawFlagValues = 0;
    gDrawModeWords->word[0] = kDrawModeWordDefault;
    gDrawModeQwords->word[0] = 0x11;
    recorder_.heard.clear();
    under.clear();
    data_at_draw.clear();
    light_mode_at_draw.clear();
    pose_at_draw.clear();
    world_at_draw.clear();
    for (int32_t node = 0; node < 4; ++node) model.Pose(node).translation.x = 0.0f;
    model.World(kTrailNode) = Matrix44{};
    TaskSetCurrentData(0, 0);
    gDrawContext->light_mode = 0;
    Frame();
    EXPECT_EQ(Heard({"HierDrawD"}), Steps{"HierDrawD " + instance});
    EXPECT_EQ(TakeDrawnIds(), std::vector<uint32_t>(c.draws, kTrailModelBatch));
    const size_t draws = c.draws;
    EXPECT_EQ(world_at_draw, std::vector<float>(draws, 0.0f)) << "node 3's world is computed after the model's draw";
    EXPECT_EQ(model.TrailNodeWorld().z, c.own_ribbon ? 3.0f : 0.0f) << "only the trail computes node 3's world";
    EXPECT_EQ(pose_at_draw, std::vector<float>(draws, 0.5f)) << "the pose is blended halfway before the model is drawn";
    EXPECT_EQ(data_at_draw, (std::vector<std::pair<uint32_t, uint32_t>>(draws, {texture_set.address(), 9u})))
        << "the slot's data is the current task data at each model draw";
    EXPECT_EQ(light_mode_at_draw, std::vector<int32_t>(draws, 1)) << "the slot's lights are the camera's";
    EXPECT_EQ(under, std::vector<std::string>(2, blended)) << "the view's own part is drawn under the blend mode too";
    EXPECT_EQ(slot.motion_started, 0);
    EXPECT_EQ(slot.blend_frames, 1.0f);
    EXPECT_EQ(*gDrawFlagMask, 0xFFFFFFFFu) << "the overridden flags are given back";
    EXPECT_EQ(gDrawModeWords->word[0], kDrawModeWordDefault) << "the mode word is restored";
    EXPECT_EQ(gDrawModeQwords->word[0], 0x44u) << "the mode quad word is not";
    Ribbons();
  }
}

TEST_F(TrailViewsTest, TheMirrorViewDrawsTheModelAgainWithRow1ScaledUnderAPushedMatrix) {
  const TestInstance model(file(), geometry(), 1);  // the mirror needs no node 3
  Load(1, model);
  Matrix44 current;
  for (int i = 0; i < 16; ++i) current.m[i] = static_cast<float>(i + 1);
  MatrixStackInit();
  *gMatrixCurrent = current;
  Run(EventCmdMirrorViewSet, thread_work_, {0, 1, 1});
  Frame();

  const std::vector<DrawnPart> drawn = TakeDrawn();
  ASSERT_EQ(drawn.size(), 2u);
  Matrix44 mirrored = current;
  for (int i = 4; i < 8; ++i) mirrored.m[i] = mirrored.m[i] * core::kFixedYFactor;
  const auto floats = [](const Matrix44& m) {
    Floats16 values;
    for (int i = 0; i < 16; ++i) values[i] = m.m[i];
    return values;
  };
  EXPECT_EQ(drawn[0].world, floats(current)) << "the model under the current matrix";
  EXPECT_EQ(drawn[1].world, floats(mirrored)) << "then under it with row 1 scaled";
  EXPECT_EQ(std::memcmp(&*gMatrixCurrent, &current, sizeof(Matrix44)), 0);
  EXPECT_EQ(*gMatrixStackDepth, 0);

  // A full stack: the mirrored copy is left out and the caller's entries stay (the model's own draw finds no
  // level either).
  while (MatrixPush(0) != 0) {
  }
  LogCapture log;
  Frame();
  EXPECT_TRUE(TakeDrawn().empty());
  EXPECT_TRUE(log.Contains("the mirror view finds the matrix stack full; its mirrored model is not drawn"));
  EXPECT_EQ(*gMatrixStackDepth, kMatrixStackCapacity);
  EXPECT_EQ(std::memcmp(&*gMatrixCurrent, &current, sizeof(Matrix44)), 0);
}

TEST_F(TrailViewsTest, AViewOnAnEmptySlotRestartsTheContextOnce) {
  Run(EventCmdTrailViewSet, thread_work_, {1, 8});
  const uint32_t old_task = thread_work_ - kScriptTaskWorkOffset;
  Frame();
  EXPECT_EQ(Heard({"TransitionStartCoverSound"}).size(), 1u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(old_task)->update, kTaskDead);
  const ScriptThread& restarted = ScriptThreadAt(ScriptContextAt(ScriptContextAddress(slot_)).threads);
  EXPECT_EQ(restarted.v[kRegStartPc], kEmptySlotRestartAddress);
  EXPECT_TRUE(Ribbons().empty());

  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_TRUE(Heard({"TransitionStartCoverSound"}).empty()) << "the screen is covered once";
}

}  // namespace
}  // namespace qvr1::testing
