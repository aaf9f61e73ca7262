// Selecting a player's motion on a model instance.
#include <gtest/gtest.h>

#include <optional>

#include "game/model/constants.h"
#include "game/model/create/instance_create.h"
#include "game/model/motion/motion_playback.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::GuestFile;

// Prepares an instance of two nodes whose two players both hold id 0x10000, evaluated time 5 and
// the cursors 3, 4 and 6 on each node. These values differ from each other and from -1, so a field
// that ModelSetMotion resets can be told from one it leaves alone. The tests then set one player
// and look at both.
class MotionSelectTest : public qvr1::testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    file_.emplace(0x4000);
    instance_ = ModelInstanceCreate(
        qvr1::testing::WriteModelData(*file_, {{.name = "Hips"}, {.name = "Tail", .parent = 0}}), kInstancePlayerB, 0);
    for (int player = 0; player < 2; ++player) {
      Player(instance_, player).motion_id = 0x10000u;
      Player(instance_, player).evaluated_time = 5.0f;
      for (int node = 0; node < 2; ++node) {
        State(instance_, player, node).rotation_cursor = 3;
        State(instance_, player, node).translation_cursor = 4;
        State(instance_, player, node).scale_cursor = 6;
      }
    }
  }
  void TearDown() override {
    // The file's destructor releases its block through the loader, so it has to run before the
    // base fixture is torn down.
    file_.reset();
    ModelTest::TearDown();
  }
  std::optional<GuestFile> file_;
  uint32_t instance_ = 0;
};

TEST_F(MotionSelectTest, ANewIdForgetsTheKeyPositionsOfThatPlayerOnlyAndTheSameIdChangesNothing) {
  // SetUp gave player A this very id, so its time and cursors must survive the call.
  ModelSetMotion(instance_, kPlayerA, 0x10000u);
  EXPECT_EQ(Player(instance_, kPlayerA).evaluated_time, 5.0f);
  EXPECT_EQ(State(instance_, kPlayerA, 1).rotation_cursor, 3);
  ModelSetMotion(instance_, kPlayerB, 0x20001u);
  const MotionPlayer& b = Player(instance_, kPlayerB);
  EXPECT_EQ(b.motion_id, 0x20001u);
  EXPECT_EQ(b.evaluated_time, qvr1::model::kNoTime);
  for (int node = 0; node < 2; ++node) {
    EXPECT_EQ(State(instance_, kPlayerB, node).rotation_cursor, -1);
    EXPECT_EQ(State(instance_, kPlayerB, node).translation_cursor, -1);
    EXPECT_EQ(State(instance_, kPlayerB, node).scale_cursor, 6) << "the third cache is not the selector's";
    EXPECT_EQ(State(instance_, kPlayerA, node).rotation_cursor, 3);
  }
  EXPECT_EQ(Player(instance_, kPlayerA).evaluated_time, 5.0f);
}

TEST_F(MotionSelectTest, AnInstanceWithoutNodesChangesOnlyTheIdAndTheMarkerAndAThirdPlayerIsRefused) {
  // Node 0's state is still in memory with its cursor at 3, so a reset that ignored the count
  // would show up below as -1.
  InstanceAt(instance_).node_count = 0;
  ModelSetMotion(instance_, kPlayerA, 0x30000u);
  EXPECT_EQ(Player(instance_, kPlayerA).motion_id, 0x30000u);
  EXPECT_EQ(Player(instance_, kPlayerA).evaluated_time, qvr1::model::kNoTime);
  EXPECT_EQ(State(instance_, kPlayerA, 0).rotation_cursor, 3);
  qvr1::testing::LogCapture log;
  ModelSetMotion(instance_, 2, 0x30000u);
  EXPECT_TRUE(log.ContainsPrefix("ModelSetMotion: the instance at"));
}

}  // namespace
