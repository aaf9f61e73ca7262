// A battle against the computer fought to its end, walked by keys from the top
// menu: game mode 1's follow-up event queues the flow's own screen, screen P
// and a preset battle of the mode's own kind; the player stands still through
// the ready call and the fight, and the computer's attack knocks the player
// out. The round's result shows the loser, and the after-battle menu's last
// item gives the battle up, which leads to screen G: its opening, the reveal
// of the player's fighter and the dialog, whose answer returns to the top menu.
// And the same battle lost and retried: the after-battle menu's first item
// fights it again where it stands (the chapter's event set no other scene for
// a retry), and the pause menu leaves the fight for the top menu.
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"

namespace {

using qvr1::testing::WalkStep;

TEST(WalkBattleTest, ABattleLostToTheComputerShowsItsResultAndGivenUpLeadsToScreenG) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> chapter = qvr1::testing::WalkMode1ChapterLost();
  steps.insert(steps.end(), chapter.begin(), chapter.end());
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

TEST(WalkBattleTest, ABattleLostToTheComputerAndRetriedIsFoughtAgain) {
  using namespace std::chrono_literals;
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

}  // namespace
