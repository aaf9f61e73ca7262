// The fighter glow: the camera start gives each fighter of character 21 a
// glow task; its two points follow their model nodes independently, a node
// the model lacks leaves its point out; a lit point draws five sprites, an
// unlit one a single small sprite, a hidden fighter nothing; the pulse runs 5
// to 14 over ten clock units and stands still with the battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/camera_glow.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/constants.h"
#include "game/core/data/run_once.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/battle/camera_fx_fixture.h"
#include "tests/game/model/support/model_builder.h"

namespace {

using qvr1::testing::DrawnBatch;

class CameraFxGlowTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    for (int i = 0; i < 16; ++i) gViewMatrix->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // A package without a texture 0: the glow's texture binds nothing, as the stand-in device never finishes one.
    gCameraFiles->file_data = Load(qvr1::testing::TexturePackage(1));
    RunOnce(gCameraFiles->file_data);
    file_.emplace(0x4000);
  }
  void TearDown() override {
    file_.reset();
    CameraFxTest::TearDown();
  }
  // Fighter `slot` of `character` with a model whose nodes are `names`, node k at (k, 2k, 3k) in the model's space.
  uint32_t Fighter(int32_t slot, int16_t character, const std::vector<std::string>& names) {
    std::vector<qvr1::testing::NodePlan> nodes;
    for (const std::string& name : names) nodes.push_back({.name = name, .parent = nodes.empty() ? -1 : 0});
    const uint32_t instance = ModelInstanceCreate(qvr1::testing::WriteModelData(*file_, nodes), 0, 0);
    for (size_t k = 0; k < names.size(); ++k) MoveNode(instance, k, static_cast<float>(k));
    FighterWork& f = Work().fighters[slot];
    f.character = character;
    f.position = Vec4{10.0f, 0.0f, 0.0f, 1.0f};
    f.model_instance = instance;
    f.slot_instances[0] = instance;
    return instance;
  }
  static void MoveNode(uint32_t instance, size_t node, float at) {
    Matrix44& m = InstanceAt(instance).world.get()[node];
    for (int i = 0; i < 16; ++i) m.m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    m.m[12] = at;
    m.m[13] = 2.0f * at;
    m.m[14] = 3.0f * at;
  }
  static std::vector<uint32_t> GlowTasks() { return TasksRunning(rex::GuestAddressOfFunction<&CameraGlowTask>()); }
  // One run of the glow task; the batches it drew, which are no screen-fixed sprites.
  std::vector<DrawnBatch> Frame(uint32_t task) {
    gDrawModeWords->word[0] = 0x12345678u;
    *gDrawAuxFlag = 1u;
    CameraGlowTask(task);
    EXPECT_EQ(gDrawModeWords->word[0], 0x12345678u);
    std::vector<DrawnBatch> batches = TakeDrawnBatches();
    if (!batches.empty()) {
      EXPECT_EQ(*gDrawAuxFlag, 0u);
    }
    return batches;
  }
  // The y extent of each run of six vertices (one sprite box).
  static std::vector<float> BoxHeights(const DrawnBatch& batch) {
    std::vector<float> heights;
    for (size_t i = 0; i + 6 <= batch.vertices.size(); i += 6) {
      const auto [low, high] = std::minmax_element(batch.vertices.begin() + static_cast<std::ptrdiff_t>(i),
                                                   batch.vertices.begin() + static_cast<std::ptrdiff_t>(i + 6),
                                                   [](const auto& a, const auto& b) { return a.y < b.y; });
      heights.push_back(high->y - low->y);
    }
    return heights;
  }

  std::optional<qvr1::testing::GuestFile> file_;
};

TEST_F(CameraFxGlowTest, OnlyFightersOfCharacter21GetAGlowTask) {
  struct Case {
    int16_t characters[2];
    size_t tasks;
  };
  for (const Case& c : {Case{{21, 3}, 1}, Case{{3, 3}, 0}, Case{{21, 21}, 2}}) {
    for (int32_t slot = 0; slot < 2; ++slot) Fighter(slot, c.characters[slot], {"Root", "GlowA", "GlowB"});
    CameraStart();
    const std::vector<uint32_t> tasks = GlowTasks();
    ASSERT_EQ(tasks.size(), c.tasks) << c.characters[0] << " " << c.characters[1];
    for (uint32_t task : tasks) {
      const TaskRecord& r = *rex::GuestPtr<TaskRecord>(task);
      EXPECT_EQ(r.priority, kCameraGlowTask.priority);
      EXPECT_EQ(r.class_bits, kCameraGlowTask.class_bits);
    }
    CameraStop();
    TaskRunAll();
    EXPECT_TRUE(GlowTasks().empty());
  }
}

TEST_F(CameraFxGlowTest, ThePointsFollowTheirNodesOneByOne) {
  const uint32_t instance = Fighter(0, kCameraGlowCharacter, {"Root", "GlowA", "GlowB"});
  CameraStartTasks();
  const CameraGlow& r = gCameraGlow->fighters[0];
  EXPECT_EQ(r.nodes[0], 1);
  EXPECT_EQ(r.nodes[1], 2);
  EXPECT_FLOAT_EQ(r.points[0].x, 11.0f);
  EXPECT_FLOAT_EQ(r.points[1].z, 6.0f);
  EXPECT_FLOAT_EQ(r.directions[0].z, 1.0f);

  MoveNode(instance, 2, 5.0f);
  const uint32_t task = GlowTasks().at(0);
  Frame(task);  // draws the old points, then recomputes them
  EXPECT_FLOAT_EQ(r.previous[1].z, 6.0f);
  EXPECT_FLOAT_EQ(r.points[1].z, 15.0f);
  EXPECT_FLOAT_EQ(r.points[0].x, 11.0f);
  // Turned a quarter, the fighter carries its points and the rings' axes about Y.
  Work().fighters[0].facing = 0x4000u;
  Frame(task);
  EXPECT_NEAR(std::fabs(r.directions[0].x), 1.0f, 1e-6f);
  EXPECT_NEAR(r.directions[0].z, 0.0f, 1e-6f);
  EXPECT_NEAR(std::fabs(r.points[0].x - 10.0f), 3.0f, 1e-5f);
  // A still battle keeps the points.
  const Vec4 kept = r.points[0];
  MoveNode(instance, 1, 7.0f);
  Work().pause_owner = 1;
  Frame(task);
  EXPECT_EQ(r.points[0].x, kept.x);
}

TEST_F(CameraFxGlowTest, LitPointsDrawFiveSpritesAndAHiddenFighterNone) {
  struct Case {
    std::vector<std::string> names;
    uint8_t lit[2];
    uint8_t hide;
    size_t boxes;  // in the frame after the hide byte was seen
  };
  const std::vector<std::string> both = {"Root", "GlowA", "GlowB"};
  const Case cases[] = {
      {both, {1, 0}, 0, 6},
      {both, {1, 1}, 0, 10},
      {both, {0, 0}, 0, 2},
      {both, {1, 1}, 1, 0},
      {{"Root", "GlowB"}, {1, 1}, 0, 5},  // no GlowA: point 0 is left out
  };
  for (const Case& c : cases) {
    CameraStop();
    Fighter(0, kCameraGlowCharacter, c.names);
    CameraStartTasks();
    const uint32_t task = GlowTasks().at(0);
    FighterWork& f = Work().fighters[0];
    f.glow_points[0] = c.lit[0];
    f.glow_points[1] = c.lit[1];
    f.hide_byte = c.hide;
    Frame(task);  // the hide byte is taken in at the end of a running frame
    const std::vector<DrawnBatch> batches = Frame(task);
    size_t boxes = 0;
    for (const DrawnBatch& b : batches) boxes += b.vertices.size() / 6;
    EXPECT_EQ(boxes, c.boxes) << c.names.size() << " " << int{c.lit[0]} << int{c.lit[1]} << int{c.hide};
  }
}

TEST_F(CameraFxGlowTest, ThePulseRunsFiveToFourteenOverTenClockUnits) {
  Fighter(0, kCameraGlowCharacter, {"Root", "GlowA", "GlowB"});
  CameraStartTasks();
  FighterWork& f = Work().fighters[0];
  f.glow_points[0] = 1;
  const uint32_t task = GlowTasks().at(0);
  for (int32_t clock = 0; clock < 13; ++clock) {
    const std::vector<DrawnBatch> batches = Frame(task);
    ASSERT_EQ(batches.size(), 1u) << clock;
    const std::vector<float> heights = BoxHeights(batches[0]);
    ASSERT_EQ(heights.size(), 6u) << clock;
    // Box 0 is the lit point (1 + pulse), box 5 the unlit one.
    const float pulse = static_cast<float>(clock % 10 + 5) * kCameraGlowPulseScale;
    EXPECT_NEAR(heights[0] / heights[5], (1.0f + pulse) / kCameraGlowUnlitSize, 1e-3f) << clock;
    EXPECT_NEAR(heights[1] / heights[5], pulse / kCameraGlowUnlitSize, 1e-3f) << clock;
  }
  // Frozen, the pulse stands still.
  Work().time_step = 0.0f;
  const float before = BoxHeights(Frame(task)[0])[0];
  EXPECT_EQ(BoxHeights(Frame(task)[0])[0], before);
}

}  // namespace
