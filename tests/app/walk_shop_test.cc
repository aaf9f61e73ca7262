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

using qvr1::testing::WalkStep;

TEST(WalkShopTest, PointsFromGameMode1BuyTheShopsFlaggedPrizeWhoseGameMode5RunsScreenMsPages) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  for (const std::vector<WalkStep>& part :
       {qvr1::testing::WalkMode1FirstChapter(), qvr1::testing::WalkTheShopsPurchase(), qvr1::testing::WalkScreenM()}) {
    steps.insert(steps.end(), part.begin(), part.end());
  }
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
