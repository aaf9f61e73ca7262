// A purchase in the shop, as a player earns it on the test game data, and the
// game mode it opens: game mode 1's first chapter gives points and unlocks
// fighter 21, which puts the shop's flagged prize on its last row; the player
// buys it there, which adds the top menu's ring's extra item, game mode 5,
// walked through screen M's pages and back to the top menu.
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

std::vector<WalkStep> ShopPurchaseSteps() {
  std::vector<WalkStep> steps = qvr1::testing::WalkIntoTheHub();
  const std::vector<WalkStep> shop = {
      {"right moves to the loadout editor", {"right"}, "hub: takes input on loadout", 60s},
      {"right moves to the shop", {"right"}, "hub: takes input on shop", 60s},
      {"A opens the shop", {"a"}, "shop: the greeting plays", 120s},
      {"A cuts the greeting short", {"a"}, "shop: takes input", 120s},
      {"up moves to the last row, the flagged prize's", {"up"}, "shop: the cursor is on row 4", 60s},
      {"A on it asks whether to buy it", {"a"}, "shop: asks whether to buy skill 258", 60s},
      {"up and A answer yes; the purchase is saved",
       {"up", "a"},
       "shop: bought skill 258 for 3000 points; 2000 points left",
       120s},
      {"the bought card is shown", {}, "shop: shows the bought card; A or Y closes it", 120s},
      {"A closes the card", {"a"}, "shop: takes input", 120s},
      {"Y leaves the shop", {"y"}, "hub: takes input on shop", 120s},
      {"Y leaves the hub for the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys again", {}, "screen K: ScreenKMenuState", 120s},
  };
  steps.insert(steps.end(), shop.begin(), shop.end());
  return steps;
}

// The ring's extra item opens game mode 5 on screen M's first page (page A):
// its title waits for START, which opens its menu; Y goes back to the title
// and START opens the menu again, whose A opens page D. START skips page D's
// opening run and its steps for the mode's event, which queues page B; its
// tally leads back to page A, whose Y on the title leads to the top menu.
std::vector<WalkStep> ScreenMSteps() {
  std::vector<WalkStep> steps = qvr1::testing::WalkTheRing(4, 6);
  const std::vector<WalkStep> screen_m = {
      {"A on the extra item opens game mode 5", {"a"}, "scene flow: FlowM5ScreenM1Wait", 120s},
      {"page A's title waits for START", {}, "screen M: ScreenMPageAStateTitle", 120s},
      {"START opens page A's menu", {"start"}, "screen M: ScreenMPageAStateMenu", 60s},
      {"Y goes back to the title", {"y"}, "screen M: ScreenMPageAStateTitle", 60s},
      {"START opens the menu again", {"start"}, "screen M: ScreenMPageAStateMenu", 60s},
      {"A on its item opens page D", {"a"}, "screen M: ScreenMPageDStateIntro", 120s},
      {"START skips page D's opening run", {"start"}, "screen M: ScreenMPageDWait1", 120s},
      {"START skips page D's steps for the mode's event", {"start"}, "scene flow: FlowM5EventWait", 120s},
      {"the event queues page B", {}, "scene flow: FlowM5PageBWait", 120s},
      {"page B's tally ends and leads back to page A", {}, "screen M: ScreenMPageAStateTitle", 180s},
      {"Y on the title leaves for the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys once more", {}, "screen K: ScreenKMenuState", 120s},
  };
  steps.insert(steps.end(), screen_m.begin(), screen_m.end());
  return steps;
}

TEST(WalkShopTest, PointsFromGameMode1BuyTheShopsFlaggedPrizeWhoseGameMode5RunsScreenMsPages) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  for (const std::vector<WalkStep>& part :
       {qvr1::testing::WalkMode1FirstChapter(), ShopPurchaseSteps(), ScreenMSteps()}) {
    steps.insert(steps.end(), part.begin(), part.end());
  }
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
