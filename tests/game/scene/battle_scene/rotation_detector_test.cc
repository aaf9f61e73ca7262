// The battle scene's rotation detector over scripted pad input, one frame per
// input: which frame (if any) reports a clockwise or anticlockwise turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/rotation_detector.h"
#include "game/services/input/pads.h"
#include "tests/game/scene/scene_fixture.h"

namespace {

// One frame of input: a direction of one source, or something that gives none.
enum Input : uint8_t {
  kUp,
  kRight,
  kDown,
  kLeft,
  kCentre,
  kDiagonal,  // both axes pushed
  kTwoHeld,   // D-pad only: up and right together
};

struct Frame {
  Input input;
  int8_t stick = 100;  // how far a stick is pushed
};

enum Turn { kNone, kClockwise, kAnticlockwise };

struct TurnCase {
  std::string name;
  int32_t source;
  std::vector<Frame> frames;
  int32_t detected_on;  // index of the frame that sets a flag, -1 none
  Turn turn;
};

constexpr int32_t kDetectorPlayer = 1;
constexpr int32_t kPad = 2;

class RotationDetectorTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    BattleSceneReset();
    gBattleSceneWork->player = kDetectorPlayer;
    gPadBlock->player_map[kDetectorPlayer] = kPad;
    BattleSceneRotationReset();
  }

  static PadRecord& Pad() { return gPadBlock->records[kPad]; }

  static void Feed(int32_t source, const Frame& frame) {
    PadRecord& pad = Pad();
    pad.held = 0;
    pad.raw_left_x = pad.raw_left_y = pad.raw_right_x = pad.raw_right_y = 0;
    if (source == kRotationDpad) {
      static constexpr uint16_t kBits[] = {PadBtnUp, PadBtnRight, PadBtnDown, PadBtnLeft, 0, 0, PadBtnUp | PadBtnRight};
      pad.held = kBits[frame.input];
      return;
    }
    int8_t& x = source == kRotationLeftStick ? pad.raw_left_x : pad.raw_right_x;
    int8_t& y = source == kRotationLeftStick ? pad.raw_left_y : pad.raw_right_y;
    const auto s = frame.stick;
    switch (frame.input) {
      case kUp:
        y = static_cast<int8_t>(-s);
        break;
      case kDown:
        y = s;
        break;
      case kLeft:
        x = static_cast<int8_t>(-s);
        break;
      case kRight:
        x = s;
        break;
      case kDiagonal:
        x = s;
        y = s;
        break;
      default:
        break;
    }
  }

  // Runs the frames; returns the index of the first frame that set a flag.
  static int32_t Run(int32_t source, const std::vector<Frame>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
      Feed(source, frames[i]);
      BattleSceneRotationDetect();
      if (gBattleSceneWork->clockwise != 0 || gBattleSceneWork->anticlockwise != 0) return static_cast<int32_t>(i);
    }
    return -1;
  }
};

TEST_F(RotationDetectorTest, FullCirclesAreTurnsAndOtherInputIsNot) {
  const Frame up{kUp}, right{kRight}, down{kDown}, left{kLeft}, centre{kCentre}, diagonal{kDiagonal};
  const TurnCase cases[] = {
      {"left stick clockwise", kRotationLeftStick, {up, right, down, left}, 3, kClockwise},
      {"right stick anticlockwise", kRotationRightStick, {up, left, down, right}, 3, kAnticlockwise},
      {"D-pad clockwise", kRotationDpad, {right, down, left, up}, 3, kClockwise},
      {"centre and diagonals neither break nor advance a turn",
       kRotationLeftStick,
       {up, centre, diagonal, right, centre, down, diagonal, left},
       7,
       kClockwise},
      {"returning to the same direction is no change",
       kRotationLeftStick,
       {up, centre, up, right, down, left},
       5,
       kClockwise},
      {"back and forth is no turn", kRotationLeftStick, {up, right, up, right}, -1, kNone},
      {"two D-pad directions held give none",
       kRotationDpad,
       {up, {kTwoHeld}, right, {kTwoHeld}, down, left},
       5,
       kClockwise},
      {"a circle started mid-cycle waits for a fourth change on a full turn",
       kRotationLeftStick,
       {up, down, right, down, left, up, right, down},
       7,
       kClockwise},
      {"64 is not a push", kRotationLeftStick, {{kUp, 64}, {kRight, 64}, {kDown, 64}, {kLeft, 64}}, -1, kNone},
      {"65 is a push", kRotationLeftStick, {{kUp, 65}, {kRight, 65}, {kDown, 65}, {kLeft, 65}}, 3, kClockwise},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    BattleSceneRotationReset();
    EXPECT_EQ(Run(c.source, c.frames), c.detected_on);
    EXPECT_EQ(gBattleSceneWork->clockwise, c.turn == kClockwise ? 1 : 0);
    EXPECT_EQ(gBattleSceneWork->anticlockwise, c.turn == kAnticlockwise ? 1 : 0);
  }
}

TEST_F(RotationDetectorTest, ATurnResetsEverySourcesCountAndLeavesTheFlagsSet) {
  // Two changes on the right stick and the D-pad, then a full turn of the left stick.
  Feed(kRotationRightStick, {kUp});
  BattleSceneRotationDetect();
  Feed(kRotationRightStick, {kLeft});
  BattleSceneRotationDetect();
  Feed(kRotationDpad, {kDown});
  BattleSceneRotationDetect();
  ASSERT_EQ(gBattleSceneWork->rotation_steps[kRotationRightStick], 2);
  ASSERT_EQ(Run(kRotationLeftStick, {{kUp}, {kRight}, {kDown}, {kLeft}}), 3);
  for (uint8_t steps : gBattleSceneWork->rotation_steps) EXPECT_EQ(steps, 0);
  Feed(kRotationLeftStick, {kUp});
  BattleSceneRotationDetect();
  EXPECT_EQ(gBattleSceneWork->clockwise, 1) << "the detector never clears a flag";
}

TEST_F(RotationDetectorTest, ANewGameStartsFromAClearedStepTable) {
  // Up, right, down, left leaves steps 0..3 in the table; back and forth
  // afterwards would complete a false turn from those entries.
  ASSERT_EQ(Run(kRotationLeftStick, {{kUp}, {kRight}, {kDown}, {kLeft}}), 3);
  BattleSceneRotationReset();
  for (uint8_t entry : gBattleSceneWork->rotation_tables) EXPECT_EQ(entry, 0);
  for (uint8_t last : gBattleSceneWork->last_directions) EXPECT_EQ(last, kRotationNoDirection);
  EXPECT_EQ(gBattleSceneWork->clockwise, 0);
  EXPECT_EQ(Run(kRotationLeftStick, {{kDown}, {kLeft}, {kUp}, {kLeft}}), -1);
}

}  // namespace
