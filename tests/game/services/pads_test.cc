/*
 * Feeds scripted controller states to the pad code one frame at a time and checks the records it
 * builds. Each frame sets a controller's state, runs PadUpdate once and reads the pad's record in
 * gPadBlock, the global block that also holds the motor levels. Edges, hold counters and repeats
 * depend on the frames before, so a test's calls must stay in order, and PadInit is what starts
 * them afresh. The vibration tests call the motor functions by player and read the levels by pad;
 * the two numbers agree until a port is reassigned.
 */
#include "game/services/input/pads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/sdk/scripted_input.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

using Gamepad = rex::input::X_INPUT_GAMEPAD;

// These are the controller's bits, not the game's: kStart is 0x0010 while PadBtnStart is 0x0008,
// and kA is 0x1000 while PadBtnBottom is 0x4000.
constexpr uint16_t kDpadUp = 0x0001, kDpadDown = 0x0002, kDpadLeft = 0x0004, kDpadRight = 0x0008;
constexpr uint16_t kStart = 0x0010, kBack = 0x0020, kA = 0x1000, kB = 0x2000, kX = 0x4000, kY = 0x8000;

class PadTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    PadInit();
  }
  PadRecord& Pad(uint32_t pad) { return gPadBlock->records[pad]; }
  sdk::sys::GuestVibration& Motors(uint32_t pad) { return gPadBlock->motors[pad]; }
  // The frames on which PadBtnRight is reported in repeat or stick repeat,
  // with controller 0 following a script of (first frame, state) changes.
  std::vector<int> RightRepeatFrames(int count, const std::vector<std::pair<int, Gamepad>>& script) {
    // Frames count from 0, and a state stays in force until the script changes it. Hold counters
    // carry over between calls, so a second script in the same test needs PadInit first.
    std::vector<int> frames;
    Gamepad state;
    for (int frame = 0; frame < count; ++frame) {
      for (const auto& [at, change] : script) {
        if (at == frame) state = change;
      }
      const PadRecord& record = Frame(state);
      if (((record.repeat | record.stick_repeat) & PadBtnRight) != 0) frames.push_back(frame);
    }
    return frames;
  }
  // One frame with controller 0 in the given state.
  PadRecord& Frame(const Gamepad& state, uint32_t pad = 0) {
    // The state is set before the update, so the record returned already reflects it. The
    // reference is to the live record, and later frames change what it shows.
    input_.Set(pad, state);
    PadUpdate();
    return Pad(pad);
  }

  // Keeps the last state set for each controller, so a bare PadUpdate sees the same buttons again.
  qvr1::testing::ScriptedInput input_;
};

TEST_F(PadTest, ControllerButtonsAndTriggersMapOntoTheButtonWord) {
  struct Case {
    uint16_t buttons;
    uint8_t left_trigger, right_trigger;
    uint16_t held;
  };
  // A trigger has no analogue value in the word: it counts as a button from 129 upwards, and 128
  // is still released.
  const Case cases[] = {
      {kBack, 0, 0, PadBtnBack},
      {0x0040, 0, 0, PadBtnLeftStick},
      {0x0080, 0, 0, PadBtnRightStick},
      {kStart, 0, 0, PadBtnStart},
      {kDpadUp | kDpadDown, 0, 0, PadBtnUp | PadBtnDown},
      {kDpadLeft | kDpadRight, 0, 0, PadBtnLeft | PadBtnRight},
      {0x0100, 0, 0, PadBtnLeftShoulder},
      {0x0200, 0, 0, PadBtnRightShoulder},
      {kY, 0, 0, PadBtnTop},
      {kB, 0, 0, PadBtnRightFace},
      {kA, 0, 0, PadBtnBottom},
      {kX, 0, 0, PadBtnLeftFace},
      {0x0400, 0, 0, 0},  // the guide button has no bit
      {0, 128, 128, 0},
      {0, 129, 0, PadBtnLeftTrigger},
      {0, 0, 255, PadBtnRightTrigger},
  };
  for (const Case& c : cases) {
    PadRecord& record = Frame(Gamepad{c.buttons, c.left_trigger, c.right_trigger});
    EXPECT_EQ(record.held, c.held) << std::hex << "buttons 0x" << c.buttons;
    EXPECT_EQ(record.status, kPadStatusAnswered);
    // A frame with nothing held separates the cases.
    Frame(Gamepad{});
  }
}

TEST_F(PadTest, PressureBytesFollowTheHeldButtons) {
  PadRecord& record = Frame(Gamepad{static_cast<uint16_t>(kDpadRight | kY | kX)});
  // Pressure is all or nothing: the three held buttons give 0xFF in bytes 0, 4 and 7, and the rest
  // stay 0.
  const std::array<uint8_t, 8> expected = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), record.pressure));
}

TEST_F(PadTest, DeadZoneRemovesSixtyFourAndStretchesTheRest) {
  struct Case {
    int8_t value, result;
  };
  // The zone is taken off the magnitude and the rest doubled: 65 gives (65 - 64) * 2 = 2, 96 gives
  // 64 and -128 gives -128. The result therefore stays within a signed byte.
  const Case cases[] = {{0, 0}, {64, 0}, {-64, 0}, {65, 2}, {-65, -2}, {96, 64}, {127, 126}, {-128, -128}};
  for (const Case& c : cases) EXPECT_EQ(PadApplyDeadZone(c.value, 64), c.result) << int{c.value};
}

TEST_F(PadTest, SticksBecomeBytesYInvertedAndTheStickWord) {
  struct Case {
    int16_t lx, ly, rx, ry;
    int8_t raw_left_x, raw_left_y, raw_right_x, raw_right_y;
    uint16_t stick;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0},
      // -1 and 0 both store 0; +127 stores -128 and -128 stores +127.
      {-256, -1, 0, 255, -1, 0, 0, 0, 0},
      {32767, 32767, -32768, -32768, 127, -128, -128, 127, PadBtnRight | PadBtnUp | PadBtnLeftFace | PadBtnBottom},
      {-32768, -32768, 32767, 32767, -128, 127, 127, -128, PadBtnLeft | PadBtnDown | PadBtnRightFace | PadBtnTop},
      // Inside the dead zone: raw bytes, but no stick bit.
      {16384, -16384, 16640, 0, 64, 63, 65, 0, PadBtnRightFace},
  };
  for (const Case& c : cases) {
    // The raw byte is the high byte of the axis: 16640 / 256 = 65, and 255 gives 0. Raw bytes are
    // stored before the dead zone, which only decides the stick bits, so 64 sets none and 65 does.
    PadRecord& record = Frame(Gamepad{0, 0, 0, c.lx, c.ly, c.rx, c.ry});
    EXPECT_EQ(record.raw_left_x, c.raw_left_x) << c.lx;
    EXPECT_EQ(record.raw_left_y, c.raw_left_y) << c.ly;
    EXPECT_EQ(record.raw_right_x, c.raw_right_x) << c.rx;
    EXPECT_EQ(record.raw_right_y, c.raw_right_y) << c.ry;
    EXPECT_EQ(record.stick, c.stick) << c.lx << " " << c.ly << " " << c.rx << " " << c.ry;
  }
}

// A script of frames: the controller's buttons on each frame and the words expected.
TEST_F(PadTest, FramesGiveEdgesAndHoldCounters) {
  struct Row {
    uint16_t buttons;
    uint16_t held, pressed, released;
    int32_t hold_start, hold_a;  // counters of PadBtnStart and PadBtnBottom
  };
  // A counter runs 1, 2, 3 while its bit is held and -1, -2, -3 while it is not, starting over at
  // each change. PadBtnBottom begins at -2 because the frame run before the script has already
  // taken it to -1.
  const Row frames[] = {
      {kStart, PadBtnStart, PadBtnStart, 0, 1, -2},
      {kStart, PadBtnStart, 0, 0, 2, -3},
      {kStart | kA, PadBtnStart | PadBtnBottom, PadBtnBottom, 0, 3, 1},
      {kA, PadBtnBottom, 0, PadBtnStart, -1, 2},
      {0, 0, 0, PadBtnBottom, -2, -1},
      {0, 0, 0, 0, -3, -2},
  };
  Frame(Gamepad{});  // the counters of bits never held fall from 0
  // Made after that first frame, so only the scripted frames are in the log.
  const qvr1::testing::LogCapture log;
  for (const Row& row : frames) {
    const PadRecord& record = Frame(Gamepad{row.buttons});
    EXPECT_EQ(record.held, row.held);
    EXPECT_EQ(record.pressed, row.pressed);
    EXPECT_EQ(record.released, row.released);
    // The index is the bit's number in the button word: bit 3 is 0x0008 and bit 14 is 0x4000.
    EXPECT_EQ(record.hold[3], row.hold_start);
    EXPECT_EQ(record.hold[14], row.hold_a);
  }
  // Each edge is logged once, with the game's button bits; a held button is not.
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"pad 0: presses 0x0008", "pad 0: presses 0x4000",
                                                      "pad 0: releases 0x0008", "pad 0: releases 0x4000"}));
}

TEST_F(PadTest, StickWordHasItsOwnEdgesAndHoldCounters) {
  const Gamepad pushed{0, 0, 0, 32767};
  EXPECT_EQ(Frame(pushed).stick_pressed, PadBtnRight);
  // Index 5 is the bit number of PadBtnRight, and this is the second frame with the stick pushed.
  EXPECT_EQ(Frame(pushed).stick_hold[5], 2);
  const PadRecord& released = Frame(Gamepad{});
  EXPECT_EQ(released.stick_released, PadBtnRight);
  EXPECT_EQ(released.stick_hold[5], -1);
  // The stick feeds only its own word: held belongs to the buttons.
  EXPECT_EQ(released.held, 0);
}

TEST_F(PadTest, HoldCounterWrapsWithoutClamp) {
  Frame(Gamepad{kStart});
  // The counter is put at its limit by hand. The next held frame adds one and it turns negative,
  // although the button is still down.
  Pad(0).hold[3] = INT32_MAX;
  EXPECT_EQ(Frame(Gamepad{kStart}).hold[3], INT32_MIN);
}

TEST_F(PadTest, RepeatComesOnPressThenAfterThirtyThenEverySix) {
  const Gamepad right{kDpadRight};
  // The press itself is reported on frame 0, frames 1 to 30 are silent, and from frame 31 a report
  // comes every six frames.
  EXPECT_EQ(RightRepeatFrames(50, {{0, right}}), (std::vector<int>{0, 31, 37, 43, 49}));
}

TEST_F(PadTest, NewPressInTheGroupRestartsTheDelay) {
  const Gamepad right{kDpadRight};
  const Gamepad right_and_up{kDpadRight | kDpadUp};
  const Gamepad right_and_stick{kDpadRight, 0, 0, 32767};
  // Pressing up on frame 10 reports right again at once and starts the wait over: 10 + 31 = 41.
  // The report due on frame 31 is gone.
  EXPECT_EQ(RightRepeatFrames(45, {{0, right}, {10, right_and_up}}), (std::vector<int>{0, 10, 41}));
  PadInit();
  // The stick restarts the wait of the direction buttons too, or the held right button would still
  // report on frame 31.
  EXPECT_EQ(RightRepeatFrames(45, {{0, right}, {10, right_and_stick}}), (std::vector<int>{0, 10, 41}));
  PadInit();
  // A button press restarts only the button group's delay.
  EXPECT_EQ(RightRepeatFrames(45, {{0, right}, {10, Gamepad{kDpadRight | kA}}}), (std::vector<int>{0, 31, 37, 43}));
}

TEST_F(PadTest, ButtonGroupRepeatsHeldButtons) {
  std::vector<int> frames;
  for (int frame = 0; frame < 40; ++frame) {
    if ((Frame(Gamepad{kA}).repeat & PadBtnBottom) != 0) frames.push_back(frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 31, 37}));
}

TEST_F(PadTest, UnpluggedFrameClearsTheRecordButKeepsSeenAndFlags) {
  // Set before the controller goes away, to show that the flags outlive the clearing of the
  // record.
  PadSetFlags(0, kPadFlagVibrationOff, 1);
  Frame(Gamepad{kA});
  input_.Set(0, std::nullopt);
  PadUpdate();
  const PadRecord& record = Pad(0);
  EXPECT_EQ(record.status, 0u);
  EXPECT_EQ(record.seen, 1);
  EXPECT_EQ(record.flags, kPadFlagVibrationOff);
  EXPECT_EQ(record.held, 0);
  // The counter is cleared to 0, not counted down to -1 as on a frame where the button is
  // released.
  EXPECT_EQ(record.hold[14], 0);
  EXPECT_EQ(Pad(1).seen, 0);  // never answered
  // Back again: what is held counts as pressed.
  EXPECT_EQ(Frame(Gamepad{kA}).pressed, PadBtnBottom);
  EXPECT_EQ(record.status, kPadStatusAnswered);
}

TEST_F(PadTest, ClearInputForgetsTheInputAndStopsTheMotorsOnly) {
  // A flag other than kPadFlagVibrationOff, so the motor can still be started below.
  PadSetFlags(0, 0x100, 1);
  Frame(Gamepad{kA});
  PadSetVibrationSlow(0, 0x40);
  PadClearInput(0);
  const PadRecord& record = Pad(0);
  EXPECT_EQ(record.held, 0);
  EXPECT_EQ(record.hold[14], 0);
  EXPECT_EQ(Motors(0).slow_motor, 0);
  EXPECT_EQ(record.status, kPadStatusAnswered);
  EXPECT_EQ(record.seen, 1);
  EXPECT_EQ(record.flags, 0x100u);
  EXPECT_EQ(Frame(Gamepad{kA}).pressed, PadBtnBottom) << "a held button is pressed again";
  // Pad 4 is one past the last, and the whole block is compared to show that nothing in it
  // changed.
  const PadBlock before = *gPadBlock;
  PadClearInput(4);
  EXPECT_EQ(std::memcmp(&before, gPadBlock.get(), sizeof(PadBlock)), 0);
}

TEST_F(PadTest, FailedSecondQueryGivesAnAllReleasedFrame) {
  Frame(Gamepad{kA, 0, 0, 32767});
  input_.FailReadAfter(0, 1);  // the poll answers, the conversion's read fails
  // Unlike an unplugged frame, this one keeps the answered status and runs as if everything had
  // been let go, so the release edges are reported.
  const PadRecord& record = Frame(Gamepad{kA, 0, 0, 32767});
  EXPECT_EQ(record.status, kPadStatusAnswered);
  EXPECT_EQ(record.held, 0);
  EXPECT_EQ(record.released, PadBtnBottom);
  EXPECT_EQ(record.raw_left_x, 0);
  EXPECT_EQ(record.stick_released, PadBtnRight);
}

TEST_F(PadTest, EveryPadSendsItsMotorsEachFrame) {
  input_.Set(1, Gamepad{});
  PadSetVibrationSlow(1, 0x40);
  PadUpdate();
  // Controllers without a state are sent their zero levels too. The level 0x40 goes out as 0x4040,
  // the byte repeated to fill 16 bits.
  const std::vector<qvr1::testing::ScriptedInput::Sent> expected = {{0, 0, 0}, {1, 0x4040, 0}, {2, 0, 0}, {3, 0, 0}};
  EXPECT_EQ(input_.sent(), expected);
}

TEST_F(PadTest, VibratePatternMakesLevelsOddAndSetsBothMotors) {
  const uint32_t bytes = sdk::crt::malloc(8);
  const std::array<uint8_t, 6> pattern = {0x80, 0x40, 0, 0x10, 0, 0};
  std::copy(pattern.begin(), pattern.end(), rex::GuestPtr<uint8_t>(bytes));
  PadVibratePattern(0, bytes);
  // The pattern is changed in place: each nonzero level gets its lowest bit set, 0x80 becoming
  // 0x81, while zeros stay zero. The first byte drives the fast motor and the second the slow one.
  const std::array<uint8_t, 6> odd = {0x81, 0x41, 0, 0x11, 0, 0};
  EXPECT_TRUE(std::equal(odd.begin(), odd.end(), rex::GuestPtr<uint8_t>(bytes)));
  EXPECT_EQ(Motors(0).fast_motor, 0xFF7F);
  EXPECT_EQ(Motors(0).slow_motor, 0x4141);
  sdk::crt::free(bytes);
}

TEST_F(PadTest, FastAndSlowMotorsKeepEachOther) {
  PadSetVibrationSlow(0, 0x20);
  // The fast motor is either on or off here: 7 gives the full 0xFFFF and 0 stops it, while the
  // slow motor follows its level.
  PadSetVibrationFast(0, 7);
  EXPECT_EQ(Motors(0).fast_motor, 0xFFFF);
  EXPECT_EQ(Motors(0).slow_motor, 0x2020);
  PadSetVibrationSlow(0, 0xFF);
  EXPECT_EQ(Motors(0).fast_motor, 0xFFFF);
  EXPECT_EQ(Motors(0).slow_motor, 0xFFFF);
  PadSetVibrationFast(0, 0);
  EXPECT_EQ(Motors(0).fast_motor, 0);
  EXPECT_EQ(Motors(0).slow_motor, 0xFFFF);
}

TEST_F(PadTest, VibrationOffFlagBlocksEverythingButStop) {
  // Started before the flag is set, so there is a level that the blocked calls must leave alone.
  PadSetVibrationSlow(1, 0x10);
  PadSetFlags(1, kPadFlagVibrationOff, 1);
  const uint32_t bytes = sdk::crt::malloc(8);
  rex::GuestPtr<uint8_t>(bytes)[0] = 0x80;
  PadVibratePattern(1, bytes);
  PadSetVibrationFast(1, 1);
  PadSetVibrationSlow(1, 0x90);
  // A blocked pattern is not even made odd: its bytes stay as the caller wrote them.
  EXPECT_EQ(rex::GuestPtr<uint8_t>(bytes)[0], 0x80);
  EXPECT_EQ(Motors(1).slow_motor, 0x1010);
  EXPECT_EQ(Motors(1).fast_motor, 0);
  PadStopVibration(1);
  EXPECT_EQ(Motors(1).slow_motor, 0);
  PadSetFlags(1, kPadFlagVibrationOff, 2);  // other modes change nothing
  EXPECT_EQ(Pad(1).flags, kPadFlagVibrationOff);
  // Mode 0 clears the flag and mode 1 sets it. With the flag gone a new level is taken again.
  PadSetFlags(1, kPadFlagVibrationOff, 0);
  PadSetVibrationSlow(1, 0x90);
  EXPECT_EQ(Motors(1).slow_motor, 0x9090);
  sdk::crt::free(bytes);
}

TEST_F(PadTest, PlayersReachTheirPadThroughTheMap) {
  struct Case {
    uint32_t player, pad;
    std::array<int32_t, 4> map;
  };
  const Case cases[] = {
      {1, 0, {1, 0, 2, 3}},
      {2, 2, {0, 1, 2, 3}},
      {3, 9, {0, 1, 2, 3}},  // nobody holds pad 9
      {7, 0, {0, 1, 2, 3}},  // no such player: refused
  };
  for (const Case& c : cases) {
    // Puts the map back to player n on pad n, so that each case starts from the same place.
    PadInit();
    PadAssignPort(c.player, c.pad);
    for (uint32_t p = 0; p < 4; ++p) EXPECT_EQ(PadGetPort(p), c.map[p]) << c.player << " " << c.pad;
  }
  PadAssignPort(1, 0);
  // Vibration calls take a player and look up the pad, while Motors is indexed by the pad itself.
  PadSetVibrationSlow(1, 0x30);  // player 1 now uses pad 0
  EXPECT_EQ(Motors(0).slow_motor, 0x3030);
  EXPECT_EQ(Motors(1).slow_motor, 0);
}

TEST_F(PadTest, PlayerOutOfRangeTouchesNothing) {
  const PadBlock before = *gPadBlock;
  PadSetVibrationSlow(4, 0x30);
  PadSetVibrationFast(4, 1);
  PadStopVibration(4);
  PadSetFlags(4, kPadFlagVibrationOff, 1);
  PadVibratePattern(4, 0);
  // The answer for an unknown player is 0, the same as for a player on pad 0, so a caller cannot
  // tell the two apart.
  EXPECT_EQ(PadGetPort(4), 0);
  EXPECT_EQ(std::memcmp(&before, gPadBlock.get(), sizeof(PadBlock)), 0);
}

}  // namespace
