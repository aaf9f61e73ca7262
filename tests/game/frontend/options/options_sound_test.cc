// The sound page on the large menu's running frame: the volume rows' steps and
// snaps and what reaches the streams, the preview sound on each effect step,
// the output-mode row and the reset, which hands its mode to the driver too,
// the start's snap to tenths, and leaving before any step.
#include "game/frontend/options/pages/sound_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/model/message/message_window.h"
#include "game/scene/flow/records/game_state.h"
#include "tests/game/frontend/options/options_frame_fixture.h"

namespace {

// Enters the sound page from the top menu and presses the pad on its rows. Row 0 is the output
// mode, row 1 the music volume on stream 0 and row 2 the effect volume on stream 1. Stream and
// driver calls are read through Heard, menu sounds through Sounds.
class OptionsSoundTest : public qvr1::testing::OptionsFrameFixture {
 protected:
  // Entering snaps the stored volumes to tenths, so a test that needs an uneven volume on a row
  // has to store it after this call.
  void Enter() {
    RunToTopMenu();
    EnterPage(4, rex::GuestAddressOfFunction<&BigMenuSoundPageUpdate>());
    ForgetHeard();
  }
  // The steps of these names, as name(arguments).
  std::vector<std::string> Heard(std::initializer_list<std::string_view> names) const {
    // Keeps the order in which the steps were heard and drops all names not asked for.
    return qvr1::testing::HeardLines(
        steps_, [&](std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); });
  }
  static GameSettings& Settings() { return gGameState->settings; }
};

TEST_F(OptionsSoundTest, TheStartSnapsTheVolumesToTenths) {
  struct Case {
    float volume, snapped;
  };
  // A half goes up, so 0.75 becomes 0.8, while 0.04 falls to 0.
  for (const Case c : {Case{0.74f, 0.7f}, Case{0.75f, 0.8f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{0.04f, 0.0f}})
    EXPECT_FLOAT_EQ(BigMenuVolumeSnap(c.volume), c.snapped) << c.volume;
  Settings().volumes[0] = 0.33f;
  Settings().volumes[1] = 0.66f;
  // Far from the effect volume on purpose: a snap of its own would leave 0.1, but 0.7 is expected.
  Settings().volumes[2] = 0.1f;
  Enter();
  EXPECT_FLOAT_EQ(Settings().volumes[0], 0.3f);
  EXPECT_FLOAT_EQ(Settings().volumes[1], 0.7f);
  EXPECT_FLOAT_EQ(Settings().volumes[2], 0.7f) << "the stream volume follows the effect volume";
}

TEST_F(OptionsSoundTest, VolumeRowsStepSnapAndHandEachStepToTheirStream) {
  struct Case {
    int32_t row;
    float start;
    uint16_t direction;
    float stored;
    std::vector<std::string> heard;
  };
  // The play call's later arguments include a memory address, so a line that starts like this is
  // cut to its bare name before comparing. A play on another channel would keep its arguments and
  // fail.
  const std::string preview = "StreamPlayMemory(1,";
  // The stream gets the raw sum and the settings get the snapped one: from 0.92 a step right sends
  // 1.02 and stores 1.0. Against a bound nothing is sent at all.
  const Case cases[] = {
      {1, 0.5f, PadBtnRight, 0.6f, {"StreamSetVolume(0," + std::to_string(0.5f + 0.1f) + ")"}},
      {1, 0.92f, PadBtnRight, 1.0f, {"StreamSetVolume(0," + std::to_string(0.92f + 0.1f) + ")"}},
      {1, 1.0f, PadBtnRight, 1.0f, {}},
      {1, 0.0f, PadBtnLeft, 0.0f, {}},
      {1, 0.3f, PadBtnLeft, 0.3f - 0.1f, {"StreamSetVolume(0," + std::to_string(0.3f - 0.1f) + ")"}},
      {2,
       0.5f,
       PadBtnLeft,
       0.4f,
       {"StreamSetVolume(1," + std::to_string(0.5f - 0.1f) + ")", "StreamPlayMemory", "StreamPause(1,0)"}},
  };
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.start);
    while (gBigMenuWork->cursor != c.row) Press(0, PadBtnDown);
    // Written after the cursor has reached the row. Set before Enter, 0.92 would already have been
    // snapped to 0.9.
    Settings().volumes[c.row - 1] = c.start;
    gBigMenuWork->unsaved = 0;
    ForgetHeard();
    Press(0, c.direction);
    EXPECT_FLOAT_EQ(Settings().volumes[c.row - 1], c.stored);
    if (c.row == 2) {
      EXPECT_FLOAT_EQ(Settings().volumes[2], c.stored);
    }
    std::vector<std::string> heard = Heard({"StreamSetVolume", "StreamPlayMemory", "StreamPause"});
    for (std::string& line : heard)
      if (line.starts_with(preview)) line = "StreamPlayMemory";
    EXPECT_EQ(heard, c.heard);
    EXPECT_TRUE(Sounds().empty()) << "a volume step plays no menu sound";
    EXPECT_EQ(gBigMenuWork->unsaved, c.heard.empty() ? 0 : 1);
  }
  // Argument 0 is the channel and argument 1 the sound's memory, which must be the preview sound
  // the menu holds.
  EXPECT_EQ(steps_.ArgumentsOf("StreamPlayMemory").at(1), StepValue(gBigMenuWork->preview_sound.Get()));
}

TEST_F(OptionsSoundTest, OutputModeRowAndResetHandTheModeToTheDriver) {
  Settings().output_mode = 1;
  Enter();
  // The page starts on row 0, the output mode, so no cursor move is needed.
  Press(0, PadBtnLeft);
  EXPECT_EQ(Settings().output_mode, 0);
  EXPECT_EQ(Heard({"SoundCommandSetOutputMode", "SoundMasterEffectEnable"}),
            (std::vector<std::string>{"SoundCommandSetOutputMode(0)", "SoundMasterEffectEnable(1)"}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{2}) << "the cursor sound";
  ForgetHeard();
  Press(0, PadBtnLeft);
  EXPECT_TRUE(Heard({"SoundCommandSetOutputMode"}).empty()) << "against the bound";
  EXPECT_TRUE(Sounds().empty()) << "against the bound";
  Settings().volumes[0] = 0.2f;
  // Right alone would step the mode from 0 to 1. It stays 0 because the reset question takes the
  // frame.
  Press(PadBtnBack | PadBtnRight);
  EXPECT_EQ(Settings().output_mode, 0) << "the question comes before the row handlers";
  Message().state = kMessageOpen;
  Press(0);
  Message().choice = 0;
  Message().state = kMessageIdle;
  // Forgetting here leaves only the calls of the frame that acts on the answer.
  ForgetHeard();
  Press(0);
  EXPECT_EQ(Settings().output_mode, 1);
  for (const auto& volume : Settings().volumes) EXPECT_EQ(volume, 1.0f);
  EXPECT_EQ(Heard({"SoundCommandSetOutputMode", "SoundMasterEffectEnable", "StreamSetVolume"}),
            (std::vector<std::string>{"SoundCommandSetOutputMode(1)", "SoundMasterEffectEnable(0)",
                                      "StreamSetVolume(0,1.000000)", "StreamSetVolume(1,1.000000)"}));
}

TEST_F(OptionsSoundTest, LeavingComesFirstAndReturnsToTheSoundItem) {
  Enter();
  Press(0, PadBtnDown);
  Settings().volumes[0] = 0.5f;
  // Leave and step are pressed together on the music row. A step would have made the volume 0.6.
  Press(PadBtnTop, PadBtnRight);
  EXPECT_EQ(Settings().volumes[0], 0.5f) << "no step in the frame the page is left";
  EXPECT_EQ(Main().update, rex::GuestAddressOfFunction<&BigMenuSoundPageFadeOut>());
  RunUntil(rex::GuestAddressOfFunction<&BigMenuTopMenu>());
  EXPECT_EQ(gBigMenuWork->cursor, 4);
}

}  // namespace
