// The walk into the front-end resource set, as a player makes it on the test
// game data: game mode 4's front menu (past screen L) lets the one pad pick
// both sides' fighters and sets, and its outro hands over to the resource-set
// screen, where right moves the selection to the next variant while the
// variants' models load, and A confirms it; the set's leave starts the mode's
// battle on the variant's stage, which the pause menu's last item quits to the
// top menu. Mode 2's front menu, past screen L's side choice, leads to the set
// again, which opens on the variant confirmed before, and into mode 2's battle,
// quit the same way. The front menu's effect module comes up and ends at each
// visit. Mode 4's battle menu names what its last option chooses, and its
// command list's header reads inside the page's window as in mode 1. Mode 2's
// battle intro shows the stage's sky without a seam where its walls meet its lid, and its result's call over the
// computer's win names the winner without calling the player one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rex/ui/frame_image.h"
#include "tests/app/key_walk.h"
#include "tests/app/line_reading.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/battle/battle_hud_pictures.h"
#include "tests/support/battle/battle_menu_pictures.h"
#include "tests/support/battle/demo_battle_command_files.h"
#include "tests/support/battle/round_call_pictures.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

// From the grid waiting for the first side: the one pad picks a fighter and a set for each side, and the
// menu's outro hands over to the resource set, whose screen opens for the choice.
std::vector<WalkStep> PickBothSidesIntoTheSet() {
  return {
      {"the grid waits for the first side's pick", {}, "front side: FrontMenuInputOnePad", 120s},
      {"A picks the first side's fighter", {"a"}, "front side: FrontMenuSetChoice", 60s},
      {"A takes its set; the pad goes to the second side", {"a"}, "front side: FrontMenuInputOnePadSecond", 60s},
      {"A picks the second side's fighter", {"a"}, "front side: FrontMenuSetChoice", 60s},
      {"A takes its set; the outro hands over to the resource set", {"a"}, "resource set: FrontSetStateLoadBank", 60s},
      {"the resource set's screen opens for the choice", {}, "resource set: FrontSetStateSelect", 120s},
  };
}

// From the top menu's ring on mode 2: A enters its front menu, and screen L's first player's side hands back to
// the grid.
std::vector<WalkStep> EnterModeTwoOnTheFirstPlayersSide() {
  return {
      {"A enters mode 2's front menu", {"a"}, "scene flow: FlowM2MenuWait", 60s},
      {"screen L waits for the side choice", {}, "screen L: ScreenLStateSelect", 120s},
      {"down moves to the first player's side", {"down"}, "screen L: ScreenLStateSelect", 60s},
      {"A takes it; screen L hands back to the grid", {"a"}, "front menu: FrontMenuResume", 120s},
  };
}

// From the pause menu: up wraps to its last item, whose question yes answers; the battle returns to the top menu.
std::vector<WalkStep> QuitTheBattleToTheTopMenu() {
  return {
      {"up and A on the last item ask to confirm", {"up", "a"}, "battle menu: asking to confirm", 60s},
      {"yes leaves the battle", {"up", "a"}, "battle: round phase exit", 60s},
      {"the battle returns to the top menu", {}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys again", {}, "screen K: ScreenKMenuState", 120s},
  };
}

// From the boot to mode 4's fight paused: the ring's mode 4, both sides picked, the next variant confirmed.
std::vector<WalkStep> WalkToTheMode4PauseMenu() {
  std::vector<WalkStep> steps = qvr1::testing::WalkIntoModeFour();
  const std::vector<WalkStep> sides = PickBothSidesIntoTheSet();
  steps.insert(steps.end(), sides.begin(), sides.end());
  const std::vector<WalkStep> battle = {
      {"right moves to the next variant", {"right"}, "resource set: FrontSetStateCursor", 60s},
      {"A confirms the variant", {"a"}, "resource set: FrontSetStateConfirm", 60s},
      {"the set leaves", {}, "resource set: FrontSetStateLeave", 60s},
      {"the leave starts the mode's battle", {}, "scene flow: FlowM4BattleWait", 120s},
      {"the fight begins", {}, "battle: round phase fight", 120s},
      {"START pauses the fight", {"start"}, "battle menu: open with 7 items", 60s},
  };
  steps.insert(steps.end(), battle.begin(), battle.end());
  return steps;
}

TEST(WalkSetsTest, TheFrontMenusOfModesFourAndTwoLeadThroughTheResourceSetIntoTheirBattles) {
  std::vector<WalkStep> steps = WalkToTheMode4PauseMenu();
  const auto append = [&steps](const std::vector<WalkStep>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
  };
  append(QuitTheBattleToTheTopMenu());
  append({
      {"left turns back to mode 3", {"left"}, "screen K: ScreenKMenuState", 60s},
      {"left turns back to mode 2", {"left"}, "screen K: ScreenKMenuState", 60s},
  });
  append(EnterModeTwoOnTheFirstPlayersSide());
  append(PickBothSidesIntoTheSet());
  append({
      {"A confirms the variant chosen last time", {"a"}, "resource set: FrontSetStateConfirm", 60s},
      {"the leave starts mode 2's battle", {}, "scene flow: FlowM2BattleWait", 120s},
      {"the battle's intro", {}, "battle: round phase intro", 120s},
      {"START skips the intro", {"start"}, "battle: round phase fight", 120s},
      {"START pauses the fight", {"start"}, "battle menu: open with 3 items", 60s},
  });
  append(QuitTheBattleToTheTopMenu());
  qvr1::testing::KeyWalk walk;
  if (!walk.Walk(steps)) return;
  // The front menu's effect module came up with its panels, and ended, at each of the two visits.
  const std::string log = walk.output();
  for (const std::string_view line : {"front-end effects: ready with the panels", "front-end effects: ended"}) {
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 2u) << line;
  }
}

// The sky of the battle's stage as its intro's shots show it, looking up past a fighter to where the backdrop's walls
// meet the lid: one sky, whose colour runs on across the edge. A seam is a line of the picture's sky pixels that
// stands out from the sky a few rows above and below it, all darker or all lighter, along most of the sky in its row.
bool SkyPixel(const uint8_t* p) { return p[2] >= 100 && p[2] >= p[1] && p[2] >= p[0] + 15; }

constexpr int kSeamReach = 6;     // rows from the line to the sky it is told from, past a seam's blur
constexpr int kSeamStep = 5;      // the least difference in blue that stands out
constexpr int kColumnStep = 4;    // the columns looked at
constexpr double kSkyRow = 0.4;   // a row crosses the sky when this share of its columns is sky
constexpr double kSeamRow = 0.6;  // and is a seam when this share of those stands out
constexpr int kSkyPictures = 8;   // intro pictures with the sky across them, none with a seam

// The first row of the picture with a seam across its sky, if any; whether the picture shows the sky across it.
struct SkyLook {
  bool sky = false;
  std::optional<int> seam;
};
SkyLook LookAtTheSky(const rex::ui::FrameImage& picture) {
  SkyLook look;
  const int columns = picture.width / kColumnStep;
  for (int y = kSeamReach; y + kSeamReach < picture.height; ++y) {
    int sky = 0, standing_out = 0;
    for (int x = 0; x < picture.width; x += kColumnStep) {
      const uint8_t* above = picture.Pixel(x, y - kSeamReach);
      const uint8_t* line = picture.Pixel(x, y);
      const uint8_t* below = picture.Pixel(x, y + kSeamReach);
      if (!SkyPixel(above) || !SkyPixel(line) || !SkyPixel(below)) continue;
      ++sky;
      const int up = line[2] - above[2], down = line[2] - below[2];
      if ((up >= kSeamStep && down >= kSeamStep) || (up <= -kSeamStep && down <= -kSeamStep)) ++standing_out;
    }
    if (sky < columns * kSkyRow) continue;
    look.sky = true;
    if (standing_out >= sky * kSeamRow) {
      look.seam = y;
      return look;
    }
  }
  return look;
}

// Mode 2's battle, from the boot to its intro: the ring's mode 2, screen L's first player's side (the first player
// against the computer), both sides picked and the set's first variant confirmed.
std::vector<WalkStep> WalkIntoModeTwosBattle() {
  return qvr1::testing::Concatenated(
      {qvr1::testing::WalkToTheTopMenu(),
       qvr1::testing::WalkTheRing(0, 1),
       EnterModeTwoOnTheFirstPlayersSide(),
       PickBothSidesIntoTheSet(),
       {
           {"A confirms the first variant", {"a"}, "resource set: FrontSetStateConfirm", 60s},
           {"the leave starts mode 2's battle", {}, "scene flow: FlowM2BattleWait", 120s},
           {"the battle's intro", {}, "battle: round phase intro", 120s},
       }});
}

// Mode 2's battle: its intro's shots show the stage's sky in one piece.
TEST(WalkSetsTest, ModeTwosBattleIntroShowsTheSkyWithoutASeam) {
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(WalkIntoModeTwosBattle())) return;
  int sky_pictures = 0;
  std::optional<int> seam;
  walk.Watch({"the intro's sky without a seam in the pictures that show it",
              [&](const rex::ui::FrameImage& picture) {
                const SkyLook look = LookAtTheSky(picture);
                if (look.seam) {
                  seam = look.seam;
                  ADD_FAILURE() << "a seam across the sky at row " << *look.seam << "; the picture is "
                                << qvr1::testing::WriteWalkPicture(picture, "the intro's sky with a seam");
                  return true;
                }
                return look.sky && ++sky_pictures == kSkyPictures;
              },
              "battle: round phase ready", std::chrono::seconds(10)});
  EXPECT_FALSE(seam.has_value());
}

// Mode 2's battle, the player standing still until the computer knocks the player out: the result's call over the
// computer's win, its caption centred at (480, 110) of the layout, names the winner and does not tell the player
// that the player won. The winner's call is one picture for either side's win.
TEST(WalkSetsTest, ModeTwosResultOverTheComputersWinNamesTheWinnerNotThePlayer) {
  std::vector<WalkStep> steps = WalkIntoModeTwosBattle();
  steps.insert(steps.end(), {
                                {"START skips the intro", {"start"}, "battle: round phase fight", 120s},
                                {"the computer knocks the player out", {}, "battle: round phase decided", 600s},
                                {"the round's result shows the winner", {}, "battle: round phase result", 60s},
                            });
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  const qvr1::testing::PlacedLetters winner{qvr1::testing::RoundCallCaptionLetters("WINNER"), 480.0f, 110.0f, 0.0f,
                                            0.0f};
  double read = 0.0;
  const bool named = walk.Watch({"the result's call naming the winner",
                                 [&](const rex::ui::FrameImage& picture) {
                                   read = winner.ReadIn(picture);
                                   return read >= qvr1::testing::kSameText;
                                 },
                                 "battle: round phase menu", 10s});
  EXPECT_TRUE(named) << "the call reads as WINNER by " << read;
}

// Mode 4's menu lists seven rows from (288, 160) of the HUD's layout, 32 apart, each option's value right of
// its 192-wide label in a picture 160 by 32. The last option (the sixth row) chooses the HUD's overlays, both on
// as the battle starts, which its row names; right turns it to none, and right again to the statistics panel
// alone, each named in turn.
TEST(WalkSetsTest, ModeFoursLastOptionNamesTheOverlaysItChooses) {
  // Cells of 2 units, finer than a stroke's gaps, tell one word from another of its length.
  constexpr float kLetterCell = 2.0f;
  const qvr1::testing::LayoutBox value{288.0f + 192.0f + 80.0f, 160.0f + 5 * 32.0f + 16.0f, 160.0f, 32.0f};
  std::vector<WalkStep> steps = WalkToTheMode4PauseMenu();
  steps.push_back({"up wraps to the last item, QUIT, and up again to the last option", {"up", "up"}, "", 60s});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  const auto expect_named = [&](std::string_view name, const std::string& what) {
    double coincidence = 0.0;
    const bool named =
        walk.Watch({"the last option's value naming " + what,
                    [&](const rex::ui::FrameImage& picture) {
                      coincidence = qvr1::testing::BrightLettersCoincidence(
                          picture, value, qvr1::testing::BattleMenuValueLetters(name), 0.0f, 0.0f, kLetterCell);
                      return coincidence >= qvr1::testing::kSameText;
                    },
                    "battle menu: asking to confirm"});
    EXPECT_TRUE(named) << "the value reads as " << name << " by " << coincidence;
  };
  expect_named("BOTH", "both overlays");
  for (const auto& [name, what] : {std::pair{"NONE", "no overlay"}, std::pair{"STATS", "the statistics panel"}}) {
    const WalkStep right{std::string("right turns the option to ") + what, {"right"}, "", 60s};
    if (!walk.Walk({&right, 1})) return;
    expect_named(name, what);
  }
}

// Mode 4's pause menu: its second item opens the command list, whose header is mode 4's prefix and then the
// COMMAND LIST caption. The prefix is a clear texel, so the caption (128 wide, from 130 to 178) stands where it
// does in mode 1, a unit further right, inside the page's window (from x 104): left of it the window's blue, and
// above it along the window's top, up to the page cursor's bar from 384, no white of digits or letters.
TEST(WalkSetsTest, ModeFoursCommandListReadsItsHeaderInsideTheWindow) {
  std::vector<WalkStep> steps = WalkToTheMode4PauseMenu();
  steps.push_back({"down and A open the command list", {"down", "a"}, "", 60s});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  const qvr1::testing::PlacedLetters caption{qvr1::testing::HudHeaderLetters("COMMAND LIST"), 193.0f, 154.0f, 4.0f,
                                             3.0f};
  constexpr qvr1::testing::LayoutBox kLeftOfTheCaption{116.0f, 154.0f, 12.0f, 40.0f};
  constexpr qvr1::testing::LayoutBox kAboveTheCaption{244.0f, 110.0f, 272.0f, 36.0f};
  constexpr double kWindowShows = 0.9;
  double read = 0.0, blue = 0.0, white = 0.0;
  const bool shown = walk.Watch({"the command list's header caption inside its window, nothing bright beside it",
                                 [&](const rex::ui::FrameImage& picture) {
                                   read = caption.ReadIn(picture);
                                   blue =
                                       qvr1::testing::PixelShare(picture, kLeftOfTheCaption, qvr1::testing::WindowBlue);
                                   white = qvr1::testing::WhiteShare(picture, kAboveTheCaption);
                                   return read >= qvr1::testing::kSameText && blue >= kWindowShows && white == 0.0;
                                 },
                                 "battle: round phase exit"});
  EXPECT_TRUE(shown) << "the caption reads by " << read << ", the window's blue left of it is " << blue
                     << " of its box, white above it " << white;
}

// Mode 4's fight: X starts the fighter's first command (command button 1), and X with forward (Right, towards the
// computer) its fourth; the HUD's command display puts the command's input panel (64 by 16, naming it: "1", then
// the forward arrow before "1") first in side 0's strip, 16 inside the window's left edge, which shows the layout
// from 82 (the frame's 796 units centred on its 960), at the skill wheel's height (from 134). The attack's end
// clears the strip before the next press.
TEST(WalkSetsTest, ModeFoursCommandDisplayShowsThePressedCommandsPanelInsideTheWindow) {
  constexpr float kFirstPanelX = 82.0f + 16.0f, kFirstPanelY = 134.0f;
  const struct {
    const char* buttons;
    size_t command;
  } kPresses[] = {{"x", 0}, {"right+x", 3}};
  std::vector<WalkStep> steps = WalkToTheMode4PauseMenu();
  steps.pop_back();
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  for (const auto& press : kPresses) {
    const qvr1::testing::PlacedLetters panel{
        qvr1::testing::HudInputPanelLetters(qvr1::testing::kDemoTreeCommands[press.command].icon),
        kFirstPanelX + 31.75f, kFirstPanelY + 8.25f, 2.0f, 2.0f};
    const WalkStep step{std::string("the fighter's command on ") + press.buttons, {press.buttons}, "", 60s};
    if (!walk.Walk({&step, 1})) return;
    double read = 0.0;
    const bool shown = walk.Watch({std::string("the strip's first panel naming the input of ") + press.buttons,
                                   [&](const rex::ui::FrameImage& picture) {
                                     read = panel.ReadIn(picture);
                                     return read >= qvr1::testing::kSameText;
                                   },
                                   "battle: round phase decided"});
    EXPECT_TRUE(shown) << press.buttons << "'s panel reads by " << read;
    if (!shown) return;
    walk.Watch({std::string("the strip cleared as the attack of ") + press.buttons + " ends",
                [&](const rex::ui::FrameImage& picture) { return panel.ReadIn(picture) < qvr1::testing::kSameText; },
                "battle: round phase decided", 10s});
  }
}

}  // namespace
