// The walk through game modes 2 to 4 from the top menu, as a player makes it on
// the test game data (walk_routes.h `WalkTheFrontMenus`).
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"

namespace {

using qvr1::testing::WalkStep;

TEST(WalkModesTest, EachModesFrontMenuOpensFromTheTopMenuAndItsCancelLeadsBack) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> modes = qvr1::testing::WalkTheFrontMenus();
  steps.insert(steps.end(), modes.begin(), modes.end());
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
