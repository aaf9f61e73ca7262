// A battle against the computer fought to its end, walked by keys from the top
// menu: game mode 1's follow-up event queues the flow's own screen, screen P
// and a preset battle of the mode's own kind; the player stands still through
// the ready call and the fight, and the computer's attack knocks the player
// out. The round's result shows the loser, and the after-battle menu's last
// item gives the battle up, which leads to screen G: its opening, the reveal
// of the player's fighter and the dialog, whose answer returns to the top menu.
// And the same battle lost and retried: the after-battle menu's first item
// fights it again where it stands (the chapter's event set no other scene for
// a retry), and the pause menu leaves the fight for the top menu. And the
// pause menu's command list, as the window shows it over the fight, naming the
// fighter and its commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "rex/ui/frame_image.h"
#include "tests/app/key_walk.h"
#include "tests/app/line_reading.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/battle/battle_hud_pictures.h"
#include "tests/support/battle/demo_battle_command_files.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::PlacedLetters;
using qvr1::testing::WalkStep;

TEST(WalkBattleTest, ABattleLostToTheComputerShowsItsResultAndGivenUpLeadsToScreenG) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> chapter = qvr1::testing::WalkMode1ChapterLost();
  steps.insert(steps.end(), chapter.begin(), chapter.end());
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

TEST(WalkBattleTest, ABattleLostToTheComputerAndRetriedIsFoughtAgain) {
  const std::vector<WalkStep> retried = {
      {"START opens the after-battle menu", {"start"}, "battle menu: open with 2 items", 60s},
      {"A on its first item fights the battle again", {"a"}, "battle: round phase fight", 600s},
  };
  const std::vector<WalkStep> steps =
      qvr1::testing::Concatenated({qvr1::testing::WalkToTheTopMenu(), qvr1::testing::WalkMode1FightLost(), retried,
                                   qvr1::testing::WalkQuitThePausedFight()});
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

// A pixel of the menu's red cursor bar (side 0's) over the dimmed fight.
bool Red(const uint8_t* p) { return p[0] >= 120 && p[0] - p[1] >= 60 && p[0] - p[2] >= 60; }

// Game mode 1's fight paused: the pause menu's second item opens the command list of the player's fighter (fighter
// 0). Once the page's cursor bar stands along the top of its window (its ends, from 384 to 392 and from 568 to 576,
// show red either side of what stands on it), the fighter's name reads on the bar, and the HUD's own name plate
// above the window (its name from 180 to 340, 48 to 72) still reads alone, no copy over it. The list's first
// row names the fighter's first command, the skill of its first attack (its name about (432, 132), on the cursor's
// lit ground). The page's header, its COMMAND LIST caption from 128 to 256 and 130 to 178, stands inside the
// window: left of it, the window's blue. Each row shows its command's input on a panel (64 by 16 from x 320, 48
// under the row's top at 120 + 80 a row) that names it: the first row's button 1 by its number, the second's
// (the first skill again, forward with button 1) by the forward arrow before the number.
TEST(WalkBattleTest, ThePauseMenusCommandListNamesItsFighterAndItsCommandsClearOfTheHudsPlate) {
  const std::vector<WalkStep> to_the_list = {
      {"START pauses the fight", {"start"}, "battle menu: open with 4 items", 60s},
      {"down and A open the command list", {"down", "a"}, "", 60s},
  };
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(qvr1::testing::Concatenated(
          {qvr1::testing::WalkToTheTopMenu(), qvr1::testing::WalkMode1IntoTheFight(), to_the_list}))) {
    return;
  }
  constexpr qvr1::testing::LayoutBox kBarEnds[2] = {{388.0f, 100.0f, 6.0f, 16.0f}, {572.0f, 100.0f, 6.0f, 16.0f}};
  constexpr double kBarShows = 0.8;
  const PlacedLetters on_the_bar{qvr1::testing::CharacterNameLetters(0), 480.0f, 100.0f, 4.0f, 3.0f};
  const PlacedLetters huds_plate{qvr1::testing::CharacterNameLetters(0), 260.0f, 60.0f, 4.0f, 3.0f};
  walk.Watch({"the command list's bar naming the fighter, the HUD's plate alone above it",
              [&](const rex::ui::FrameImage& picture) {
                for (const qvr1::testing::LayoutBox& end : kBarEnds) {
                  if (qvr1::testing::PixelShare(picture, end, Red) < kBarShows) return false;
                }
                const double bar = on_the_bar.ReadIn(picture), hud = huds_plate.ReadIn(picture);
                EXPECT_GE(bar, qvr1::testing::kSameText) << "how far the bar reads as the fighter's name";
                EXPECT_GE(hud, qvr1::testing::kSameText) << "how far the HUD's plate reads as the fighter's name";
                if (bar < qvr1::testing::kSameText || hud < qvr1::testing::kSameText) {
                  ADD_FAILURE() << "the picture is " << qvr1::testing::WriteWalkPicture(picture, "the command list");
                }
                return true;
              },
              "battle: round phase exit"});
  const PlacedLetters first_command{qvr1::testing::SkillNameLetters(qvr1::testing::kDemoSkillIds[0]), 431.75f, 132.25f,
                                    4.0f, 3.0f};
  walk.Watch(
      {"the command list's first row naming the fighter's first command",
       [&](const rex::ui::FrameImage& picture) { return first_command.ReadIn(picture) >= qvr1::testing::kSameText; },
       "battle: round phase exit"});
  // The rows' commands: the first attack's, by button 1, then the tree's fourth, forward with button 1.
  constexpr size_t kRowCommands[] = {0, 3};
  std::vector<PlacedLetters> inputs;
  for (size_t row = 0; row < std::size(kRowCommands); ++row) {
    inputs.push_back({qvr1::testing::HudInputPanelLetters(qvr1::testing::kDemoTreeCommands[kRowCommands[row]].icon),
                      351.75f, 176.25f + 80.0f * static_cast<float>(row), 2.0f, 2.0f});
  }
  std::vector<double> read(inputs.size(), 0.0);
  const bool named =
      walk.Watch({"the command list's first two rows naming their inputs",
                  [&](const rex::ui::FrameImage& picture) {
                    for (size_t row = 0; row < inputs.size(); ++row) read[row] = inputs[row].ReadIn(picture);
                    return std::ranges::all_of(read, [](double r) { return r >= qvr1::testing::kSameText; });
                  },
                  "battle: round phase exit"});
  EXPECT_TRUE(named) << "the first row's input reads as button 1 by " << read[0]
                     << ", the second's as forward with button 1 by " << read[1];
  constexpr qvr1::testing::LayoutBox kLeftOfTheHeader{116.0f, 154.0f, 12.0f, 40.0f};
  constexpr double kWindowShows = 0.9;
  walk.Watch({"the command list's window behind its header's caption",
              [&](const rex::ui::FrameImage& picture) {
                return qvr1::testing::PixelShare(picture, kLeftOfTheHeader, qvr1::testing::WindowBlue) >= kWindowShows;
              },
              "battle: round phase exit"});
}

}  // namespace
