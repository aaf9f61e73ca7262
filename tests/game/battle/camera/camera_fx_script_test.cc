// The battle script's camera commands: the camera request builds its position
// and direction from the opponent's point or the fighter's facing and reaches
// the mode's entry; a fighter other than 0 and 1 or a point outside 0-19 is
// refused; both commands are reached through extension set 1 by their
// numbers. The fighter marker is drawn at the start, through the duration and
// at the end and ended in the frame after, counts no still frame, leaves the
// draw-mode word as it found it, draws once for a duration of 0 or less and
// draws nothing while camera-motion slot 1 holds no data.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/camera_params.h"
#include "game/battle/camera/camera_script.h"
#include "game/battle/camera/camera_switch.h"
#include "game/battle/camera/constants.h"
#include "game/battle/script_commands/battle_script_commands.h"
#include "game/battle/script_commands/constants.h"
#include "game/core/data/run_once.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/battle_script_thread.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

std::optional<std::pair<Vec4, Vec4>> g_camera_fx_script_request;

}  // namespace

// A mode entry that keeps the position and direction it was handed.
void CameraFxScriptEntry(uint32_t params) {
  g_camera_fx_script_request = {CameraParamPosition(params), CameraParamDirection(params)};
}
REX_FUNC(CameraFxScriptEntry);

namespace {

using qvr1::testing::DrawnBatch;

constexpr int32_t kCameraFxScriptMode = 9;

class CameraFxScriptTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    CameraStartTasks();
    kept_entry_ = CameraModes().slots[kCameraFxScriptMode];
    CameraModes().slots[kCameraFxScriptMode] = rex::GuestAddressOfFunction<&CameraFxScriptEntry>();
    g_camera_fx_script_request.reset();
    FighterWork& f = Work().fighters[0];
    FighterWork& o = Work().fighters[1];
    f.opponent = rex::GuestAddressOf(&o);
    o.opponent = rex::GuestAddressOf(&f);
    Work().sequence_fighter = rex::GuestAddressOf(&f);
    Work().sequence_opponent = rex::GuestAddressOf(&o);
    f.ref_points[2] = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    o.ref_points[3] = Vec4{1.0f, 2.0f, 7.0f, 1.0f};
    o.ref_points[2] = Vec4{5.0f, 0.0f, 0.0f, 1.0f};
    script_.emplace();
  }
  void TearDown() override {
    CameraModes().slots[kCameraFxScriptMode] = kept_entry_;
    CameraFxTest::TearDown();
  }
  // Runs command `number` of extension set 1 with the words, word 0 first.
  uint32_t Run(uint32_t number, const std::vector<uint32_t>& words) const { return script_->Run(number, words); }
  static std::vector<uint32_t> MarkerTasks() { return TasksRunning(rex::GuestAddressOfFunction<&FighterMarkerTask>()); }

  uint32_t kept_entry_ = 0;
  std::optional<qvr1::testing::BattleScriptThread> script_;
};

TEST_F(CameraFxScriptTest, TheCameraRequestAimsFromTheOpponentOrAlongTheFacing) {
  BattleScriptCommandsFill();
  struct Case {
    int32_t other, own, fighter;
    uint32_t facing;
    Vec4 position, direction;
  };
  const Case cases[] = {
      {-1, 2, 0, 0u, {1.0f, 2.0f, 3.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},
      {-1, 2, 0, 0x4000u, {1.0f, 2.0f, 3.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},
      {3, 2, 0, 0u, {1.0f, 2.0f, 5.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}},
      {-1, 2, 1, 0u, {5.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    Work().fighters[0].facing = c.facing;
    g_camera_fx_script_request.reset();
    EXPECT_EQ(Run(kScriptCmdCameraModeAtFighter, {static_cast<uint32_t>(c.other), static_cast<uint32_t>(c.own),
                                                  kCameraFxScriptMode, static_cast<uint32_t>(c.fighter)}),
              1u);
    ASSERT_TRUE(g_camera_fx_script_request.has_value()) << c.other << " " << c.fighter;
    const auto& [p, d] = *g_camera_fx_script_request;
    EXPECT_FLOAT_EQ(p.x, c.position.x);
    EXPECT_FLOAT_EQ(p.z, c.position.z);
    EXPECT_NEAR(std::fabs(d.x), std::fabs(c.direction.x), 1e-6f) << c.facing;
    EXPECT_NEAR(d.y, c.direction.y, 1e-6f);
    EXPECT_NEAR(d.z, c.direction.z, 1e-6f) << c.facing;
  }
  // Refused: a fighter other than 0 and 1, a point outside 0-19; nothing is requested.
  for (const std::vector<uint32_t>& words : {std::vector<uint32_t>{0xFFFFFFFFu, 2, kCameraFxScriptMode, 2},
                                             std::vector<uint32_t>{0xFFFFFFFFu, 20, kCameraFxScriptMode, 0},
                                             std::vector<uint32_t>{0xFFFFFFFEu, 2, kCameraFxScriptMode, 0},
                                             std::vector<uint32_t>{20, 2, kCameraFxScriptMode, 0}}) {
    g_camera_fx_script_request.reset();
    EXPECT_EQ(Run(kScriptCmdCameraModeAtFighter, words), 1u);
    EXPECT_FALSE(g_camera_fx_script_request.has_value()) << words[0] << " " << words[1] << " " << words[3];
  }
}

class CameraFxMarkerTest : public CameraFxScriptTest {
 protected:
  void SetUp() override {
    CameraFxScriptTest::SetUp();
    BattleScriptCommandsFill();
    for (int i = 0; i < 16; ++i) gViewMatrix->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // A package without a texture 0: the marker's texture binds nothing, as the stand-in device never finishes one.
    gCameraFiles->motion_data[1] = Load(qvr1::testing::TexturePackage(1));
    RunOnce(gCameraFiles->motion_data[1]);
    Work().sequence_player = 1;
    Work().fighters[1].position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  }
  // One marker frame: the height (y) of the centre of each square it drew.
  std::vector<float> Frame(uint32_t task) {
    gDrawModeWords->word[0] = 0x12345678u;
    *gDrawAuxFlag = 1u;
    FighterMarkerTask(task);
    EXPECT_EQ(gDrawModeWords->word[0], 0x12345678u);
    const std::vector<DrawnBatch> batches = TakeDrawnBatches();
    if (!batches.empty()) {
      EXPECT_EQ(*gDrawAuxFlag, 0u) << "the marker is no screen-fixed sprite";
    }
    std::vector<float> centres;
    for (const DrawnBatch& b : batches) {
      float sum = 0.0f;
      for (const auto& v : b.vertices) sum += v.y;
      centres.push_back(sum / static_cast<float>(b.vertices.size()));
    }
    return centres;
  }
  uint32_t Marker(float duration) {
    EXPECT_EQ(Run(kScriptCmdFighterMarker, {std::bit_cast<uint32_t>(duration)}), 1u);
    const std::vector<uint32_t> tasks = MarkerTasks();
    EXPECT_EQ(tasks.size(), 1u);
    return tasks.empty() ? 0u : tasks.back();
  }
  static bool Alive(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update != kTaskDead; }
};

TEST_F(CameraFxMarkerTest, AMarkerOfThreeFramesRisesThroughFourDrawsAndEnds) {
  const uint32_t task = Marker(3.0f);
  const float low = kCameraMarkerRise[0];
  const float high = kCameraMarkerRise[1];
  // A still frame draws at the start without counting.
  Work().pause_owner = 1;
  std::vector<float> drawn = Frame(task);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0], low, 1e-4f);
  Work().pause_owner = 0;
  for (int32_t frame = 0; frame < 4; ++frame) {
    ASSERT_TRUE(Alive(task)) << frame;
    drawn = Frame(task);
    ASSERT_EQ(drawn.size(), 1u) << frame;
    EXPECT_NEAR(drawn[0], low + (high - low) * static_cast<float>(frame) / 3.0f, 1e-4f) << frame;
  }
  EXPECT_FALSE(Alive(task));
}

TEST_F(CameraFxMarkerTest, NoDurationDrawsOnceAndAnEmptySlotDrawsNothing) {
  struct Case {
    float duration;
    bool slot_data;
    size_t draws;  // in its one frame
  };
  for (const Case& c : {Case{0.0f, true, 1}, Case{-2.0f, true, 1}, Case{0.0f, false, 0}}) {
    if (!c.slot_data) gCameraFiles->motion_data[1] = 0u;
    const uint32_t task = Marker(c.duration);
    EXPECT_EQ(Frame(task).size(), c.draws) << c.duration;
    EXPECT_FALSE(Alive(task)) << c.duration;
    TaskRunAll();
  }
  // A slot without data still counts the marker out.
  const uint32_t task = Marker(1.0f);
  EXPECT_TRUE(Frame(task).empty());
  EXPECT_TRUE(Frame(task).empty());
  EXPECT_FALSE(Alive(task));
}

}  // namespace
