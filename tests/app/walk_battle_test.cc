// A battle against the computer fought to its end, walked by keys from the top
// menu: game mode 1's follow-up event queues the flow's own screen, screen P
// and a ladder battle; the player stands still after START skips the intro,
// and the computer's attack knocks the player out. The round's result shows
// the loser and ends the battle, which leads to screen G: its opening, the
// reveal of the player's fighter and the dialog, whose answer returns to the
// top menu.
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

TEST(WalkBattleTest, ALadderBattleLostToTheComputerShowsItsResultAndScreenG) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const WalkStep battle[] = {
      {"A on the first item opens game mode 1", {"a"}, "scene flow: FlowM1ModeEventWait", 120s},
      {"the follow-up's first scene is the flow's screen", {}, "scene flow: FlowM1FlowScreenWait", 120s},
      {"screen P shows its skill", {}, "screen P: skill 0 is shown; the player's press leaves", 120s},
      {"A leaves screen P for the battle", {"a"}, "scene flow: FlowM1BattleWait", 120s},
      {"the battle's intro", {}, "battle: round phase intro", 120s},
  };
  steps.insert(steps.end(), std::begin(battle), std::end(battle));
  const std::vector<WalkStep> lost = qvr1::testing::WalkLoseTheFightByKnockout();
  steps.insert(steps.end(), lost.begin(), lost.end());
  const WalkStep screen_g[] = {
      {"the lost battle leads to screen G", {}, "scene flow: FlowM1ScreenGWait", 120s},
      {"screen G's opening reveals the player's fighter", {}, "screen G: the opening ends; image 10 is revealed", 120s},
      {"the reveal ends in the dialog", {}, "screen G: the reveal ends; the dialog asks", 60s},
      {"A answers the dialog, and screen G returns to the top menu", {"a"}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys again", {}, "screen K: ScreenKMenuState", 120s},
  };
  steps.insert(steps.end(), std::begin(screen_g), std::end(screen_g));
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
