// The debug text command called as the interpreter calls it, frame by frame:
// the frames the text shows in, a pause, and a text that does not end inside
// the script's data.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/render/helpers/debug_text.h"
#include "game/script/debug/debug_text_command.h"
#include "game/script/engine/constants.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/held_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

constexpr int kTextFrames = 30;

class DebugTextTest : public HeldTest {
 protected:
  static constexpr int32_t kColumn = 5, kRow = 2;
  static constexpr uint32_t kTextOffset = 16;

  uint32_t Show(int32_t frames, uint32_t offset = kTextOffset) {
    DebugTextClear();
    return Run(EventCmdDebugTextShow, {Word(frames), offset, Word(kRow), Word(kColumn)});
  }
  // Whether the last frame drew the text, then clears the grid for the next.
  bool Drawn() {
    const bool drawn = gDebugTextChars->cell[kRow * kDebugTextColumns + kColumn] != 0;
    DebugTextClear();
    return drawn;
  }
  // The hook's later frames run with the command's words still on the stack.
  uint32_t Later() { return NextFrameWith({0, kTextOffset, Word(kRow), Word(kColumn)}); }
  void SetUp() override {
    HeldTest::SetUp();
    PutText(kTextOffset, "GO");
  }
};

TEST_F(DebugTextTest, TextShowsInNFramesFromTheCommandsOwnAndTheThreadGoesOnInTheNext) {
  for (int32_t n : {3, 1, 0, -2}) {
    std::vector<bool> drawn;
    uint32_t result = Show(n);
    while (result == kScriptWaitResume && drawn.size() < kTextFrames) {
      drawn.push_back(Drawn());
      result = Later();
    }
    EXPECT_EQ(result, kScriptContinue) << n;
    EXPECT_FALSE(Drawn()) << "the frame that frees the thread draws nothing; n = " << n;
    EXPECT_EQ(drawn, std::vector<bool>(static_cast<size_t>(std::max(n, 0)), true)) << n;
    EXPECT_EQ(Work().pre_hook_b, 0u);
  }
}

TEST_F(DebugTextTest, APausedContextKeepsTheTextOnWithoutCounting) {
  ASSERT_EQ(Show(2), kScriptWaitResume);
  Pause(true);
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(Later(), kScriptWaitResume);
    EXPECT_TRUE(Drawn()) << frame;
  }
  Pause(false);
  EXPECT_EQ(Later(), kScriptWaitResume);
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(Later(), kScriptContinue);
}

TEST_F(DebugTextTest, ATextNotEndingInTheScriptsDataIsNotShownButTheFramesCount) {
  LogCapture log;
  rex::Store<uint8_t>(Data() + kDataBytes - 1, 'x');  // no terminator follows inside the data
  DebugTextClear();
  ASSERT_EQ(Run(EventCmdDebugTextShow, {2, kDataBytes - 1, Word(kRow), Word(kColumn)}), kScriptWaitResume);
  EXPECT_TRUE(LogHas(log, "no text ends inside the script's data"));
  EXPECT_FALSE(Drawn());
  EXPECT_EQ(Cursor(), 2);
}

}  // namespace
}  // namespace qvr1::testing
